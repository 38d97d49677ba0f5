// The program's translations as shipped in Languages/: the template holds every text the
// program has once all its windows exist, the German translation answers every entry of
// the template, and a run started with --LANG=de speaks German in its windows, its
// dialogs and its status texts.
#include "test_main_fixture.h"
#include "window_access.h"

#include "about_dialog.h"
#include "languages.h"
#include "log_viewer.h"
#include "po_file.h"
#include "settings_dialog.h"
#include "translation_kit.h"
#include "translation_template.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <ostream>
#include <string>

// Failure reports show texts, not their code units.
void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }

namespace {

const QString LanguagesSource = QStringLiteral(DIGESTOR_LANGUAGES_SOURCE);

QString LanguageFile(const char* Name) { return LanguagesSource + QLatin1Char('/') + QLatin1String(Name); }

// The entries of a PO text by lower-cased identifier (the program ignores letter case),
// the header left out.
QHash<QString, POEntry> EntriesById(const POFile& Po) {
  QHash<QString, POEntry> Result;
  for (const POEntry& E : Po.Entries())
    if (!E.original.isEmpty()) Result.insert(E.identifier.toLower(), E);
  return Result;
}

QHash<QString, POEntry> LoadEntries(const QString& FileName) {
  POFile Po;
  EXPECT_TRUE(Po.LoadFromFile(FileName)) << qPrintable(FileName);
  return EntriesById(Po);
}

// Access keys are single "&"s; "&&" is a literal ampersand.
int AccessKeyCount(const QString& Text) {
  int Count = 0;
  for (qsizetype I = 0; I < Text.size(); ++I)
    if (Text.at(I) == QLatin1Char('&')) {
      if (I + 1 < Text.size() && Text.at(I + 1) == QLatin1Char('&'))
        ++I;
      else
        ++Count;
    }
  return Count;
}

const char* const Regenerate =
    "the template is behind the program: run `ninja translation-template` and commit "
    "Languages/digestor.pot (then `msgmerge --update` the translations)";

class TranslatedRunTest : public MainWindowTest {
 protected:
  void TearDown() override {
    MainWindowTest::TearDown();
    SetDetectionSourcesOverride(std::nullopt);
  }

  // The shipped Languages folder beside the program, as the build copies it.
  void InstallLanguages() {
    const QString Target = AppFolder.filePath(QStringLiteral("Languages"));
    ASSERT_TRUE(QDir().mkpath(Target + QStringLiteral("/Flags")));
    for (const char* Name : {"digestor.de.po", "digestor.pot", "Flags/de.png"})
      ASSERT_TRUE(QFile::copy(LanguageFile(Name), Target + QLatin1Char('/') + QLatin1String(Name))) << Name;
  }

  // The process as started with Arguments and the environment variable LANG; the
  // system's own language is English, so only the arguments or LANG can choose German.
  static void StartedWith(const QStringList& Arguments, const QString& Lang) {
    SetDetectionSourcesOverride(DetectionSources{Arguments, Lang, QStringLiteral("en_US"), QStringLiteral("en")});
  }

  QString MenuTitle(const char* Name) const {
    const QMenu* M = Main->findChild<QMenu*>(QLatin1String(Name));
    // Without the mnemonic mark the menus add at run time.
    return M ? QString(M->title()).remove(QLatin1Char('&')) : QStringLiteral("<no menu %1>").arg(QLatin1String(Name));
  }

  // Hashes File and waits until the worker is idle again; the status text it left.
  QString HashAndWaitForStatus(const QString& File, const QString& Expected) {
    Main->AddPath(File);
    WaitFor([&] {
      return !Main->AddingPaths() && Main->Queue().Count() == 0 && Main->FileLog().Count() == 1 &&
             !Main->Worker()->Active() && Main->StatusText() == Expected;
    });
    return Main->StatusText();
  }
};

// Every text the program has once its eight windows exist is in the committed template,
// with the same English text; nothing in the template is gone from the program.
TEST_F(TranslatedRunTest, TheCommittedTemplateHoldsEveryTextOfTheProgram) {
  StartedWith({}, QStringLiteral("C.UTF-8"));
  StartSession();
  POFile FreshPo;
  FreshPo.LoadFromData(BuildTranslationTemplate().toUtf8());
  const QHash<QString, POEntry> Fresh = EntriesById(FreshPo);
  const QHash<QString, POEntry> Committed = LoadEntries(LanguageFile("digestor.pot"));

  // The program's own windows and messages are all there (a sample of each kind).
  for (const char* Id :
       {"tformmain.mi_file.caption", "tformsettings.caption", "tformabout.label_version.caption",
        "tformlogviewer.caption", "tformcompare.caption", "tformcomparefiles.caption", "tformsavelog.caption",
        "tformtext.caption", "fmain.sstatusfinished", "lclstrconsts.rsmbyes", "udigestor.snotsupportedhashtype",
        "uverificationfile.sverifyformatsfv", "uthreads.sthreadqueuesnotassigned"})
    EXPECT_TRUE(Fresh.contains(QLatin1String(Id))) << Id << " is not among the program's texts";

  for (auto It = Fresh.cbegin(); It != Fresh.cend(); ++It) {
    const auto Found = Committed.constFind(It.key());
    if (Found == Committed.cend()) {
      ADD_FAILURE() << qPrintable(It->identifier) << " (\"" << qPrintable(It->original)
                    << "\") is missing: " << Regenerate;
      continue;
    }
    EXPECT_EQ(Found->original, It->original) << qPrintable(It->identifier) << ": " << Regenerate;
    EXPECT_TRUE(Found->Translation().isEmpty()) << qPrintable(It->identifier);
  }
  for (auto It = Committed.cbegin(); It != Committed.cend(); ++It)
    EXPECT_TRUE(Fresh.contains(It.key()))
        << qPrintable(It->identifier) << " is no longer in the program: " << Regenerate;
}

// The German translation keeps up with the template: every entry answered, usable by
// the program (not fuzzy, placeholders as in English), access keys and line breaks kept.
TEST(GermanTranslation, AnswersEveryEntryOfTheTemplate) {
  const QHash<QString, POEntry> Template = LoadEntries(LanguageFile("digestor.pot"));
  const QString DeFile = LanguageFile("digestor.de.po");
  const QHash<QString, POEntry> German = LoadEntries(DeFile);
  ASSERT_GT(Template.size(), 100);

  POFile DePo;
  ASSERT_TRUE(DePo.LoadFromFile(DeFile));
  EXPECT_EQ(DePo.UsableCount(), Template.size()) << "every entry of the German file is used";

  for (auto It = Template.cbegin(); It != Template.cend(); ++It) {
    const std::string Id = It->identifier.toStdString();
    const auto Found = German.constFind(It.key());
    if (Found == German.cend()) {
      ADD_FAILURE() << Id << " has no German entry (msgmerge --update digestor.de.po digestor.pot)";
      continue;
    }
    const QString English = It->original;
    const QString De = Found->Translation();
    EXPECT_EQ(Found->original, English) << Id << ": the German entry translates an older English text";
    EXPECT_FALSE(De.isEmpty()) << Id;
    EXPECT_FALSE(Found->fuzzy) << Id;
    EXPECT_FALSE(Found->bad_format) << Id;
    EXPECT_TRUE(De.isEmpty() || AcceptableTranslation(English, De))
        << Id << ": placeholders \"" << qPrintable(PlaceholderSignature(English)) << "\" against \""
        << qPrintable(PlaceholderSignature(De)) << "\"";
    EXPECT_EQ(AccessKeyCount(De), AccessKeyCount(English)) << Id;
    EXPECT_EQ(De.count(QLatin1Char('\n')), English.count(QLatin1Char('\n'))) << Id;
    // What the program answers is this translation (no other entry shadows it).
    if (!De.isEmpty()) {
      EXPECT_EQ(DePo.Translate(It->identifier.toUpper(), English), De) << Id;
    }
  }
  for (auto It = German.cbegin(); It != German.cend(); ++It)
    EXPECT_TRUE(Template.contains(It.key())) << qPrintable(It->identifier) << " is not in the template";
}

TEST(GermanTranslation, HeaderNamesTheLanguageForTheMenu) {
  LanguageList Catalogue;
  Catalogue.LoadLanguages(LanguagesSource, LanguagesSource + QStringLiteral("/Flags"));
  LanguageInfo De;
  ASSERT_TRUE(Catalogue.GetLanguageInfo(QStringLiteral("de"), De));
  EXPECT_EQ(De.language, QStringLiteral("de"));
  EXPECT_EQ(De.language_name, QStringLiteral("German"));
  EXPECT_EQ(De.language_name_native, QStringLiteral("Deutsch"));
  EXPECT_EQ(De.country, QStringLiteral("DE"));
  EXPECT_EQ(De.country_name, QStringLiteral("Germany"));
  EXPECT_FALSE(De.translators.isEmpty());
  EXPECT_TRUE(QFileInfo(De.flag_file_name).isFile()) << qPrintable(De.flag_file_name);
  EXPECT_EQ(GetLanguageCaption(De), QStringLiteral("German - Deutsch"));
  POFile Po;
  ASSERT_TRUE(Po.LoadFromFile(De.po_file_name));
  EXPECT_TRUE(Po.Header().contains(QStringLiteral("Content-Type: text/plain; charset=UTF-8")))
      << qPrintable(Po.Header());
}

// Started with --LANG=de (over an English LANG), the program's windows, dialogs, hints
// and status texts are German; the next run without it is English again.
TEST_F(TranslatedRunTest, StartedWithLangDeTheWindowsDialogsAndStatusTextsAreGerman) {
  InstallLanguages();
  StartedWith({QStringLiteral("--LANG=de")}, QStringLiteral("en_GB.UTF-8"));
  StartSession();
  EXPECT_EQ(Languages().language_code, QStringLiteral("AUTOMATIC"));  // no setting yet
  ASSERT_NE(Translator(), nullptr);

  EXPECT_EQ(MenuTitle("MI_File"), QStringLiteral("Datei"));
  EXPECT_EQ(MenuTitle("MI_Log"), QStringLiteral("Protokoll"));
  EXPECT_EQ(MenuTitle("MI_Language"), QStringLiteral("Sprache"));
  EXPECT_EQ(QString(FindAction(Main, "ActionAddFiles")->text()).remove(QLatin1Char('&')),
            QStringLiteral("Dateien hinzufügen"));
  EXPECT_EQ(Main->findChild<QLabel*>(QStringLiteral("LabelFileSize"))->text(), QStringLiteral("Dateigröße:"));
  // A hint completed at run time from a translated start.
  EXPECT_EQ(Main->findChild<QWidget*>(QStringLiteral("SB_CopyRMD160"))->statusTip(),
            QStringLiteral("In die Zwischenablage kopieren (RipeMD160)"));
  // Hash type names stay as they are.
  EXPECT_EQ(Box("CheckBoxSHA256")->text(), QStringLiteral("SHA256"));

  // The language menu lists German with its native name; Autodetect is the choice in use.
  QStringList Entries;
  QString Checked;
  for (const QAction* A : Main->LanguageMenu()->actions()) {
    Entries << QString(A->text()).remove(QLatin1Char('&'));
    if (A->isChecked()) Checked = Entries.last();
  }
  EXPECT_TRUE(Entries.contains(QStringLiteral("German - Deutsch"))) << qPrintable(Entries.join(QLatin1Char('|')));
  // The menu's own items are German too.
  EXPECT_EQ(Checked, QStringLiteral("Automatisch erkennen"));
  EXPECT_TRUE(Entries.contains(QStringLiteral("Original (English)")));  // the way back stays readable

  // The settings dialog as it is shown.
  QString Title, StayOnTop, Save;
  ModalAnswer = [&](QDialog& Dialog) {
    Title = Dialog.windowTitle();
    // Without the Alt letters the dialog takes when shown.
    StayOnTop = Dialog.findChild<QCheckBox*>(QStringLiteral("CB_StayOnTop"))->text().remove(QLatin1Char('&'));
    Save = Dialog.findChild<QPushButton*>(QStringLiteral("BB_Save"))->text().remove(QLatin1Char('&'));
    return int(QDialog::Rejected);
  };
  TriggerAction(Main, "ActionSettings");
  EXPECT_EQ(Title, QStringLiteral("Einstellungen"));
  EXPECT_EQ(StayOnTop, QStringLiteral("Immer im Vordergrund"));
  EXPECT_EQ(Save, QStringLiteral("Speichern"));
  EXPECT_EQ(AppWindows().log_viewer->windowTitle(), QStringLiteral("Protokollanzeige"));
  EXPECT_EQ(AppWindows().about->windowTitle(), QStringLiteral("Über Digestor"));

  // Status texts, and the size in the units of the translation.
  EXPECT_EQ(HashAndWaitForStatus(MakeFile(QStringLiteral("a.txt"), "abc"), QStringLiteral("Fertig")),
            QStringLiteral("Fertig"));
  EXPECT_EQ(Edit("EditMD5")->text(), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_EQ(Edit("EditFileSize")->text(), QStringLiteral("3 B"));
  TriggerAction(Main, "ActionClearLog");
  EXPECT_EQ(Main->StatusText(), QStringLiteral("Protokoll geleert"));
  EndSession();

  // The translation ends with its run.
  StartedWith({}, QStringLiteral("en_GB.UTF-8"));
  StartSession();
  EXPECT_EQ(Translator(), nullptr);
  EXPECT_EQ(MenuTitle("MI_File"), QStringLiteral("File"));
  EXPECT_EQ(QString(FindAction(Main, "ActionAddFiles")->text()).remove(QLatin1Char('&')), QStringLiteral("Add Files"));
  TriggerAction(Main, "ActionClearLog");
  EXPECT_EQ(Main->StatusText(), QStringLiteral("Log cleared"));
}

// The letters the German catalogue marks itself ("&Schließen") are unique among the texts
// of one window (entries named by the same window or module): the program keeps a marked
// letter, and a clash would leave the second text to a letter it was not given.
TEST(GermanTranslation, MarksEachLetterOncePerWindow) {
  const QHash<QString, POEntry> German = LoadEntries(LanguageFile("digestor.de.po"));
  QHash<QString, QHash<QChar, QString>> Owners;  // window, letter, entry
  for (const POEntry& E : German) {
    const QChar Letter = CaptionMnemonic(E.Translation());
    if (Letter.isNull()) continue;
    const QString Window = E.identifier.section(QLatin1Char('.'), 0, 0);
    const auto Taken = Owners[Window].constFind(Letter);
    EXPECT_TRUE(Taken == Owners[Window].cend())
        << E.identifier.toStdString() << " marks '" << QString(Letter).toStdString() << "' as "
        << (Taken == Owners[Window].cend() ? std::string() : Taken->toStdString()) << " does";
    Owners[Window].insert(Letter, E.identifier);
  }
  EXPECT_FALSE(Owners.isEmpty());  // the catalogue does mark some
}

// In German every window keeps Alt letters of its own for its controls, and a screen
// reader says German names.
TEST_F(TranslatedRunTest, InGermanEveryWindowHasItsOwnAltLettersAndNamesItsControls) {
  InstallLanguages();
  StartedWith({QStringLiteral("--LANG=de")}, QStringLiteral("en_GB.UTF-8"));
  StartSession();
  ASSERT_NE(Translator(), nullptr);
  for (const ProgramWindow& Window : ProgramWindows(MakeFile(QStringLiteral("History.txt"), "1.0\n"))) {
    Window.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.window)) << Window.name;
    EXPECT_EQ(SharedMnemonics(Window.window).join(QStringLiteral("; ")).toStdString(), "") << Window.name;
    EXPECT_EQ(UnnamedControls(Window.window).join(QStringLiteral(", ")).toStdString(), "") << Window.name;
    if (Window.window != Main) {
      EXPECT_EQ(CaptionsWithoutMnemonic(Window.window).join(QStringLiteral("; ")).toStdString(), "") << Window.name;
      Window.window->hide();
    }
  }
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Edit("EditSHA256"))->text(QAccessible::Name),
            QStringLiteral("SHA256-Hashwert"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Main->ProgressBar())->text(QAccessible::Name),
            QStringLiteral("Fortschritt der aktuellen Datei"));
}

// Choosing German in the language menu takes effect at the next start, without any
// argument; choosing "Original (English)" keeps English even when started with --LANG=de.
TEST_F(TranslatedRunTest, TheLanguageChosenInTheMenuIsUsedFromTheNextStart) {
  InstallLanguages();
  const auto Choose = [this](const QString& Caption) {
    for (QAction* A : Main->LanguageMenu()->actions())
      if (QString(A->text()).remove(QLatin1Char('&')) == Caption) return A->trigger();
    ADD_FAILURE() << "no language entry " << qPrintable(Caption);
  };
  StartedWith({}, QStringLiteral("C.UTF-8"));
  StartSession();
  EXPECT_EQ(MenuTitle("MI_File"), QStringLiteral("File"));
  Choose(QStringLiteral("German - Deutsch"));
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_TRUE(Boxes[0].text.contains(QStringLiteral("Language: German - Deutsch"))) << qPrintable(Boxes[0].text);
  EXPECT_EQ(MenuTitle("MI_File"), QStringLiteral("File"));  // not before the restart
  EndSession();

  StartSession();
  EXPECT_EQ(Languages().language_code, QStringLiteral("de"));
  EXPECT_EQ(MenuTitle("MI_File"), QStringLiteral("Datei"));
  EXPECT_EQ(Main->windowTitle(), QStringLiteral("Digestor"));
  Choose(QStringLiteral("Original (English)"));  // never translated
  EndSession();

  StartedWith({QStringLiteral("--LANG=de")}, QStringLiteral("de_DE.UTF-8"));
  StartSession();
  EXPECT_EQ(Languages().language_code, QStringLiteral("DEFAULT"));
  EXPECT_EQ(MenuTitle("MI_File"), QStringLiteral("File"));
}

}  // namespace
