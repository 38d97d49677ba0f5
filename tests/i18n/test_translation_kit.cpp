// The start-up choice of the language, the translation of resource strings and window
// texts through the installed translators, and the reading direction.
#include "languages.h"
#include "po_test_files.h"
#include "resource_strings.h"
#include "translation_kit.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>

// Between them the six texts cover the ways a translation is found or refused: by identifier
// (stestfinished), with matching placeholders (stestcount), with a lost one (stestnamed), by
// English text alone (stestbytext), and from a library file or Qt's own catalogue (the two of
// LCLStrConsts).
DIGESTOR_RESOURCESTRING(stestfinished, "fTest", "Finished");
DIGESTOR_RESOURCESTRING(stestcount, "fTest", "%d of %d files");
DIGESTOR_RESOURCESTRING(stestnamed, "fTest", "File %s has %d bytes");
DIGESTOR_RESOURCESTRING(stestbytext, "fTest", "Only by text");
DIGESTOR_RESOURCESTRING(stestlibcancel, "LCLStrConsts", "Cancel");
DIGESTOR_RESOURCESTRING(stestlibyes, "LCLStrConsts", "&Yes");

namespace {

// The comma expression runs the registration while the file's statics are initialised, so the
// texts are known before the first test selects a language.
const bool Registered =
    (RegisterResourceStrings({&stestfinished, &stestcount, &stestnamed, &stestbytext, &stestlibcancel, &stestlibyes}),
     true);

// A program PO file for one language, marked so a test sees which file was used.
QByteArray ProgramEntries(const char* Mark) {
  // A QByteArray, because two plain C strings cannot be joined with +.
  const QByteArray M(Mark);
  // The last literal is split after \x9F: the following "e" is a hex digit and would otherwise be
  // read as part of the escape.
  return PoEntry("fTest.stestfinished", "Finished", "Fertig " + M) +
         PoEntry("fTest.stestcount", "%d of %d files", "%d von %d Dateien") +
         PoEntry("fTest.stestnamed", "File %s has %d bytes", "Datei hat %d Bytes") +  // %s lost: not used
         "#: other.place\nmsgid \"Only by text\"\nmsgstr \"Nur nach Text\"\n\n" +
         PoEntry("TFormTest.ButtonGo.Caption", "Go", "Los " + M) +
         PoEntry("TFormTest.LabelInfo.Caption", "Size: %s",
                 "Gr\xC3\xB6\xC3\x9F"
                 "e: %s %s");  // extra %s
}

// The two system values default to empty, so a test that passes only Args and Lang cannot get a
// language from the third source.
DetectionSources Sources(QStringList Args, QString Lang, QString System = QString(), QString SystemBase = QString()) {
  return DetectionSources{std::move(Args), std::move(Lang), std::move(System), std::move(SystemBase)};
}

// A test writes PO files into Folder, replaces the detection sources, calls Select and reads the
// texts back. GoogleTest builds a new fixture for each test, so files and list start fresh, but
// the installed translators and the sources override belong to the process and have to be undone
// in TearDown.
class Translation : public ::testing::Test {
 protected:
  // Without this, the language of the machine running the tests could decide which file is picked.
  void SetUp() override { SetDetectionSourcesOverride(Sources({}, QString())); }
  void TearDown() override {
    ReleaseTranslation();
    SetDetectionSourcesOverride(std::nullopt);
  }
  // Both arguments may be empty: an empty Code then acts as AUTOMATIC and an empty BiDi as AUTO.
  void Select(const QString& Code, const QString& BiDi = QString()) { L.SelectLanguage(Folder.Path(), Code, BiDi); }
  QString Finished() const { return ResStr(stestfinished); }

  // Declared before L, so it is destroyed after it and the files outlive the list that read them.
  LanguageFolder Folder;
  LanguageList L;
};

// The first source that yields a language wins. Only the system language comes with a fallback
// here; for the command line and LANG it stays empty, even when the system has one, as in the
// first case with it_IT.
TEST(DetectLanguage, CommandLineThenLangThenTheSystem) {
  const struct {
    QStringList Args;
    const char* Lang;
    const char* System;
    const char* Language;
    const char* Fallback;
  } Cases[] = {
      {{"--LANG=de"}, "fr_FR", "it_IT", "de", ""},
      {{"a.txt", "--LANG", "de", "b.txt"}, "fr_FR", "", "de", ""},
      {{"--lang=pt_BR"}, "", "", "pt_BR", ""},
      {{"--LANG=de", "--LANG", "it"}, "", "", "it", ""},  // the last one wins
      {{"--LANG", "--LANG=x"}, "", "", "--LANG=x", ""},   // the value is skipped, not read as option
      {{"--LANG"}, "fr_FR", "", "fr_FR", ""},             // --LANG last: ignored
      {{"--LANG="}, "fr_FR", "", "fr_FR", ""},
      {{"--LANGUAGE=de", "-LANG=de"}, "", "", "", ""},
      {{}, "de_DE.UTF-8", "fr_FR", "de_DE.UTF-8", ""},  // LANG as it stands
      {{}, "", "fr_FR", "fr_FR", "fr"},
  };
  for (const auto& C : Cases) {
    // The part before the first underscore is the system fallback: "fr_FR" gives "fr", and an
    // empty string stays empty.
    const DetectionSources S = Sources(C.Args, QString::fromLatin1(C.Lang), QString::fromLatin1(C.System),
                                       QString::fromLatin1(C.System).section(QLatin1Char('_'), 0, 0));
    // Both start with a wrong value, so a case that expects an empty string proves that
    // DetectLanguage clears its outputs, also when it returns false.
    QString Language = QStringLiteral("stale"), Fallback = QStringLiteral("stale");
    EXPECT_EQ(DetectLanguage(S, Language, Fallback), *C.Language != '\0') << qPrintable(C.Args.join(' '));
    EXPECT_EQ(Language, QString::fromLatin1(C.Language)) << qPrintable(C.Args.join(' '));
    EXPECT_EQ(Fallback, QString::fromLatin1(C.Fallback)) << qPrintable(C.Args.join(' '));
  }
}

// The value after a separate --LANG goes with it: "a.txt --LANG de b.txt" leaves a.txt and b.txt.
// A "de" with no --LANG before it is kept as a path, and so is --LANGUAGE, which is a different
// argument.
TEST(DetectLanguage, LanguageArgumentsAreNotPaths) {
  const struct {
    QStringList Args, Paths;
  } Cases[] = {
      {{"--LANG=de", "a.txt"}, {"a.txt"}},
      {{"a.txt", "--LANG", "de", "b.txt"}, {"a.txt", "b.txt"}},
      {{"--lang=fr", "--LANG"}, {}},
      {{"de", "--LANGUAGE", "--LANG=x"}, {"de", "--LANGUAGE"}},
  };
  for (const auto& C : Cases) EXPECT_EQ(WithoutLanguageArguments(C.Args), C.Paths) << qPrintable(C.Args.join(' '));
}

// DetectLanguage leaves the fallback empty when LANG decides; GetAutoLanguage fills it by cutting
// the country and encoding, so "de_DE.UTF-8" gives "de".
TEST(DetectLanguage, AutoLanguageMakesTheFallbackFromTheLanguage) {
  LanguageList L;
  QString Language, Fallback;
  SetDetectionSourcesOverride(Sources({}, QStringLiteral("de_DE.UTF-8")));
  EXPECT_TRUE(L.GetAutoLanguage(Language, Fallback));
  EXPECT_EQ(Fallback, QStringLiteral("de"));
  SetDetectionSourcesOverride(Sources({}, QString()));
  EXPECT_FALSE(L.GetAutoLanguage(Language, Fallback));
  // This test does not use the Translation fixture, so it has to remove the override itself.
  SetDetectionSourcesOverride(std::nullopt);
}

// There is no app.fr_FR.po, so fr_FR is reduced to "fr" and app.fr.po is read. The mark in "Fertig
// fr" tells that file from the German one.
TEST_F(Translation, LangFrFrFallsBackToTheFrenchFile) {
  Folder.WriteLanguage(QStringLiteral("app.fr.po"), QStringLiteral("French"), {}, {}, ProgramEntries("fr"));
  Folder.WriteLanguage(QStringLiteral("app.de.po"), QStringLiteral("German"), {}, {}, ProgramEntries("de"));
  SetDetectionSourcesOverride(Sources({}, QStringLiteral("fr_FR")));
  Select(QString());
  // The list stores the normalised settings, not the empty strings passed in.
  EXPECT_EQ(L.language_code, QStringLiteral("AUTOMATIC"));
  EXPECT_EQ(L.bi_di_code, QStringLiteral("AUTO"));
  EXPECT_EQ(Finished(), QStringLiteral("Fertig fr"));
  ASSERT_NE(Translator(), nullptr);
}

TEST_F(Translation, TheCommandLineBeatsTheEnvironment) {
  Folder.WriteLanguage(QStringLiteral("app.fr.po"), QStringLiteral("French"), {}, {}, ProgramEntries("fr"));
  Folder.WriteLanguage(QStringLiteral("app.de.po"), QStringLiteral("German"), {}, {}, ProgramEntries("de"));
  SetDetectionSourcesOverride(Sources({QStringLiteral("--LANG"), QStringLiteral("de")}, QStringLiteral("fr_FR")));
  // The code is matched without regard to case. LANG alone would have led to the French file.
  Select(QStringLiteral("automatic"));
  EXPECT_EQ(Finished(), QStringLiteral("Fertig de"));
}

// All sources name French and both French files exist, so the English answers can only come from
// the code "default". No translator is installed at all, which leaves Qt's own texts alone too.
TEST_F(Translation, DefaultTranslatesNothing) {
  Folder.WriteLanguage(QStringLiteral("app.fr.po"), QStringLiteral("French"), {}, {}, ProgramEntries("fr"));
  Folder.Write(QStringLiteral("LCLStrConsts/lclstrconsts.fr.po"),
               PoEntry("lclstrconsts.stestlibcancel", "Cancel", "Annuler"));
  SetDetectionSourcesOverride(
      Sources({QStringLiteral("--LANG=fr")}, QStringLiteral("fr_FR"), QStringLiteral("fr_FR"), QStringLiteral("fr")));
  Select(QStringLiteral("default"));
  EXPECT_EQ(Finished(), QStringLiteral("Finished"));
  EXPECT_EQ(ResStr(stestlibcancel), QStringLiteral("Cancel"));
  EXPECT_EQ(Translator(), nullptr);
  EXPECT_EQ(WindowText("TFormTest.ButtonGo.Caption", "Go"), QStringLiteral("Go"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// The program file and the library file are looked up separately: pt_BR finds only app.pt.po for
// the program, while the library has files for both codes and the more exact one is taken.
TEST_F(Translation, ACountryCodeUsesTheLanguageFileAndTheCountrysLibraryFileFirst) {
  Folder.WriteLanguage(QStringLiteral("app.pt.po"), QStringLiteral("Portuguese"), {}, {}, ProgramEntries("pt"));
  Folder.Write(QStringLiteral("LCLStrConsts/lclstrconsts.pt_BR.po"),
               PoEntry("lclstrconsts.stestlibcancel", "Cancel", "Cancelar BR") +
                   "#: lclstrconsts.rsmbclose\nmsgid \"&Close\"\nmsgstr \"&Fechar BR\"\n");
  Folder.Write(QStringLiteral("LCLStrConsts/lclstrconsts.pt.po"),
               PoEntry("lclstrconsts.stestlibcancel", "Cancel", "Cancelar PT"));
  Select(QStringLiteral("pt_BR"));
  EXPECT_EQ(Finished(), QStringLiteral("Fertig pt"));
  EXPECT_EQ(ResStr(stestlibcancel), QStringLiteral("Cancelar BR"));
  // The toolkit's own texts come from the same file, found by their English text.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar BR"));
  // The file only has "&Close". A request without the accelerator mark still finds it and gets the
  // answer without the mark; the next one asks with "&" and keeps it.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Close"), QStringLiteral("Fechar BR"));
  EXPECT_EQ(QCoreApplication::translate("QGnomeTheme", "&Close"), QStringLiteral("&Fechar BR"));

  ReleaseTranslation();
  // With the country's file gone, selecting the same code again reads the folder anew and falls
  // back to lclstrconsts.pt.po.
  QFile::remove(Folder.File(QStringLiteral("LCLStrConsts/lclstrconsts.pt_BR.po")));
  Select(QStringLiteral("pt_BR"));
  EXPECT_EQ(ResStr(stestlibcancel), QStringLiteral("Cancelar PT"));
}

TEST_F(Translation, WithoutALibraryFileQtsOwnCatalogueTranslatesTheToolkitTexts) {
  const QString Qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm");
  // The catalogue comes from a separate system package, so its absence is no failure of the
  // program.
  if (!QFileInfo::exists(Qm)) GTEST_SKIP() << "Qt's German catalogue is not installed (qt6-translations-l10n)";
  Folder.WriteLanguage(QStringLiteral("app.de.po"), QStringLiteral("German"), {}, {},
                       PoEntry("lclstrconsts.stestlibyes", "&Yes", "&Jawohl"));
  Select(QStringLiteral("de_DE.UTF-8"));
  EXPECT_EQ(ResStr(stestlibcancel), QStringLiteral("Abbrechen"));  // from Qt's catalogue
  EXPECT_EQ(ResStr(stestlibyes), QStringLiteral("&Jawohl"));       // the program's file comes first
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
  ReleaseTranslation();
  // Releasing also takes Qt's catalogue out, so the source text comes back.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

TEST_F(Translation, ResourceStringsAndWindowTextsComeFromTheInstalledTranslator) {
  Folder.WriteLanguage(QStringLiteral("app.de.po"), QStringLiteral("German"), {}, {}, ProgramEntries("de"));
  Select(QStringLiteral("de"));
  EXPECT_EQ(Finished(), QStringLiteral("Fertig de"));
  EXPECT_EQ(ResStr(stestcount), QStringLiteral("%d von %d Dateien"));
  // The entry in the PO file is filed under other.place, so only its English text can lead to it.
  EXPECT_EQ(ResStr(stestbytext), QStringLiteral("Nur nach Text"));
  EXPECT_EQ(WindowText("TFormTest.ButtonGo.Caption", "Go"), QStringLiteral("Los de"));
  // Identifiers are compared without regard to case.
  EXPECT_EQ(WindowText("tformtest.buttongo.caption", "Go"), QStringLiteral("Los de"));
  EXPECT_EQ(WindowText("TFormTest.ButtonStop.Caption", "Stop"), QStringLiteral("Stop"));
  // Through Qt's translation machinery, as windows and late registrations ask.
  EXPECT_EQ(QCoreApplication::translate("fTest", "Finished", "fTest.stestfinished"), QStringLiteral("Fertig de"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Go"), QStringLiteral("Go"));  // not one of ours
  // The identifier comes back in upper case, and only when the context is the whole first part of
  // it: TFormMainX does not belong to TFormMain. A null comment gives an empty string.
  EXPECT_EQ(ProgramTranslator::GetPropertyIdentifier("TFormMain", "TFormMain.EditFile.Hint"),
            QStringLiteral("TFORMMAIN.EDITFILE.HINT"));
  EXPECT_EQ(ProgramTranslator::GetPropertyIdentifier("TFormMain", "TFormMainX.EditFile.Hint"), QString());
  EXPECT_EQ(ProgramTranslator::GetPropertyIdentifier("TFormMain", nullptr), QString());

  ReleaseTranslation();
  EXPECT_EQ(Finished(), QStringLiteral("Finished"));
  EXPECT_EQ(WindowText("TFormTest.ButtonGo.Caption", "Go"), QStringLiteral("Go"));
}

TEST_F(Translation, APlaceholderMismatchKeepsTheEnglishText) {
  Folder.WriteLanguage(QStringLiteral("app.de.po"), QStringLiteral("German"), {}, {}, ProgramEntries("de"));
  Select(QStringLiteral("de"));
  // The German entry lost its %s. Had it been used, the first argument "a" would have landed in
  // the place of %d.
  EXPECT_EQ(ResStr(stestnamed), QStringLiteral("File %s has %d bytes"));
  EXPECT_EQ(FormatText(ResStr(stestnamed), {QStringLiteral("a"), QStringLiteral("3")}),
            QStringLiteral("File a has 3 bytes"));
  EXPECT_EQ(WindowText("TFormTest.LabelInfo.Caption", "Size: %s"), QStringLiteral("Size: %s"));

  const struct {
    const char* English;
    const char* Translation;
    bool Ok;
  } Cases[] = {
      {"%d of %d", "%d von %d", true},
      {"%s: %d", "%d: %s", false},
      {"%s files", "Dateien", false},
      {"Files", "Dateien %s", false},
      {"%s", "", false},
      {"100%% of %s", "%s zu 100 %%", true},
      {"%1 of %2", "%2 von %1", true},
      {"%1 of %2", "%1 von %1", false},
      {"plain", "schlicht", true},
  };
  // Printf placeholders must agree in kind and order, because arguments are filled in by position;
  // numbered ones such as %1 and %2 may change places, but none may be missing. "%%" is a plain
  // percent sign and does not count as a placeholder.
  for (const auto& C : Cases)
    EXPECT_EQ(AcceptableTranslation(QString::fromUtf8(C.English), QString::fromUtf8(C.Translation)), C.Ok)
        << C.English << " / " << C.Translation;
}

TEST_F(Translation, BrokenFilesLeaveEnglishOrTheGoodEntries) {
  const QByteArray Good = ProgramEntries("de");
  // The huge case appends its filler as one long comment line, so the entries before it are sound
  // and only the size exceeds kMaxPoFileSize.
  const struct {
    const char* What;
    QByteArray Content;
  } Cases[] = {
      {"truncated", Good.left(Good.size() / 3)},
      {"not UTF-8", QByteArray(Good).replace("Fertig", "F\xE4rtig")},
      {"binary", QByteArray(5000, '\xFF')},
      {"huge", Good + '#' + QByteArray(kMaxPoFileSize, 'x')},
      {"empty", QByteArray()},
  };
  for (const auto& C : Cases) {
    // The header is intact in each case, so the damage begins only in the entries.
    Folder.Write(QStringLiteral("app.de.po"), PoHeader({QStringLiteral("X-Language-Name: German")}) + C.Content);
    Select(QStringLiteral("de"));
    const QString F = Finished();
    // Either answer is right, depending on whether the entry survived the damage; a mangled text
    // is not.
    EXPECT_TRUE(F == QStringLiteral("Finished") || F == QStringLiteral("Fertig de")) << C.What << ": " << qPrintable(F);
    EXPECT_EQ(ResStr(stestnamed), QStringLiteral("File %s has %d bytes")) << C.What;
    // Otherwise the next case would start with this one's translator still installed.
    ReleaseTranslation();
  }
}

// The language part is compared as a whole, so "arx" is not taken for Arabic, while "_" and "-"
// both end it and case is ignored. An explicit direction beats the language, and an unknown one
// such as "sideways" gives left to right even for "ar".
TEST_F(Translation, ReadingDirection) {
  const struct {
    const char* Code;
    const char* BiDi;
    Qt::LayoutDirection Expected;
  } Cases[] = {
      {"ar", "", Qt::RightToLeft},         {"ar", "LTR", Qt::LeftToRight},   {"ar", "auto", Qt::RightToLeft},
      {"he_IL", "", Qt::RightToLeft},      {"fa-IR", "", Qt::RightToLeft},   {"UR", "", Qt::RightToLeft},
      {"de", "RTL", Qt::RightToLeft},      {"de", "", Qt::LeftToRight},      {"arx", "", Qt::LeftToRight},
      {"ar", "sideways", Qt::LeftToRight}, {"DEFAULT", "", Qt::LeftToRight},
  };
  for (const auto& C : Cases) {
    Select(QString::fromLatin1(C.Code), QString::fromLatin1(C.BiDi));  // no PO file for any of them
    EXPECT_EQ(L.reading_direction, C.Expected) << C.Code << " " << C.BiDi;
  }
  // With automatic choice the direction follows the detected language, here fa_IR, and not the
  // word AUTOMATIC.
  SetDetectionSourcesOverride(Sources({QStringLiteral("--LANG=fa_IR")}, QString()));
  Select(QString());
  EXPECT_EQ(L.reading_direction, Qt::RightToLeft);
}

}  // namespace

namespace {

// The process's own sources: the user's message language when LANG gives nothing.
TEST(DetectLanguage, TheSystemLanguageIsLanguageUnderscoreCountry) {
  // qgetenv returns a null array for an unset variable and an empty one for a variable set to
  // nothing; isNull keeps the two apart when the value is put back.
  const QByteArray Saved = qgetenv("LANGUAGE");
  qputenv("LANGUAGE", "pt_BR");
  const DetectionSources S = ProcessDetectionSources();
  if (Saved.isNull())
    qunsetenv("LANGUAGE");
  else
    qputenv("LANGUAGE", Saved);
  EXPECT_EQ(S.system_language, QStringLiteral("pt_BR"));
  EXPECT_EQ(S.system_fallback, QStringLiteral("pt"));
  // The first argument is the program's own name and is left out.
  EXPECT_EQ(S.arguments, QCoreApplication::arguments().mid(1));
}

}  // namespace
