/*
 * Moves the settings between the fields of TSettings, INI text and a file on disk. Loading a file
 * reads it into memory and hands it to LoadFromStream, which parses it and assigns the fields;
 * saving runs the other way through SaveToStream and then replaces the file. The two stream
 * methods must agree on section names, key names and text forms, so a new setting needs a line in
 * both, and one in SetDefaults. One shared object, reached through Settings(), lives until
 * FreeSettings().
 */
#include "uSettings.h"

#include "uIniFile.h"
#include "uPathCodec.h"
#include "uReplaceFile.h"
#include "uStreams.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

// Section and key names, in the order the file holds them.
const QString General = QStringLiteral("General");
const QString SaveLog = QStringLiteral("SaveLog");
const QString LogViewer = QStringLiteral("LogViewer");
const QString Location = QStringLiteral("Location");

// As a static inside a function the pointer is constructed on the first call, so it is ready no
// matter which caller comes first.
std::unique_ptr<TSettings>& Instance() {
  static std::unique_ptr<TSettings> P;
  return P;
}

}  // namespace

THashTypes DefaultHashTypes() {
  THashTypes Types = AllHashTypes();
  Types.Exclude(htMD2);
  return Types;
}

TSettings::TSettings() = default;

TSettings::~TSettings() = default;

// These values repeat the member initializers in uSettings.h, so a changed default has to be
// changed in both places.
void TSettings::SetDefaults() {
  UpperCaseHash = false;
  HashTypes = DefaultHashTypes();
  MoreHashTypes = THashTypes();
  SaveLogHashType = htNone;
  SaveLogVerifyFormat = vfSFV;
  SaveLogFileName.clear();
  SaveLogUseFullPath = false;
  SaveLogNamesOnly = false;
  IncludeHeaderInExport = true;
  ToolbarCaptions = false;
  CompareToAnyHash = false;
  LanguageCode.clear();
  BiDiCode.clear();
  StayOnTop = false;
  MainFormLocation.ResetLocation();
  LogViewerLocation.ResetLocation();
}

void TSettings::LoadFromStream(TStream& Stream) {
  TIniFile Ini;
  Ini.LoadFromStream(Stream);
  // The field's present value is passed as the default, which is how a missing key leaves it
  // unchanged. Types stored as text make a round trip: the present value is turned into its name,
  // and the name is converted back.
  UpperCaseHash = Ini.ReadBool(General, QStringLiteral("UpperCaseHash"), UpperCaseHash);
  HashTypes = StringToHashTypes(
      Ini.ReadString(General, QStringLiteral("HashTypes"), QString::fromStdString(HashTypesToString(HashTypes)))
          .toStdString());
  // The masks keep a bit that is in EveryHashType but not in AllHashTypes. With More 1101, every
  // type 0111 and the classic ones 0011, the result is 0100.
  const THashTypes More = StringToHashTypes(
      Ini.ReadString(General, QStringLiteral("MoreHashTypes"), QString::fromStdString(HashTypesToString(MoreHashTypes)))
          .toStdString());
  // Only the newer types are chosen there; a classic or an unknown name means nothing.
  MoreHashTypes = THashTypes::FromMask(More.Mask() & EveryHashType().Mask() & ~AllHashTypes().Mask());
  ToolbarCaptions = Ini.ReadBool(General, QStringLiteral("ToolbarCaptions"), ToolbarCaptions);
  CompareToAnyHash = Ini.ReadBool(General, QStringLiteral("CompareToAnyHash"), CompareToAnyHash);
  LanguageCode = Ini.ReadString(General, QStringLiteral("LanguageCode"), LanguageCode);
  BiDiCode = Ini.ReadString(General, QStringLiteral("BiDiCode"), BiDiCode);
  StayOnTop = Ini.ReadBool(General, QStringLiteral("StayOnTop"), StayOnTop);

  SaveLogHashType = StringToHashType(
      Ini.ReadString(SaveLog, QStringLiteral("HashType"), QString::fromStdString(HashTypeToString(SaveLogHashType)))
          .toStdString());
  SaveLogVerifyFormat = StringToVerifyFormat(
      Ini.ReadString(SaveLog, QStringLiteral("VerifyFormat"), VerifyFormatToString(SaveLogVerifyFormat)));
  SaveLogFileName = Ini.ReadString(SaveLog, QStringLiteral("FileName"), SaveLogFileName);
  // Has to be read before the names-only choice below, which is derived from it when the NamesOnly
  // key is missing: UseFullPath=0 alone gives names only, UseFullPath=1 alone gives full paths.
  // With neither key both fields stay as they are.
  SaveLogUseFullPath = Ini.ReadBool(SaveLog, QStringLiteral("UseFullPath"), SaveLogUseFullPath);
  // A file from before relative paths chose between full paths and names alone.
  if (Ini.ValueExists(SaveLog, QStringLiteral("NamesOnly")))
    SaveLogNamesOnly = Ini.ReadBool(SaveLog, QStringLiteral("NamesOnly"), SaveLogNamesOnly);
  else if (Ini.ValueExists(SaveLog, QStringLiteral("UseFullPath")))
    SaveLogNamesOnly = !SaveLogUseFullPath;

  IncludeHeaderInExport = Ini.ReadBool(LogViewer, QStringLiteral("IncludeHeaderInExport"), IncludeHeaderInExport);

  MainFormLocation.LoadFromText(Ini.ReadString(Location, QStringLiteral("MainForm"), QString()));
  LogViewerLocation.LoadFromText(Ini.ReadString(Location, QStringLiteral("LogViewer"), QString()));
}

// Starts from an empty TIniFile, so the order of the calls is the order in the file, and keys that
// are not written here do not survive from an earlier file.
void TSettings::SaveToStream(TStream& Stream) {
  TIniFile Ini;
  Ini.WriteBool(General, QStringLiteral("UpperCaseHash"), UpperCaseHash);
  Ini.WriteString(General, QStringLiteral("HashTypes"), QString::fromStdString(HashTypesToString(HashTypes)));
  Ini.WriteString(General, QStringLiteral("MoreHashTypes"), QString::fromStdString(HashTypesToString(MoreHashTypes)));
  Ini.WriteBool(General, QStringLiteral("ToolbarCaptions"), ToolbarCaptions);
  Ini.WriteBool(General, QStringLiteral("CompareToAnyHash"), CompareToAnyHash);
  Ini.WriteString(General, QStringLiteral("LanguageCode"), LanguageCode);
  Ini.WriteString(General, QStringLiteral("BiDiCode"), BiDiCode);
  Ini.WriteBool(General, QStringLiteral("StayOnTop"), StayOnTop);

  Ini.WriteString(SaveLog, QStringLiteral("HashType"), QString::fromStdString(HashTypeToString(SaveLogHashType)));
  Ini.WriteString(SaveLog, QStringLiteral("VerifyFormat"), VerifyFormatToString(SaveLogVerifyFormat));
  Ini.WriteString(SaveLog, QStringLiteral("FileName"), SaveLogFileName);
  Ini.WriteBool(SaveLog, QStringLiteral("UseFullPath"), SaveLogUseFullPath);
  Ini.WriteBool(SaveLog, QStringLiteral("NamesOnly"), SaveLogNamesOnly);

  Ini.WriteBool(LogViewer, QStringLiteral("IncludeHeaderInExport"), IncludeHeaderInExport);

  Ini.WriteString(Location, QStringLiteral("MainForm"), MainFormLocation.SaveToText());
  Ini.WriteString(Location, QStringLiteral("LogViewer"), LogViewerLocation.SaveToText());

  Ini.SaveToStream(Stream);
}

void TSettings::LoadFromFile(const QString& Path) {
  if (!QFileInfo::exists(Path)) return;
  // There are no share modes to ask for here: a writer elsewhere is not kept out, but the
  // whole file is in memory before it is parsed.
  std::string Content;
  // Opening and reading both happen inside the try, and parsing starts only after it, so a failure
  // here returns before a field is touched.
  try {
    TFileStream File(PathToNativeString(Path), TFileStream::fmOpenRead);
    Content = File.ReadAll();
  } catch (const std::exception&) {
    return;
  }
  TMemoryStream Stream(std::move(Content));
  LoadFromStream(Stream);
}

bool TSettings::SaveToFile(const QString& Path) {
  // The content is complete in memory before the disk is touched, so an exception while building
  // it leaves the existing file alone.
  try {
    TMemoryStream Content;
    SaveToStream(Content);
    const qsizetype Slash = Path.lastIndexOf(QLatin1Char('/'));
    // Without a slash (-1), or with one only at the start (0), there is no folder to create. For
    // "a/b/Settings.ini" Slash is 3 and "a/b" is created.
    if (Slash > 0 && !QDir().mkpath(Path.left(Slash))) return false;
    return ReplaceFileContent(Path, QByteArray::fromStdString(Content.Data()));
  } catch (const std::exception&) {
    return false;
  }
}

// The reference is valid until FreeSettings(); do not keep it beyond that call.
TSettings& Settings() {
  if (!Instance()) Instance() = std::make_unique<TSettings>();
  return *Instance();
}

void FreeSettings() { Instance().reset(); }
