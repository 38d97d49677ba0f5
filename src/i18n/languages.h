// The catalogue of the translations beside the program: the PO files named name.code.po
// in the "Languages" folder, the descriptive fields of their headers and their flags,
// sorted for display; plus the language requested for this run and the state of the
// language menu (its entries' codes and the two handlers the main window sets).
//
// Paths use "/" as the only delimiter; where one is added, it is "/".
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct LanguageInfo {
  QString po_file_name;          // full path of the PO file
  QString code;                  // from the file name: de, pt_BR
  QString flag_file_name;        // Flags/<country>.png, empty when the header names no country
  QString country;               // "X-Country:"
  QString country_name;          // "X-Country-Name:"
  QString language;              // "Language:"
  QString language_name;         // "X-Language-Name:" (in English)
  QString language_name_native;  // "X-Language-Name-Native:"
  QString translators;           // "X-Translators:"
};

// The special codes, compared without regard to letter case wherever they are tested.
inline constexpr const char* kDefaultLanguageCode = "DEFAULT";      // no translation
inline constexpr const char* kAutomaticLanguageCode = "AUTOMATIC";  // the system's language
inline constexpr const char* kAutoBiDiCode = "AUTO";
inline constexpr const char* kLtrBiDiCode = "LTR";
inline constexpr const char* kRtlBiDiCode = "RTL";

class LanguageList {
 public:
  LanguageList() = default;
  virtual ~LanguageList();
  LanguageList(const LanguageList&) = delete;
  LanguageList& operator=(const LanguageList&) = delete;

  QString language_code;   // a code, "AUTOMATIC" or "DEFAULT"; set by SelectLanguage
  QString bi_di_code;      // "AUTO", "LTR" or "RTL"; set by SelectLanguage
  QStringList menu_codes;  // codes of the language-menu entries; an entry's tag indexes it
  std::function<void(const QString& code)> on_language_change;
  std::function<void(QObject* sender)> on_how_to_translate;
  std::vector<LanguageInfo> items;  // sorted; empty until LoadLanguages
  // The reading direction SelectLanguage chose for the application.
  Qt::LayoutDirection reading_direction = Qt::LeftToRight;

  void LoadLanguages(const QString& languages_folder, const QString& flags_folder);
  void SortLanguages();
  // False for AUTOMATIC and DEFAULT; otherwise the first entry whose code equals Code
  // without regard to letter case.
  bool GetLanguageInfo(const QString& code, LanguageInfo& info) const;

  // Start-up selection: records the codes, translates the program from Folder and sets
  // the application's reading direction. Called once, before any window exists.
  void SelectLanguage(const QString& folder, const QString& language, const QString& bi_di);
  // The detected language, with the fallback made from it when detection gave none.
  bool GetAutoLanguage(QString& language, QString& fallback) const;
  // True when a PO file of the program was found for Code or Fallback and is now used.
  bool ApplyLanguage(const QString& folder, const QString& code, const QString& fallback);
};

// The process's catalogue.
LanguageList& Languages();

// "[code]" without a language name; otherwise the name, then " - " and the native name.
QString GetLanguageCaption(const LanguageInfo& info);
bool ReadLanguageInfo(const QString& file_name, LanguageInfo& info);
// The lines of the file's header, unescaped; false when it has no header.
bool ReadPOHeader(const QString& file_name, QStringList& lines);
bool ReadPOHeaderFromData(const QByteArray& data, QStringList& lines);
// \" \\ \t and \n (which becomes CR LF); any other escaped character stands for itself.
QString UnescapePOString(const QString& text);
// The second extension of name.code.po, or empty.
QString LanguageCodeFromFileName(const QString& file_name);
QString GetFlagFileName(const QString& flags_folder, const QString& country);
// Every file of Folder (not its subfolders) whose name ends in ".po", letter case ignored.
void FindLanguageFiles(const QString& folder, QStringList& files);
// The first file of Folder matching "*.<code>.po", letter case ignored.
bool FindLanguageFile(const QString& folder, const QString& code, QString& file_name);
// pt_BR gives pt; a code without "_" gives empty text.
QString ExtractLanguageBase(const QString& code);
