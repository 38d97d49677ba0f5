#include "replace_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace {

bool WriteAll(int Fd, const QByteArray& Content) {
  const char* P = Content.constData();
  qsizetype Left = Content.size();
  while (Left > 0) {
    const ssize_t N = ::write(Fd, P, static_cast<size_t>(Left));
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) return false;
    P += N;
    Left -= N;
  }
  return true;
}

// Creates a file that did not exist before, beside Target.
int CreateTemporary(const QByteArray& Target, QByteArray& TempPath) {
  for (int Attempt = 0; Attempt < 100; ++Attempt) {
    TempPath = Target + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    const int Fd = ::open(TempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (Fd >= 0 || errno != EEXIST) return Fd;
  }
  return -1;
}

void SyncFolder(const QByteArray& Target) {
  const qsizetype Slash = Target.lastIndexOf('/');
  const QByteArray Folder = Slash < 0 ? QByteArray(".") : Slash == 0 ? QByteArray("/") : Target.left(Slash);
  const int Fd = ::open(Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) return;
  ::fsync(Fd);  // the rename itself on the disk; a failure here changes nothing already done
  ::close(Fd);
}

}  // namespace

bool ReplaceFileContent(const QString& Path, const QByteArray& Content) {
  if (Path.isEmpty()) return false;
  QString TargetPath = Path;
  const QFileInfo Info(Path);
  if (Info.isSymLink()) {
    const QString Resolved = Info.canonicalFilePath();
    TargetPath = Resolved.isEmpty() ? Info.symLinkTarget() : Resolved;
  }
  const QByteArray Target = QFile::encodeName(TargetPath);

  struct stat Old {};
  const bool Existed = ::stat(Target.constData(), &Old) == 0;
  if (Existed && !S_ISREG(Old.st_mode)) return false;

  QByteArray TempPath;
  const int Fd = CreateTemporary(Target, TempPath);
  if (Fd < 0) return false;
  bool Ok = WriteAll(Fd, Content);
  if (Ok && Existed) Ok = ::fchmod(Fd, Old.st_mode & 07777) == 0;
  if (Ok) Ok = ::fsync(Fd) == 0;
  Ok = (::close(Fd) == 0) && Ok;
  if (Ok) Ok = ::rename(TempPath.constData(), Target.constData()) == 0;
  if (!Ok) {
    ::unlink(TempPath.constData());
    return false;
  }
  SyncFolder(Target);
  return true;
}
