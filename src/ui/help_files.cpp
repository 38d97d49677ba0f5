#include "help_files.h"

#include "data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString ManualPath(const QString& AppFolder) { return ManualFolderFor(AppFolder) + QStringLiteral("index.html"); }

QString FindManual(const QString& AppFolder) {
  const QString Path = ManualPath(AppFolder);
  return QFileInfo(Path).isFile() ? Path : QString();
}

bool IsUsableAddress(const QString& Address) {
  const QUrl Url(Address, QUrl::StrictMode);
  if (Address.isEmpty() || !Url.isValid() || Url.host().isEmpty()) return false;
  const QString Host = Url.host().toLower();
  for (const char* Reserved : {"example", "invalid", "test", "localhost"})
    if (Host == QLatin1String(Reserved) || Host.endsWith(QLatin1Char('.') + QLatin1String(Reserved))) return false;
  for (const char* Reserved : {"example.com", "example.net", "example.org"})
    if (Host == QLatin1String(Reserved) || Host.endsWith(QLatin1Char('.') + QLatin1String(Reserved))) return false;
  return true;
}
