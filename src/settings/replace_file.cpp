/*
 * Replaces a file by way of a temporary one in the same folder, so that the rename need not cross
 * file systems. Writing, permissions, fsync, close and rename follow in this order; after a
 * failure only the close still runs, then the temporary file is removed.
 */
#include "replace_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace {

// write may take only part of the data, so the loop goes on from where it stopped; an interrupted
// call (EINTR) is repeated.
bool WriteAll(int fd, const QByteArray& content) {
  const char* p = content.constData();
  qsizetype left = content.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= n;
  }
  return true;
}

// Creates a file that did not exist before, beside Target.
int CreateTemporary(const QByteArray& target, QByteArray& temp_path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = target + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    const int fd = ::open(temp_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void SyncFolder(const QByteArray& target) {
  const qsizetype slash = target.lastIndexOf('/');
  // "a" gives ".", "/a" gives "/" and "/etc/a" gives "/etc".
  const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename itself on the disk; a failure here changes nothing already done
  ::close(fd);
}

}  // namespace

bool ReplaceFileContent(const QString& path, const QByteArray& content) {
  if (path.isEmpty()) return false;
  QString target_path = path;
  const QFileInfo info(path);
  if (info.isSymLink()) {
    const QString resolved = info.canonicalFilePath();
    // canonicalFilePath is empty for a link to a file that does not exist; the place the link
    // names is used then.
    target_path = resolved.isEmpty() ? info.symLinkTarget() : resolved;
  }
  const QByteArray target = QFile::encodeName(target_path);

  struct stat old {};
  const bool existed = ::stat(target.constData(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode)) return false;

  QByteArray temp_path;
  const int fd = CreateTemporary(target, temp_path);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, content);
  if (ok && existed) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  // close stands first in the expression so that the descriptor is released even after a failure.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp_path.constData(), target.constData()) == 0;
  if (!ok) {
    ::unlink(temp_path.constData());
    return false;
  }
  SyncFolder(target);
  return true;
}
