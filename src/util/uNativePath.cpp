/*
 * Makes a path absolute by resolving its folder on the disk and putting the last part back
 * unresolved, so a link named by the path keeps its own name. Each thread remembers the last
 * folder it resolved.
 */
#include "uNativePath.h"

#include "uPathCodec.h"

#include <QDir>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

TPathAt::TPathAt(const QString& Path) : at_(PathToNative(Path).toStdString()) {}

QString SystemAbsolutePath(const QString& Path) {
  const qsizetype Slash = Path.lastIndexOf(QLatin1Char('/'));
  QString Name = Path.mid(Slash + 1);
  // A last part of "", "." or ".." is resolved with its folder.
  const bool Whole = Name.isEmpty() || Name == QLatin1String(".") || Name == QLatin1String("..");
  // "/a" splits into "/" and "a", "b" into "." and "b".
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
    // realpath allocated the buffer with malloc because it was given none.
    std::free(Real);
    CachedFolder = Folder;
    CachedResult = Resolved;
  } else {
    // A failure is not cached, so the next call asks the system again.
    const QString Absolute = Path.startsWith(QLatin1Char('/')) ? Path : QDir::currentPath() + QLatin1Char('/') + Path;
    return QDir::cleanPath(Absolute);
  }
  if (Name.isEmpty()) return Resolved;
  // The root already ends in a slash; another would give "//name".
  return Resolved.endsWith(QLatin1Char('/')) ? Resolved + Name : Resolved + QLatin1Char('/') + Name;
}
