#include "uNativePath.h"

#include "uPathCodec.h"

#include <QDir>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

TPathAt::TPathAt(const QString& Path) : FFolder(AT_FDCWD) {
  const QByteArray Native = PathToNative(Path);
  const qsizetype Slash = Native.lastIndexOf('/');
  if (Native.size() < PATH_MAX || Slash < 0) {
    FName = Native;
    return;
  }
  // The folder part, opened in stretches that each stay below PATH_MAX and end at a "/".
  const QByteArray FolderPart = Slash == 0 ? QByteArray("/") : Native.left(Slash);
  FName = Native.mid(Slash + 1);
  qsizetype At = 0;
  int Current = AT_FDCWD;
  while (At < FolderPart.size()) {
    qsizetype End = FolderPart.size();
    if (End - At >= PATH_MAX) {
      End = FolderPart.lastIndexOf('/', At + PATH_MAX - 1);
      if (End <= At) End = FolderPart.indexOf('/', At + 1);  // a single part too long: the call says so
      if (End < 0) End = FolderPart.size();
    }
    const QByteArray Stretch = End == At ? QByteArray("/") : FolderPart.mid(At, End - At);
    const int Next = ::openat(Current, Stretch.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int Error = errno;
    if (Current != AT_FDCWD) ::close(Current);
    if (Next < 0) {
      FFolder = -1;
      FError = Error;
      return;
    }
    Current = Next;
    At = End;
    while (At < FolderPart.size() && FolderPart[At] == '/') ++At;
  }
  FFolder = Current;
}

TPathAt::~TPathAt() {
  if (FFolder >= 0) ::close(FFolder);
}

QString SystemAbsolutePath(const QString& Path) {
  const qsizetype Slash = Path.lastIndexOf(QLatin1Char('/'));
  QString Name = Path.mid(Slash + 1);
  // A last part of "", "." or ".." is resolved with its folder.
  const bool Whole = Name.isEmpty() || Name == QLatin1String(".") || Name == QLatin1String("..");
  const QString Folder = Whole        ? Path
                         : Slash < 0  ? QStringLiteral(".")
                         : Slash == 0 ? QStringLiteral("/")
                                      : Path.left(Slash);
  if (Whole) Name.clear();
  // Files of one folder come one after the other: its resolution serves them all.
  thread_local QString CachedFolder, CachedResult;
  QString Resolved;
  if (!CachedFolder.isNull() && Folder == CachedFolder) {
    Resolved = CachedResult;
  } else if (char* Real = ::realpath(PathToNative(Folder).constData(), nullptr)) {
    Resolved = PathFromNative(Real);
    std::free(Real);
    CachedFolder = Folder;
    CachedResult = Resolved;
  } else {
    const QString Absolute = Path.startsWith(QLatin1Char('/')) ? Path : QDir::currentPath() + QLatin1Char('/') + Path;
    return QDir::cleanPath(Absolute);
  }
  if (Name.isEmpty()) return Resolved;
  return Resolved.endsWith(QLatin1Char('/')) ? Resolved + Name : Resolved + QLatin1Char('/') + Name;
}
