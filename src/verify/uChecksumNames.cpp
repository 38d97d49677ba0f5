/*
 * Resolves names listed in a checksum file to paths on disk and explains failed reads.
 * ChecksumFileFolder yields the base that ResolveListedName puts before relative names.
 * DescribeListedFileFailure probes the path afresh, so its answer reflects the disk now, not at
 * the failed read.
 */
#include "uChecksumNames.h"

#include "uFolderSearch.h"
#include "uPathCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>

namespace {

QString SystemReason(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

QByteArray Join(const QByteArray& Folder, QByteArray Name) {
  if (Name.startsWith('/')) return Name;
  while (Name.startsWith("./")) {
    // Further slashes go too: with an empty Folder, ".//a" would otherwise become the absolute
    // "/a".
    Name.remove(0, 2);
    while (Name.startsWith('/')) Name.remove(0, 1);
  }
  // A name like "./" is used up entirely and then stands for the folder itself.
  if (Name.isEmpty()) Name = ".";
  if (Folder.isEmpty()) return Name;
  return Folder.endsWith('/') ? Folder + Name : Folder + '/' + Name;
}

}  // namespace

QByteArray ChecksumFileFolder(const QString& ChecksumFilePath) {
  if (ChecksumFilePath == QLatin1String("-")) return {};
  const QByteArray Path = PathToNative(ChecksumFilePath);
  const qsizetype Slash = Path.lastIndexOf('/');
  if (Slash < 0) return {};
  // For "/sums.md5" the part before the slash is empty, which would mean the current folder
  // instead of the root.
  return Slash == 0 ? QByteArray("/") : Path.left(Slash);
}

QByteArray ResolveListedName(const QByteArray& Name, const QByteArray& Folder) { return Join(Folder, Name); }

QString ListedPathToString(const QByteArray& Path) { return PathFromNative(Path); }

TListedFileFailure DescribeListedFileFailure(const QByteArray& Path, const QString& WorkerText) {
  int Error = 0;
  switch (GetPathKind(PathFromNative(Path), &Error)) {
    case TPathKind::pkMissing: return {true, SystemReason(ENOENT)};
    case TPathKind::pkUnreachable: return {false, SystemReason(Error)};
    case TPathKind::pkFolder: return {false, SystemReason(EISDIR)};
    default: break;
  }
  // O_NONBLOCK: a FIFO without writer must not hang the probe.
  const int Handle = ::open(Path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // The file can vanish after the kind check, so ENOENT still counts as missing here.
  if (Handle < 0) return {errno == ENOENT, SystemReason(errno)};
  ::close(Handle);
  // It opens: reading failed, or it is no regular file. The worker's message says which,
  // after the name of its exception ("[EReadError] ").
  static const QRegularExpression ClassName(QStringLiteral("^\\[\\w+\\] "));
  return {false, QString(WorkerText).remove(ClassName)};
}
