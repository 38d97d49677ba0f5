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
  static QString Folder;
  return Folder;
}

// The whole file, or empty when it cannot be read completely.
QString ReadTemplate(const QString& Path) {
  try {
    FileStream Stream(PathToNativeString(Path), FileStream::fmOpenRead);
    return QString::fromStdString(Stream.ReadAll());
  } catch (const Exception&) {
    return {};
  }
}

QString FolderWithDelimiter(int Csidl) {
  const QString Folder = GetSpecialFolder(Csidl);
  return Folder.isEmpty() ? Folder : IncludeTrailingPathDelimiter(Folder);
}

}  // namespace

// The folders named in storage.h. The desktop's rule that systems older than major
// version 5 have none of these folders has no counterpart here.
QString GetSpecialFolder(int Folder) {
  switch (Folder) {
    case CSIDL_COMMON_DOCUMENTS: return QStandardPaths::writableLocation(QStandardPaths::PublicShareLocation);
    case CSIDL_PERSONAL: return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case CSIDL_PROFILE: return QDir::homePath();
    default: return {};
  }
}

QString GetPublicDocumentsFolder() { return FolderWithDelimiter(CSIDL_COMMON_DOCUMENTS); }
QString GetUserDocumentsFolder() { return FolderWithDelimiter(CSIDL_PERSONAL); }
QString GetUserProfileFolder() { return FolderWithDelimiter(CSIDL_PROFILE); }

QString BuildFolderPath(const QString& Folder, const QStringList& Parts) {
  QString Result = Folder.isEmpty() ? Folder : IncludeTrailingPathDelimiter(Folder);
  for (const QString& Part : Parts)
    if (!Part.isEmpty()) Result += Part + PathDelim;
  return Result;
}

QString ResolvePlaceholder(const QString& Token, const QString& VendorName, const QString& AppName) {
  auto InFolder = [&](const QString& Folder) {
    return Folder.isEmpty() ? QString() : BuildFolderPath(Folder, {VendorName, AppName});
  };
  if (Token == QLatin1String("#ALL#")) return InFolder(GetPublicDocumentsFolder());
  if (Token == QLatin1String("#USER#")) return InFolder(GetUserDocumentsFolder());
  if (Token == QLatin1String("#PUBLICDOCUMENTS#")) return GetPublicDocumentsFolder();
  if (Token == QLatin1String("#USERDOCUMENTS#")) return GetUserDocumentsFolder();
  if (Token == QLatin1String("#USERPROFILE#")) return GetUserProfileFolder();
  if (Token == QLatin1String("#WORKINGDIR#")) return QDir::currentPath();
  if (Token == QLatin1String("#APPDIR#")) return GetAppFolder();
  if (Token == QLatin1String("#APPVENDOR#")) return VendorName;
  if (Token == QLatin1String("#APPNAME#")) return AppName;
  return {};
}

bool FindPlaceholder(const QString& Text, qsizetype Offset, qsizetype& Start, qsizetype& Length) {
  Start = 0;
  Length = 0;
  if (Offset < 1) Offset = 1;
  const qsizetype First = Text.indexOf(QLatin1Char('#'), Offset - 1);
  if (First < 0) return false;
  const qsizetype Second = Text.indexOf(QLatin1Char('#'), First + 1);
  if (Second < 0) return false;
  Start = First + 1;
  Length = Second - First + 1;
  return true;
}

QString ExpandPlaceholders(const QString& Template, const QString& VendorName, const QString& AppName) {
  QString Text = Template;
  qsizetype Offset = 1;
  qsizetype Start = 0;
  qsizetype Length = 0;
  // Each round moves Offset on by at least two more than the text grows, so it ends.
  while (FindPlaceholder(Text, Offset, Start, Length)) {
    const QString Value = ResolvePlaceholder(Text.mid(Start - 1, Length), VendorName, AppName);
    if (Value.isEmpty()) {
      Offset += Length;
    } else {
      Text.replace(Start - 1, Length, Value);
      // From the previous offset, not from the token: the next search may start inside
      // or before the value just inserted.
      Offset += Value.size();
    }
  }
  return Text;
}

QString ExpandEnvironmentVariables(const QString& Text) {
  QString Result = Text;
  qsizetype P = Result.indexOf(QLatin1Char('%'));
  while (P >= 0) {
    const qsizetype Q = Result.indexOf(QLatin1Char('%'), P + 1);
    if (Q < 0) break;
    const QString Name = Result.mid(P + 1, Q - P - 1);
    QString Value;
    // A name with "=" or a zero character could only find some other variable.
    if (!Name.isEmpty() && !Name.contains(QLatin1Char('=')) && !Name.contains(QChar(0)))
      Value = qEnvironmentVariable(Name.toLocal8Bit().constData());
    if (!Value.isEmpty()) {
      Result.replace(P, Q - P + 1, Value);
      P = Result.indexOf(QLatin1Char('%'), P + Value.size());
    } else {
      P = Result.indexOf(QLatin1Char('%'), Q + 1);
    }
  }
  return Result;
}

bool InitStorage(const QString& StorageFileName, const QString& VendorName, const QString& AppName) {
  StorageFolder().clear();
  // An installed copy's storage file sits with its other data; the fallback below stays
  // the program folder itself.
  const QString Path = GetDataFolder() + StorageFileName;
  const QFileInfo Info(Path);
  const bool Exists = Info.exists() && !Info.isDir();
  QString Text = Exists ? ReadTemplate(Path) : QString();
  // A final line break (an editor's habit) would only make the folder unusable.
  while (Text.endsWith(QLatin1Char('\n')) || Text.endsWith(QLatin1Char('\r'))) Text.chop(1);
  if (!Text.isEmpty()) Text = ExpandPlaceholders(Text, VendorName, AppName);
  if (!Text.isEmpty()) Text = ExpandEnvironmentVariables(Text);
  if (Text.isEmpty()) Text = GetAppFolder();
  StorageFolder() = IncludeTrailingPathDelimiter(Text);
  return Exists;
}

QString GetStorageFolder() { return StorageFolder(); }
