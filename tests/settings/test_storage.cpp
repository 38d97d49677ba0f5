// The settings folder from "Storage.ini": placeholders, environment references, the scan
// offset, delimiters, and the files that count as no template.
#include "storage.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Checks how a folder template becomes the settings folder, first end to end through InitStorage
// and GetStorageFolder, then helper by helper. The fixture builds a throwaway program folder and
// home folder, and its Resolve writes a template, loads it and returns the resulting folder. Later
// tests call the token search, placeholder, path and environment functions directly. The program
// folder, the current directory and the environment belong to the whole process, so what a test
// changes there has to be put back before the next one runs.
void WriteFile(const QString& Path, const QByteArray& Content) {
  QFile F(Path);
  // ASSERT_TRUE returns from this helper alone, so the caller carries on after a failed open. It
  // also needs the void return type.
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  F.write(Content);
}

// Restores one environment variable when it goes out of scope.
class EnvGuard {
 public:
  // The pointer is kept, not a copy of the name, so the name must outlive the guard, as a string
  // literal does. had_ is needed because qgetenv gives an empty array both for an unset variable
  // and for an empty one.
  explicit EnvGuard(const char* Name) : name_(Name), had_(qEnvironmentVariableIsSet(Name)), old_(qgetenv(Name)) {}
  ~EnvGuard() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }
  // A copy would restore the same variable a second time, possibly over a newer value.
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

// A program folder, a home folder with XDG user-dirs naming the documents and public
// folders, and a few environment variables, all inside a temporary folder.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Root.isValid());
    App = Root.filePath(QStringLiteral("Program Files/Digestor"));
    Home = Root.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(App));
    // WriteFile creates no folders, so .config has to exist before user-dirs.dirs is written.
    ASSERT_TRUE(QDir().mkpath(Home + QStringLiteral("/.config")));
    WriteFile(Home + QStringLiteral("/.config/user-dirs.dirs"),
              "XDG_DOCUMENTS_DIR=\"$HOME/My Documents\"\nXDG_PUBLICSHARE_DIR=\"$HOME/Shared\"\n");
    // The user-dirs entries are written in terms of $HOME, so HOME and XDG_CONFIG_HOME must both
    // lead into the temporary folder.
    qputenv("HOME", QFile::encodeName(Home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Home + QStringLiteral("/.config")));
    qputenv("APPDATA", QFile::encodeName(Home + QStringLiteral("/.local/share")));
    // Named like the application: "%#APPNAME#%/x" first becomes "%Digestor%/x" and then
    // "/srv/dg/x".
    qputenv("Digestor", "/srv/dg");
    qunsetenv("DIGESTOR_UNSET");
    // Set but empty, the counterpart of the unset variable above; the template cases expect both
    // references to stay as written.
    qputenv("DIGESTOR_EMPTY", "");
    SetAppFolder(App);
  }
  void TearDown() override {
    // An empty folder takes the override away again, which the first check of GetAppFolder's own
    // test relies on.
    SetAppFolder(QString());
    // Leaves the temporary folder before Root's destructor deletes it.
    QDir::setCurrent(SavedCwd);
  }

  // Returns a value, so it can use EXPECT but not ASSERT. The file is truncated and InitStorage
  // called anew, so one test can run many templates in turn.
  QString Resolve(const QByteArray& Template) {
    WriteFile(App + QStringLiteral("/Storage.ini"), Template);
    EXPECT_TRUE(InitStorage(QStringLiteral("Storage.ini"), QStringLiteral("Quarnel"), QStringLiteral("Digestor")));
    return GetStorageFolder();
  }

  // Being members, the guards are built before SetUp and record the values from before its
  // changes; they restore them after TearDown.
  EnvGuard GuardHome{"HOME"}, GuardConfig{"XDG_CONFIG_HOME"}, GuardAppData{"APPDATA"}, GuardDigestor{"Digestor"},
      GuardUnset{"DIGESTOR_UNSET"}, GuardEmpty{"DIGESTOR_EMPTY"};
  QString SavedCwd = QDir::currentPath();
  QTemporaryDir Root;
  QString App;
  QString Home;
};

}  // namespace

TEST_F(StorageTest, WithoutStorageFileTheSettingsLiveInTheProgramFolder) {
  // False reports that there is no file, yet a usable folder is set all the same.
  EXPECT_FALSE(InitStorage(QStringLiteral("Storage.ini"), QStringLiteral("Quarnel"), QStringLiteral("Digestor")));
  EXPECT_EQ(GetStorageFolder(), App + QLatin1Char('/'));
  EXPECT_EQ(GetStorageFolder() + QStringLiteral("Settings.ini"), App + QStringLiteral("/Settings.ini"));
}

TEST_F(StorageTest, TemplateExamples) {
  QDir::setCurrent(Root.path());
  // Read back instead of taken from Root, because the system reports the directory with symbolic
  // links resolved, which can differ from Root.path().
  const QString Cwd = QDir::currentPath();
  struct TCase {
    QByteArray Template;
    QString Folder;
  };
  // Most folder placeholders bring their own trailing slash, so "#APPDIR#Data" needs none.
  // "#WORKINGDIR#" brings none: with the current directory /tmp/t, "#WORKINGDIR#Data" gives
  // "/tmp/tData/".
  const TCase Cases[] = {
      {"#USER#", Home + QStringLiteral("/My Documents/Quarnel/Digestor/")},
      {"#ALL#", Home + QStringLiteral("/Shared/Quarnel/Digestor/")},
      {"#USERDOCUMENTS#", Home + QStringLiteral("/My Documents/")},
      {"#PUBLICDOCUMENTS#", Home + QStringLiteral("/Shared/")},
      {"#USERPROFILE#Digestor", Home + QStringLiteral("/Digestor/")},
      {"#APPDIR#Data", App + QStringLiteral("/Data/")},
      {"#APPVENDOR#-#APPNAME#", QStringLiteral("Quarnel-Digestor/")},
      // placeholders first, then the environment variable
      {"%APPDATA%/#APPVENDOR#/#APPNAME#", Home + QStringLiteral("/.local/share/Quarnel/Digestor/")},
      {"%#APPNAME#%/x", QStringLiteral("/srv/dg/x/")},
      {"#WORKINGDIR#Data", Cwd + QStringLiteral("Data/")},
      {"#user#", QStringLiteral("#user#/")},
      {"#UNKNOWN#/#APPNAME#", QStringLiteral("#UNKNOWN#/Digestor/")},
      {"/srv/settings/", QStringLiteral("/srv/settings/")},
      {"C:\\Settings\\", QStringLiteral("C:\\Settings\\/")},  // a backslash is part of the name here
      {"%%", QStringLiteral("%%/")},
      {"100%", QStringLiteral("100%/")},
      {"%DIGESTOR_UNSET%/%DIGESTOR_EMPTY%", QStringLiteral("%DIGESTOR_UNSET%/%DIGESTOR_EMPTY%/")},
      {"relative/dir", QStringLiteral("relative/dir/")},
      {"#USER#\r\n", Home + QStringLiteral("/My Documents/Quarnel/Digestor/")},
      {"/srv/x\n\n", QStringLiteral("/srv/x/")},
      {" /srv/x", QStringLiteral(" /srv/x/")},  // blanks are names' business
      {"", App + QLatin1Char('/')},
      {"\r\n", App + QLatin1Char('/')},
  };
  for (const TCase& C : Cases) EXPECT_EQ(Resolve(C.Template), C.Folder) << C.Template.toStdString();
}

TEST_F(StorageTest, MissingShellFoldersFallBackOrStayLiteral) {
  // Without user-dirs entries: the documents and public folders under home.
  WriteFile(Home + QStringLiteral("/.config/user-dirs.dirs"), "");
  // The entries file is now empty but still there, so these names come from the fallback and not
  // from the file.
  EXPECT_EQ(GetUserDocumentsFolder(), Home + QStringLiteral("/Documents/"));
  EXPECT_EQ(GetPublicDocumentsFolder(), Home + QStringLiteral("/Public/"));
  EXPECT_EQ(GetUserProfileFolder(), Home + QLatin1Char('/'));
  EXPECT_EQ(GetSpecialFolder(0x1A), QString());
  // The empty vendor drops out together with its delimiter, so no double slash appears before
  // "Digestor".
  EXPECT_EQ(ResolvePlaceholder(QStringLiteral("#ALL#"), QString(), QStringLiteral("Digestor")),
            Home + QStringLiteral("/Public/Digestor/"));
}

TEST_F(StorageTest, UnreadableStorageFileCountsAsNone) {
  const QString Path = App + QStringLiteral("/Storage.ini");
  // Nothing opens the FIFO for writing, so a plain blocking open for reading would hang the test
  // here.
  ASSERT_EQ(::mkfifo(QFile::encodeName(Path).constData(), 0600), 0);
  EXPECT_TRUE(InitStorage(QStringLiteral("Storage.ini"), QStringLiteral("Quarnel"), QStringLiteral("Digestor")));
  EXPECT_EQ(GetStorageFolder(), App + QLatin1Char('/'));
  // The FIFO has to go first, since mkdir fails on a name that is taken.
  QFile::remove(Path);
  ASSERT_TRUE(QDir().mkdir(Path));
  // The return value differs, true for the FIFO and false for a directory, but the folder is the
  // program folder in both cases.
  EXPECT_FALSE(InitStorage(QStringLiteral("Storage.ini"), QStringLiteral("Quarnel"), QStringLiteral("Digestor")));
  EXPECT_EQ(GetStorageFolder(), App + QLatin1Char('/'));
}

// Positions count from 1: in "a#b#c" the token "#b#" starts at 2 and has length 3, both "#"
// included. From offset 3 just the last "#" is left, and without a partner it is no token.
TEST(FindPlaceholder, FirstHashAtOrAfterOffsetToTheNextOne) {
  struct TCase {
    const char* Text;
    qsizetype Offset;
    bool Found;
    qsizetype Start;
    qsizetype Length;
  };
  const TCase Cases[] = {{"a#b#c", 1, true, 2, 3},  {"a#b#c", 2, true, 2, 3}, {"a#b#c", 3, false, 0, 0},
                         {"##", 1, true, 1, 2},     {"#", 1, false, 0, 0},    {"", 1, false, 0, 0},
                         {"x#a##b#", 5, true, 5, 3}};
  for (const TCase& C : Cases) {
    qsizetype Start = -1;
    qsizetype Length = -1;
    EXPECT_EQ(FindPlaceholder(QString::fromLatin1(C.Text), C.Offset, Start, Length), C.Found) << C.Text;
    // Start and Length are compared on success alone; the test leaves open what a failed search
    // stores in them.
    if (C.Found) {
      EXPECT_EQ(Start, C.Start) << C.Text;
      EXPECT_EQ(Length, C.Length) << C.Text;
    }
  }
}

TEST(ExpandPlaceholders, ScanOffsetGrowsFromItsOwnValueNotFromTheToken) {
  // The inserted vendor name holds a token; the next search starts at offset 1 + 9 = 10,
  // before it, and expands it too.
  EXPECT_EQ(ExpandPlaceholders(QStringLiteral("0123456789#APPVENDOR#"), QStringLiteral("#APPNAME#"),
                               QStringLiteral("Digestor")),
            QStringLiteral("0123456789Digestor"));
  // At the start there is nothing before the token: the value's own token stays.
  EXPECT_EQ(ExpandPlaceholders(QStringLiteral("#APPVENDOR#"), QStringLiteral("#APPNAME#"), QStringLiteral("Digestor")),
            QStringLiteral("#APPNAME#"));
  // An unknown token is skipped whole; its closing "#" does not open the next one.
  EXPECT_EQ(ExpandPlaceholders(QStringLiteral("#X#APPNAME#"), QStringLiteral("Q"), QStringLiteral("D")),
            QStringLiteral("#X#APPNAME#"));
  // "#X#" takes positions 1 to 3, so the search resumes at 4, right on the "#" that opens
  // "#APPNAME#".
  EXPECT_EQ(ExpandPlaceholders(QStringLiteral("#X##APPNAME#"), QStringLiteral("Q"), QStringLiteral("D")),
            QStringLiteral("#X#D"));
  // Empty names give empty values, which leave their tokens as written.
  EXPECT_EQ(ExpandPlaceholders(QStringLiteral("#APPVENDOR#/#APPNAME#"), QString(), QString()),
            QStringLiteral("#APPVENDOR#/#APPNAME#"));
}

TEST(BuildFolderPath, DelimitsTheFolderAndEachNonEmptyPart) {
  EXPECT_EQ(BuildFolderPath(QStringLiteral("/d"), {QStringLiteral("Quarnel"), QStringLiteral("Digestor")}),
            QStringLiteral("/d/Quarnel/Digestor/"));
  // An existing trailing slash is not doubled, and an empty part adds nothing.
  EXPECT_EQ(BuildFolderPath(QStringLiteral("/d/"), {QString(), QStringLiteral("Digestor")}),
            QStringLiteral("/d/Digestor/"));
  // An empty folder gets no slash, which would turn the relative path into an absolute one.
  EXPECT_EQ(BuildFolderPath(QString(), {QStringLiteral("Digestor")}), QStringLiteral("Digestor/"));
}

TEST(ExpandEnvironmentVariables, ReferencesAndTheirLeftovers) {
  // The guards must come before the changes below, or they would record the test's own values.
  EnvGuard A("DIGESTOR_A"), B("DIGESTOR_B"), P("DIGESTOR_P");
  qunsetenv("DIGESTOR_A");
  qputenv("DIGESTOR_B", "bee");
  qputenv("DIGESTOR_P", "%DIGESTOR_B%");
  struct TCase {
    const char* Text;
    const char* Expanded;
  };
  // Percent signs are paired from the left. In "50% of %DIGESTOR_B%" the first pair encloses " of
  // ", which names no variable, and the "%" left at the end has no partner.
  const TCase Cases[] = {
      {"%DIGESTOR_B%/%DIGESTOR_B%", "bee/bee"},
      {"%DIGESTOR_B%%DIGESTOR_B%", "beebee"},
      {"x%DIGESTOR_A%DIGESTOR_B%", "x%DIGESTOR_A%DIGESTOR_B%"},  // the search resumes after the second "%"
      {"%DIGESTOR_A%%DIGESTOR_B%", "%DIGESTOR_A%bee"},
      {"%DIGESTOR_P%", "%DIGESTOR_B%"},  // values are not expanded again
      {"%%", "%%"},
      {"100%", "100%"},
      {"50% of %DIGESTOR_B%", "50% of %DIGESTOR_B%"},
      {"", ""},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(ExpandEnvironmentVariables(QString::fromLatin1(C.Text)), QString::fromLatin1(C.Expanded)) << C.Text;
}

TEST(GetAppFolder, IsTheRunningExecutablesFolderUnlessSet) {
  // Linux offers the running program's path as this link, which gives an expectation independent
  // of GetAppFolder.
  const QString Exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
  EXPECT_EQ(GetAppFolder(), QFileInfo(Exe).canonicalPath() + QLatin1Char('/'));
  SetAppFolder(QStringLiteral("/opt/digestor"));
  EXPECT_EQ(GetAppFolder(), QStringLiteral("/opt/digestor/"));
  SetAppFolder(QString());
}
