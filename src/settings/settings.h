// Everything the program remembers between runs, in the INI file "Settings.ini" of the
// storage folder: read once at start, written once at the end. The windows read and
// assign the fields directly.
#pragma once

#include "form_location.h"
#include "hash_types.h"
#include "verify_format.h"

#include <QString>

class Stream;

// The selection of a fresh start: the ten classic types without MD2, which runs at a
// small fraction of the others' speed (about 14 MB/s); its box stays one click away.
HashTypeSet DefaultHashTypes();

// Every stored setting once: its section and key in the settings file, its type, its
// field in AppSettings and its default. The field, the defaults, loading and saving all come
// from this list, in this order, which is the order of the keys in the file.
#define DIGESTOR_SETTINGS(X)                                                       \
  X("General", "UpperCaseHash", bool, UpperCaseHash, false)                        \
  X("General", "HashTypes", HashTypeSet, HashTypes, DefaultHashTypes())            \
  /* The types beyond the ten that have rows in the main window ("More             \
     algorithms"); only those are kept when the file is read. */                   \
  X("General", "MoreHashTypes", HashTypeSet, MoreHashTypes, HashTypeSet())         \
  X("General", "ToolbarCaptions", bool, ToolbarCaptions, false)                    \
  X("General", "CompareToAnyHash", bool, CompareToAnyHash, false)                  \
  /* A language code, "AUTOMATIC", "DEFAULT" or empty. */                          \
  X("General", "LanguageCode", QString, LanguageCode, QString())                   \
  /* "AUTO", "LTR", "RTL" or empty. */                                             \
  X("General", "BiDiCode", QString, BiDiCode, QString())                           \
  X("General", "StayOnTop", bool, StayOnTop, false)                                \
  /* htNone: automatic. */                                                         \
  X("SaveLog", "HashType", HashType, SaveLogHashType, htNone)                      \
  X("SaveLog", "VerifyFormat", VerifyFormat, SaveLogVerifyFormat, vfSFV)           \
  X("SaveLog", "FileName", QString, SaveLogFileName, QString())                    \
  /* The names a saved list gives its files: full paths, the names alone, or       \
     (neither, the default) the paths relative to the list's folder, which a       \
     checker finds from there. A file from before relative paths has no NamesOnly: \
     there it is the opposite of UseFullPath. */                                   \
  X("SaveLog", "UseFullPath", bool, SaveLogUseFullPath, false)                     \
  X("SaveLog", "NamesOnly", bool, SaveLogNamesOnly, false)                         \
  X("LogViewer", "IncludeHeaderInExport", bool, IncludeHeaderInExport, true)

class AppSettings {
 public:
  AppSettings();
  virtual ~AppSettings();
  AppSettings(const AppSettings&) = delete;
  AppSettings& operator=(const AppSettings&) = delete;

#define DIGESTOR_SETTING_FIELD(section, key, type, field, default_value) type field = default_value;
  DIGESTOR_SETTINGS(DIGESTOR_SETTING_FIELD)
#undef DIGESTOR_SETTING_FIELD
  // The remembered placements, in the section "Location" after every other setting.
  FormLocationTracker main_form_location;
  FormLocationTracker log_viewer_location;

  // Every field to its default; the trackers forget their placements but stay bound.
  void SetDefaults();
  // Nothing happens without a file at Path. The file is read whole before any field
  // changes, so one that cannot be read leaves every field as it was.
  void LoadFromFile(const QString& path);
  // Creates the missing folders of Path, writes a temporary file beside it and renames it
  // over Path, so that Path holds either the old or the complete new settings. False on
  // any failure; nothing is reported or raised.
  bool SaveToFile(const QString& path);

  // A missing key leaves its field as it was (a missing placement clears its tracker).
  void LoadFromStream(Stream& stream);
  // Every key every time; visible windows first give their current placement.
  void SaveToStream(Stream& stream);
};

// The process's one settings object, created on first use.
AppSettings& Settings();
// Destroys it (at the end of the run, after the final save); the next Settings() call
// would create a fresh one.
void FreeSettings();
