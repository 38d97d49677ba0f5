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
  static QString folder;
  return folder;
}

QString ExecutableFolder() {
  // The kernel's link names the executable with every symbolic link resolved.
  const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
  if (!exe.isEmpty()) {
    const QString folder = QFileInfo(exe).canonicalPath();
    if (!folder.isEmpty()) return folder;
  }
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

// The installed folder at Relative from AppFolder, or empty when this is no installed
// copy. Only a program in a folder named "bin" counts: a build folder that happens to
// have a share/digestor folder two levels up must not pick up someone else's data.
QString InstalledFolder(const QString& app_folder, const char* relative) {
  const QString folder = IncludeTrailingPathDelimiter(app_folder);
  if (QFileInfo(folder.chopped(1)).fileName() != QLatin1String("bin")) return {};
  const QString installed = QDir::cleanPath(folder + QLatin1String(relative));
  return QFileInfo(installed).isDir() ? IncludeTrailingPathDelimiter(installed) : QString();
}

}  // namespace

QString IncludeTrailingPathDelimiter(const QString& path) {
  return path.endsWith(kPathDelim) ? path : path + kPathDelim;
}

QString GetAppFolder() {
  const QString& override = AppFolderOverride();
  return IncludeTrailingPathDelimiter(override.isEmpty() ? ExecutableFolder() : override);
}

void SetAppFolder(const QString& folder) { AppFolderOverride() = folder; }

QString DataFolderFor(const QString& app_folder) {
  const QString installed = InstalledFolder(app_folder, DIGESTOR_DATA_FROM_BIN);
  return installed.isEmpty() ? IncludeTrailingPathDelimiter(app_folder) : installed;
}

QString GetDataFolder() { return DataFolderFor(GetAppFolder()); }

QString ManualFolderFor(const QString& app_folder) {
  // The data folder decides whether this is an installed copy; the documentation folder
  // may be missing (dpkg's path-exclude for /usr/share/doc), and then so is the manual.
  if (!InstalledFolder(app_folder, DIGESTOR_DATA_FROM_BIN).isEmpty())
    return IncludeTrailingPathDelimiter(
        QDir::cleanPath(IncludeTrailingPathDelimiter(app_folder) + QLatin1String(DIGESTOR_DOC_FROM_BIN "/manual")));
  return DataFolderFor(app_folder) + QStringLiteral("manual/");
}

QString GetManualFolder() { return ManualFolderFor(GetAppFolder()); }
