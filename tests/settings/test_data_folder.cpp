// The data folder: an installed copy (<prefix>/bin/digestor) finds its Languages,
// help files, Storage.ini and manual under <prefix>/share/, a copy run from anywhere
// else beside itself; and Storage.ini is read from there while #APPDIR# stays the
// program's own folder.
#include "data_folder.h"
#include "storage.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Root.isValid()); }
  void TearDown() override { SetAppFolder(QString()); }

  QString MakeFolder(const QString& Relative) {
    const QString Path = Root.filePath(Relative);
    EXPECT_TRUE(QDir().mkpath(Path));
    return Path;
  }
  void WriteFile(const QString& Relative, const QByteArray& Content) {
    QFile F(Root.filePath(Relative));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
    F.write(Content);
  }
  QString At(const QString& Relative) { return Root.filePath(Relative) + QLatin1Char('/'); }

  QTemporaryDir Root;
};

}  // namespace

TEST_F(DataFolderTest, InstalledAndUninstalledLayouts) {
  struct TCase {
    const char* Made;      // folders made below the root ("" for none)
    const char* FileMade;  // a plain file made below the root ("" for none)
    const char* Program;   // the program's folder
    const char* Data;      // the expected data folder
  };
  const TCase Cases[] = {
      {"usr/bin|usr/share/digestor", "", "usr/bin", "usr/share/digestor"},
      {"opt/dg/bin|opt/dg/share/digestor", "", "opt/dg/bin", "opt/dg/share/digestor"},
      // A bin folder without the data folder: unpacked by hand, data beside it.
      {"usr/bin", "", "usr/bin", "usr/bin"},
      // A build folder is no installed copy, even with a share/digestor near it.
      {"build/src/app|build/share/digestor|share/digestor", "", "build/src/app", "build/src/app"},
      {"src/binary|src/share/digestor", "", "src/binary", "src/binary"},
      // A file where the folder should be does not count.
      {"usr/bin|usr/share", "usr/share/digestor", "usr/bin", "usr/bin"},
  };
  for (const TCase& C : Cases) {
    QTemporaryDir Case;
    ASSERT_TRUE(Case.isValid());
    for (const QString& Folder : QString::fromLatin1(C.Made).split(QLatin1Char('|'), Qt::SkipEmptyParts))
      ASSERT_TRUE(QDir().mkpath(Case.filePath(Folder)));
    if (*C.FileMade) {
      QFile F(Case.filePath(QString::fromLatin1(C.FileMade)));
      ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    }
    const QString Program = Case.filePath(QString::fromLatin1(C.Program));
    const QString Expected = Case.filePath(QString::fromLatin1(C.Data)) + QLatin1Char('/');
    EXPECT_EQ(DataFolderFor(Program), Expected) << C.Made;
    EXPECT_EQ(DataFolderFor(Program + QLatin1Char('/')), Expected) << C.Made;
  }
}

TEST_F(DataFolderTest, FollowsTheProgramFolder) {
  MakeFolder(QStringLiteral("usr/bin"));
  MakeFolder(QStringLiteral("usr/share/digestor"));
  SetAppFolder(At(QStringLiteral("usr/bin")));
  EXPECT_EQ(GetDataFolder(), At(QStringLiteral("usr/share/digestor")));
  EXPECT_EQ(GetManualFolder(), At(QStringLiteral("usr/share/doc/digestor/manual")));
  SetAppFolder(At(QStringLiteral("usr")));
  EXPECT_EQ(GetDataFolder(), At(QStringLiteral("usr")));
  EXPECT_EQ(GetManualFolder(), At(QStringLiteral("usr/manual")));
}

// The storage file of an installed copy sits in the data folder and sends the settings to
// the user's configuration folder; one beside the installed program is not read, and
// #APPDIR# still names the program's folder.
TEST_F(DataFolderTest, InstalledStorageFileIsReadFromTheDataFolder) {
  const QByteArray SavedHome = qgetenv("HOME");
  const QString Home = MakeFolder(QStringLiteral("home/user"));
  qputenv("HOME", QFile::encodeName(Home));
  MakeFolder(QStringLiteral("usr/bin"));
  MakeFolder(QStringLiteral("usr/share/digestor"));
  SetAppFolder(At(QStringLiteral("usr/bin")));

  WriteFile(QStringLiteral("usr/bin/Storage.ini"), "/beside/the/program");
  EXPECT_FALSE(InitStorage(QStringLiteral("Storage.ini"), QStringLiteral("Quarnel"), QStringLiteral("Digestor")));
  EXPECT_EQ(GetStorageFolder(), At(QStringLiteral("usr/bin")));

  WriteFile(QStringLiteral("usr/share/digestor/Storage.ini"), "#USERPROFILE#.config/#APPVENDOR#/#APPNAME#");
  EXPECT_TRUE(InitStorage(QStringLiteral("Storage.ini"), QStringLiteral("Quarnel"), QStringLiteral("Digestor")));
  EXPECT_EQ(GetStorageFolder(), Home + QStringLiteral("/.config/Quarnel/Digestor/"));

  WriteFile(QStringLiteral("usr/share/digestor/Storage.ini"), "#APPDIR#Data");
  EXPECT_TRUE(InitStorage(QStringLiteral("Storage.ini"), QStringLiteral("Quarnel"), QStringLiteral("Digestor")));
  EXPECT_EQ(GetStorageFolder(), At(QStringLiteral("usr/bin/Data")));
  qputenv("HOME", SavedHome);
}
