// The main window's commands as a person uses them: the commands and menus themselves,
// adding paths, the compare modes, the row buttons, the export, Save Log and Clear Log,
// and the help commands.
#include "test_main_fixture.h"

#include "fCompare.h"
#include "fCompareFiles.h"
#include "fLogViewer.h"
#include "fSaveLog.h"
#include "uSettings.h"
#include "fAbout.h"
#include "fText.h"
#include "uDataFolder.h"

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
#include <sys/stat.h>

// --- commands, menus, rows --------------------------------------------------------------

// What the window offers for one command: the action's object name, its menu, caption,
// status-bar hint and shortcuts.
struct TExpectedCommand {
  const char* Name;
  const char* Category;
  const char* Caption;
  const char* Hint;
  QList<QKeySequence> Shortcuts;
};

TEST_F(TMainWindowTest, EveryCommandHasItsCaptionHintShortcutAndCategory) {
  StartSession();
  const std::vector<TExpectedCommand> Expected{
      {"ActionAddFiles", "File", "Add Files", "Add Files", {QKeySequence(QStringLiteral("Ctrl+O"))}},
      {"ActionAddFolder", "File", "Add Folder", "Add Folder", {}},
      {"ActionVerifyChecksumFile", "File", "Verify Checksum File...", "Verify the files a checksum file lists",
       {QKeySequence(QStringLiteral("Ctrl+Shift+V"))}},
      {"ActionTextHash", "File", "Hash Text", "Hash Text", {}},
      {"ActionSettings", "File", "Settings", "", {}},
      {"ActionExit", "File", "Exit", "", {QKeySequence(QStringLiteral("Ctrl+Q"))}},
      {"ActionRehashFile", "File", "", "Rehash current file", {}},
      {"ActionViewLog", "Log", "View Log", "View Log", {}},
      {"ActionSaveLog", "Log", "Save Log", "", {QKeySequence(QStringLiteral("Ctrl+S"))}},
      {"ActionClearLog", "Log", "Clear Log", "", {}},
      {"ActionToggleMessages", "Log", "Toggle Messages", "Toggle Messages", {}},
      {"ActionCopyMessages", "Log", "Copy Messages", "", {}},
      {"ActionClearMessages", "Log", "Clear Messages", "", {}},
      {"ActionSkip", "Options", "Skip", "Skip current file", {}},
      {"ActionCancel", "Options", "Cancel", "Cancel all files", {}},
      {"ActionSelectAll", "Options", "Select All", "", {QKeySequence(QStringLiteral("Ctrl+=")), QKeySequence(QStringLiteral("Ctrl++"))}},
      {"ActionSelectNone", "Options", "Select None", "", {QKeySequence(QStringLiteral("Ctrl+-"))}},
      {"ActionCompareToNextFile", "Options", "Compare to next file (Hold SHIFT)", "", {}},
      {"ActionCompareNextTwoFiles", "Options", "Compare next two files (Hold CTRL)", "", {}},
      {"ActionExportToClipboard", "Options", "Export file info to clipboard", "", {QKeySequence(QStringLiteral("Ctrl+Shift+C"))}},
      {"ActionHelp", "Help", "Manual", "", {QKeySequence(QStringLiteral("F1"))}},
      {"ActionForum", "Help", "Forum (online)", "", {}},
      {"ActionHistory", "Help", "Version History", "", {}},
      {"ActionCopyrights", "Help", "Copyrights", "", {}},
      {"ActionAbout", "Help", "About", "", {QKeySequence(QStringLiteral("Shift+F1"))}},
  };
  for (const TExpectedCommand& S : Expected) {
    SCOPED_TRACE(S.Name);
    auto* A = Main->findChild<QAction*>(QLatin1String(S.Name));
    ASSERT_NE(A, nullptr);
    // The caption without the mnemonic mark the menus add at run time.
    EXPECT_EQ(QString(A->text()).remove(QLatin1Char('&')), QLatin1String(S.Caption));
    EXPECT_EQ(A->statusTip(), QLatin1String(S.Hint));
    EXPECT_EQ(A->shortcuts(), S.Shortcuts);
    EXPECT_EQ(A->property("Category").toString(), QLatin1String(S.Category));
  }
  EXPECT_TRUE(Main->ActionCompareToNextFile()->isCheckable());
  EXPECT_TRUE(Main->ActionCompareNextTwoFiles()->isCheckable());
}

TEST_F(TMainWindowTest, MenusToolbarAndPopupMenusHoldTheirCommandsInOrder) {
  StartSession();
  const auto Items = [](const QList<QAction*>& Actions) {
    QStringList Names;
    for (QAction* A : Actions) Names << (A->isSeparator() ? QStringLiteral("-") : A->objectName());
    return Names;
  };
  const auto Menu = [&](const char* Name) {
    auto* M = Main->findChild<QMenu*>(QLatin1String(Name));
    EXPECT_NE(M, nullptr) << Name;
    return M ? Items(M->actions()) : QStringList();
  };
  EXPECT_EQ(Items(Main->menuBar()->actions()), QStringList({"MI_File", "MI_Log", "MI_Options", "MI_Language", "MI_Help"}));
  EXPECT_EQ(Menu("MI_File"), QStringList({"ActionAddFiles", "ActionAddFolder", "-", "ActionVerifyChecksumFile", "-",
                                          "ActionTextHash", "-", "ActionSettings", "-", "ActionExit"}));
  EXPECT_EQ(Menu("MI_Log"), QStringList({"ActionViewLog", "ActionSaveLog", "ActionClearLog", "-", "ActionToggleMessages",
                                         "ActionCopyMessages", "ActionClearMessages"}));
  EXPECT_EQ(Menu("MI_Options"), QStringList({"ActionSkip", "ActionCancel", "-", "ActionSelectAll", "ActionSelectNone", "-",
                                             "ActionCompareToNextFile", "ActionCompareNextTwoFiles", "-",
                                             "ActionExportToClipboard"}));
  EXPECT_EQ(Menu("MI_Help"), QStringList({"ActionHelp", "ActionForum", "-", "ActionHistory", "ActionCopyrights", "ActionAbout"}));
  EXPECT_EQ(Menu("PopupMenu_Messages"), QStringList({"ActionCopyMessages", "ActionClearMessages"}));
  EXPECT_EQ(Menu("PopupMenu_HashTypes"), QStringList({"ActionSelectAll", "ActionSelectNone"}));
  EXPECT_EQ(Items(Main->findChild<QToolBar*>(QStringLiteral("MainToolBar"))->actions()),
            QStringList({"ActionAddFiles", "ActionAddFolder", "ActionTextHash", "-", "ActionViewLog",
                         "ActionSaveLog", "-", "ActionSkip", "ActionCancel"}));
  EXPECT_EQ(Main->findChild<QToolButton*>(QStringLiteral("TB_SaveLog"))->statusTip(), QStringLiteral("Save Log"));
}

TEST_F(TMainWindowTest, RowButtonsCarryTheirHintsAndRowsStartCheckedWithoutSettings) {
  StartSession();
  const std::vector<std::pair<const char*, const char*>> Rows{
      {"CRC32", "CRC32"}, {"MD2", "MD2"}, {"MD4", "MD4"}, {"MD5", "MD5"}, {"SHA1", "SHA1"}, {"SHA256", "SHA256"},
      {"SHA512", "SHA512"}, {"RMD128", "RipeMD128"}, {"RMD160", "RipeMD160"}, {"ED2K", "ED2K"}};
  for (const auto& [Row, Suffix] : Rows) {
    SCOPED_TRACE(Row);
    const QString R = QLatin1String(Row);
    auto* Check = Main->findChild<QCheckBox*>(QStringLiteral("CheckBox") + R);
    ASSERT_NE(Check, nullptr);
    EXPECT_EQ(Check->text(), R);
    EXPECT_TRUE(Check->isChecked());
    EXPECT_EQ(Main->findChild<QToolButton*>(QStringLiteral("SB_Copy") + R)->statusTip(),
              QStringLiteral("Copy to clipboard (%1)").arg(QLatin1String(Suffix)));
    EXPECT_EQ(Main->findChild<QToolButton*>(QStringLiteral("SB_Compare") + R)->statusTip(),
              QStringLiteral("Compare hash (%1)").arg(QLatin1String(Suffix)));
    EXPECT_EQ(Main->findChild<QToolButton*>(QStringLiteral("SB_Select") + R)->statusTip(),
              QStringLiteral("Select only this type (%1)").arg(QLatin1String(Suffix)));
    EXPECT_TRUE(Main->findChild<QLineEdit*>(QStringLiteral("Edit") + R)->isReadOnly());
  }
  EXPECT_TRUE(Main->findChild<QWidget*>(QStringLiteral("Panel_DragAndDrop"))->isVisible());
  EXPECT_TRUE(Main->findChild<QWidget*>(QStringLiteral("Panel_HoldControl"))->isVisible());
  EXPECT_EQ(Main->Worker()->HashTypes(), AllHashTypes());
  EXPECT_EQ(Main->findChild<QToolBar*>(QStringLiteral("MainToolBar"))->toolButtonStyle(), Qt::ToolButtonIconOnly);
  EXPECT_EQ(Main->windowTitle(), QStringLiteral("Digestor"));
}

TEST_F(TMainWindowTest, SelectButtonLeavesOnlyItsTypeAndTheNextFileGetsOnlyThatDigest) {
  StartSession();
  QTest::mouseClick(Main->findChild<QToolButton*>(QStringLiteral("SB_SelectMD5")), Qt::LeftButton);
  EXPECT_EQ(Main->GetSelectedHashTypes(), THashTypes({htMD5}));
  EXPECT_EQ(Main->Worker()->HashTypes(), THashTypes({htMD5}));
  Drop({MakeFile(QStringLiteral("abc.txt"), "abc")});
  ASSERT_TRUE(WaitUntilFinished(1));
  EXPECT_EQ(Edit("EditMD5")->text(), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_TRUE(Edit("EditSHA1")->text().isEmpty());
  EXPECT_EQ(Main->FileLog().Items(0)->HashList.HashTypes(), THashTypes({htMD5}));

  // Select None by its shortcut, Select All from the check boxes' pop-up menu.
  QTest::keyClick(Main, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_TRUE(Main->GetSelectedHashTypes().IsEmpty());
  EXPECT_TRUE(Main->Worker()->HashTypes().IsEmpty());
  EXPECT_EQ(Edit("EditMD5")->text(), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));  // shown digests stay
  QTest::keyClick(Main, Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(Main->GetSelectedHashTypes(), AllHashTypes());
  EXPECT_EQ(Main->Worker()->HashTypes(), AllHashTypes());
}

// --- adding paths -----------------------------------------------------------------------

TEST_F(TMainWindowTest, AFolderQueuesTheFilesOfEachLevelBeforeThoseOfItsSubFolders) {
  StartSession();
  SelectOnly({htCRC32});
  const QStringList Top{MakeFile(QStringLiteral("tree/a.txt"), "a"), MakeFile(QStringLiteral("tree/.hidden"), "h"),
                        MakeFile(QStringLiteral("tree/z.txt"), "z")};
  const QStringList Deep{MakeFile(QStringLiteral("tree/sub/b.txt"), "b"), MakeFile(QStringLiteral("tree/sub/sub2/c.txt"), "c")};
  QDir().mkpath(DataFolder.filePath(QStringLiteral("tree/empty")));
  Drop({DataFolder.filePath(QStringLiteral("tree"))});
  EXPECT_FALSE(Main->findChild<QWidget*>(QStringLiteral("Panel_DragAndDrop"))->isVisible());
  ASSERT_TRUE(WaitUntilFinished(5));
  QStringList Logged;
  for (int I = 0; I < 5; ++I) Logged << Main->FileLog().Items(I)->FilePath;
  QStringList FirstThree = Logged.mid(0, 3);
  FirstThree.sort();
  QStringList ExpectedTop = Top;
  ExpectedTop.sort();
  EXPECT_EQ(FirstThree, ExpectedTop);  // the hidden file included
  EXPECT_EQ(Logged.mid(3), Deep);
  EXPECT_EQ(Main->Messages().Count(), 0);  // the empty folder reports nothing
}

TEST_F(TMainWindowTest, CommandLineArgumentsAreAddedInOrderOnceTheWindowIsShown) {
  const QString A = MakeFile(QStringLiteral("a.txt"), "a");
  const QString B = MakeFile(QStringLiteral("b.txt"), "b");
  const QString Missing = DataFolder.filePath(QStringLiteral("missing.txt"));
  StartSession({A, Missing, B});
  ASSERT_TRUE(WaitUntilFinished(2));
  EXPECT_EQ(Main->FileLog().Items(0)->FilePath, A);
  EXPECT_EQ(Main->FileLog().Items(1)->FilePath, B);
  ASSERT_EQ(Main->Messages().Count(), 2);
  EXPECT_TRUE(Main->Messages().Line(0).Text.endsWith(QStringLiteral("File not found")));
  EXPECT_EQ(Main->Messages().Line(1).Text, Missing);
}

TEST_F(TMainWindowTest, AddFilesAndAddFolderUseTheirChoosers) {
  StartSession();
  const QString A = MakeFile(QStringLiteral("a.txt"), "a");
  MakeFile(QStringLiteral("dir/b.txt"), "b");
  ChooserAnswer = {A};
  Main->ActionAddFiles()->trigger();
  ASSERT_EQ(Choosers.size(), 1u);
  EXPECT_EQ(Choosers[0].Kind, TFileChooserRequest::fcOpenFiles);
  EXPECT_EQ(Choosers[0].Title, QStringLiteral("Add files"));
  EXPECT_EQ(Choosers[0].Filter,
            QStringLiteral("All files|*|Checksum files|*.sfv;*.md5;*.sha1;*.sha256;*.sha512;*.md5sum;*.sha1sum;"
                           "*.sha256sum;*.sha512sum"));
  ChooserAnswer = {DataFolder.filePath(QStringLiteral("dir"))};
  Main->ActionAddFolder()->trigger();
  ASSERT_EQ(Choosers.size(), 2u);
  EXPECT_EQ(Choosers[1].Kind, TFileChooserRequest::fcOpenFolders);
  EXPECT_EQ(Choosers[1].Title, QStringLiteral("Add folders"));
  ASSERT_TRUE(WaitUntilFinished(2));
  ChooserAnswer.clear();  // cancelled
  Main->ActionAddFiles()->trigger();
  QTest::qWait(300);
  EXPECT_EQ(Main->FileLog().Count(), 2);
}

TEST_F(TMainWindowTest, ShiftWhileConfirmingTheFileChooserSwitchesCompareToNextOnButNotForFolders) {
  StartSession();
  const QString A = MakeFile(QStringLiteral("a.txt"), "a");
  SetFileChooserHook([&](const TFileChooserRequest& Request) {
    QTest::keyPress(Main, Qt::Key_Shift, Qt::ShiftModifier);  // held while the chooser is confirmed
    return Request.Kind == TFileChooserRequest::fcOpenFolders ? QStringList{DataFolder.path()} : QStringList{A};
  });
  Main->ActionAddFolder()->trigger();
  QTest::keyRelease(Main, Qt::Key_Shift, Qt::NoModifier);
  EXPECT_FALSE(Main->ActionCompareToNextFile()->isChecked());
  Main->ActionAddFiles()->trigger();
  QTest::keyRelease(Main, Qt::Key_Shift, Qt::NoModifier);
  EXPECT_TRUE(Main->ActionCompareToNextFile()->isChecked());
  EXPECT_FALSE(Main->ActionCompareNextTwoFiles()->isChecked());
}

TEST_F(TMainWindowTest, EnterInTheFileNameLineRehashesOrOpensTheChooserWhenBlank) {
  StartSession();
  QLineEdit* Line = Edit("EditFile");
  const QString A = MakeFile(QStringLiteral("a.txt"), "a");
  Main->HideBanners();
  Line->setText(QStringLiteral("   "));
  QTest::keyClick(Line, Qt::Key_Return);
  ASSERT_EQ(Choosers.size(), 1u);  // blank: the file chooser
  EXPECT_EQ(Choosers[0].Title, QStringLiteral("Add files"));

  Line->setText(A + QLatin1Char(' '));
  QTest::keyClick(Line, Qt::Key_Return);  // a trailing space is part of the name
  ASSERT_EQ(Main->Messages().Count(), 2);
  EXPECT_EQ(Main->Messages().Line(1).Text, A + QLatin1Char(' '));

  Line->setText(A);
  QTest::keyClick(Line, Qt::Key_Return);
  ASSERT_TRUE(WaitUntilFinished(1));
  Main->ActionRehashFile()->trigger();  // the current file again, as a new record
  ASSERT_TRUE(WaitUntilFinished(2));
  EXPECT_EQ(Main->FileLog().Items(1)->FilePath, A);
  QTest::keyClick(Line, Qt::Key_Escape);  // idle: nothing happens
  EXPECT_EQ(Main->StatusText(), QStringLiteral("Finished"));
}

// --- compare modes ----------------------------------------------------------------------

class TCompareModesWindowTest : public TMainWindowTest {
 protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    StartSession();
    SelectOnly({htCRC32, htMD5});
    A = MakeFile(QStringLiteral("a.txt"), "same");
    B = MakeFile(QStringLiteral("b.txt"), "same");
    C = MakeFile(QStringLiteral("c.txt"), "different");
  }
  QString DialogPath(const char* Name) const {
    return AppWindows().CompareFiles->findChild<QLineEdit*>(QLatin1String(Name))->text();
  }
  QString A, B, C;
};

TEST_F(TCompareModesWindowTest, ShiftWhileDroppingComparesTheNewFileWithTheOneShown) {
  Drop({A});
  ASSERT_TRUE(WaitUntilFinished(1));
  Drop({C}, Qt::ShiftModifier);
  EXPECT_TRUE(Main->ActionCompareToNextFile()->isChecked());
  ASSERT_TRUE(WaitUntilFinished(2));
  EXPECT_TRUE(AppWindows().CompareFiles->isVisible());
  EXPECT_EQ(DialogPath("Edit_FileA"), C);
  EXPECT_EQ(DialogPath("Edit_FileB"), A);
  const TMessageList& M = Main->Messages();
  ASSERT_EQ(M.Count(), 3);
  EXPECT_EQ(M.Line(0).Kind, mkWarning);
  EXPECT_TRUE(M.Line(0).Text.endsWith(QStringLiteral("] Hashes of files do not match")));
  EXPECT_EQ(M.Line(1).Text, C);
  EXPECT_EQ(M.Line(2).Text, A);
  EXPECT_FALSE(Main->ActionCompareToNextFile()->isChecked());
}

TEST_F(TCompareModesWindowTest, CtrlWhileDroppingTwoFilesComparesTheSecondWithTheFirst) {
  Drop({C});
  ASSERT_TRUE(WaitUntilFinished(1));
  Drop({A, B}, Qt::ControlModifier);
  EXPECT_TRUE(Main->ActionCompareNextTwoFiles()->isChecked());
  ASSERT_TRUE(WaitUntilFinished(3));
  EXPECT_EQ(DialogPath("Edit_FileA"), B);
  EXPECT_EQ(DialogPath("Edit_FileB"), A);
  EXPECT_EQ(Main->Messages().Count(), 0);  // same content: no warning
  EXPECT_FALSE(Main->ActionCompareToNextFile()->isChecked());
  EXPECT_FALSE(Main->ActionCompareNextTwoFiles()->isChecked());
}

TEST_F(TCompareModesWindowTest, ShiftAndCtrlIntoAnEmptyLogCompareTheSecondFileWithTheFirst) {
  Drop({A, C}, Qt::ShiftModifier | Qt::ControlModifier);
  ASSERT_TRUE(WaitUntilFinished(2));
  EXPECT_EQ(DialogPath("Edit_FileA"), C);
  EXPECT_EQ(DialogPath("Edit_FileB"), A);
  ASSERT_EQ(Main->Messages().Count(), 3);
  EXPECT_EQ(Main->Messages().Line(1).Text, C);
  EXPECT_EQ(Main->Messages().Line(2).Text, A);
  EXPECT_FALSE(Main->ActionCompareToNextFile()->isChecked());
  EXPECT_FALSE(Main->ActionCompareNextTwoFiles()->isChecked());
}

TEST_F(TCompareModesWindowTest, CompareToNextFromTheMenuComparesWithTheLastRecordEvenAFailedOne) {
  Drop({B});
  ASSERT_TRUE(WaitUntilFinished(1));
  const QString Fifo = DataFolder.filePath(QStringLiteral("pipe"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
  Drop({Fifo});  // fails: a record without digests
  ASSERT_TRUE(WaitUntilFinished(2));
  Main->ActionCompareToNextFile()->trigger();
  EXPECT_TRUE(Main->ActionCompareToNextFile()->isChecked());
  Drop({A});
  ASSERT_TRUE(WaitUntilFinished(3));
  EXPECT_EQ(DialogPath("Edit_FileA"), A);
  EXPECT_EQ(DialogPath("Edit_FileB"), Fifo);
  const TMessageList& M = Main->Messages();
  ASSERT_EQ(M.Count(), 5);  // the error with its text, then the mismatch with both paths
  EXPECT_TRUE(M.Line(2).Text.endsWith(QStringLiteral("Hashes of files do not match")));
  EXPECT_EQ(M.Line(3).Text, A);
  EXPECT_EQ(M.Line(4).Text, Fifo);
}

TEST_F(TCompareModesWindowTest, AfterClearLogTheNextFileHasNoPredecessorAndTheModeStays) {
  Drop({A});
  ASSERT_TRUE(WaitUntilFinished(1));
  Main->ActionClearLog()->trigger();
  EXPECT_EQ(Main->StatusText(), QStringLiteral("Log cleared"));
  EXPECT_TRUE(Panel(spCounts).isEmpty());
  EXPECT_EQ(AppWindows().LogViewer->Model().rowCount(), 0);
  Main->ActionCompareToNextFile()->trigger();
  Drop({B});
  ASSERT_TRUE(WaitUntilFinished(1));
  EXPECT_TRUE(Main->ActionCompareToNextFile()->isChecked());
  EXPECT_FALSE(AppWindows().CompareFiles->isVisible());
  Drop({A});
  ASSERT_TRUE(WaitUntilFinished(2));
  EXPECT_FALSE(Main->ActionCompareToNextFile()->isChecked());
  EXPECT_EQ(DialogPath("Edit_FileB"), B);
}

// --- row buttons, export, text ----------------------------------------------------------

TEST_F(TMainWindowTest, ExportRightAfterStartGivesTheFiveFileLinesWithNoSizeAtAll) {
  StartSession();
  Main->ActionExportToClipboard()->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("\r\nFile size: \r\nAttributes: \r\nCreated: \r\nModified: \r\n"));
}

TEST_F(TMainWindowTest, ExportGivesTheFileInformationAndTheCheckedDigestsByteForByte) {
  StartSession();
  SelectOnly({htCRC32, htMD5, htRIPEMD160});
  const QString Path = MakeFile(QStringLiteral("data.bin"), QByteArray(1572864, 'a'));
  QFile F(Path);
  ASSERT_TRUE(F.open(QIODevice::ReadWrite));
  ASSERT_TRUE(F.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)), QFileDevice::FileModificationTime));
  F.close();
  Drop({Path});
  ASSERT_TRUE(WaitUntilFinished(1));
  QTest::keyClick(Main, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  const QString Created = Edit("EditFileTimeCreated")->text();
  const QString Expected = Path + QStringLiteral("\r\n") +
                           QStringLiteral("File size: 1.50 MB (1,572,864 bytes)\r\n"
                                          "Attributes: ") + Edit("EditAttributes")->text() + QStringLiteral("\r\n"
                                          "Created: ") + Created + QStringLiteral("\r\n"
                                          "Modified: 2021-03-04 05:06:07\r\n"
                                          "CRC32: ") + Edit("EditCRC32")->text() + QStringLiteral("\r\n"
                                          "MD5: ") + QString::fromLatin1(QCryptographicHash::hash(QByteArray(1572864, 'a'), QCryptographicHash::Md5).toHex()) +
                           QStringLiteral("\r\nRipeMD160: ") + Edit("EditRMD160")->text() + QStringLiteral("\r\n");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), Expected);
  EXPECT_EQ(Edit("EditCRC32")->text().size(), 8);
  EXPECT_EQ(Edit("EditRMD160")->text().size(), 40);

  // An unchecked row is left out even when it shows a digest.
  Box("CheckBoxMD5")->setChecked(false);
  Main->ActionExportToClipboard()->trigger();
  EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(QStringLiteral("MD5: ")));
}

TEST_F(TMainWindowTest, CopyAndCompareButtonsHandOverTheDigestAsDisplayed) {
  StartSession();
  Settings().UpperCaseHash = true;
  Main->HashText("abc");
  EXPECT_EQ(Main->StatusText(), QStringLiteral("Text hashed"));
  EXPECT_EQ(Main->FileLog().Count(), 0);
  EXPECT_EQ(Edit("EditMD5")->text(), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
  QTest::mouseClick(Main->findChild<QToolButton*>(QStringLiteral("SB_CopySHA256")), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"));
  EXPECT_EQ(Main->StatusText(), QStringLiteral("SHA256 copied"));

  QGuiApplication::clipboard()->setText(QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  QTest::mouseClick(Main->findChild<QToolButton*>(QStringLiteral("SB_CompareMD5")), Qt::LeftButton);
  TFormCompare* Compare = AppWindows().Compare;
  EXPECT_TRUE(Compare->isVisible());
  EXPECT_EQ(Compare->CompareType(), htMD5);
  EXPECT_EQ(Compare->CompareDigest(), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
  EXPECT_EQ(Compare->AvailableDigests().HashTypes(), AllHashTypes());

  // An empty row copies nothing but still reports the copy.
  Main->ClearFileInfo();
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  QTest::mouseClick(Main->findChild<QToolButton*>(QStringLiteral("SB_CopyRMD160")), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
  EXPECT_EQ(Main->StatusText(), QStringLiteral("RipeMD160 copied"));
}

TEST_F(TMainWindowTest, TheDigestCaseSettingReCasesBothWindowsWithoutHashingAgain) {
  StartSession();
  SelectOnly({htMD5});
  Drop({MakeFile(QStringLiteral("abc.txt"), "abc")});
  ASSERT_TRUE(WaitUntilFinished(1));
  Settings().UpperCaseHash = true;
  Main->ApplySettings(false);
  EXPECT_EQ(Edit("EditMD5")->text(), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
  EXPECT_TRUE(AppWindows().LogViewer->BuildExportText().contains(QStringLiteral("900150983CD24FB0D6963F7D28E17F72")));
  EXPECT_EQ(Main->FileLog().Count(), 1);
}

// --- the log ----------------------------------------------------------------------------

TEST_F(TSaveLogTest, SaveLogWritesEveryRecordOfTheLogInTheChosenLayout) {
  StartSession();
  SelectOnly({htCRC32, htMD5});
  const QString Abc = MakeFile(QStringLiteral("abc.txt"), "abc");
  const QString Empty = MakeFile(QStringLiteral("with space.txt"), "");
  Drop({Abc, Empty});
  ASSERT_TRUE(WaitUntilFinished(2));
  const QString Target = DataFolder.filePath(QStringLiteral("out.sfv"));
  AnswerSaveLog(QStringLiteral("Simple file verification (SFV)"), QStringLiteral("CRC32"), false, Target);
  QTest::keyClick(Main, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Main->StatusText(), QStringLiteral("Log file saved"));
  EXPECT_TRUE(Boxes.empty());
  QFile F(Target);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  const QByteArray Text = F.readAll();
  const qsizetype HeaderEnd = Text.indexOf("\r\n");
  ASSERT_GT(HeaderEnd, 0);
  EXPECT_TRUE(Text.startsWith("; Generated by Digestor (")) << Text.constData();
  EXPECT_EQ(Text.mid(HeaderEnd + 2), QByteArray("abc.txt 352441c2\r\nwith space.txt 00000000\r\n"));

  AnswerSaveLog(QStringLiteral("Sum file (MD5SUM, SHA1SUM, etc)"), QStringLiteral("MD5"), true, Target);
  Main->ActionSaveLog()->trigger();
  QFile Again(Target);
  ASSERT_TRUE(Again.open(QIODevice::ReadOnly));
  const QByteArray Sum = Again.readAll();
  EXPECT_EQ(Sum.mid(Sum.indexOf("\r\n") + 2),
            QByteArray("900150983cd24fb0d6963f7d28e17f72  ") + Abc.toUtf8() +
                QByteArray("\r\nd41d8cd98f00b204e9800998ecf8427e  ") + Empty.toUtf8() + QByteArray("\r\n"));
}

TEST_F(TSaveLogTest, AnInvalidTargetShowsTheErrorBoxAndKeepsTheLog) {
  StartSession();
  Drop({MakeFile(QStringLiteral("abc.txt"), "abc")});
  ASSERT_TRUE(WaitUntilFinished(1));
  AnswerSaveLog(QStringLiteral("Simple file verification (SFV)"), QStringLiteral("Auto"), false,
                DataFolder.filePath(QStringLiteral("no such folder/out.sfv")));
  Main->ActionSaveLog()->trigger();
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Type, mtError);
  EXPECT_EQ(Boxes[0].Buttons, TMsgDlgButtons(mbOK));
  EXPECT_TRUE(Boxes[0].Text.startsWith(QStringLiteral("Failed to save the log:\r\n"))) << Boxes[0].Text.toStdString();
  EXPECT_GT(Boxes[0].Text.size(), QStringLiteral("Failed to save the log:\r\n").size());
  EXPECT_EQ(Main->StatusText(), QStringLiteral("Finished"));  // not changed
  EXPECT_EQ(Main->FileLog().Count(), 1);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // Saving again to a good place works: the log was kept.
  const QString Good = DataFolder.filePath(QStringLiteral("good.sfv"));
  AnswerSaveLog(QStringLiteral("Simple file verification (SFV)"), QStringLiteral("Auto"), false, Good);
  Main->ActionSaveLog()->trigger();
  EXPECT_TRUE(QFile::exists(Good));
  EXPECT_EQ(Main->StatusText(), QStringLiteral("Log file saved"));
}

TEST_F(TSaveLogTest, ACancelledSaveLogDialogWritesNothing) {
  StartSession();
  ModalAnswer = [](QDialog&) { return int(QDialog::Rejected); };
  Main->ActionSaveLog()->trigger();
  EXPECT_TRUE(Boxes.empty());
  EXPECT_NE(Main->StatusText(), QStringLiteral("Log file saved"));
}

// --- help and window commands -----------------------------------------------------------

TEST_F(TMainWindowTest, HelpCommandsOpenTheManualAndTheProgramFilesWithTheDesktop) {
  StartSession();
  // The web addresses are placeholders: Help opens the manual, Forum is not offered.
  EXPECT_FALSE(Main->ActionForum()->isVisible());
  QTest::keyClick(Main, Qt::Key_F1);
  Main->ActionForum()->trigger();
  Main->ActionHistory()->trigger();
  Main->ActionCopyrights()->trigger();
  // The manual and the two files are missing in this program folder: ShellOpen says so.
  EXPECT_TRUE(Opened.empty());
  ASSERT_EQ(Boxes.size(), 3u);
  EXPECT_TRUE(Boxes[0].Text.endsWith(QStringLiteral("index.html")));
  EXPECT_TRUE(Boxes[1].Text.endsWith(GetDataFolder() + QStringLiteral("History.txt")));
  EXPECT_TRUE(Boxes[2].Text.endsWith(GetDataFolder() + QStringLiteral("Copyrights.txt")));

  ASSERT_TRUE(QDir().mkpath(GetDataFolder() + QStringLiteral("manual")));
  QFile Manual(GetDataFolder() + QStringLiteral("manual/index.html"));
  ASSERT_TRUE(Manual.open(QIODevice::WriteOnly));
  Manual.write("<html><body><h1>Digestor</h1></body></html>");
  Manual.close();
  QTest::keyClick(Main, Qt::Key_F1);
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened[0], QUrl::fromLocalFile(GetDataFolder() + QStringLiteral("manual/index.html")));

  QFile History(GetDataFolder() + QStringLiteral("History.txt"));
  ASSERT_TRUE(History.open(QIODevice::WriteOnly));
  History.close();
  Main->ActionHistory()->trigger();
  ASSERT_EQ(Opened.size(), 2u);
  EXPECT_EQ(Opened[1], QUrl::fromLocalFile(GetDataFolder() + QStringLiteral("History.txt")));
  EXPECT_EQ(Boxes.size(), 3u);

  QTest::keyClick(Main, Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_TRUE(AppWindows().About->isVisible());
  Main->ActionTextHash()->trigger();
  EXPECT_TRUE(AppWindows().Text->isVisible());
  Main->ActionViewLog()->trigger();
  EXPECT_TRUE(AppWindows().LogViewer->isVisible());
}
