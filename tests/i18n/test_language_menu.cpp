// The language menu and the main window's reaction to a choice, under the offscreen
// platform: entries, check mark, flags, tags, and the restart message.
#include "language_change.h"
#include "language_menu.h"
#include "languages.h"
#include "message_box.h"
#include "po_test_files.h"
#include "translation_kit.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>

#include <vector>

namespace {

// The program folder: Languages with its PO files and Flags.
class LanguageMenu : public ::testing::Test {
 protected:
  // Empty detection sources keep the language settings of the machine out of the result. The hook
  // records each message box and answers OK, so no modal window waits for a click.
  void SetUp() override {
    SetDetectionSourcesOverride(DetectionSources{});
    SetMessageBoxHook([this](const MessageBoxRequest& R) {
      Boxes.push_back(R);
      return QMessageBox::Ok;
    });
  }
  // The hook captures this fixture and has to go before the fixture does. The translation and the
  // layout direction belong to the whole application and would otherwise reach the next test.
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    SetDetectionSourcesOverride(std::nullopt);
    ReleaseTranslation();
    QApplication::setLayoutDirection(Qt::LeftToRight);
  }
  // The three languages differ in what they lack. German has all names, a translator and a valid
  // flag; French has no native name and a flag that cannot be decoded; Spanish has no name at all,
  // so its caption is the code in brackets, and no flag file.
  void WriteLanguages() {
    Folder.Write(QStringLiteral("Languages/digestor.de.po"),
                 PoHeader({"Language: de", "X-Language-Name: German", "X-Language-Name-Native: Deutsch",
                           "X-Country: DE", "X-Country-Name: Germany", "X-Translators: Max Mustermann"}));
    Folder.Write(QStringLiteral("Languages/digestor.fr.po"),
                 PoHeader({"Language: fr", "X-Language-Name: French", "X-Country: FR"}));
    Folder.Write(QStringLiteral("Languages/digestor.es.po"), PoHeader({"Language: es", "X-Country: ES"}));
    QImage Flag(16, 11, QImage::Format_RGB32);
    Flag.fill(Qt::red);
    // QImage::save does not create folders, so the Flags folder has to exist before the picture is
    // written.
    QDir().mkpath(Folder.File(QStringLiteral("Languages/Flags")));
    ASSERT_TRUE(Flag.save(Folder.File(QStringLiteral("Languages/Flags/de.png")), "PNG"));
    Folder.Write(QStringLiteral("Languages/Flags/fr.png"), "not a picture");  // es.png is missing
  }
  // Selects as the start-up does, then fills the menu as the main window does.
  void Build(const QString& Setting, bool WithHowTo = true) {
    L.SelectLanguage(Folder.File(QStringLiteral("Languages")), Setting, QString());
    // Stored plays the saved setting. The handler compares a chosen code with it and writes the
    // new one into it, so it has to start out equal to the setting that was selected.
    Stored = Setting;
    SetUpLanguageMenu(&Menu, Folder.Path() + QLatin1Char('/'), LanguageChangeHandler(Stored, nullptr, L),
                      WithHowTo ? std::function<void(QObject*)>([this](QObject* S) { HowToSender = S; })
                                : std::function<void(QObject*)>(),
                      L);
  }
  // Separators become "-", so one comparison covers the captions, their order and their grouping.
  QStringList Captions() const {
    QStringList R;
    for (QAction* A : Menu.actions()) R << (A->isSeparator() ? QStringLiteral("-") : A->text());
    return R;
  }
  QAction* Entry(const QString& Caption) const {
    for (QAction* A : Menu.actions())
      if (A->text() == Caption) return A;
    ADD_FAILURE() << "no entry " << qPrintable(Caption);
    return nullptr;
  }

  LanguageFolder Folder;
  LanguageList L;
  QMenu Menu;
  QString Stored;
  std::vector<MessageBoxRequest> Boxes;
  // The object handed to the "How to translate?" callback, which a test compares with the menu
  // entry itself.
  QObject* HowToSender = nullptr;
};

// The message for a change without language details; the longer messages begin with the same text.
const QString Restart =
    QStringLiteral("You have selected a different language.\r\n\r\nPlease restart the application.");

// With no language file there is nothing to detect, so "Autodetect" is left out as well. Without a
// callback the last entry goes, and its separator with it.
TEST_F(LanguageMenu, WithoutLanguageFilesOnlyEnglishAndHowToTranslate) {
  Build(QString());
  EXPECT_EQ(Captions(), (QStringList{"Original (English)", "-", "How to translate?"}));
  Entry(QStringLiteral("How to translate?"))->trigger();
  EXPECT_EQ(HowToSender, Entry(QStringLiteral("How to translate?")));
  Menu.clear();
  Build(QString(), false);
  EXPECT_EQ(Captions(), (QStringList{"Original (English)"}));
}

TEST_F(LanguageMenu, LanguagesWithFlagsAndTheRequestedOneChecked) {
  WriteLanguages();
  Build(QString());
  // Spanish has no language name and so sorts before French and German.
  EXPECT_EQ(Captions(), (QStringList{"Original (English)", "Autodetect", "-", "[es]", "French", "German - Deutsch", "-",
                                     "How to translate?"}));
  EXPECT_EQ(L.menu_codes, (QStringList{"DEFAULT", "AUTOMATIC", "es", "fr", "de"}));
  const std::pair<const char*, const char*> Tags[] = {{"Original (English)", "DEFAULT"},
                                                      {"Autodetect", "AUTOMATIC"},
                                                      {"[es]", "es"},
                                                      {"French", "fr"},
                                                      {"German - Deutsch", "de"}};
  for (const auto& [Caption, Code] : Tags) {
    QAction* A = Entry(QString::fromLatin1(Caption));
    // An entry carries an index into menu_codes, not the code: "French" holds 3, and menu_codes[3]
    // is "fr". The separators have no place in that list.
    EXPECT_EQ(L.menu_codes.value(A->data().toInt()), QString::fromLatin1(Code)) << Caption;
    // An empty setting is shown as automatic detection.
    EXPECT_EQ(A->isChecked(), QString::fromLatin1(Code) == QStringLiteral("AUTOMATIC")) << Caption;
  }
  EXPECT_FALSE(Entry(QStringLiteral("German - Deutsch"))->icon().isNull());
  EXPECT_TRUE(Entry(QStringLiteral("French"))->icon().isNull());  // cannot be decoded
  EXPECT_TRUE(Entry(QStringLiteral("[es]"))->icon().isNull());    // missing
  // Flags that are missing or broken are passed over without a message.
  EXPECT_TRUE(Boxes.empty());
}

// The empty setting already checks "Autodetect", but as a text it differs from "AUTOMATIC". The
// first click therefore counts as a change and is stored; the second finds the same text and does
// nothing.
TEST_F(LanguageMenu, ChoosingAutodetectWithAnEmptySettingStoresAutomatic) {
  WriteLanguages();
  Build(QString());
  QAction* Auto = Entry(QStringLiteral("Autodetect"));
  Auto->trigger();
  EXPECT_EQ(Stored, QStringLiteral("AUTOMATIC"));
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].icon, QMessageBox::Information);
  EXPECT_EQ(Boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(Boxes[0].text, Restart);
  EXPECT_TRUE(Auto->isChecked());  // the check marks stay: the change comes with the next start
  Auto->trigger();
  EXPECT_EQ(Boxes.size(), 1u);  // now it is the stored one
}

TEST_F(LanguageMenu, ChoosingALanguageNamesItAndItsTranslators) {
  WriteLanguages();
  Build(QStringLiteral("fr"));
  EXPECT_TRUE(Entry(QStringLiteral("French"))->isChecked());
  EXPECT_TRUE(Entry(QStringLiteral("French"))->icon().isNull());  // the checked entry shows no flag
  Entry(QStringLiteral("French"))->trigger();
  EXPECT_TRUE(Boxes.empty());  // the language already stored
  // Triggering a checkable action can clear its mark in Qt, so choosing the current language again
  // must leave the mark set.
  EXPECT_TRUE(Entry(QStringLiteral("French"))->isChecked());

  Entry(QStringLiteral("German - Deutsch"))->trigger();
  EXPECT_EQ(Stored, QStringLiteral("de"));
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].text,
            Restart + QStringLiteral("\r\n\r\nLanguage: German - Deutsch\r\nTranslators: Max Mustermann"));
  EXPECT_FALSE(Entry(QStringLiteral("German - Deutsch"))->isChecked());

  // French is still the language selected at the start, but "de" is now stored. The comparison is
  // with the stored code, so going back counts as a change and shows a message.
  Entry(QStringLiteral("French"))->trigger();
  ASSERT_EQ(Boxes.size(), 2u);
  EXPECT_EQ(Boxes[1].text, Restart + QStringLiteral("\r\n\r\nLanguage: French"));  // no translators named
  Entry(QStringLiteral("Original (English)"))->trigger();
  ASSERT_EQ(Boxes.size(), 3u);
  EXPECT_EQ(Stored, QStringLiteral("DEFAULT"));
  // English has no language file to name, so the message ends after the restart text.
  EXPECT_EQ(Boxes[2].text, Restart);
}

TEST(LanguageFlags, EveryShippedFlagDecodes) {
  const QDir Flags(QStringLiteral(DIGESTOR_TEST_DATA "/../../Languages/Flags"));
  const QStringList Files = Flags.entryList({QStringLiteral("*")}, QDir::Files);
  EXPECT_TRUE(Files.contains(QStringLiteral("de.png")));
  for (const QString& F : Files) {
    // Six characters are two lower-case letters and ".png". Flag names are built from the country
    // code in lower case, so on a file system that tells case apart "DE.png" would not be found.
    // The list takes in every file of the folder, so one of another kind fails here too.
    EXPECT_TRUE(F.endsWith(QLatin1String(".png")) && F == F.toLower() && F.size() == 6) << qPrintable(F);
    EXPECT_FALSE(LoadMenuFlag(Flags.filePath(F)).isNull()) << qPrintable(F);
    EXPECT_EQ(QImage(Flags.filePath(F)).size(), QSize(16, 11)) << qPrintable(F);
  }
}

// "DE" and "de" count as different settings here, although the lookup of a language ignores letter
// case. When nothing changes, the message is emptied, so the text of an earlier change cannot be
// shown again.
TEST(LanguageChange, TheStoredCodeIsComparedExactly) {
  LanguageList L;
  QString Stored = QStringLiteral("DE"), Message;
  EXPECT_TRUE(ChangeLanguageSetting(QStringLiteral("de"), Stored, Message, L));
  EXPECT_EQ(Stored, QStringLiteral("de"));
  EXPECT_EQ(Message, Restart);
  EXPECT_FALSE(ChangeLanguageSetting(QStringLiteral("de"), Stored, Message, L));
  EXPECT_TRUE(Message.isEmpty());
}

// The third argument overrides the direction of the language, in either letter case; an empty one
// leaves it to the language. The order of the steps matters: the last one passes an unknown word,
// and the direction stays right-to-left only because the step before set it.
TEST_F(LanguageMenu, ReadingDirectionOfTheApplication) {
  L.SelectLanguage(Folder.Path(), QStringLiteral("ar"), QString());
  EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
  L.SelectLanguage(Folder.Path(), QStringLiteral("ar"), QStringLiteral("LTR"));
  EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
  L.SelectLanguage(Folder.Path(), QStringLiteral("de"), QStringLiteral("rtl"));
  EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
  L.SelectLanguage(Folder.Path(), QStringLiteral("de"), QStringLiteral("other"));
  EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);  // left as it is
}

}  // namespace
