// What a new user meets first: the lists Save Log writes checked by the real
// tools, messages of earlier work cleared by new work, a pasted digest matched by its
// length, "--verify" without a file, and "digestor --help" and "--version".
#include "about_dialog.h"
#include "center_window.h"
#include "checksum_tools.h"
#include "compare_dialog.h"
#include "log_viewer.h"
#include "path_codec.h"
#include "settings.h"
#include "test_main_fixture.h"
#include "text_window.h"
#include "verify_result_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {

// Files of one name in several folders below the folder of the list, as a photo
// collection or a download folder holds them.
class NewUserTest : public SaveLogTest {
 protected:
  QString Collection() const { return DataFolder.filePath(QStringLiteral("photos")); }
  void MakeCollection() {
    MakeFile(QStringLiteral("photos/2023/file_205.dat"), Pattern(3000, 1));
    MakeFile(QStringLiteral("photos/2024/file_205.dat"), Pattern(5000, 2));
    MakeFile(QStringLiteral("photos/2024/raw/b c.dat"), Pattern(100, 3));
    MakeFile(QStringLiteral("photos/top.dat"), Pattern(10, 4));
  }
  QByteArray ReadAll(const QString& Path) {
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<unreadable>");
  }
};

TEST_F(NewUserTest, TheDefaultSaveOfFilesFromSeveralFoldersWritesListsTheToolsCheck) {
  MakeCollection();
  StartSession();
  Drop({Collection()});
  ASSERT_TRUE(WaitUntilFinished(4));

  const QString Sums = DataFolder.filePath(QStringLiteral("photos/sums"));
  AnswerSaveLog(QStringLiteral("Sum file (MD5SUM, SHA1SUM, etc)"), QStringLiteral("SHA256"), lnRelative, Sums);
  TriggerAction(Main, "ActionSaveLog");
  EXPECT_TRUE(Boxes.empty());
  ASSERT_TRUE(QFile::exists(Sums + QStringLiteral(".sha256")));  // the extension was added
  const QByteArray Text = ReadAll(Sums + QStringLiteral(".sha256"));
  EXPECT_FALSE(Text.startsWith(';')) << Text.constData();  // no header in a sum file
  EXPECT_TRUE(Text.contains("  2024/raw/b c.dat\r\n")) << Text.constData();
  const ToolRun Sha = RunTool(Collection(), QStringLiteral("sha256sum"), {QStringLiteral("-c"), "sums.sha256"});
  EXPECT_EQ(Sha.Status, 0) << Sha.Out.constData() << Sha.Err.constData();
  EXPECT_EQ(Sha.Out.count(": OK\n"), 4) << Sha.Out.constData();
  EXPECT_TRUE(Sha.Err.isEmpty()) << Sha.Err.constData();

  AnswerSaveLog(QStringLiteral("Simple file verification (SFV)"), QStringLiteral("CRC32"), lnRelative,
                Collection() + QStringLiteral("/photos"));
  TriggerAction(Main, "ActionSaveLog");
  EXPECT_TRUE(Boxes.empty());
  const ToolRun Cksfv = RunTool(Collection(), QStringLiteral("cksfv"), {QStringLiteral("-f"), "photos.sfv"});
  EXPECT_EQ(Cksfv.Status, 0) << Cksfv.Out.constData() << Cksfv.Err.constData();
  // cksfv reports on standard error: a line "NAME   OK" for each file, then "Everything OK".
  EXPECT_FALSE(Cksfv.Err.contains("No such file")) << Cksfv.Err.constData();
  int Passed = 0;
  for (const QByteArray& Line : Cksfv.Err.split('\n'))
    if (Line.endsWith(" OK") && !Line.startsWith("Everything")) ++Passed;
  EXPECT_EQ(Passed, 4) << Cksfv.Err.constData();
  EXPECT_TRUE(Cksfv.Err.contains("2024/raw/b c.dat")) << Cksfv.Err.constData();

  // Damage one file: both tools now find it, by its path below the list.
  MakeFile(QStringLiteral("photos/2024/file_205.dat"), Pattern(5000, 9));
  EXPECT_EQ(RunTool(Collection(), QStringLiteral("sha256sum"), {QStringLiteral("-c"), "sums.sha256"}).Status, 1);
  EXPECT_NE(RunTool(Collection(), QStringLiteral("cksfv"), {QStringLiteral("-f"), "photos.sfv"}).Status, 0);
}

TEST_F(NewUserTest, NamesAloneAreStillThereButSayWhyTheListWouldNotCheck) {
  MakeCollection();
  StartSession();
  Drop({Collection()});
  ASSERT_TRUE(WaitUntilFinished(4));
  const QString List = Collection() + QStringLiteral("/names.sfv");
  BoxAnswer = QMessageBox::No;
  AnswerSaveLog(QStringLiteral("Simple file verification (SFV)"), QStringLiteral("CRC32"), lnNamesOnly, List);
  TriggerAction(Main, "ActionSaveLog");
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_TRUE(Boxes[0].text.contains(QStringLiteral("3 of the files are not in the list's folder")))
      << Boxes[0].text.toStdString();
  EXPECT_TRUE(Boxes[0].text.contains(QStringLiteral("1 names stand for more than one file")));
  EXPECT_FALSE(QFile::exists(List));
  // Agreed to: written as asked, and cksfv indeed finds only the file beside the list.
  BoxAnswer = QMessageBox::Yes;
  TriggerAction(Main, "ActionSaveLog");
  ASSERT_TRUE(QFile::exists(List));
  const ToolRun Cksfv = RunTool(Collection(), QStringLiteral("cksfv"), {QStringLiteral("-f"), "names.sfv"});
  EXPECT_NE(Cksfv.Status, 0);
  EXPECT_TRUE(Cksfv.Out.contains("No such file") || Cksfv.Err.contains("No such file")) << Cksfv.Out.constData();
}

TEST_F(NewUserTest, NewWorkClearsTheMessagesAndTheResultOfTheWorkBefore) {
  StartSession();
  const QString A = MakeFile(QStringLiteral("a.txt"), "a");
  const QString B = MakeFile(QStringLiteral("b.txt"), "b");
  Drop({A});
  ASSERT_TRUE(WaitUntilFinished(1));
  TriggerAction(Main, "ActionCompareToNextFile");
  ModalAnswer = [](QDialog&) { return int(QDialog::Accepted); };
  Drop({B});
  ASSERT_TRUE(WaitUntilFinished(2));
  ASSERT_GE(Main->Messages().Count(), 1);
  EXPECT_TRUE(Main->Messages().Line(0).text.endsWith(QStringLiteral("Hashes of files do not match")));
  EXPECT_TRUE(Main->MessagesPanelVisible());

  // The next file: the mismatch of a and b no longer applies.
  Drop({MakeFile(QStringLiteral("c.txt"), "c")});
  EXPECT_EQ(Main->Messages().Count(), 0);
  ASSERT_TRUE(WaitUntilFinished(3));
  EXPECT_EQ(Main->Messages().Count(), 0);

  // A check that failed, then typed text: its verdicts and its result window go.
  const QString List = MakeFile(QStringLiteral("list.md5"), "00000000000000000000000000000000  a.txt\n");
  Main->ProcessCommandLine({QStringLiteral("--verify"), List});
  ASSERT_TRUE(WaitFor([&] { return Main->VerifyingCount() == 0 && Main->VerifyResult()->isVisible(); }));
  EXPECT_GT(Main->Messages().Count(), 0);
  Main->HashText("abc");
  EXPECT_EQ(Main->Messages().Count(), 0);
  EXPECT_FALSE(Main->VerifyResult()->isVisible());

  // While work goes on, nothing is cleared: the messages belong to it.
  Main->AddMessage(mkWarning, QStringLiteral("kept"));
  const QString Big = MakeSparseFile(QStringLiteral("big.bin"), qint64(1) << 28);
  Drop({Big});
  ASSERT_TRUE(WaitFor([&] { return Main->Worker()->Active(); }));
  Main->HashText("more");
  EXPECT_EQ(Main->Messages().Count(), 0);  // the drop cleared "kept"; the text while busy cleared nothing
  Main->AddMessage(mkWarning, QStringLiteral("during"));
  Main->HashText("again");
  EXPECT_EQ(Main->Messages().Count(), 1);
  Main->UpdateActions();  // as the idle event loop does: Cancel is enabled while busy
  TriggerAction(Main, "ActionCancel");
  ASSERT_TRUE(WaitFor([&] { return !Main->Worker()->Active(); }));
}

TEST_F(NewUserTest, AnMd5PastedOnTheSha256RowMatchesTheMd5) {
  StartSession();
  Main->HashText("abc");
  QGuiApplication::clipboard()->setText(QStringLiteral("900150983CD24FB0D6963F7D28E17F72\n"));
  ASSERT_FALSE(Settings().CompareToAnyHash);
  QTest::mouseClick(Main->findChild<QToolButton*>(QStringLiteral("SB_CompareSHA256")), Qt::LeftButton);
  CompareDialog* Compare = AppWindows().compare;
  ASSERT_TRUE(Compare->isVisible());
  EXPECT_TRUE(Compare->findChild<QWidget*>(QStringLiteral("Image_Good"))->isVisible());
  EXPECT_EQ(Compare->findChild<QLabel*>(QStringLiteral("Label_HashType"))->text(), QStringLiteral("matches the MD5"));
  EXPECT_EQ(Compare->findChild<QLineEdit*>(QStringLiteral("EditHashCompare"))->text(),
            QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  // A 32-digit digest no type of the file holds: no match, on the row's own type.
  Compare->findChild<QLineEdit*>(QStringLiteral("EditHashUser"))->setText(QString(32, QLatin1Char('0')));
  EXPECT_TRUE(Compare->findChild<QWidget*>(QStringLiteral("Image_Bad"))->isVisible());
  EXPECT_EQ(Compare->findChild<QLabel*>(QStringLiteral("Label_HashType"))->text(), QStringLiteral("SHA256"));
  Compare->hide();
}

TEST_F(NewUserTest, VerifyWithoutAFileOpensTheChooserForAChecksumFile) {
  StartSession();
  const QString Sums = MakeFile(QStringLiteral("list.md5"), "900150983cd24fb0d6963f7d28e17f72  abc.txt\n");
  MakeFile(QStringLiteral("abc.txt"), "abc");
  ChooserAnswer = {Sums};
  Main->ProcessCommandLine({QStringLiteral("--verify")});
  ASSERT_EQ(Choosers.size(), 1u);
  EXPECT_EQ(Choosers[0].kind, FileChooserRequest::fcOpenFiles);
  EXPECT_TRUE(Choosers[0].filter.contains(QStringLiteral("*.md5"))) << Choosers[0].filter.toStdString();
  ASSERT_TRUE(WaitFor([&] { return Main->VerifyingCount() == 0 && Main->FileLog().Count() == 1; }));
  // Several checksum files after "--verify", as the desktop's %F gives them: each is checked.
  const QString Second = MakeFile(QStringLiteral("second.md5"), "900150983cd24fb0d6963f7d28e17f72  abc.txt\n");
  Main->ProcessCommandLine({QStringLiteral("--verify"), Sums, Second});
  EXPECT_EQ(Choosers.size(), 1u);
  ASSERT_TRUE(WaitFor([&] { return Main->VerifyingCount() == 0 && Main->FileLog().Count() == 3; }));
  EXPECT_EQ(PathFromNative(Main->FileLog().Items(2)->file_path), DataFolder.filePath(QStringLiteral("abc.txt")));
}

// The program itself: help and version on standard output, no window and no display.
TEST(DigestorProgram, HelpAndVersionPrintAndEndWithoutAWindow) {
  struct TCase {
    QStringList Arguments;
    const char* Begins;
    const char* Holds;
  };
  const std::vector<TCase> Cases{
      {{"--help"}, "Usage: digestor ", "--verify [FILE]..."},
      {{"-h"}, "Usage: digestor ", "-h, --help"},
      {{"--version"}, "digestor (Digestor) ", "\n"},
      {{"a.txt", "--version"}, "digestor (Digestor) ", ""},
  };
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  // A platform that needs a display that is not there: opening a window would abort.
  Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  Environment.remove(QStringLiteral("DISPLAY"));
  Environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  for (const TCase& C : Cases) {
    QProcess P;
    P.setProcessEnvironment(Environment);
    P.start(QStringLiteral(DIGESTOR_PROGRAM), C.Arguments);
    ASSERT_TRUE(P.waitForFinished(20000));
    const QByteArray Out = P.readAllStandardOutput();
    EXPECT_EQ(P.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(P.exitCode(), 0) << P.readAllStandardError().constData();
    EXPECT_TRUE(Out.startsWith(C.Begins)) << Out.constData();
    EXPECT_TRUE(Out.contains(C.Holds)) << Out.constData();
    EXPECT_TRUE(Out.endsWith('\n'));
  }
  // After "--" it is a name like any other (the window would open): only the text is checked.
  EXPECT_TRUE(CommandLineInfoText({QStringLiteral("--"), QStringLiteral("--help")}).isEmpty());
  EXPECT_TRUE(CommandLineInfoText({QStringLiteral("--verify"), QStringLiteral("x.md5")}).isEmpty());
  // Written to a full device, the failure shows in the exit status.
  QProcess Full;
  Full.setProcessEnvironment(Environment);
  Full.setStandardOutputFile(QStringLiteral("/dev/full"));
  Full.start(QStringLiteral(DIGESTOR_PROGRAM), {QStringLiteral("--help")});
  ASSERT_TRUE(Full.waitForFinished(20000));
  EXPECT_EQ(Full.exitCode(), 1);
}

}  // namespace

namespace {

TEST(KeptInside, AWindowIsMovedOntoTheAreaAndShrunkToItAtMost) {
  const QRect screen(0, 0, 1280, 800);
  struct Case {
    const char* name;
    QRect frame;
    QRect area;
    QRect expected;
  };
  const std::vector<Case> cases{
      {"inside stays", {100, 50, 400, 300}, screen, {100, 50, 400, 300}},
      {"off the right edge", {1100, 50, 400, 300}, screen, {880, 50, 400, 300}},
      {"off the bottom and left", {-30, 700, 400, 300}, screen, {0, 500, 400, 300}},
      {"wider and taller than the area", {500, 500, 1600, 1000}, screen, {0, 0, 1280, 800}},
      {"a second screen right of the first", {0, 0, 400, 300}, {1280, 20, 1600, 1000}, {1280, 20, 400, 300}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeptInside(c.frame, c.area), c.expected) << c.name;
}

TEST_F(NewUserTest, EscapeClosesTheToolWindowsAndEveryWindowOpensOnTheMainWindowsScreen) {
  StartSession();
  const QRect Area = Main->screen()->availableGeometry();
  // The main window against the right edge of its screen, as a user may leave it.
  Main->move(Area.right() - Main->frameGeometry().width() + 1, Area.top() + 10);
  QCoreApplication::processEvents();
  Main->HashText("abc");
  const auto ExpectOpened = [&](QWidget* Window) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Window));
    EXPECT_TRUE(Area.contains(Window->frameGeometry())) << qPrintable(Window->objectName());
    Window->activateWindow();
    QApplication::setActiveWindow(Window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(Window)) << qPrintable(Window->objectName());
    QWidget* Focus = QApplication::focusWidget();
    QTest::keyClick(Focus && Window->isAncestorOf(Focus) ? Focus : Window, Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return !Window->isVisible(); }, 2000)) << qPrintable(Window->objectName());
  };
  TriggerAction(Main, "ActionTextHash");
  ExpectOpened(AppWindows().text);
  TriggerAction(Main, "ActionViewLog");
  ExpectOpened(AppWindows().log_viewer);
  QGuiApplication::clipboard()->setText(QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  QTest::mouseClick(Main->findChild<QToolButton*>(QStringLiteral("SB_CompareMD5")), Qt::LeftButton);
  ExpectOpened(AppWindows().compare);
  // The result of a check.
  MakeFile(QStringLiteral("abc.txt"), "abc");
  Main->ProcessCommandLine(
      {QStringLiteral("--verify"), MakeFile(QStringLiteral("l.md5"), "900150983cd24fb0d6963f7d28e17f72  abc.txt\n")});
  ASSERT_TRUE(WaitFor([&] { return Main->VerifyingCount() == 0 && Main->VerifyResult()->isVisible(); }));
  ExpectOpened(Main->VerifyResult());
  TriggerAction(Main, "ActionAbout");
  ExpectOpened(AppWindows().about);
}

}  // namespace

namespace {

TEST(TimeLeft, FromTheMeasuredSpeedInWholeSecondsMinutesAndHours) {
  EXPECT_EQ(FormatTimeLeft(0), QStringLiteral("0 s"));
  EXPECT_EQ(FormatTimeLeft(5.2), QStringLiteral("6 s"));  // rounded up: never "0 s" while work is left
  EXPECT_EQ(FormatTimeLeft(59.5), QStringLiteral("1 min 00 s"));
  EXPECT_EQ(FormatTimeLeft(125), QStringLiteral("2 min 05 s"));
  EXPECT_EQ(FormatTimeLeft(3600 + 7 * 60 + 30), QStringLiteral("1 h 07 min"));
  // 2 GiB, a quarter done after 2 s: 6 s left; nothing to tell under a second or without a size.
  const std::int64_t Size = std::int64_t(2) << 30;
  EXPECT_DOUBLE_EQ(EstimateTimeLeft(Size, 25, 2.0), 6.0);
  EXPECT_DOUBLE_EQ(EstimateTimeLeft(Size, 100, 3.0), 0.0);
  EXPECT_LT(EstimateTimeLeft(Size, 25, 0.9), 0);
  EXPECT_LT(EstimateTimeLeft(Size, 0, 5.0), 0);
  EXPECT_LT(EstimateTimeLeft(0, 50, 5.0), 0);
}

TEST_F(NewUserTest, ALongFileShowsTheTimeLeftAndAShortOneDoesNot) {
  StartSession();
  Drop({MakeFile(QStringLiteral("short.txt"), "abc")});
  ASSERT_TRUE(WaitUntilFinished(1));
  for (const QString& Text : History(spStatus))
    EXPECT_FALSE(Text.contains(QStringLiteral("left"))) << Text.toStdString();

  TriggerAction(Main, "ActionSelectAll");  // MD2 too: slow enough to take seconds
  Drop({MakeSparseFile(QStringLiteral("long.bin"), qint64(1) << 30)});
  ASSERT_TRUE(WaitFor([&] { return Main->StatusText().contains(QStringLiteral("left")); }, 30000))
      << Main->StatusText().toStdString();
  const QRegularExpression Form(
      QStringLiteral("^Working\\.\\.\\.  (\\d+ s|\\d+ min \\d\\d s|\\d+ h \\d\\d min) left$"));
  EXPECT_TRUE(Form.match(Main->StatusText()).hasMatch()) << Main->StatusText().toStdString();
  TriggerAction(Main, "ActionCancel");
  EXPECT_TRUE(WaitFor([&] { return !Main->Worker()->Active() && Main->StatusText() == QStringLiteral("Cancelled"); }))
      << Main->StatusText().toStdString();
}

}  // namespace

namespace {

TEST_F(NewUserTest, MD2IsOneClickAwayInTheWindowAndInTheSettingsWhereItSaysItIsSlow) {
  StartSession();
  EXPECT_FALSE(Main->HashRow(htMD2).check_box->isChecked());
  QCheckBox* Slow = nullptr;
  ModalAnswer = [&](QDialog& Dialog) {
    Slow = Dialog.findChild<QCheckBox*>(QStringLiteral("CB_SlowMD2"));
    EXPECT_NE(Slow, nullptr);
    if (!Slow) return int(QDialog::Rejected);
    EXPECT_EQ(Slow->text().remove(QLatin1Char('&')), QStringLiteral("MD2 (slow)"));  // its Alt letter aside
    EXPECT_FALSE(Slow->isChecked());
    Slow->click();
    QTest::mouseClick(Dialog.findChild<QPushButton*>(QStringLiteral("BB_Save")), Qt::LeftButton);
    return Dialog.result();
  };
  TriggerAction(Main, "ActionSettings");
  EXPECT_TRUE(Main->HashRow(htMD2).check_box->isChecked());
  EXPECT_TRUE(Main->Worker()->HashTypes().Contains(htMD2));
  // The row's own box, and the settings box shows what the rows show.
  Main->HashRow(htMD2).check_box->click();
  EXPECT_FALSE(Main->Worker()->HashTypes().Contains(htMD2));
  ModalAnswer = [&](QDialog& Dialog) {
    EXPECT_FALSE(Dialog.findChild<QCheckBox*>(QStringLiteral("CB_SlowMD2"))->isChecked());
    return int(QDialog::Rejected);
  };
  TriggerAction(Main, "ActionSettings");
  EXPECT_FALSE(Main->HashRow(htMD2).check_box->isChecked());
  // Chosen once, kept across a restart.
  Main->HashRow(htMD2).check_box->click();
  EndSession();
  StartSession();
  EXPECT_TRUE(Main->HashRow(htMD2).check_box->isChecked());
}

}  // namespace
