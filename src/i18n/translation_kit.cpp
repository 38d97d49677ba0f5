/*
 * Brings translations in by two routes that share one process-wide set of installed translators.
 * PO files are run over the registered resource strings and accepted results are stored at once;
 * QTranslator objects on the application answer later requests one by one. Texts from either route
 * must pass AcceptableTranslation, otherwise the English stays. Program texts are told from
 * toolkit texts by the identifier in the request, so the two translators do not answer for each
 * other. UseTranslation belongs before TranslateLibraryTexts, whose last step fills only strings
 * that are still English, and ReleaseTranslation undoes both. Language detection and reading
 * direction are separate helpers that leave the translators alone.
 */
#include "translation_kit.h"

#include "resource_strings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMetaProperty>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QLatin1String LibraryUnit("LCLStrConsts");

// Owns the installed translators; the application holds only plain pointers to them, so a slot is
// emptied through Uninstall and not by a bare reset.
struct InstalledTranslators {
  std::unique_ptr<ProgramTranslator> program;
  std::unique_ptr<LibraryTranslator> library;
  std::unique_ptr<QTranslator> qt_catalogue;
  std::optional<DetectionSources> sources_override;
};

InstalledTranslators& Installed() {
  static InstalledTranslators i;
  return i;
}

template <class T>
void Uninstall(std::unique_ptr<T>& translator) {
  // The application must let go of the translator before it is destroyed. Without an application
  // there is nothing to remove it from, but it is still freed.
  if (translator && QCoreApplication::instance()) QCoreApplication::removeTranslator(translator.get());
  translator.reset();
}

template <class T>
void Install(std::unique_ptr<T>& slot, std::unique_ptr<T> translator) {
  // The previous translator leaves before the new one enters. Qt asks the most recently installed
  // translator first, so the order of Install calls decides who answers first. Without an
  // application the translator is only kept in its slot.
  Uninstall(slot);
  slot = std::move(translator);
  if (QCoreApplication::instance()) QCoreApplication::installTranslator(slot.get());
}

// The Qt-style markers %1..%99 (also %L1) of a text, sorted: their order may change in a
// translation, their set may not.
QStringList NumberedMarkers(const QString& text) {
  static const QRegularExpression marker(QStringLiteral("%L?[0-9]{1,2}"));
  QStringList result;
  // Dropping the L makes %L1 and %1 equal, so "%L2 of %1" gives {"%1", "%2"}. Repeats are kept: a
  // text with %1 twice needs a translation with %1 twice.
  for (auto it = marker.globalMatch(text); it.hasNext();) result.append(it.next().captured().remove(QLatin1Char('L')));
  result.sort();
  return result;
}

QString WithoutAccelerators(const QString& text) {
  QString r = text;
  return r.remove(QLatin1Char('&'));
}

// Passes the registered resource strings (all, or those of one unit) through a PO file.
void TranslateResourceStrings(const POFile& po, const QString& unit_name) {
  try {
    for (const ResourceText* s : RegisteredResourceStrings()) {
      // Unit names are compared without regard to case; an empty unit_name lets every string
      // through.
      if (!unit_name.isEmpty() && QString::fromLatin1(s->unit).compare(unit_name, Qt::CaseInsensitive) != 0) continue;
      const QString key = ResourceStringKey(*s);
      QString translation;
      if (!po.FindTranslation(key, ResStr(*s), translation)) continue;
      // Checked against the built-in English and not against ResStr, which may already return a
      // translation from an earlier pass.
      if (AcceptableTranslation(QString::fromUtf8(s->english), translation)) SetResourceTranslation(key, translation);
    }
  } catch (...) {
    // a failure ends the pass; what was translated so far stays
  }
}

// Codes reach file names: letters, digits, "_", "-", "." and "@" only.
bool PlainCode(const QString& code) {
  // The + also refuses an empty code, which is how LoadQtCatalogue skips an absent fallback.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.@-]+$"));
  return plain.match(code).hasMatch();
}

// Qt's own catalogue of the toolkit's texts for the language, from the system.
std::unique_ptr<QTranslator> LoadQtCatalogue(const QString& code, const QString& fallback) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // The full code is tried before the fallback, each with a fresh translator. A catalogue that
  // loads but holds nothing counts as not found.
  for (const QString& c : {code, fallback}) {
    if (!PlainCode(c)) continue;
    auto t = std::make_unique<QTranslator>();
    // QTranslator strips "_..." and "...." from the end until a file is found: de_DE.UTF-8 finds qtbase_de.
    if (t->load(QLatin1String("qtbase_") + c, folder) && !t->isEmpty()) return t;
  }
  return nullptr;
}

// The LCLStrConsts resource strings still in English, from Qt's catalogue: the standard
// buttons are there under the platform theme, some captions only with a colon.
void FillLibraryStringsFrom(const QTranslator& catalogue) {
  // Searched in this order; the first context that knows any variant of the text wins.
  static const char* const contexts[] = {"QPlatformTheme", "QGnomeTheme", "QDialogButtonBox", "QMessageBox",
                                         "QErrorMessage"};
  for (const ResourceText* s : RegisteredResourceStrings()) {
    if (QString::fromLatin1(s->unit).compare(LibraryUnit, Qt::CaseInsensitive) != 0) continue;
    const QString english = QString::fromUtf8(s->english);
    if (ResStr(*s) != english) continue;  // the program's or the LCLStrConsts file answered
    // For "&Look in" these are "&Look in", "Look in" and "&Look in:".
    const QString variants[] = {english, WithoutAccelerators(english), english + QLatin1Char(':')};
    QString found;
    for (const char* context : contexts) {
      for (const QString& v : variants) {
        // Asks this catalogue directly, so no other installed translator can answer in its place.
        found = catalogue.translate(context, v.toUtf8().constData());
        if (found.isEmpty()) continue;
        // The colon belonged to the variant and not to the caption, so it is taken off again:
        // "Name" found as "Name:" with the answer "Nom :" must not end in a colon.
        if (v.endsWith(QLatin1Char(':')) && !english.endsWith(QLatin1Char(':')) && found.endsWith(QLatin1Char(':')))
          found.chop(1);
        // Leaves only the loop over variants; the test after it ends the loop over contexts.
        break;
      }
      if (!found.isEmpty()) break;
    }
    // When nothing was found the text is empty, which AcceptableTranslation refuses, so the string
    // stays English.
    if (AcceptableTranslation(english, found)) SetResourceTranslation(ResourceStringKey(*s), found);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// ProgramTranslator

ProgramTranslator::ProgramTranslator(const QString& po_file_name) : po_file_(std::make_unique<POFile>()) {
  // A file that yields no usable entry is not reported here; it shows through isEmpty.
  po_file_->LoadFromFile(po_file_name);
}

ProgramTranslator::~ProgramTranslator() = default;

// A request is the program's own when the disambiguation is the context, a dot and at least one
// more character. "fMain" with "fMain.sDone" gives "FMAIN.SDONE", while "fMain." alone gives an
// empty result. The size test comes first so that reading d[c.size()] stays within the array.
QString ProgramTranslator::GetPropertyIdentifier(const char* context, const char* disambiguation) {
  if (context == nullptr || disambiguation == nullptr || *context == '\0') return QString();
  const QByteArray c(context), d(disambiguation);
  if (d.size() <= c.size() + 1 || !d.startsWith(c) || d[c.size()] != '.') return QString();
  return QString::fromUtf8(d).toUpper();
}

void ProgramTranslator::TranslateProperty(const QString& identifier, QString& text) const {
  if (!po_file_ || identifier.isEmpty()) return;
  const QString result = po_file_->Translate(identifier, text);
  // A refused result leaves the caller's text untouched, which translate relies on to see that
  // there was no answer.
  if (AcceptableTranslation(text, result)) text = result;
}

QString ProgramTranslator::translate(const char* context, const char* source_text, const char* disambiguation,
                               int /*N*/) const {
  const QString identifier = GetPropertyIdentifier(context, disambiguation);
  if (identifier.isEmpty()) return QString();
  const QString english = QString::fromUtf8(source_text);
  QString text = english;
  TranslateProperty(identifier, text);
  // A null string tells Qt to ask the next translator; returning the English would end the search
  // here.
  return text == english ? QString() : text;
}

bool ProgramTranslator::isEmpty() const { return !po_file_ || po_file_->UsableCount() == 0; }

// ---------------------------------------------------------------------------------------
// LibraryTranslator

LibraryTranslator::LibraryTranslator(const QString& po_file_name) {
  po_file_.LoadFromFile(po_file_name);
  // Builds the second index, by English text without "&". If "&Open" and "Open" both occur, the
  // earlier entry keeps the key. The stored translation retains its own accelerator.
  for (const POEntry& e : po_file_.Entries()) {
    if (!e.Usable()) continue;
    const QString key = WithoutAccelerators(e.original);
    if (!without_accelerators_.contains(key)) without_accelerators_.insert(key, e.Translation());
  }
}

LibraryTranslator::~LibraryTranslator() = default;

QString LibraryTranslator::translate(const char* context, const char* source_text, const char* disambiguation,
                                     int /*N*/) const {
  // Refuses program texts, so that one which happens to read like a toolkit caption does not get
  // the toolkit's translation.
  if (!ProgramTranslator::GetPropertyIdentifier(context, disambiguation).isEmpty()) return QString();
  const QString english = QString::fromUtf8(source_text);
  QString result;
  // The exact English text comes first, then the index without accelerators. A request for
  // "Cancel" can thus be met by an entry "&Cancel" translated "&Abbrechen"; as the request has no
  // "&", the answer becomes "Abbrechen". An unknown key gives an empty text, refused below.
  if (!po_file_.FindTranslation(QString(), english, result)) {
    result = without_accelerators_.value(WithoutAccelerators(english));
    if (!english.contains(QLatin1Char('&'))) result = WithoutAccelerators(result);
  }
  return AcceptableTranslation(english, result) ? result : QString();
}

bool LibraryTranslator::isEmpty() const { return po_file_.UsableCount() == 0; }

// ---------------------------------------------------------------------------------------

ProgramTranslator* Translator() { return Installed().program.get(); }

DetectionSources ProcessDetectionSources() {
  // An override replaces all the sources together; nothing of the process is mixed in.
  if (Installed().sources_override) return *Installed().sources_override;
  DetectionSources s;
  // mid(1) drops the program's name. Without an application the argument list stays empty.
  if (QCoreApplication::instance()) s.arguments = QCoreApplication::arguments().mid(1);
  s.lang_variable = qEnvironmentVariable("LANG");
  // The user's first language for messages (LANGUAGE, LC_ALL, LC_MESSAGES), as language_TERRITORY.
  const QStringList ui_languages = QLocale::system().uiLanguages();
  const QLocale user(ui_languages.isEmpty() ? QStringLiteral("C") : ui_languages.first());
  // The C locale names no real language, so both system fields stay empty. Otherwise "de_DE" gives
  // the fallback "de".
  if (user.language() != QLocale::C && user.language() != QLocale::AnyLanguage) {
    s.system_language = user.name();
    s.system_fallback = s.system_language.section(QLatin1Char('_'), 0, 0);
  }
  return s;
}

// Passing std::nullopt brings back the process's own values.
void SetDetectionSourcesOverride(std::optional<DetectionSources> sources) {
  Installed().sources_override = std::move(sources);
}

bool DetectLanguage(QString& language, QString& fallback) {
  return DetectLanguage(ProcessDetectionSources(), language, fallback);
}

namespace {
const QLatin1String LanguageOption("--LANG");

// How many arguments the language option at I takes: 1 for "--LANG=xx" (and a "--LANG"
// without value), 2 for "--LANG xx", 0 when the argument is something else.
int LanguageArgumentCount(const QStringList& args, qsizetype i) {
  if (args[i].startsWith(LanguageOption + QLatin1Char('='), Qt::CaseInsensitive)) return 1;
  if (args[i].compare(LanguageOption, Qt::CaseInsensitive) != 0) return 0;
  return i + 1 < args.size() ? 2 : 1;
}
}  // namespace

QStringList WithoutLanguageArguments(const QStringList& arguments) {
  QStringList result;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const int taken = LanguageArgumentCount(arguments, i);
    if (taken == 0)
      result << arguments[i];
    else
      i += taken - 1;
  }
  return result;
}

// The fallback is filled only when the system language is used; a language from the arguments or
// from LANG leaves it empty.
bool DetectLanguage(const DetectionSources& sources, QString& language, QString& fallback) {
  language.clear();
  fallback.clear();
  const QStringList& args = sources.arguments;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const int taken = LanguageArgumentCount(args, i);
    if (taken == 0) continue;
    // An argument longer than the option can only be the "=" form, so "--LANG=de" is cut after 7
    // characters to "de". A final "--LANG" without value leaves an earlier choice standing, while
    // "--LANG=" clears it and lets LANG decide.
    if (args[i].size() > LanguageOption.size())
      language = args[i].mid(LanguageOption.size() + 1);
    else if (taken == 2)
      language = args[i + 1];
    // Steps over a separate value, so that it is not itself examined as an option.
    i += taken - 1;
  }
  if (language.isEmpty()) language = sources.lang_variable;
  if (language.isEmpty()) {
    language = sources.system_language;
    fallback = sources.system_fallback;
  }
  return !language.isEmpty() || !fallback.isEmpty();
}

void UseTranslation(const QString& po_file_name) {
  InstalledTranslators& i = Installed();
  // The old translator goes first, so that it cannot answer while the strings are passed through
  // the new file.
  Uninstall(i.program);
  {
    // This catalogue serves only the pass over the resource strings; the translator below loads
    // its own copy, which lives as long as it is installed.
    POFile po;
    po.LoadFromFile(po_file_name);
    TranslateResourceStrings(po, QString());
  }
  Install(i.program, std::make_unique<ProgramTranslator>(po_file_name));
  // Switched on last, when there is a translator to ask.
  SetInstalledTranslatorLookup(true);
}

bool TranslateUnit(const QString& unit_name, const QString& po_file_name) {
  if (!QFileInfo(po_file_name).isFile()) return false;
  POFile po;
  po.LoadFromFile(po_file_name);
  TranslateResourceStrings(po, unit_name);
  // True means that the file was there, not that any string was translated.
  return true;
}

QString GetLibraryPoFileName(const QString& folder, const QString& code) {
  QString f = folder;
  // An empty folder gets no slash, which keeps the path relative instead of starting at the root.
  if (!f.isEmpty() && !f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
  return f + QLatin1String("LCLStrConsts/lclstrconsts.") + code + QLatin1String(".po");
}

void TranslateLibraryTexts(const QString& folder, const QString& code, const QString& fallback) {
  InstalledTranslators& i = Installed();
  // Installed first, so that the LCLStrConsts file, installed after it, is asked first.
  if (auto catalogue = LoadQtCatalogue(code, fallback)) Install(i.qt_catalogue, std::move(catalogue));

  // With code "de_DE" and fallback "de", the file for "de" is used only if the one for "de_DE"
  // does not exist. An empty fallback leaves no file, and the PO step is skipped.
  QString library_file = GetLibraryPoFileName(folder, code);
  if (!QFileInfo(library_file).isFile())
    library_file = fallback.isEmpty() ? QString() : GetLibraryPoFileName(folder, fallback);
  if (!library_file.isEmpty() && TranslateUnit(LibraryUnit, library_file))
    Install(i.library, std::make_unique<LibraryTranslator>(library_file));

  // Runs after the PO file, so Qt's wording reaches only the strings that file left in English.
  if (i.qt_catalogue) FillLibraryStringsFrom(*i.qt_catalogue);
}

bool IsRightToLeftLanguage(const QString& code) {
  QString base = code.toLower();
  const qsizetype dash = base.indexOf(QLatin1Char('-'));
  // "ar_EG" and "ar-EG" both become "ar". The remainder must equal a list entry in full; a
  // matching beginning is not enough.
  base = dash >= 0 ? base.left(dash) : base.section(QLatin1Char('_'), 0, 0);
  static const char* const right_to_left[] = {"ar", "he", "yi", "dv", "ps", "az", "fa",
                                              "ks", "ku", "pa", "sd", "tk", "ug", "ur"};
  return std::any_of(std::begin(right_to_left), std::end(right_to_left),
                     [&base](const char* r) { return base == QLatin1String(r); });
}

Qt::LayoutDirection LanguageDirection(const QString& code) {
  return IsRightToLeftLanguage(code) ? Qt::RightToLeft : Qt::LeftToRight;
}

namespace {
// QGuiApplication's layoutDirection property; this library needs no Qt Gui for it.
QMetaProperty LayoutDirectionProperty() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return QMetaProperty();
  // The property is looked up by name at run time. A plain QCoreApplication does not have it, and
  // the invalid QMetaProperty returned then makes the setter do nothing and the getter answer left
  // to right.
  const int index = app->metaObject()->indexOfProperty("layoutDirection");
  return index < 0 ? QMetaProperty() : app->metaObject()->property(index);
}
}  // namespace

void SetApplicationReadingDirection(Qt::LayoutDirection direction) {
  const QMetaProperty p = LayoutDirectionProperty();
  if (p.isValid()) p.write(QCoreApplication::instance(), QVariant::fromValue(direction));
}

Qt::LayoutDirection ApplicationReadingDirection() {
  const QMetaProperty p = LayoutDirectionProperty();
  if (!p.isValid()) return Qt::LeftToRight;
  return p.read(QCoreApplication::instance()).value<Qt::LayoutDirection>();
}

// "%s: %d" translated with %d first is refused, because the order of these placeholders counts;
// "%1 of %2" may become "%2 / %1", since the numbered markers are compared sorted.
bool AcceptableTranslation(const QString& english, const QString& translation) {
  return !translation.isEmpty() && PlaceholderSignature(english) == PlaceholderSignature(translation) &&
         NumberedMarkers(english) == NumberedMarkers(translation);
}

void ReleaseTranslation() {
  InstalledTranslators& i = Installed();
  // Lookup is turned off before the translators are freed. An override of the detection sources is
  // not reset here.
  SetInstalledTranslatorLookup(false);
  Uninstall(i.program);
  Uninstall(i.library);
  Uninstall(i.qt_catalogue);
  ClearResourceTranslations();
}
