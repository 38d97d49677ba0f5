#include "data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// The build passes where the install rules put the data and the documentation, relative
// to the program's folder (src/settings/CMakeLists.txt), so the two never disagree.
#ifndef DIGESTOR_DATA_FROM_BIN
#define DIGESTOR_DATA_FROM_BIN "../share/digestor"
#endif
#ifndef DIGESTOR_DOC_FROM_BIN
#define DIGESTOR_DOC_FROM_BIN "../share/doc/digestor"
#endif

namespace {

QString& AppFolderOverride() {
  static QString Folder;
  return Folder;
}

QString ExecutableFolder() {
  // The kernel's link names the executable with every symbolic link resolved.
  const QString Exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
  if (!Exe.isEmpty()) {
    const QString Folder = QFileInfo(Exe).canonicalPath();
    if (!Folder.isEmpty()) return Folder;
  }
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

// The installed folder at Relative from AppFolder, or empty when this is no installed
// copy. Only a program in a folder named "bin" counts: a build folder that happens to
// have a share/digestor folder two levels up must not pick up someone else's data.
QString InstalledFolder(const QString& AppFolder, const char* Relative) {
  const QString Folder = IncludeTrailingPathDelimiter(AppFolder);
  if (QFileInfo(Folder.chopped(1)).fileName() != QLatin1String("bin")) return {};
  const QString Installed = QDir::cleanPath(Folder + QLatin1String(Relative));
  return QFileInfo(Installed).isDir() ? IncludeTrailingPathDelimiter(Installed) : QString();
}

}  // namespace

QString IncludeTrailingPathDelimiter(const QString& Path) { return Path.endsWith(PathDelim) ? Path : Path + PathDelim; }

QString GetAppFolder() {
  const QString& Override = AppFolderOverride();
  return IncludeTrailingPathDelimiter(Override.isEmpty() ? ExecutableFolder() : Override);
}

void SetAppFolder(const QString& Folder) { AppFolderOverride() = Folder; }

QString DataFolderFor(const QString& AppFolder) {
  const QString Installed = InstalledFolder(AppFolder, DIGESTOR_DATA_FROM_BIN);
  return Installed.isEmpty() ? IncludeTrailingPathDelimiter(AppFolder) : Installed;
}

QString GetDataFolder() { return DataFolderFor(GetAppFolder()); }

QString ManualFolderFor(const QString& AppFolder) {
  // The data folder decides whether this is an installed copy; the documentation folder
  // may be missing (dpkg's path-exclude for /usr/share/doc), and then so is the manual.
  if (!InstalledFolder(AppFolder, DIGESTOR_DATA_FROM_BIN).isEmpty())
    return IncludeTrailingPathDelimiter(
        QDir::cleanPath(IncludeTrailingPathDelimiter(AppFolder) + QLatin1String(DIGESTOR_DOC_FROM_BIN "/manual")));
  return DataFolderFor(AppFolder) + QStringLiteral("manual/");
}

QString GetManualFolder() { return ManualFolderFor(GetAppFolder()); }
