// The settings store and its file: defaults byte for byte, reading rules, and saving
// that never leaves a half-written file behind.
#include "settings.h"
#include "streams.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>

namespace {

// The exact bytes of a default file, with the order of sections and keys. Other tests derive their
// expectations from it by replacement, so a new key or changed default must be entered here too.
const QByteArray AllDefaults =
    "[General]\r\n"
    "UpperCaseHash=0\r\n"
    "HashTypes=CRC32,MD4,MD5,SHA1,SHA256,SHA512,RipeMD128,RipeMD160,ED2K\r\n"
    "MoreHashTypes=\r\n"
    "ToolbarCaptions=0\r\n"
    "CompareToAnyHash=0\r\n"
    "LanguageCode=\r\n"
    "BiDiCode=\r\n"
    "StayOnTop=0\r\n"
    "\r\n"
    "[SaveLog]\r\n"
    "HashType=\r\n"
    "VerifyFormat=SFV\r\n"
    "FileName=\r\n"
    "UseFullPath=0\r\n"
    "NamesOnly=0\r\n"
    "\r\n"
    "[LogViewer]\r\n"
    "IncludeHeaderInExport=1\r\n"
    "\r\n"
    "[Location]\r\n"
    "MainForm=0\r\n"
    "LogViewer=0\r\n";

QByteArray Saved(AppSettings& S) {
  MemoryStream Stream;
  S.SaveToStream(Stream);
  return QByteArray::fromStdString(Stream.Data());
}

void Load(AppSettings& S, const QByteArray& Content) {
  MemoryStream Stream(Content.toStdString());
  S.LoadFromStream(Stream);
}

QByteArray ReadFile(const QString& Path) {
  QFile F(Path);
  // The marker cannot equal a settings file, so a file that fails to open shows up as a mismatch
  // and not as empty content.
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<unreadable>");
}

void WriteFile(const QString& Path, const QByteArray& Content) {
  QFile F(Path);
  // A failure here ends the helper alone; the calling test continues.
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  F.write(Content);
}

// The text is taken by value and the caller's copy stays as it was. If Old does not occur, the
// text comes back unchanged without any complaint.
QByteArray Replaced(QByteArray Text, const char* Old, const char* New) { return Text.replace(Old, New); }

// Every field away from its default.
void ChangeEverything(AppSettings& S) {
  S.UpperCaseHash = true;
  // The set deliberately mixes older types with a newer one, SHA3-256, which must survive in this
  // list as well as in MoreHashTypes.
  S.HashTypes = HashTypeSet{htMD5, htSHA256, htED2K, htSHA3_256};
  S.MoreHashTypes = HashTypeSet{htSHA3_256, htXXH128};
  S.SaveLogHashType = htRIPEMD160;
  S.SaveLogVerifyFormat = vfSUM;
  S.SaveLogFileName = QString::fromUtf8("/home/j\xC3\xBCrgen/logs/run 1.sfv");
  S.SaveLogUseFullPath = true;
  S.SaveLogNamesOnly = true;
  S.IncludeHeaderInExport = false;
  S.ToolbarCaptions = true;
  S.CompareToAnyHash = true;
  S.LanguageCode = QStringLiteral("de");
  S.BiDiCode = QStringLiteral("RTL");
  S.StayOnTop = true;
  // No window is bound in these tests, so loading only stores the text and saving writes it back
  // unchanged.
  S.main_form_location.LoadFromText(QStringLiteral("1,120,80,449,600,2"));
  S.log_viewer_location.LoadFromText(QStringLiteral("0,-1000,25,800,600,0"));
}

}  // namespace

TEST(Settings, FreshStartSavesTheAllDefaultsFileByteForByte) {
  AppSettings S;
  EXPECT_EQ(Saved(S), AllDefaults);
  ChangeEverything(S);
  // This guards the next check: if the changes had no effect on the file, SetDefaults would seem
  // to work without doing anything.
  ASSERT_NE(Saved(S), AllDefaults);
  S.SetDefaults();
  EXPECT_EQ(Saved(S), AllDefaults);

  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("Settings.ini"));
  ASSERT_TRUE(AppSettings().SaveToFile(Path));
  EXPECT_EQ(ReadFile(Path), AllDefaults);
}

// A file written before MD2 left the default selection and before relative paths: the
// user's choices load as they were, MD2 and names alone included.
TEST(Settings, AFileOfTheEarlierDefaultsKeepsItsChoices) {
  // The inner replacement puts MD2 back into the list, and the outer one removes the NamesOnly
  // line, a key such a file does not have.
  const QByteArray Earlier =
      Replaced(Replaced(AllDefaults, "HashTypes=CRC32,MD4", "HashTypes=CRC32,MD2,MD4"), "NamesOnly=0\r\n", "");
  AppSettings S;
  Load(S, Earlier);
  EXPECT_EQ(S.HashTypes, AllHashTypes());
  // With NamesOnly missing, its value follows from UseFullPath: 0 meant names alone, 1 meant full
  // paths. Falling back to today's default would silently turn the user's lists into relative
  // paths.
  EXPECT_TRUE(S.SaveLogNamesOnly);
  EXPECT_FALSE(S.SaveLogUseFullPath);
  AppSettings Full;
  Load(Full, Replaced(Earlier, "UseFullPath=0", "UseFullPath=1"));
  EXPECT_TRUE(Full.SaveLogUseFullPath);
  EXPECT_FALSE(Full.SaveLogNamesOnly);
  // A fresh start: the ten without MD2, and paths relative to the list.
  const AppSettings Fresh;
  EXPECT_EQ(Fresh.HashTypes, DefaultHashTypes());
  EXPECT_FALSE(Fresh.HashTypes.Contains(htMD2));
  // The ten older types less MD2 make nine.
  EXPECT_EQ(CountHashTypes(Fresh.HashTypes), 9);
  EXPECT_FALSE(Fresh.SaveLogNamesOnly || Fresh.SaveLogUseFullPath);
}

TEST(Settings, EveryFieldSurvivesARoundTrip) {
  AppSettings A;
  ChangeEverything(A);
  const QByteArray First = Saved(A);
  EXPECT_TRUE(First.contains("HashTypes=MD5,SHA256,ED2K,SHA3-256\r\nMoreHashTypes=SHA3-256,XXH128\r\n"));
  EXPECT_TRUE(First.contains("[SaveLog]\r\nHashType=RipeMD160\r\nVerifyFormat=SUM\r\n"));
  EXPECT_TRUE(First.contains("[Location]\r\nMainForm=1,120,80,449,600,2\r\nLogViewer=0,-1000,25,800,600,0\r\n"));
  AppSettings B;
  Load(B, First);
  EXPECT_EQ(B.HashTypes, A.HashTypes);
  EXPECT_EQ(B.MoreHashTypes, A.MoreHashTypes);
  EXPECT_EQ(B.SaveLogFileName, A.SaveLogFileName);
  EXPECT_EQ(B.SaveLogVerifyFormat, vfSUM);
  EXPECT_EQ(B.LanguageCode, QStringLiteral("de"));
  EXPECT_TRUE(B.main_form_location.GetRemember());
  // Comparing the second save with the first covers the fields not checked one by one above.
  EXPECT_EQ(Saved(B), First);
}

TEST(Settings, OnlyStayOnTopGivenEverythingElseDefaultAndTheSaveWritesEveryKey) {
  AppSettings S;
  Load(S, "[General]\r\nStayOnTop=1\r\n");
  EXPECT_TRUE(S.StayOnTop);
  // Both path keys are missing here, and NamesOnly is still saved as 0. The rule for earlier files
  // must therefore not act when UseFullPath is absent too, or a nearly empty file would switch to
  // names alone.
  EXPECT_EQ(Saved(S), Replaced(AllDefaults, "StayOnTop=0", "StayOnTop=1"));
}

TEST(Settings, MissingKeysLeaveFieldsAsTheyWereButMissingPlacementsAreCleared) {
  AppSettings S;
  ChangeEverything(S);
  const QByteArray Before = Saved(S);
  // The load goes into a store already filled, so a missing key can be told from one that resets
  // its field.
  Load(S, "[General]\r\nUnrelated=1\r\n");
  EXPECT_TRUE(S.UpperCaseHash);
  EXPECT_EQ(S.SaveLogHashType, htRIPEMD160);
  // Placements do not follow the rule of the other fields: a missing line clears the flag and the
  // rectangle.
  EXPECT_FALSE(S.main_form_location.location.has_bounds);
  EXPECT_FALSE(S.main_form_location.GetRemember());
  EXPECT_EQ(Saved(S), Replaced(Replaced(Before, "MainForm=1,120,80,449,600,2", "MainForm=0"),
                               "LogViewer=0,-1000,25,800,600,0", "LogViewer=0"));
}

TEST(Settings, ValueRules) {
  struct TCase {
    const char* Lines;
    std::function<bool(const AppSettings&)> Holds;
    const char* What;
  };
  // Counts the known types in the set, each adding 1. The row for "md5" asks only that no real
  // type was chosen and leaves open whether the set itself reports empty.
  auto Real = [](const AppSettings& S) {
    int N = 0;
    ForEachHashType([&](HashType T) { N += S.HashTypes.Contains(T); });
    return N;
  };
  // Missing, empty and unknown are three different cases. An empty boolean leaves the field alone,
  // but an empty HashTypes chooses nothing and an empty VerifyFormat gives vfNone instead of the
  // default SFV. Names of types and formats match with case, unlike sections and keys. From
  // "SHA224,MD5,,blake3,XXH128" only SHA224 and XXH128 remain: MD5 is no newer type, and blake3
  // differs in case.
  const TCase Cases[] = {
      {"[General]\nUpperCaseHash=yes\n", [](const AppSettings& S) { return !S.UpperCaseHash; }, "yes reads as false"},
      {"[General]\nUpperCaseHash=\n", [](const AppSettings& S) { return S.UpperCaseHash; }, "empty leaves the field"},
      {"[General]\nHashTypes=\n", [](const AppSettings& S) { return S.HashTypes.IsEmpty(); }, "empty set"},
      {"[General]\nHashTypes=MD5,,SHA1\n",
       [](const AppSettings& S) {
         return S.HashTypes == HashTypeSet{htMD5, htSHA1};
       },
       "empty pieces skipped"},
      {"[General]\nHashTypes=md5\n", [&](const AppSettings& S) { return Real(S) == 0; }, "names match exactly"},
      {"[General]\nHashTypes=MD5,BLAKE2b,XXH3\n",
       [](const AppSettings& S) {
         return S.HashTypes == HashTypeSet{htMD5, htBLAKE2b, htXXH3};
       },
       "newer names"},
      {"[General]\nHashTypes=MD5\n",
       [](const AppSettings& S) { return S.MoreHashTypes.IsEmpty() && S.HashTypes == HashTypeSet{htMD5}; },
       "a file of the ten chooses no newer type"},
      {"[General]\nMoreHashTypes=SHA224,MD5,,blake3,XXH128\n",
       [](const AppSettings& S) {
         return S.MoreHashTypes == HashTypeSet{htSHA224, htXXH128};
       },
       "only known newer names are chosen"},
      {"[general]\nstayontop=1\n", [](const AppSettings& S) { return S.StayOnTop; }, "names without case"},
      {"\xEF\xBB\xBF[General]\nStayOnTop=1\n", [](const AppSettings& S) { return S.StayOnTop; }, "byte-order mark"},
      {"[SaveLog]\nVerifyFormat=sfv\n", [](const AppSettings& S) { return S.SaveLogVerifyFormat == vfNone; }, "sfv"},
      {"[SaveLog]\nVerifyFormat=\n", [](const AppSettings& S) { return S.SaveLogVerifyFormat == vfNone; },
       "empty format"},
      {"[SaveLog]\nHashType=SHA256\n", [](const AppSettings& S) { return S.SaveLogHashType == htSHA256; }, "hash type"},
      {"[SaveLog]\nHashType=sha256\n", [](const AppSettings& S) { return S.SaveLogHashType == htNone; }, "unknown type"},
      {"[SaveLog]\nFileName=C:\\Logs\\\nUseFullPath=1\n",
       [](const AppSettings& S) { return S.SaveLogFileName == QStringLiteral("C:\\Logs\\") && S.SaveLogUseFullPath; },
       "a final backslash joins no lines"},
      {"[LogViewer]\nIncludeHeaderInExport=0\n", [](const AppSettings& S) { return !S.IncludeHeaderInExport; }, "0"},
      {"[Location]\nMainForm=1,120,x,449,600,0\n",
       [](const AppSettings& S) { return S.main_form_location.location.ToText() == QStringLiteral("1"); },
       "bad rectangle"},
  };
  for (const TCase& C : Cases) {
    // Each row starts from a new store, so no row can lean on what an earlier one has loaded.
    AppSettings S;
    S.UpperCaseHash = true;  // so that "leaves the field" differs from the default
    Load(S, C.Lines);
    EXPECT_TRUE(C.Holds(S)) << C.What;
  }
}

TEST(Settings, UnknownEntriesAndTheByteOrderMarkAreGoneAfterTheNextSave) {
  AppSettings S;
  // The first Handmade line lands at the end of [General], as an unknown key in a known section.
  // The second is an unknown section. Neither is carried over, since saving writes from the fields
  // and not from the file that was read.
  Load(S, Replaced(QByteArray("\xEF\xBB\xBF") + AllDefaults, "[SaveLog]\r\n",
                   "Handmade=1\r\n[Handmade]\r\nX=1\r\n[SaveLog]\r\n"));
  EXPECT_EQ(Saved(S), AllDefaults);
}

class SettingsFileTest : public ::testing::Test {
 protected:
  // Each test gets its own folder, which is removed with its content when the fixture goes.
  QTemporaryDir Dir;
  QString PathIn(const QString& Name) const { return Dir.filePath(Name); }
};

TEST_F(SettingsFileTest, SavingCreatesMissingFoldersAndReplacesTheOldFileLeavingNoTemporaryFile) {
  const QString Path = PathIn(QStringLiteral("a/b/c/Settings.ini"));
  AppSettings S;
  ASSERT_TRUE(S.SaveToFile(Path));
  EXPECT_EQ(ReadFile(Path), AllDefaults);
  S.StayOnTop = true;
  ASSERT_TRUE(S.SaveToFile(Path));
  EXPECT_EQ(ReadFile(Path), Replaced(AllDefaults, "StayOnTop=0", "StayOnTop=1"));
  // Hidden files are listed too, so that a leftover temporary file with a leading dot would be
  // noticed.
  EXPECT_EQ(QDir(PathIn(QStringLiteral("a/b/c"))).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("Settings.ini")});

  struct stat St {};
  ASSERT_EQ(::stat(QFile::encodeName(Path).constData(), &St), 0);
  // The mask can be read only by setting it, so it becomes 0 for a moment and is put back at once.
  // With a mask of 022 the expected mode is 0644, where a temporary file usually has 0600.
  const mode_t Umask = ::umask(0);
  ::umask(Umask);
  EXPECT_EQ(St.st_mode & 0777, 0666 & ~Umask) << "an ordinary file, not a private temporary one";

  AppSettings Back;
  Back.LoadFromFile(Path);
  EXPECT_TRUE(Back.StayOnTop);
}

TEST_F(SettingsFileTest, SaveFailuresReturnFalse) {
  WriteFile(PathIn(QStringLiteral("file")), "x");
  AppSettings S;
  // A folder cannot be created below a plain file, so the save stops before there is anything to
  // write.
  EXPECT_FALSE(S.SaveToFile(PathIn(QStringLiteral("file/Settings.ini"))));  // folder is a file
  ASSERT_TRUE(QDir().mkdir(PathIn(QStringLiteral("dir.ini"))));
  EXPECT_FALSE(S.SaveToFile(PathIn(QStringLiteral("dir.ini"))));  // target is a folder
  EXPECT_FALSE(S.SaveToFile(QString()));
}

TEST_F(SettingsFileTest, ASaveThatFailsPartWayKeepsTheOldFile) {
  const QString Path = PathIn(QStringLiteral("Settings.ini"));
  AppSettings Old;
  ASSERT_TRUE(Old.SaveToFile(Path));

  // No file may grow beyond 1 KiB for a moment; the new content is far larger.
  AppSettings New;
  // With 4096 characters in one value the content is well above the limit of 1024 bytes, so the
  // write breaks off in the middle.
  New.SaveLogFileName = QString(4096, QLatin1Char('x'));
  rlimit Saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Saved), 0);
  // By default this signal ends the process when the limit is passed. Ignored, it lets the write
  // fail with an error, which is the case under test.
  const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit Small = Saved;
  // Only the soft limit is lowered. The hard one stays, so an ordinary process can raise the limit
  // again afterwards.
  Small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &Small), 0);
  // The result is kept and checked only after the limit and the handler are back, so the test's
  // own output is not written under the limit.
  const bool Result = New.SaveToFile(Path);
  ::setrlimit(RLIMIT_FSIZE, &Saved);
  std::signal(SIGXFSZ, OldHandler);

  EXPECT_FALSE(Result);
  // The old content is complete, so the new bytes must have gone to another file that takes the
  // old one's place only after full success.
  EXPECT_EQ(ReadFile(Path), AllDefaults);
  // The unfinished file must be removed as well, not merely left unused.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Settings.ini")});
}

TEST_F(SettingsFileTest, LoadingAMissingOrUnreadableFileChangesNothing) {
  AppSettings S;
  ChangeEverything(S);
  const QByteArray Before = Saved(S);
  S.LoadFromFile(PathIn(QStringLiteral("missing.ini")));
  EXPECT_EQ(Saved(S), Before);

  const QString Fifo = PathIn(QStringLiteral("fifo.ini"));
  // Opening a pipe for reading normally waits until someone writes to it. A load that took it for
  // an ordinary file would hang here and never reach the check.
  ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
  S.LoadFromFile(Fifo);
  EXPECT_EQ(Saved(S), Before);

  // A folder has a path that exists but no content to read, and must count as unreadable, not as
  // an empty file, which would clear the placements.
  ASSERT_TRUE(QDir().mkdir(PathIn(QStringLiteral("folder.ini"))));
  S.LoadFromFile(PathIn(QStringLiteral("folder.ini")));
  EXPECT_EQ(Saved(S), Before);
}

TEST(Settings, TheProcessHasOneStore) {
  AppSettings& A = Settings();
  EXPECT_EQ(&A, &Settings());
  A.StayOnTop = true;
  // The next call to Settings makes a new store with default values, so the change made through A
  // is gone and A must not be used any more.
  FreeSettings();
  EXPECT_FALSE(Settings().StayOnTop);
  // Frees the store made by the line above, so that later tests do not inherit it.
  FreeSettings();
}
