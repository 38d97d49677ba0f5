// Run-time translation: the program's PO file translates the resource strings and,
// through a translator installed on the application, every window text while the
// windows are being created; the toolkit's own texts (standard buttons, file-chooser
// texts) come from Languages/LCLStrConsts/lclstrconsts.<code>.po and from Qt's own
// catalogue of the language.
//
// How a program text reaches the translator: ResStr and WindowText (resource_strings.h)
// ask QCoreApplication::translate with the context "<unit or window class>" and the
// disambiguation "<context>.<rest of the identifier>"; ProgramTranslator answers exactly those
// requests and leaves every other context to the translators after it.
//
// Whatever a PO file holds, a translation whose placeholders differ from the English
// text (AcceptableTranslation) is not used: the English text stays.
#pragma once

#include "po_file.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <optional>

// The program's translator: one PO file, asked for the program's own texts only.
class ProgramTranslator : public QTranslator {
 public:
  explicit ProgramTranslator(const QString& po_file_name);
  ~ProgramTranslator() override;

  const POFile* PoFile() const { return po_file_.get(); }

  QString translate(const char* context, const char* source_text, const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override;

  // Replaces Text by its translation for Identifier, when the PO file has a usable one.
  void TranslateProperty(const QString& identifier, QString& text) const;
  // The upper-cased PO identifier of a program text ("TFORMMAIN.ACTIONADDFILES.CAPTION",
  // "FMAIN.SSTATUSFINISHED"), or empty when the request is not one of the program's.
  static QString GetPropertyIdentifier(const char* context, const char* disambiguation);

 private:
  std::unique_ptr<POFile> po_file_;
};

// The toolkit's texts from lclstrconsts.<code>.po, found by their English text (with or
// without the "&" of an accelerator); never answers the program's own texts.
class LibraryTranslator : public QTranslator {
 public:
  explicit LibraryTranslator(const QString& po_file_name);
  ~LibraryTranslator() override;

  QString translate(const char* context, const char* source_text, const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override;

 private:
  POFile po_file_;
  QHash<QString, QString> without_accelerators_;  // msgid without "&" -> translation
};

// The installed program translator, or none.
ProgramTranslator* Translator();

// Where DetectLanguage looks: the process's values unless a test has replaced them.
struct DetectionSources {
  QStringList arguments;    // command-line arguments without the program's name
  QString lang_variable;    // the environment variable LANG
  QString system_language;  // the user's language as language_COUNTRY (de_DE), or empty
  QString system_fallback;  // its language part (de)
};
DetectionSources ProcessDetectionSources();
void SetDetectionSourcesOverride(std::optional<DetectionSources> sources);

// "--LANG=x" / "--LANG x" (the last wins), else LANG, else the system's user language;
// true when the language or the fallback is not empty.
bool DetectLanguage(QString& language, QString& fallback);
bool DetectLanguage(const DetectionSources& sources, QString& language, QString& fallback);
// The arguments without the language option ("--LANG=xx", or "--LANG xx"), which is not
// a path.
QStringList WithoutLanguageArguments(const QStringList& arguments);

// Translates every resource string from the file and installs a new Translator for it.
void UseTranslation(const QString& po_file_name);
// Translates the resource strings of one unit; false (and nothing done) without the file.
bool TranslateUnit(const QString& unit_name, const QString& po_file_name);
// <folder>/LCLStrConsts/lclstrconsts.<code>.po
QString GetLibraryPoFileName(const QString& folder, const QString& code);
// The toolkit's texts for Code (or Fallback): Qt's own catalogue qtbase_<code>.qm where the
// system has it, over it the LCLStrConsts PO file when it exists; the LCLStrConsts resource
// strings the program's PO file left in English are filled from them.
void TranslateLibraryTexts(const QString& folder, const QString& code, const QString& fallback);

// The reading direction of a language code: right to left for ar, he, yi, dv, ps, az, fa,
// ks, ku, pa, sd, tk, ug and ur (the code cut before "-", else before "_").
bool IsRightToLeftLanguage(const QString& code);
Qt::LayoutDirection LanguageDirection(const QString& code);
// Sets the application's layout direction (when the application has one: a GUI application).
void SetApplicationReadingDirection(Qt::LayoutDirection direction);
// The application's layout direction, left to right without a GUI application.
Qt::LayoutDirection ApplicationReadingDirection();

// True when Translation is not empty and carries the same %s/%d placeholders in the same
// order, and the same Qt-style %1..%99 markers, as English.
bool AcceptableTranslation(const QString& english, const QString& translation);

// Uninstalls and frees every translator and forgets all translations (the program's end;
// tests).
void ReleaseTranslation();
