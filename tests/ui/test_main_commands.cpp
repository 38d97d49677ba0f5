// The main window's commands as a person uses them: the commands and menus themselves,
// the row buttons, the export and the help commands.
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

// --- commands, menus, rows --------------------------------------------------------------

// What the window offers for one command: the action's object name, its menu, caption,
// status-bar hint and shortcuts.
struct ExpectedCommand {
  // The object name the action is looked up by, so renaming the action means changing it here too.
  const char* Name;
  const char* Category;
  const char* Caption;
  const char* Hint;
  // Compared as a whole list, so number and order count, and an empty list demands that the
  // command has no shortcut.
  QList<QKeySequence> Shortcuts;
};

// Walks one table of expected commands and compares each with the action found under its name. An
// empty text in the table is a demand as well: the action must then have no caption or no hint.
TEST_F(MainWindowTest, EveryCommandHasItsCaptionHintShortcutAndCategory) {
  StartSession();
  const std::vector<ExpectedCommand> Expected{
      {"ActionAddFiles", "File", "Add Files", "Add Files", {QKeySequence(QStringLiteral("Ctrl+O"))}},
      {"ActionAddFolder", "File", "Add Folder", "Add Folder", {}},
      {"ActionVerifyChecksumFile",
       "File",
       "Verify Checksum File...",
       "Verify the files a checksum file lists",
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
      {"ActionSelectAll",
       "Options",
       "Select All",
       "",
       {QKeySequence(QStringLiteral("Ctrl+=")), QKeySequence(QStringLiteral("Ctrl++"))}},
      {"ActionSelectNone", "Options", "Select None", "", {QKeySequence(QStringLiteral("Ctrl+-"))}},
      {"ActionCompareToNextFile", "Options", "Compare to next file (Hold SHIFT)", "", {}},
      {"ActionCompareNextTwoFiles", "Options", "Compare next two files (Hold CTRL)", "", {}},
      {"ActionExportToClipboard",
       "Options",
       "Export file info to clipboard",
       "",
       {QKeySequence(QStringLiteral("Ctrl+Shift+C"))}},
      {"ActionHelp", "Help", "Manual", "", {QKeySequence(QStringLiteral("F1"))}},
      {"ActionForum", "Help", "Forum (online)", "", {}},
      {"ActionHistory", "Help", "Version History", "", {}},
      {"ActionCopyrights", "Help", "Copyrights", "", {}},
      {"ActionAbout", "Help", "About", "", {QKeySequence(QStringLiteral("Shift+F1"))}},
  };
  for (const ExpectedCommand& S : Expected) {
    // Adds the command's name to a failure inside the loop, since the checks themselves look the
    // same for each entry.
    SCOPED_TRACE(S.Name);
    auto* A = Main->findChild<QAction*>(QLatin1String(S.Name));
    // Ends the whole test at the first missing action, because the lines below would use a null
    // pointer.
    ASSERT_NE(A, nullptr);
    // The caption without the mnemonic mark the menus add at run time.
    EXPECT_EQ(QString(A->text()).remove(QLatin1Char('&')), QLatin1String(S.Caption));
    EXPECT_EQ(A->statusTip(), QLatin1String(S.Hint));
    EXPECT_EQ(A->shortcuts(), S.Shortcuts);
    // A property that was never set reads as an empty string, so an action without a category
    // fails here too.
    EXPECT_EQ(A->property("Category").toString(), QLatin1String(S.Category));
  }
  EXPECT_TRUE(FindAction(Main, "ActionCompareToNextFile")->isCheckable());
  EXPECT_TRUE(FindAction(Main, "ActionCompareNextTwoFiles")->isCheckable());
}

TEST_F(MainWindowTest, MenusToolbarAndPopupMenusHoldTheirCommandsInOrder) {
  StartSession();
  // Turns separators into "-", so the comparisons below fix the grouping of the commands and not
  // just their order.
  const auto Items = [](const QList<QAction*>& Actions) {
    QStringList Names;
    for (QAction* A : Actions) Names << (A->isSeparator() ? QStringLiteral("-") : A->objectName());
    return Names;
  };
  // A missing menu is reported and then counts as empty, so the remaining menus are still checked.
  // ASSERT_NE cannot be used here, as it returns without a value and this lambda returns a list.
  const auto Menu = [&](const char* Name) {
    auto* M = Main->findChild<QMenu*>(QLatin1String(Name));
    EXPECT_NE(M, nullptr) << Name;
    return M ? Items(M->actions()) : QStringList();
  };
  EXPECT_EQ(Items(Main->menuBar()->actions()),
            QStringList({"MI_File", "MI_Log", "MI_Options", "MI_Language", "MI_Help"}));
  EXPECT_EQ(Menu("MI_File"), QStringList({"ActionAddFiles", "ActionAddFolder", "-", "ActionVerifyChecksumFile",
                                          "ActionCheckCrcInFileNames", "-", "ActionTextHash", "-", "ActionSettings",
                                          "-", "ActionExit"}));
  EXPECT_EQ(Menu("MI_Log"), QStringList({"ActionViewLog", "ActionSaveLog", "ActionClearLog", "-",
                                         "ActionToggleMessages", "ActionCopyMessages", "ActionClearMessages"}));
  EXPECT_EQ(Menu("MI_Options"),
            QStringList({"ActionSkip", "ActionCancel", "-", "ActionSelectAll", "ActionSelectNone", "-",
                         "ActionCompareToNextFile", "ActionCompareNextTwoFiles", "-", "ActionExportToClipboard"}));
  EXPECT_EQ(Menu("MI_Help"),
            QStringList({"ActionHelp", "ActionForum", "-", "ActionHistory", "ActionCopyrights", "ActionAbout"}));
  EXPECT_EQ(Menu("PopupMenu_Messages"), QStringList({"ActionCopyMessages", "ActionClearMessages"}));
  EXPECT_EQ(Menu("PopupMenu_HashTypes"), QStringList({"ActionSelectAll", "ActionSelectNone"}));
  EXPECT_EQ(Items(Main->findChild<QToolBar*>(QStringLiteral("MainToolBar"))->actions()),
            QStringList({"ActionAddFiles", "ActionAddFolder", "ActionTextHash", "-", "ActionViewLog", "ActionSaveLog",
                         "-", "ActionSkip", "ActionCancel"}));
  // The button has a hint of its own: the Save Log action behind the command has an empty one.
  EXPECT_EQ(Main->findChild<QToolButton*>(QStringLiteral("TB_SaveLog"))->statusTip(), QStringLiteral("Save Log"));
}

TEST_F(MainWindowTest, RowButtonsCarryTheirHintsAndRowsButMD2StartCheckedWithoutSettings) {
  StartSession();
  // The first name forms the object names and the check box's caption, the second is the one used
  // in hints. They differ for RMD128 and RMD160 only, which the hints call RipeMD128 and
  // RipeMD160.
  const std::vector<std::pair<const char*, const char*>> Rows{
      {"CRC32", "CRC32"},   {"MD2", "MD2"},       {"MD4", "MD4"},          {"MD5", "MD5"},          {"SHA1", "SHA1"},
      {"SHA256", "SHA256"}, {"SHA512", "SHA512"}, {"RMD128", "RipeMD128"}, {"RMD160", "RipeMD160"}, {"ED2K", "ED2K"}};
  for (const auto& [Row, Suffix] : Rows) {
    SCOPED_TRACE(Row);
    const QString R = QLatin1String(Row);
    auto* Check = Main->findChild<QCheckBox*>(QStringLiteral("CheckBox") + R);
    ASSERT_NE(Check, nullptr);
    EXPECT_EQ(Check->text(), R);
    // Without stored settings nine of the ten rows start checked; MD2 is the exception.
    EXPECT_EQ(Check->isChecked(), R != QStringLiteral("MD2"));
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
  // The worker has to start with the same choice the check boxes show, before a user has touched
  // any of them.
  EXPECT_EQ(Main->Worker()->HashTypes(), DefaultHashTypes());
  EXPECT_EQ(Main->findChild<QToolBar*>(QStringLiteral("MainToolBar"))->toolButtonStyle(), Qt::ToolButtonIconOnly);
  EXPECT_EQ(Main->windowTitle(), QStringLiteral("Digestor"));
}

TEST_F(MainWindowTest, SelectButtonLeavesOnlyItsTypeAndTheNextFileGetsOnlyThatDigest) {
  StartSession();
  QTest::mouseClick(Main->findChild<QToolButton*>(QStringLiteral("SB_SelectMD5")), Qt::LeftButton);
  EXPECT_EQ(Main->GetSelectedHashTypes(), HashTypeSet({htMD5}));
  // The choice reaches the worker at once and does not wait for the next file, which is why the
  // drop below needs no further step.
  EXPECT_EQ(Main->Worker()->HashTypes(), HashTypeSet({htMD5}));
  Drop({MakeFile(QStringLiteral("abc.txt"), "abc")});
  // Files are hashed in the background, so the fields may be read only after this wait.
  ASSERT_TRUE(WaitUntilFinished(1));
  EXPECT_EQ(Edit("EditMD5")->text(), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_TRUE(Edit("EditSHA1")->text().isEmpty());
  // The log entry holds the MD5 alone, so the other types were not computed and merely hidden.
  EXPECT_EQ(Main->FileLog().Items(0)->hash_list.HashTypes(), HashTypeSet({htMD5}));

  // Select None by its shortcut, Select All from the check boxes' pop-up menu.
  QTest::keyClick(Main, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_TRUE(Main->GetSelectedHashTypes().IsEmpty());
  EXPECT_TRUE(Main->Worker()->HashTypes().IsEmpty());
  EXPECT_EQ(Edit("EditMD5")->text(), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));  // shown digests stay
  // Ctrl+= is one of the two shortcuts of Select All. The result includes MD2, so it is more than
  // a return to the starting choice.
  QTest::keyClick(Main, Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(Main->GetSelectedHashTypes(), AllHashTypes());
  EXPECT_EQ(Main->Worker()->HashTypes(), AllHashTypes());
}

// --- row buttons, export, text ----------------------------------------------------------

TEST_F(MainWindowTest, ExportRightAfterStartGivesTheFiveFileLinesWithNoSizeAtAll) {
  StartSession();
  TriggerAction(Main, "ActionExportToClipboard");
  // The first of the five lines is the path, empty here, so the text begins with a line break.
  // Rows are checked at the start but hold no digest, and such rows add no line.
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("\r\nFile size: \r\nAttributes: \r\nCreated: \r\nModified: \r\n"));
}

TEST_F(MainWindowTest, ExportGivesTheFileInformationAndTheCheckedDigestsByteForByte) {
  StartSession();
  SelectOnly({htCRC32, htMD5, htRIPEMD160});
  // 1572864 bytes are 1.5 times 1048576, so the size reads exactly "1.50 MB" with no rounding
  // involved.
  const QString Path = MakeFile(QStringLiteral("data.bin"), QByteArray(1572864, 'a'));
  QFile F(Path);
  ASSERT_TRUE(F.open(QIODevice::ReadWrite));
  // A fixed time set before the file is dropped lets the "Modified" line be written out below. Qt
  // needs the file open to set it.
  ASSERT_TRUE(F.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)), QFileDevice::FileModificationTime));
  F.close();
  Drop({Path});
  ASSERT_TRUE(WaitUntilFinished(1));
  QTest::keyClick(Main, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  // Creation time and attributes depend on the file system, so the expected text takes them from
  // the window's fields.
  const QString Created = Edit("EditFileTimeCreated")->text();
  // Only the MD5 is computed independently, by Qt over the same bytes. CRC32 and RipeMD160 are
  // copied from their fields, so this comparison shows that the export agrees with the window, not
  // that those two digests are right.
  const QString Expected =
      Path + QStringLiteral("\r\n") +
      QStringLiteral(
          "File size: 1.50 MB (1,572,864 bytes)\r\n"
          "Attributes: ") +
      Edit("EditAttributes")->text() +
      QStringLiteral(
          "\r\n"
          "Created: ") +
      Created +
      QStringLiteral(
          "\r\n"
          "Modified: 2021-03-04 05:06:07\r\n"
          "CRC32: ") +
      Edit("EditCRC32")->text() +
      QStringLiteral(
          "\r\n"
          "MD5: ") +
      QString::fromLatin1(QCryptographicHash::hash(QByteArray(1572864, 'a'), QCryptographicHash::Md5).toHex()) +
      QStringLiteral("\r\nRipeMD160: ") + Edit("EditRMD160")->text() + QStringLiteral("\r\n");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), Expected);
  // Two hex digits make a byte, so a 32-bit CRC32 has 8 digits, and a 160-bit RipeMD160 has 40 in
  // the check below.
  EXPECT_EQ(Edit("EditCRC32")->text().size(), 8);
  EXPECT_EQ(Edit("EditRMD160")->text().size(), 40);

  // An unchecked row is left out even when it shows a digest.
  Box("CheckBoxMD5")->setChecked(false);
  // The MD5 field has just been filled by the drop, so the missing line can only come from the
  // cleared check box.
  TriggerAction(Main, "ActionExportToClipboard");
  EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(QStringLiteral("MD5: ")));
}

TEST_F(MainWindowTest, CopyAndCompareButtonsHandOverTheDigestAsDisplayed) {
  StartSession();
  // Set before the text is hashed, so the digests are shown in upper case from the start and the
  // buttons have to pass them on that way.
  Settings().UpperCaseHash = true;
  Main->HashText("abc");
  EXPECT_EQ(Main->StatusText(), QStringLiteral("Text hashed"));
  // Hashing a text fills the rows but leaves no entry in the file log.
  EXPECT_EQ(Main->FileLog().Count(), 0);
  EXPECT_EQ(Edit("EditMD5")->text(), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
  QTest::mouseClick(Main->findChild<QToolButton*>(QStringLiteral("SB_CopySHA256")), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"));
  EXPECT_EQ(Main->StatusText(), QStringLiteral("SHA256 copied"));

  // The same digest in lower case is on the clipboard, so the upper-case text found in the dialog
  // below must come from the row.
  QGuiApplication::clipboard()->setText(QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  QTest::mouseClick(Main->findChild<QToolButton*>(QStringLiteral("SB_CompareMD5")), Qt::LeftButton);
  CompareDialog* Compare = AppWindows().compare;
  EXPECT_TRUE(Compare->isVisible());
  EXPECT_EQ(Compare->CompareType(), htMD5);
  EXPECT_EQ(Compare->CompareDigest(), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
  // The dialog receives the digests of all the checked types, not only the one whose button was
  // pressed.
  EXPECT_EQ(Compare->AvailableDigests().HashTypes(), DefaultHashTypes());

  // An empty row copies nothing but still reports the copy.
  Main->ClearFileInfo();
  // A marker: if the empty row's button wrote an empty text, the marker would be gone.
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  QTest::mouseClick(Main->findChild<QToolButton*>(QStringLiteral("SB_CopyRMD160")), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
  EXPECT_EQ(Main->StatusText(), QStringLiteral("RipeMD160 copied"));
}

TEST_F(MainWindowTest, TheDigestCaseSettingReCasesBothWindowsWithoutHashingAgain) {
  StartSession();
  SelectOnly({htMD5});
  Drop({MakeFile(QStringLiteral("abc.txt"), "abc")});
  ASSERT_TRUE(WaitUntilFinished(1));
  Settings().UpperCaseHash = true;
  Main->ApplySettings(false);
  EXPECT_EQ(Edit("EditMD5")->text(), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
  // The log viewer holds its own text of the digest, so it has to be re-cased along with the main
  // window's field.
  EXPECT_TRUE(AppWindows().log_viewer->BuildExportText().contains(QStringLiteral("900150983CD24FB0D6963F7D28E17F72")));
  // Still one entry: a second run over the file would have been logged as another.
  EXPECT_EQ(Main->FileLog().Count(), 1);
}

// --- help and window commands -----------------------------------------------------------

TEST_F(MainWindowTest, HelpCommandsOpenTheManualAndTheProgramFilesWithTheDesktop) {
  StartSession();
  // The web addresses are placeholders: Help opens the manual, Forum is not offered.
  EXPECT_FALSE(FindAction(Main, "ActionForum")->isVisible());
  QTest::keyClick(Main, Qt::Key_F1);
  FindAction(Main, "ActionForum")->trigger();  // hidden, so disabled: nothing opens
  TriggerAction(Main, "ActionHistory");
  TriggerAction(Main, "ActionCopyrights");
  // The manual and the two files are missing in this program folder: ShellOpen says so.
  EXPECT_TRUE(Opened.empty());
  ASSERT_EQ(Boxes.size(), 3u);
  EXPECT_TRUE(Boxes[0].text.endsWith(QStringLiteral("index.html")));
  EXPECT_TRUE(Boxes[1].text.endsWith(GetDataFolder() + QStringLiteral("History.txt")));
  EXPECT_TRUE(Boxes[2].text.endsWith(GetDataFolder() + QStringLiteral("Copyrights.txt")));

  // From here on the same commands are repeated with their files in place, so they have to reach
  // the desktop instead of a message box.
  ASSERT_TRUE(QDir().mkpath(GetDataFolder() + QStringLiteral("manual")));
  QFile Manual(GetDataFolder() + QStringLiteral("manual/index.html"));
  ASSERT_TRUE(Manual.open(QIODevice::WriteOnly));
  Manual.write("<html><body><h1>Digestor</h1></body></html>");
  // Closed before the key is pressed, so that the written page is on disk when the command looks
  // for it.
  Manual.close();
  QTest::keyClick(Main, Qt::Key_F1);
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened[0], QUrl::fromLocalFile(GetDataFolder() + QStringLiteral("manual/index.html")));

  QFile History(GetDataFolder() + QStringLiteral("History.txt"));
  // Opening for writing creates the file, and its being there is enough: the command hands over
  // the path and the content plays no part.
  ASSERT_TRUE(History.open(QIODevice::WriteOnly));
  History.close();
  TriggerAction(Main, "ActionHistory");
  ASSERT_EQ(Opened.size(), 2u);
  EXPECT_EQ(Opened[1], QUrl::fromLocalFile(GetDataFolder() + QStringLiteral("History.txt")));
  // Still the three boxes from before, so the two successful openings raised no message.
  EXPECT_EQ(Boxes.size(), 3u);

  // With Shift the same key belongs to About, so this also shows that the two F1 shortcuts do not
  // get in each other's way.
  QTest::keyClick(Main, Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_TRUE(AppWindows().about->isVisible());
  TriggerAction(Main, "ActionTextHash");
  EXPECT_TRUE(AppWindows().text->isVisible());
  TriggerAction(Main, "ActionViewLog");
  EXPECT_TRUE(AppWindows().log_viewer->isVisible());
}
