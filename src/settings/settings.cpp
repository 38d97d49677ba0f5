/*
 * Moves the settings between the fields of AppSettings and INI text. The DIGESTOR_SETTINGS list is
 * expanded here for the defaults, for loading and for saving, and the overloads of ReadValue and
 * WriteValue choose the text form by the field's type, so a setting of a new type needs a matching
 * pair. The file methods wrap the stream methods with a buffer in memory: loading reads the file
 * before it parses, saving builds the whole text before it touches the disk. Settings and
 * FreeSettings share one instance.
 */
#include "settings.h"

#include "ini_file.h"
#include "path_codec.h"
#include "replace_file.h"
#include "streams.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

// The stored name of a layout (verify_format.h) as the settings file writes it.
QString VerifyFormatName(VerifyFormat format) {
  const std::string_view name = VerifyFormatToString(format);
  // A string_view need not end in a zero character, so the length is passed along.
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

const QString Location = QStringLiteral("Location");

std::unique_ptr<AppSettings>& Instance() {
  static std::unique_ptr<AppSettings> p;
  return p;
}

// How each type of setting is read (a missing key leaves value as it is) and written.
void ReadValue(const IniFile& ini, const QString& section, const QString& key, bool& value) {
  // The current value goes in as the default, so a missing key or an empty value leaves it alone.
  value = ini.ReadBool(section, key, value);
}
void ReadValue(const IniFile& ini, const QString& section, const QString& key, QString& value) {
  // Unlike with a bool, a key that is present but empty sets the string to empty.
  value = ini.ReadString(section, key, value);
}
// With the key missing, the current set is turned into text and parsed back, so the two
// conversions must undo each other or the value would change.
void ReadValue(const IniFile& ini, const QString& section, const QString& key, HashTypeSet& value) {
  value =
      StringToHashTypes(ini.ReadString(section, key, QString::fromStdString(HashTypesToString(value))).toStdString());
}
void ReadValue(const IniFile& ini, const QString& section, const QString& key, HashType& value) {
  value = StringToHashType(ini.ReadString(section, key, QString::fromStdString(HashTypeToString(value))).toStdString());
}
void ReadValue(const IniFile& ini, const QString& section, const QString& key, VerifyFormat& value) {
  value = StringToVerifyFormat(ini.ReadString(section, key, VerifyFormatName(value)).toStdString());
}

void WriteValue(IniFile& ini, const QString& section, const QString& key, bool value) {
  ini.WriteBool(section, key, value);
}
void WriteValue(IniFile& ini, const QString& section, const QString& key, const QString& value) {
  ini.WriteString(section, key, value);
}
void WriteValue(IniFile& ini, const QString& section, const QString& key, HashTypeSet value) {
  ini.WriteString(section, key, QString::fromStdString(HashTypesToString(value)));
}
void WriteValue(IniFile& ini, const QString& section, const QString& key, HashType value) {
  ini.WriteString(section, key, QString::fromStdString(HashTypeToString(value)));
}
void WriteValue(IniFile& ini, const QString& section, const QString& key, VerifyFormat value) {
  ini.WriteString(section, key, VerifyFormatName(value));
}

}  // namespace

HashTypeSet DefaultHashTypes() {
  // Starts from the full set, so a type added to AllHashTypes is selected by default too.
  HashTypeSet types = AllHashTypes();
  types.Exclude(htMD2);
  return types;
}

AppSettings::AppSettings() = default;

AppSettings::~AppSettings() = default;

// The field initialisers in the header come from the same list, so a new object has these values
// without this call.
void AppSettings::SetDefaults() {
#define DIGESTOR_SETTING_DEFAULT(section, key, type, field, default_value) field = default_value;
  DIGESTOR_SETTINGS(DIGESTOR_SETTING_DEFAULT)
#undef DIGESTOR_SETTING_DEFAULT
  main_form_location.ResetLocation();
  log_viewer_location.ResetLocation();
}

void AppSettings::LoadFromStream(Stream& stream) {
  IniFile Ini;
  Ini.LoadFromStream(stream);
#define DIGESTOR_SETTING_LOAD(section, key, type, field, default_value) \
  ReadValue(Ini, QStringLiteral(section), QStringLiteral(key), field);
  DIGESTOR_SETTINGS(DIGESTOR_SETTING_LOAD)
#undef DIGESTOR_SETTING_LOAD
  // Only the newer types are chosen there; a classic or an unknown name means nothing.
  MoreHashTypes = HashTypeSet::FromMask(MoreHashTypes.Mask() & EveryHashType().Mask() & ~AllHashTypes().Mask());
  // A file from before relative paths chose between full paths and names alone.
  const QString save_log = QStringLiteral("SaveLog");
  // The file is asked, not the field, because a field cannot tell a missing key from one stored as
  // "0". With UseFullPath=0 and no NamesOnly, SaveLogNamesOnly becomes true.
  if (!Ini.ValueExists(save_log, QStringLiteral("NamesOnly")) &&
      Ini.ValueExists(save_log, QStringLiteral("UseFullPath")))
    SaveLogNamesOnly = !SaveLogUseFullPath;

  main_form_location.LoadFromText(Ini.ReadString(Location, QStringLiteral("MainForm"), QString()));
  log_viewer_location.LoadFromText(Ini.ReadString(Location, QStringLiteral("LogViewer"), QString()));
}

void AppSettings::SaveToStream(Stream& stream) {
  // Saving starts from an empty IniFile, so keys of an earlier file that are not written below are
  // not carried over.
  IniFile Ini;
#define DIGESTOR_SETTING_SAVE(section, key, type, field, default_value) \
  WriteValue(Ini, QStringLiteral(section), QStringLiteral(key), field);
  DIGESTOR_SETTINGS(DIGESTOR_SETTING_SAVE)
#undef DIGESTOR_SETTING_SAVE
  Ini.WriteString(Location, QStringLiteral("MainForm"), main_form_location.SaveToText());
  Ini.WriteString(Location, QStringLiteral("LogViewer"), log_viewer_location.SaveToText());

  Ini.SaveToStream(stream);
}

void AppSettings::LoadFromFile(const QString& path) {
  if (!QFileInfo::exists(path)) return;
  // There are no share modes to ask for here: a writer elsewhere is not kept out, but the
  // whole file is in memory before it is parsed.
  std::string content;
  try {
    FileStream file(PathToNativeString(path), FileStream::fmOpenRead);
    content = file.ReadAll();
  } catch (const std::exception&) {
    return;
  }
  MemoryStream stream(std::move(content));
  LoadFromStream(stream);
}

bool AppSettings::SaveToFile(const QString& path) {
  try {
    MemoryStream content;
    SaveToStream(content);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A bare name (slash -1) and a file in the root (slash 0) have no folder to create; mkpath
    // also succeeds when the folder already exists.
    if (slash > 0 && !QDir().mkpath(path.left(slash))) return false;
    return ReplaceFileContent(path, QByteArray::fromStdString(content.Data()));
  } catch (const std::exception&) {
    return false;
  }
}

AppSettings& Settings() {
  if (!Instance()) Instance() = std::make_unique<AppSettings>();
  return *Instance();
}

// A reference obtained from Settings() earlier must not be used after this.
void FreeSettings() { Instance().reset(); }
