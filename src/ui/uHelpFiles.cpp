/*
 * Finds the manual on disk and rejects web addresses that lead nowhere real.
 */
#include "uHelpFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

QStringList ManualCandidates(const QString& AppFolder) {
  // An empty folder stands for the current directory.
  const QDir App(AppFolder.isEmpty() ? QStringLiteral(".") : AppFolder);
  return {
      App.filePath(QStringLiteral("doc/manual/index.html")),
      QDir::cleanPath(App.filePath(QStringLiteral("../share/doc/digestor/manual/index.html"))),
      QDir::cleanPath(App.filePath(QStringLiteral("../share/doc/digestor/index.html"))),
  };
}

QString FindManual(const QString& AppFolder) {
  for (const QString& Candidate : ManualCandidates(AppFolder))
    if (QFileInfo(Candidate).isFile()) return Candidate;
  return {};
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
