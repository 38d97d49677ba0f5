// Where the settings live: the optional "Storage.ini" in the data folder (data_folder.h:
// the program folder, or <prefix>/share/digestor/ for an installed copy) holds one folder
// template of placeholders, %NAME% environment references and literal text; without it
// the settings folder is the program folder. Resolved once at start.
//
// Positions passed to and returned by FindPlaceholder count from 1.
//
// Paths use "/" as delimiter; "\" is an ordinary character of a name. The shell folders
// of the placeholders are, on this platform:
//   public documents - the XDG public-share folder (XDG_PUBLICSHARE_DIR of the user-dirs
//                      configuration, else ~/Public),
//   user documents   - the XDG documents folder (XDG_DOCUMENTS_DIR, else ~/Documents),
//   user profile     - the home folder,
//   program folder   - the folder of the running executable, symbolic links resolved.
#pragma once

// The program folder (GetAppFolder) that "#APPDIR#" names, and IncludeTrailingPathDelimiter.
#include "data_folder.h"

#include <QString>
#include <QStringList>

// Shell-folder numbers the placeholders use.
inline constexpr int kCsidlPersonal = 0x0005;
inline constexpr int kCsidlProfile = 0x0028;
inline constexpr int kCsidlCommonDocuments = 0x002E;

// Resolves the settings folder from StorageFileName in the data folder; true when that
// file exists. Trailing line breaks of the file are not part of the template.
bool InitStorage(const QString& storage_file_name, const QString& vendor_name, const QString& app_name);
// The settings folder: empty before InitStorage, afterwards never empty and ending in "/".
QString GetStorageFolder();

QString ExpandPlaceholders(const QString& Template, const QString& vendor_name, const QString& app_name);
// The value of one token (with both "#"), or empty for an unknown token or empty value.
QString ResolvePlaceholder(const QString& token, const QString& vendor_name, const QString& app_name);
// The first "#" at or after Offset and the next "#" after it: Start and Length (>= 2).
bool FindPlaceholder(const QString& text, qsizetype offset, qsizetype& start, qsizetype& length);
// Folder with a final delimiter when not empty, then each non-empty part with one.
QString BuildFolderPath(const QString& folder, const QStringList& parts);
QString ExpandEnvironmentVariables(const QString& text);

// With a final delimiter, or empty when unknown.
QString GetPublicDocumentsFolder();
QString GetUserDocumentsFolder();
QString GetUserProfileFolder();
// The folder for a shell-folder number, without a final delimiter; empty when unknown.
QString GetSpecialFolder(int folder);
