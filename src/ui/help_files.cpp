/*
 * Finds the manual on disk and judges whether a web address could lead to a real site.
 */
#include "help_files.h"

#include "data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

// The file name is appended directly, so ManualFolderFor has to return a folder ending in a
// separator.
QString ManualPath(const QString& app_folder) { return ManualFolderFor(app_folder) + QStringLiteral("index.html"); }

QString FindManual(const QString& app_folder) {
  const QString path = ManualPath(app_folder);
  return QFileInfo(path).isFile() ? path : QString();
}

bool IsUsableAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  if (address.isEmpty() || !url.isValid() || url.host().isEmpty()) return false;
  const QString host = url.host().toLower();
  for (const char* reserved : {"example", "invalid", "test", "localhost"})
    if (host == QLatin1String(reserved) || host.endsWith(QLatin1Char('.') + QLatin1String(reserved))) return false;
  for (const char* reserved : {"example.com", "example.net", "example.org"})
    if (host == QLatin1String(reserved) || host.endsWith(QLatin1Char('.') + QLatin1String(reserved))) return false;
  return true;
}
