// Everything the program remembers between runs, in the INI file "Settings.ini" of the
// storage folder: read once at start, written once at the end. The windows read and
// assign the fields directly.
#pragma once

#include "uFormLocation.h"
#include "uHashTypes.h"
#include "verify_format.h"

#include <QString>

class TStream;

// The selection of a fresh start: the ten classic types without MD2, which runs at a
// small fraction of the others' speed (about 14 MB/s); its box stays one click away.
THashTypes DefaultHashTypes();

class TSettings {
 public:
  TSettings();
  virtual ~TSettings();
  TSettings(const TSettings&) = delete;
  TSettings& operator=(const TSettings&) = delete;

  bool UpperCaseHash = false;
  THashTypes HashTypes = DefaultHashTypes();
  // The types beyond the ten that have rows in the main window ("More algorithms").
  THashTypes MoreHashTypes;
  THashType SaveLogHashType = htNone;  // htNone: automatic
  TVerifyFormat SaveLogVerifyFormat = vfSFV;
  QString SaveLogFileName;
  // The names a saved list gives its files: full paths, the names alone, or (neither,
  // the default) the paths relative to the list's folder, which a checker finds from there.
  bool SaveLogUseFullPath = false;
  bool SaveLogNamesOnly = false;
  bool IncludeHeaderInExport = true;
  bool ToolbarCaptions = false;
  bool CompareToAnyHash = false;
  QString LanguageCode;  // a language code, "AUTOMATIC", "DEFAULT" or empty
  QString BiDiCode;      // "AUTO", "LTR", "RTL" or empty
  bool StayOnTop = false;
  TFormLocationTracker MainFormLocation;
  TFormLocationTracker LogViewerLocation;

  // Every field to its default; the trackers forget their placements but stay bound.
  void SetDefaults();
  // Nothing happens without a file at Path. The file is read whole before any field
  // changes, so one that cannot be read leaves every field as it was.
  void LoadFromFile(const QString& Path);
  // Creates the missing folders of Path, writes a temporary file beside it and renames it
  // over Path, so that Path holds either the old or the complete new settings. False on
  // any failure; nothing is reported or raised.
  bool SaveToFile(const QString& Path);

  // A missing key leaves its field as it was (a missing placement clears its tracker).
  void LoadFromStream(TStream& Stream);
  // Every key every time; visible windows first give their current placement.
  void SaveToStream(TStream& Stream);
};

// The process's one settings object, created on first use.
TSettings& Settings();
// Destroys it (at the end of the run, after the final save); the next Settings() call
// would create a fresh one.
void FreeSettings();
