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

struct TInstalled {
  std::unique_ptr<TTranslator> Program;
  std::unique_ptr<LibraryTranslator> Library;
  std::unique_ptr<QTranslator> QtCatalogue;
  std::optional<DetectionSources> SourcesOverride;
};

TInstalled& Installed() {
  static TInstalled I;
  return I;
}

template <class T>
void Uninstall(std::unique_ptr<T>& Translator) {
  if (Translator && QCoreApplication::instance()) QCoreApplication::removeTranslator(Translator.get());
  Translator.reset();
}

template <class T>
void Install(std::unique_ptr<T>& Slot, std::unique_ptr<T> Translator) {
  Uninstall(Slot);
  Slot = std::move(Translator);
  if (QCoreApplication::instance()) QCoreApplication::installTranslator(Slot.get());
}

// The Qt-style markers %1..%99 (also %L1) of a text, sorted: their order may change in a
// translation, their set may not.
QStringList NumberedMarkers(const QString& Text) {
  static const QRegularExpression Marker(QStringLiteral("%L?[0-9]{1,2}"));
  QStringList Result;
  for (auto It = Marker.globalMatch(Text); It.hasNext();) Result.append(It.next().captured().remove(QLatin1Char('L')));
  Result.sort();
  return Result;
}

QString WithoutAccelerators(const QString& Text) {
  QString R = Text;
  return R.remove(QLatin1Char('&'));
}

// Passes the registered resource strings (all, or those of one unit) through a PO file.
void TranslateResourceStrings(const POFile& Po, const QString& UnitName) {
  try {
    for (const ResourceText* S : RegisteredResourceStrings()) {
      if (!UnitName.isEmpty() && QString::fromLatin1(S->unit).compare(UnitName, Qt::CaseInsensitive) != 0) continue;
      const QString Key = ResourceStringKey(*S);
      QString Translation;
      if (!Po.FindTranslation(Key, ResStr(*S), Translation)) continue;
      if (AcceptableTranslation(QString::fromUtf8(S->english), Translation)) SetResourceTranslation(Key, Translation);
    }
  } catch (...) {
    // a failure ends the pass; what was translated so far stays
  }
}

// Codes reach file names: letters, digits, "_", "-", "." and "@" only.
bool PlainCode(const QString& Code) {
  static const QRegularExpression Plain(QStringLiteral("^[A-Za-z0-9_.@-]+$"));
  return Plain.match(Code).hasMatch();
}

// Qt's own catalogue of the toolkit's texts for the language, from the system.
std::unique_ptr<QTranslator> LoadQtCatalogue(const QString& Code, const QString& Fallback) {
  const QString Folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const QString& C : {Code, Fallback}) {
    if (!PlainCode(C)) continue;
    auto T = std::make_unique<QTranslator>();
    // QTranslator strips "_..." and "...." from the end until a file is found: de_DE.UTF-8 finds qtbase_de.
    if (T->load(QLatin1String("qtbase_") + C, Folder) && !T->isEmpty()) return T;
  }
  return nullptr;
}

// The LCLStrConsts resource strings still in English, from Qt's catalogue: the standard
// buttons are there under the platform theme, some captions only with a colon.
void FillLibraryStringsFrom(const QTranslator& Catalogue) {
  static const char* const Contexts[] = {"QPlatformTheme", "QGnomeTheme", "QDialogButtonBox", "QMessageBox",
                                         "QErrorMessage"};
  for (const ResourceText* S : RegisteredResourceStrings()) {
    if (QString::fromLatin1(S->unit).compare(LibraryUnit, Qt::CaseInsensitive) != 0) continue;
    const QString English = QString::fromUtf8(S->english);
    if (ResStr(*S) != English) continue;  // the program's or the LCLStrConsts file answered
    const QString Variants[] = {English, WithoutAccelerators(English), English + QLatin1Char(':')};
    QString Found;
    for (const char* Context : Contexts) {
      for (const QString& V : Variants) {
        Found = Catalogue.translate(Context, V.toUtf8().constData());
        if (Found.isEmpty()) continue;
        if (V.endsWith(QLatin1Char(':')) && !English.endsWith(QLatin1Char(':')) && Found.endsWith(QLatin1Char(':')))
          Found.chop(1);
        break;
      }
      if (!Found.isEmpty()) break;
    }
    if (AcceptableTranslation(English, Found)) SetResourceTranslation(ResourceStringKey(*S), Found);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TTranslator

TTranslator::TTranslator(const QString& PoFileName) : po_file_(std::make_unique<POFile>()) {
  po_file_->LoadFromFile(PoFileName);
}

TTranslator::~TTranslator() = default;

QString TTranslator::GetPropertyIdentifier(const char* Context, const char* Disambiguation) {
  if (Context == nullptr || Disambiguation == nullptr || *Context == '\0') return QString();
  const QByteArray C(Context), D(Disambiguation);
  if (D.size() <= C.size() + 1 || !D.startsWith(C) || D[C.size()] != '.') return QString();
  return QString::fromUtf8(D).toUpper();
}

void TTranslator::TranslateProperty(const QString& Identifier, QString& Text) const {
  if (!po_file_ || Identifier.isEmpty()) return;
  const QString Result = po_file_->Translate(Identifier, Text);
  if (AcceptableTranslation(Text, Result)) Text = Result;
}

QString TTranslator::translate(const char* Context, const char* SourceText, const char* Disambiguation,
                               int /*N*/) const {
  const QString Identifier = GetPropertyIdentifier(Context, Disambiguation);
  if (Identifier.isEmpty()) return QString();
  const QString English = QString::fromUtf8(SourceText);
  QString Text = English;
  TranslateProperty(Identifier, Text);
  return Text == English ? QString() : Text;
}

bool TTranslator::isEmpty() const { return !po_file_ || po_file_->UsableCount() == 0; }

// ---------------------------------------------------------------------------------------
// LibraryTranslator

LibraryTranslator::LibraryTranslator(const QString& PoFileName) {
  po_file_.LoadFromFile(PoFileName);
  for (const POEntry& E : po_file_.Entries()) {
    if (!E.Usable()) continue;
    const QString Key = WithoutAccelerators(E.Original);
    if (!without_accelerators_.contains(Key)) without_accelerators_.insert(Key, E.Translation());
  }
}

LibraryTranslator::~LibraryTranslator() = default;

QString LibraryTranslator::translate(const char* Context, const char* SourceText, const char* Disambiguation,
                                     int /*N*/) const {
  if (!TTranslator::GetPropertyIdentifier(Context, Disambiguation).isEmpty()) return QString();
  const QString English = QString::fromUtf8(SourceText);
  QString Result;
  if (!po_file_.FindTranslation(QString(), English, Result)) {
    Result = without_accelerators_.value(WithoutAccelerators(English));
    if (!English.contains(QLatin1Char('&'))) Result = WithoutAccelerators(Result);
  }
  return AcceptableTranslation(English, Result) ? Result : QString();
}

bool LibraryTranslator::isEmpty() const { return po_file_.UsableCount() == 0; }

// ---------------------------------------------------------------------------------------

TTranslator* Translator() { return Installed().Program.get(); }

DetectionSources ProcessDetectionSources() {
  if (Installed().SourcesOverride) return *Installed().SourcesOverride;
  DetectionSources S;
  if (QCoreApplication::instance()) S.Arguments = QCoreApplication::arguments().mid(1);
  S.LangVariable = qEnvironmentVariable("LANG");
  // The user's first language for messages (LANGUAGE, LC_ALL, LC_MESSAGES), as language_TERRITORY.
  const QStringList UiLanguages = QLocale::system().uiLanguages();
  const QLocale User(UiLanguages.isEmpty() ? QStringLiteral("C") : UiLanguages.first());
  if (User.language() != QLocale::C && User.language() != QLocale::AnyLanguage) {
    S.SystemLanguage = User.name();
    S.SystemFallback = S.SystemLanguage.section(QLatin1Char('_'), 0, 0);
  }
  return S;
}

void SetDetectionSourcesOverride(std::optional<DetectionSources> Sources) {
  Installed().SourcesOverride = std::move(Sources);
}

bool DetectLanguage(QString& Language, QString& Fallback) {
  return DetectLanguage(ProcessDetectionSources(), Language, Fallback);
}

namespace {
const QLatin1String LanguageOption("--LANG");

// How many arguments the language option at I takes: 1 for "--LANG=xx" (and a "--LANG"
// without value), 2 for "--LANG xx", 0 when the argument is something else.
int LanguageArgumentCount(const QStringList& Args, qsizetype I) {
  if (Args[I].startsWith(LanguageOption + QLatin1Char('='), Qt::CaseInsensitive)) return 1;
  if (Args[I].compare(LanguageOption, Qt::CaseInsensitive) != 0) return 0;
  return I + 1 < Args.size() ? 2 : 1;
}
}  // namespace

QStringList WithoutLanguageArguments(const QStringList& Arguments) {
  QStringList Result;
  for (qsizetype I = 0; I < Arguments.size(); ++I) {
    const int Taken = LanguageArgumentCount(Arguments, I);
    if (Taken == 0)
      Result << Arguments[I];
    else
      I += Taken - 1;
  }
  return Result;
}

bool DetectLanguage(const DetectionSources& Sources, QString& Language, QString& Fallback) {
  Language.clear();
  Fallback.clear();
  const QStringList& Args = Sources.Arguments;
  for (qsizetype I = 0; I < Args.size(); ++I) {
    const int Taken = LanguageArgumentCount(Args, I);
    if (Taken == 0) continue;
    if (Args[I].size() > LanguageOption.size())
      Language = Args[I].mid(LanguageOption.size() + 1);
    else if (Taken == 2)
      Language = Args[I + 1];
    I += Taken - 1;
  }
  if (Language.isEmpty()) Language = Sources.LangVariable;
  if (Language.isEmpty()) {
    Language = Sources.SystemLanguage;
    Fallback = Sources.SystemFallback;
  }
  return !Language.isEmpty() || !Fallback.isEmpty();
}

void UseTranslation(const QString& PoFileName) {
  TInstalled& I = Installed();
  Uninstall(I.Program);
  {
    POFile Po;
    Po.LoadFromFile(PoFileName);
    TranslateResourceStrings(Po, QString());
  }
  Install(I.Program, std::make_unique<TTranslator>(PoFileName));
  SetInstalledTranslatorLookup(true);
}

bool TranslateUnit(const QString& UnitName, const QString& PoFileName) {
  if (!QFileInfo(PoFileName).isFile()) return false;
  POFile Po;
  Po.LoadFromFile(PoFileName);
  TranslateResourceStrings(Po, UnitName);
  return true;
}

QString GetLibraryPoFileName(const QString& Folder, const QString& Code) {
  QString F = Folder;
  if (!F.isEmpty() && !F.endsWith(QLatin1Char('/'))) F += QLatin1Char('/');
  return F + QLatin1String("LCLStrConsts/lclstrconsts.") + Code + QLatin1String(".po");
}

void TranslateLibraryTexts(const QString& Folder, const QString& Code, const QString& Fallback) {
  TInstalled& I = Installed();
  // Installed first, so that the LCLStrConsts file, installed after it, is asked first.
  if (auto Catalogue = LoadQtCatalogue(Code, Fallback)) Install(I.QtCatalogue, std::move(Catalogue));

  QString LibraryFile = GetLibraryPoFileName(Folder, Code);
  if (!QFileInfo(LibraryFile).isFile())
    LibraryFile = Fallback.isEmpty() ? QString() : GetLibraryPoFileName(Folder, Fallback);
  if (!LibraryFile.isEmpty() && TranslateUnit(LibraryUnit, LibraryFile))
    Install(I.Library, std::make_unique<LibraryTranslator>(LibraryFile));

  if (I.QtCatalogue) FillLibraryStringsFrom(*I.QtCatalogue);
}

bool IsRightToLeftLanguage(const QString& Code) {
  QString Base = Code.toLower();
  const qsizetype Dash = Base.indexOf(QLatin1Char('-'));
  Base = Dash >= 0 ? Base.left(Dash) : Base.section(QLatin1Char('_'), 0, 0);
  static const char* const RightToLeft[] = {"ar", "he", "yi", "dv", "ps", "az", "fa",
                                            "ks", "ku", "pa", "sd", "tk", "ug", "ur"};
  return std::any_of(std::begin(RightToLeft), std::end(RightToLeft),
                     [&Base](const char* R) { return Base == QLatin1String(R); });
}

Qt::LayoutDirection LanguageDirection(const QString& Code) {
  return IsRightToLeftLanguage(Code) ? Qt::RightToLeft : Qt::LeftToRight;
}

namespace {
// QGuiApplication's layoutDirection property; this library needs no Qt Gui for it.
QMetaProperty LayoutDirectionProperty() {
  QCoreApplication* App = QCoreApplication::instance();
  if (App == nullptr) return QMetaProperty();
  const int Index = App->metaObject()->indexOfProperty("layoutDirection");
  return Index < 0 ? QMetaProperty() : App->metaObject()->property(Index);
}
}  // namespace

void SetApplicationReadingDirection(Qt::LayoutDirection Direction) {
  const QMetaProperty P = LayoutDirectionProperty();
  if (P.isValid()) P.write(QCoreApplication::instance(), QVariant::fromValue(Direction));
}

Qt::LayoutDirection ApplicationReadingDirection() {
  const QMetaProperty P = LayoutDirectionProperty();
  if (!P.isValid()) return Qt::LeftToRight;
  return P.read(QCoreApplication::instance()).value<Qt::LayoutDirection>();
}

bool AcceptableTranslation(const QString& English, const QString& Translation) {
  return !Translation.isEmpty() && PlaceholderSignature(English) == PlaceholderSignature(Translation) &&
         NumberedMarkers(English) == NumberedMarkers(Translation);
}

void ReleaseTranslation() {
  TInstalled& I = Installed();
  SetInstalledTranslatorLookup(false);
  Uninstall(I.Program);
  Uninstall(I.Library);
  Uninstall(I.QtCatalogue);
  ClearResourceTranslations();
}
