// The program run as installed: <prefix>/bin/ as its folder, its Languages, help files
// and Storage.ini in <prefix>/share/digestor/. It speaks the language asked for, lists
// the translations in its Language menu, opens History.txt from there and keeps its
// settings where Storage.ini says, with nothing written beside the program.
#include "test_main_fixture.h"

#include "data_folder.h"
#include "translation_kit.h"

#include <QMenu>

namespace {

class InstalledRunTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Bin = AppFolder.filePath(QStringLiteral("usr/bin"));
    Data = AppFolder.filePath(QStringLiteral("usr/share/digestor"));
    Settings = AppFolder.filePath(QStringLiteral("home/.config/Quarnel/Digestor"));
    ASSERT_TRUE(QDir().mkpath(Bin));
    ASSERT_TRUE(QDir().mkpath(Data + QStringLiteral("/Languages/Flags")));
    for (const char* Name : {"digestor.de.po", "Flags/de.png"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(DIGESTOR_LANGUAGES_SOURCE "/") + QLatin1String(Name),
                              Data + QStringLiteral("/Languages/") + QLatin1String(Name)));
    Write(Data + QStringLiteral("/History.txt"), "history");
    Write(Data + QStringLiteral("/Storage.ini"), Settings.toUtf8());
    SetAppFolder(Bin + QLatin1Char('/'));
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    SetDetectionSourcesOverride(std::nullopt);
  }
  static void Write(const QString& Path, const QByteArray& Content) {
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Content);
  }

  QString Bin, Data, Settings;
};

}  // namespace

TEST_F(InstalledRunTest, FindsItsDataInShareAndKeepsItsSettingsWhereStorageIniSays) {
  ASSERT_EQ(GetDataFolder(), Data + QLatin1Char('/'));
  SetDetectionSourcesOverride(DetectionSources{
      {QStringLiteral("--LANG=de")}, QStringLiteral("C.UTF-8"), QStringLiteral("en_US"), QStringLiteral("en")});
  StartSession();
  const QMenu* File = Main->findChild<QMenu*>(QStringLiteral("MI_File"));
  ASSERT_NE(File, nullptr);
  // Menu texts carry their Alt letters ("&Datei").
  EXPECT_EQ(QString(File->title()).remove(QLatin1Char('&')), QStringLiteral("Datei"));
  QStringList Entries;
  for (const QAction* A : Main->LanguageMenu()->actions()) Entries << QString(A->text()).remove(QLatin1Char('&'));
  EXPECT_TRUE(Entries.contains(QStringLiteral("German - Deutsch"))) << qPrintable(Entries.join(QLatin1Char('|')));

  TriggerAction(Main, "ActionHistory");
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened[0], QUrl::fromLocalFile(Data + QStringLiteral("/History.txt")));

  EndSession();
  EXPECT_TRUE(QFileInfo::exists(Settings + QStringLiteral("/Settings.ini")));
  EXPECT_EQ(QDir(Bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}
