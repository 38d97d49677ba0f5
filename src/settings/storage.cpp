#include "storage.h"

#include "data_folder.h"
#include "exceptions.h"
#include "path_codec.h"
#include "streams.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString& StorageFolder() {
  static QString folder;
  return folder;
}

// The whole file, or empty when it cannot be read completely.
QString ReadTemplate(const QString& path) {
  try {
    FileStream stream(PathToNativeString(path), FileStream::fmOpenRead);
    return QString::fromStdString(stream.ReadAll());
  } catch (const Exception&) {
    return {};
  }
}

QString FolderWithDelimiter(int csidl) {
  const QString folder = GetSpecialFolder(csidl);
  return folder.isEmpty() ? folder : IncludeTrailingPathDelimiter(folder);
}

}  // namespace

// The folders named in storage.h. The desktop's rule that systems older than major
// version 5 have none of these folders has no counterpart here.
QString GetSpecialFolder(int folder) {
  switch (folder) {
    case kCsidlCommonDocuments: return QStandardPaths::writableLocation(QStandardPaths::PublicShareLocation);
    case kCsidlPersonal: return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case kCsidlProfile: return QDir::homePath();
    default: return {};
  }
}

QString GetPublicDocumentsFolder() { return FolderWithDelimiter(kCsidlCommonDocuments); }
QString GetUserDocumentsFolder() { return FolderWithDelimiter(kCsidlPersonal); }
QString GetUserProfileFolder() { return FolderWithDelimiter(kCsidlProfile); }

QString BuildFolderPath(const QString& folder, const QStringList& parts) {
  QString result = folder.isEmpty() ? folder : IncludeTrailingPathDelimiter(folder);
  for (const QString& part : parts)
    if (!part.isEmpty()) result += part + kPathDelim;
  return result;
}

QString ResolvePlaceholder(const QString& token, const QString& vendor_name, const QString& app_name) {
  auto in_folder = [&](const QString& folder) {
    return folder.isEmpty() ? QString() : BuildFolderPath(folder, {vendor_name, app_name});
  };
  if (token == QLatin1String("#ALL#")) return in_folder(GetPublicDocumentsFolder());
  if (token == QLatin1String("#USER#")) return in_folder(GetUserDocumentsFolder());
  if (token == QLatin1String("#PUBLICDOCUMENTS#")) return GetPublicDocumentsFolder();
  if (token == QLatin1String("#USERDOCUMENTS#")) return GetUserDocumentsFolder();
  if (token == QLatin1String("#USERPROFILE#")) return GetUserProfileFolder();
  if (token == QLatin1String("#WORKINGDIR#")) return QDir::currentPath();
  if (token == QLatin1String("#APPDIR#")) return GetAppFolder();
  if (token == QLatin1String("#APPVENDOR#")) return vendor_name;
  if (token == QLatin1String("#APPNAME#")) return app_name;
  return {};
}

bool FindPlaceholder(const QString& text, qsizetype offset, qsizetype& start, qsizetype& length) {
  start = 0;
  length = 0;
  if (offset < 1) offset = 1;
  const qsizetype first = text.indexOf(QLatin1Char('#'), offset - 1);
  if (first < 0) return false;
  const qsizetype second = text.indexOf(QLatin1Char('#'), first + 1);
  if (second < 0) return false;
  start = first + 1;
  length = second - first + 1;
  return true;
}

QString ExpandPlaceholders(const QString& Template, const QString& vendor_name, const QString& app_name) {
  QString text = Template;
  qsizetype offset = 1;
  qsizetype start = 0;
  qsizetype length = 0;
  // Each round moves Offset on by at least two more than the text grows, so it ends.
  while (FindPlaceholder(text, offset, start, length)) {
    const QString value = ResolvePlaceholder(text.mid(start - 1, length), vendor_name, app_name);
    if (value.isEmpty()) {
      offset += length;
    } else {
      text.replace(start - 1, length, value);
      // From the previous offset, not from the token: the next search may start inside
      // or before the value just inserted.
      offset += value.size();
    }
  }
  return text;
}

QString ExpandEnvironmentVariables(const QString& text) {
  QString result = text;
  qsizetype p = result.indexOf(QLatin1Char('%'));
  while (p >= 0) {
    const qsizetype q = result.indexOf(QLatin1Char('%'), p + 1);
    if (q < 0) break;
    const QString name = result.mid(p + 1, q - p - 1);
    QString value;
    // A name with "=" or a zero character could only find some other variable.
    if (!name.isEmpty() && !name.contains(QLatin1Char('=')) && !name.contains(QChar(0)))
      value = qEnvironmentVariable(name.toLocal8Bit().constData());
    if (!value.isEmpty()) {
      result.replace(p, q - p + 1, value);
      p = result.indexOf(QLatin1Char('%'), p + value.size());
    } else {
      p = result.indexOf(QLatin1Char('%'), q + 1);
    }
  }
  return result;
}

bool InitStorage(const QString& storage_file_name, const QString& vendor_name, const QString& app_name) {
  StorageFolder().clear();
  // An installed copy's storage file sits with its other data; the fallback below stays
  // the program folder itself.
  const QString path = GetDataFolder() + storage_file_name;
  const QFileInfo info(path);
  const bool exists = info.exists() && !info.isDir();
  QString text = exists ? ReadTemplate(path) : QString();
  // A final line break (an editor's habit) would only make the folder unusable.
  while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
  if (!text.isEmpty()) text = ExpandPlaceholders(text, vendor_name, app_name);
  if (!text.isEmpty()) text = ExpandEnvironmentVariables(text);
  if (text.isEmpty()) text = GetAppFolder();
  StorageFolder() = IncludeTrailingPathDelimiter(text);
  return exists;
}

QString GetStorageFolder() { return StorageFolder(); }
