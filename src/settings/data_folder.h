// The program's folders: its own (the executable's) and where its shipped data lives.
//
// The data folder holds the Languages folder, History.txt, Copyrights.txt, Storage.ini
// and the manual. An installed copy keeps them in the install's data folder,
// <prefix>/share/digestor/ for a program in <prefix>/bin/; a copy run from its build
// folder (or unpacked anywhere else) keeps them beside itself.
//
// The program folder itself (GetAppFolder, "#APPDIR#" of Storage.ini) is unchanged by
// this: it is always the running executable's folder.
#pragma once

#include <QString>

inline constexpr QChar kPathDelim = QLatin1Char('/');

// Path with a final "/" (unchanged when it has one).
QString IncludeTrailingPathDelimiter(const QString& path);

// The program folder with its final delimiter: the running executable's, symbolic links
// resolved.
QString GetAppFolder();
// Makes GetAppFolder return Folder (tests); empty returns to the executable's folder.
void SetAppFolder(const QString& folder);

// The data folder for a program in AppFolder (with or without its final "/"): the
// install's data folder when AppFolder is a "bin" folder whose prefix holds it, else
// AppFolder. Always ends in "/".
QString DataFolderFor(const QString& app_folder);
// DataFolderFor(GetAppFolder()).
QString GetDataFolder();

// The local manual (its index.html inside): <prefix>/share/doc/digestor/manual/ for an
// installed copy, else the "manual" folder in the data folder. Always ends in "/".
QString ManualFolderFor(const QString& app_folder);
QString GetManualFolder();
