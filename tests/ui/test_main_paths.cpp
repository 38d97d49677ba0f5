// Adding paths to the main window (folders, the command line, the choosers, the file-name
// line) and the compare modes as a person engages them.
#include "path_codec.h"
#include "test_main_fixture.h"

#include "about_dialog.h"
#include "compare_dialog.h"
#include "compare_files_dialog.h"
#include "data_folder.h"
#include "log_viewer.h"
#include "save_log_dialog.h"
#include "settings.h"
#include "text_window.h"

#include <sys/stat.h>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>

// --- adding paths -----------------------------------------------------------------------

TEST_F(MainWindowTest, AFolderQueuesTheFilesOfEachLevelBeforeThoseOfItsSubFolders) {
  StartSession();
  // One hash type is enough here, since the checks are about the order of the log and not about
  // digests.
  SelectOnly({htCRC32});
  const QStringList Top{MakeFile(QStringLiteral("tree/a.txt"), "a"), MakeFile(QStringLiteral("tree/.hidden"), "h"),
                        MakeFile(QStringLiteral("tree/z.txt"), "z")};
  // Listed in the order the log must have: the file in sub comes before the one in sub/sub2.
  const QStringList Deep{MakeFile(QStringLiteral("tree/sub/b.txt"), "b"),
                         MakeFile(QStringLiteral("tree/sub/sub2/c.txt"), "c")};
  QDir().mkpath(DataFolder.filePath(QStringLiteral("tree/empty")));
  Drop({DataFolder.filePath(QStringLiteral("tree"))});
  // Checked straight after the drop and before any waiting, so the panel has to be gone without a
  // file having finished.
  EXPECT_FALSE(Main->findChild<QWidget*>(QStringLiteral("Panel_DragAndDrop"))->isVisible());
  ASSERT_TRUE(WaitUntilFinished(5));
  QStringList Logged;
  for (int I = 0; I < 5; ++I) Logged << PathFromNative(Main->FileLog().Items(I)->file_path);
  // Entries 0 to 2 must be the top level and 3 to 4 the deeper ones. The order inside the top
  // level is left open, so both lists are sorted before they are compared.
  QStringList FirstThree = Logged.mid(0, 3);
  FirstThree.sort();
  QStringList ExpectedTop = Top;
  ExpectedTop.sort();
  EXPECT_EQ(FirstThree, ExpectedTop);  // the hidden file included
  EXPECT_EQ(Logged.mid(3), Deep);
  EXPECT_EQ(Main->Messages().Count(), 0);  // the empty folder reports nothing
}

TEST_F(MainWindowTest, CommandLineArgumentsAreAddedInOrderOnceTheWindowIsShown) {
  const QString A = MakeFile(QStringLiteral("a.txt"), "a");
  const QString B = MakeFile(QStringLiteral("b.txt"), "b");
  const QString Missing = DataFolder.filePath(QStringLiteral("missing.txt"));
  // The missing path stands between two good ones, which shows that it neither stops the paths
  // after it nor gets a record of its own.
  StartSession({A, Missing, B});
  ASSERT_TRUE(WaitUntilFinished(2));
  EXPECT_EQ(PathFromNative(Main->FileLog().Items(0)->file_path), A);
  EXPECT_EQ(PathFromNative(Main->FileLog().Items(1)->file_path), B);
  // One report takes two lines, the message and then the path it is about.
  ASSERT_EQ(Main->Messages().Count(), 2);
  EXPECT_TRUE(Main->Messages().Line(0).text.endsWith(QStringLiteral("File not found")));
  EXPECT_EQ(Main->Messages().Line(1).text, Missing);
}

TEST_F(MainWindowTest, AddFilesAndAddFolderUseTheirChoosers) {
  StartSession();
  const QString A = MakeFile(QStringLiteral("a.txt"), "a");
  MakeFile(QStringLiteral("dir/b.txt"), "b");
  // The answer has to be in place before the action is triggered, because the chooser is asked
  // during the trigger.
  ChooserAnswer = {A};
  TriggerAction(Main, "ActionAddFiles");
  ASSERT_EQ(Choosers.size(), 1u);
  EXPECT_EQ(Choosers[0].kind, FileChooserRequest::fcOpenFiles);
  EXPECT_EQ(Choosers[0].title, QStringLiteral("Add files"));
  EXPECT_EQ(Choosers[0].filter,
            QStringLiteral("All files|*|Checksum files|*.sfv;*.md5;*.sha1;*.sha256;*.sha512;*.md5sum;*.sha1sum;"
                           "*.sha256sum;*.sha512sum"));
  // The folder holds one file, so together with a.txt the log must reach two records.
  ChooserAnswer = {DataFolder.filePath(QStringLiteral("dir"))};
  TriggerAction(Main, "ActionAddFolder");
  ASSERT_EQ(Choosers.size(), 2u);
  EXPECT_EQ(Choosers[1].kind, FileChooserRequest::fcOpenFolders);
  EXPECT_EQ(Choosers[1].title, QStringLiteral("Add folders"));
  ASSERT_TRUE(WaitUntilFinished(2));
  ChooserAnswer.clear();  // cancelled
  TriggerAction(Main, "ActionAddFiles");
  // A count that must stay the same gives nothing to wait for, so a fixed pause lets a wrongly
  // added file show up.
  QTest::qWait(300);
  EXPECT_EQ(Main->FileLog().Count(), 2);
}

TEST_F(MainWindowTest, ShiftWhileConfirmingTheFileChooserSwitchesCompareToNextOnButNotForFolders) {
  StartSession();
  const QString A = MakeFile(QStringLiteral("a.txt"), "a");
  // One hook serves both actions and tells them apart by the kind of the request.
  SetFileChooserHook([&](const FileChooserRequest& Request) {
    QTest::keyPress(Main, Qt::Key_Shift, Qt::ShiftModifier);  // held while the chooser is confirmed
    return Request.kind == FileChooserRequest::fcOpenFolders ? QStringList{DataFolder.path()} : QStringList{A};
  });
  // The folder goes first, while the mode is still off. After the file chooser has switched it on,
  // this check would prove nothing.
  TriggerAction(Main, "ActionAddFolder");
  QTest::keyRelease(Main, Qt::Key_Shift, Qt::NoModifier);
  EXPECT_FALSE(FindAction(Main, "ActionCompareToNextFile")->isChecked());
  TriggerAction(Main, "ActionAddFiles");
  QTest::keyRelease(Main, Qt::Key_Shift, Qt::NoModifier);
  // Read without waiting for the files, since a finished comparison switches the mode off again.
  EXPECT_TRUE(FindAction(Main, "ActionCompareToNextFile")->isChecked());
  EXPECT_FALSE(FindAction(Main, "ActionCompareNextTwoFiles")->isChecked());
}

TEST_F(MainWindowTest, EnterInTheFileNameLineRehashesOrOpensTheChooserWhenBlank) {
  StartSession();
  QLineEdit* Line = Edit("EditFile");
  const QString A = MakeFile(QStringLiteral("a.txt"), "a");
  Main->HideBanners();
  // Not empty but only spaces, which must count as blank too.
  Line->setText(QStringLiteral("   "));
  QTest::keyClick(Line, Qt::Key_Return);
  ASSERT_EQ(Choosers.size(), 1u);  // blank: the file chooser
  EXPECT_EQ(Choosers[0].title, QStringLiteral("Add files"));

  Line->setText(A + QLatin1Char(' '));
  QTest::keyClick(Line, Qt::Key_Return);  // a trailing space is part of the name
  // No file has the name with the space, so it is reported as not found. Trimming the name would
  // have hashed a.txt instead.
  ASSERT_EQ(Main->Messages().Count(), 2);
  EXPECT_EQ(Main->Messages().Line(1).text, A + QLatin1Char(' '));

  Line->setText(A);
  QTest::keyClick(Line, Qt::Key_Return);
  ASSERT_TRUE(WaitUntilFinished(1));
  TriggerAction(Main, "ActionRehashFile");  // the current file again, as a new record
  ASSERT_TRUE(WaitUntilFinished(2));
  EXPECT_EQ(PathFromNative(Main->FileLog().Items(1)->file_path), A);
  QTest::keyClick(Line, Qt::Key_Escape);  // idle: nothing happens
  EXPECT_EQ(Main->StatusText(), QStringLiteral("Finished"));
}

// --- compare modes ----------------------------------------------------------------------

class CompareModesWindowTest : public MainWindowTest {
 protected:
  // The base set-up has to run first, since the session and the files made here build on it. Tests
  // of this class start with an open, empty log.
  void SetUp() override {
    MainWindowTest::SetUp();
    StartSession();
    SelectOnly({htCRC32, htMD5});
    A = MakeFile(QStringLiteral("a.txt"), "same");
    B = MakeFile(QStringLiteral("b.txt"), "same");
    C = MakeFile(QStringLiteral("c.txt"), "different");
  }
  // Name must be the object name of a QLineEdit in the compare dialog, as findChild gives null for
  // anything else.
  QString DialogPath(const char* Name) const {
    return AppWindows().compare_files->findChild<QLineEdit*>(QLatin1String(Name))->text();
  }
  // A and B have equal content and C differs, so A with B gives no warning, while C with either of
  // them does.
  QString A, B, C;
};

TEST_F(CompareModesWindowTest, ShiftWhileDroppingComparesTheNewFileWithTheOneShown) {
  Drop({A});
  ASSERT_TRUE(WaitUntilFinished(1));
  Drop({C}, Qt::ShiftModifier);
  // Has to be read before the wait, because the comparison at the end of the file clears the mode.
  EXPECT_TRUE(FindAction(Main, "ActionCompareToNextFile")->isChecked());
  ASSERT_TRUE(WaitUntilFinished(2));
  EXPECT_TRUE(AppWindows().compare_files->isVisible());
  // The newer file goes into field A and its predecessor into field B; the warning lists the paths
  // in the same order.
  EXPECT_EQ(DialogPath("Edit_FileA"), C);
  EXPECT_EQ(DialogPath("Edit_FileB"), A);
  const MessageList& M = Main->Messages();
  ASSERT_EQ(M.Count(), 3);
  EXPECT_EQ(M.Line(0).kind, mkWarning);
  // Only the end of the line is compared, as a bracketed part that may vary comes before it.
  EXPECT_TRUE(M.Line(0).text.endsWith(QStringLiteral("] Hashes of files do not match")));
  EXPECT_EQ(M.Line(1).text, C);
  EXPECT_EQ(M.Line(2).text, A);
  EXPECT_FALSE(FindAction(Main, "ActionCompareToNextFile")->isChecked());
}

TEST_F(CompareModesWindowTest, CtrlWhileDroppingTwoFilesComparesTheSecondWithTheFirst) {
  // C differs from A, so comparing A with its predecessor by mistake would leave a warning and
  // fail the message count below.
  Drop({C});
  ASSERT_TRUE(WaitUntilFinished(1));
  Drop({A, B}, Qt::ControlModifier);
  EXPECT_TRUE(FindAction(Main, "ActionCompareNextTwoFiles")->isChecked());
  ASSERT_TRUE(WaitUntilFinished(3));
  EXPECT_EQ(DialogPath("Edit_FileA"), B);
  EXPECT_EQ(DialogPath("Edit_FileB"), A);
  EXPECT_EQ(Main->Messages().Count(), 0);  // same content: no warning
  EXPECT_FALSE(FindAction(Main, "ActionCompareToNextFile")->isChecked());
  EXPECT_FALSE(FindAction(Main, "ActionCompareNextTwoFiles")->isChecked());
}

TEST_F(CompareModesWindowTest, ShiftAndCtrlIntoAnEmptyLogCompareTheSecondFileWithTheFirst) {
  // With an empty log both modes lead to the same pair: A has no predecessor, and C is both the
  // next file and the second of two.
  Drop({A, C}, Qt::ShiftModifier | Qt::ControlModifier);
  ASSERT_TRUE(WaitUntilFinished(2));
  EXPECT_EQ(DialogPath("Edit_FileA"), C);
  EXPECT_EQ(DialogPath("Edit_FileB"), A);
  // Three lines are one report. Comparing the pair once for each mode would give six.
  ASSERT_EQ(Main->Messages().Count(), 3);
  EXPECT_EQ(Main->Messages().Line(1).text, C);
  EXPECT_EQ(Main->Messages().Line(2).text, A);
  EXPECT_FALSE(FindAction(Main, "ActionCompareToNextFile")->isChecked());
  EXPECT_FALSE(FindAction(Main, "ActionCompareNextTwoFiles")->isChecked());
}

TEST_F(CompareModesWindowTest, CompareToNextFromTheMenuComparesWithTheLastRecordEvenAFailedOne) {
  // B has the same content as A, so skipping the failed record and comparing A with B would give
  // no mismatch and be noticed.
  Drop({B});
  ASSERT_TRUE(WaitUntilFinished(1));
  // Fails: a record without digests (a pseudo-file whose read is an input/output error).
  const QString Failing = QStringLiteral("/proc/self/mem");
  Drop({Failing});
  ASSERT_TRUE(WaitUntilFinished(2));
  // Engaged only after the failing file is done; any earlier and that file would have been
  // compared with B.
  TriggerAction(Main, "ActionCompareToNextFile");
  EXPECT_TRUE(FindAction(Main, "ActionCompareToNextFile")->isChecked());
  Drop({A});
  ASSERT_TRUE(WaitUntilFinished(3));
  EXPECT_EQ(DialogPath("Edit_FileA"), A);
  EXPECT_EQ(DialogPath("Edit_FileB"), Failing);
  const MessageList& M = Main->Messages();
  // The error of the failing file went with the new drop; the mismatch with both paths is new.
  ASSERT_EQ(M.Count(), 3);
  EXPECT_TRUE(M.Line(0).text.endsWith(QStringLiteral("Hashes of files do not match")));
  EXPECT_EQ(M.Line(1).text, A);
  EXPECT_EQ(M.Line(2).text, Failing);
}

TEST_F(CompareModesWindowTest, AfterClearLogTheNextFileHasNoPredecessorAndTheModeStays) {
  Drop({A});
  ASSERT_TRUE(WaitUntilFinished(1));
  TriggerAction(Main, "ActionClearLog");
  EXPECT_EQ(Main->StatusText(), QStringLiteral("Log cleared"));
  EXPECT_TRUE(Panel(spCounts).isEmpty());
  // The viewer's model has to be emptied along with the log.
  EXPECT_EQ(AppWindows().log_viewer->Model().rowCount(), 0);
  TriggerAction(Main, "ActionCompareToNextFile");
  Drop({B});
  ASSERT_TRUE(WaitUntilFinished(1));
  EXPECT_TRUE(FindAction(Main, "ActionCompareToNextFile")->isChecked());
  // B is the first record after the clearing, so nothing is compared and the mode waits for the
  // next file.
  EXPECT_FALSE(AppWindows().compare_files->isVisible());
  Drop({A});
  ASSERT_TRUE(WaitUntilFinished(2));
  EXPECT_FALSE(FindAction(Main, "ActionCompareToNextFile")->isChecked());
  // The pair is the new A with B, so the record of A from before the clearing plays no part.
  EXPECT_EQ(DialogPath("Edit_FileB"), B);
}
