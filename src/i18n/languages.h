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
  QString PoFileName;          // full path of the PO file
  QString Code;                // from the file name: de, pt_BR
  QString FlagFileName;        // Flags/<country>.png, empty when the header names no country
  QString Country;             // "X-Country:"
  QString CountryName;         // "X-Country-Name:"
  QString Language;            // "Language:"
  QString LanguageName;        // "X-Language-Name:" (in English)
  QString LanguageNameNative;  // "X-Language-Name-Native:"
  QString Translators;         // "X-Translators:"
};

// The special codes, compared without regard to letter case wherever they are tested.
inline constexpr const char* DefaultLanguageCode = "DEFAULT";      // no translation
inline constexpr const char* AutomaticLanguageCode = "AUTOMATIC";  // the system's language
inline constexpr const char* AutoBiDiCode = "AUTO";
inline constexpr const char* LTRBiDiCode = "LTR";
inline constexpr const char* RTLBiDiCode = "RTL";

class TLanguages {
 public:
  TLanguages() = default;
  virtual ~TLanguages();
  TLanguages(const TLanguages&) = delete;
  TLanguages& operator=(const TLanguages&) = delete;

  QString LanguageCode;   // a code, "AUTOMATIC" or "DEFAULT"; set by SelectLanguage
  QString BiDiCode;       // "AUTO", "LTR" or "RTL"; set by SelectLanguage
  QStringList MenuCodes;  // codes of the language-menu entries; an entry's tag indexes it
  std::function<void(const QString& Code)> OnLanguageChange;
  std::function<void(QObject* Sender)> OnHowToTranslate;
  std::vector<LanguageInfo> Items;  // sorted; empty until LoadLanguages
  // The reading direction SelectLanguage chose for the application.
  Qt::LayoutDirection ReadingDirection = Qt::LeftToRight;

  void LoadLanguages(const QString& LanguagesFolder, const QString& FlagsFolder);
  void SortLanguages();
  // False for AUTOMATIC and DEFAULT; otherwise the first entry whose code equals Code
  // without regard to letter case.
  bool GetLanguageInfo(const QString& Code, LanguageInfo& Info) const;

  // Start-up selection: records the codes, translates the program from Folder and sets
  // the application's reading direction. Called once, before any window exists.
  void SelectLanguage(const QString& Folder, const QString& Language, const QString& BiDi);
  // The detected language, with the fallback made from it when detection gave none.
  bool GetAutoLanguage(QString& Language, QString& Fallback) const;
  // True when a PO file of the program was found for Code or Fallback and is now used.
  bool ApplyLanguage(const QString& Folder, const QString& Code, const QString& Fallback);
};

// The process's catalogue.
TLanguages& Languages();

// "[code]" without a language name; otherwise the name, then " - " and the native name.
QString GetLanguageCaption(const LanguageInfo& Info);
bool ReadLanguageInfo(const QString& FileName, LanguageInfo& Info);
// The lines of the file's header, unescaped; false when it has no header.
bool ReadPOHeader(const QString& FileName, QStringList& Lines);
bool ReadPOHeaderFromData(const QByteArray& Data, QStringList& Lines);
// \" \\ \t and \n (which becomes CR LF); any other escaped character stands for itself.
QString UnescapePOString(const QString& Text);
// The second extension of name.code.po, or empty.
QString LanguageCodeFromFileName(const QString& FileName);
QString GetFlagFileName(const QString& FlagsFolder, const QString& Country);
// Every file of Folder (not its subfolders) whose name ends in ".po", letter case ignored.
void FindLanguageFiles(const QString& Folder, QStringList& Files);
// The first file of Folder matching "*.<code>.po", letter case ignored.
bool FindLanguageFile(const QString& Folder, const QString& Code, QString& FileName);
// pt_BR gives pt; a code without "_" gives empty text.
QString ExtractLanguageBase(const QString& Code);
