// The main window as a desktop user meets it: what it shows belongs to the path it shows,
// digests that can be read whole, a toolbar that never hides a command, tooltips on the
// picture buttons, menus reachable with Alt, one Tab stop per hash row, and the help files
// shown by the program itself when the desktop cannot.
#include "test_main_fixture.h"

#include "field_tips.h"
#include "settings.h"
#include "text_viewer.h"
#include "translation_kit.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <set>

namespace {

// The endings of the object names of the row widgets, as in SB_CopyCRC32. They must match those
// names exactly, so it is RMD160 here although the tooltip says RipeMD160.
const char* const RowNames[] = {"CRC32", "MD2", "MD4", "MD5", "SHA1", "SHA256", "SHA512", "RMD128", "RMD160", "ED2K"};

// Takes its argument by value, so the caller's caption keeps its ampersand. It serves the texts of
// failed checks.
QString Plain(QString Caption) { return Caption.remove(QLatin1Char('&')); }

}  // namespace

TEST_F(MainWindowTest, ATypedPathThatDoesNotExistShowsNothingOfThePreviousFile) {
  StartSession();
  const QString Path = MakeFile(QStringLiteral("data.bin"), "some data");
  Drop({Path});
  ASSERT_TRUE(WaitUntilFinished(1));
  // Without filled fields at this point, the checks for empty ones further down would pass for no
  // reason.
  ASSERT_FALSE(Edit("EditMD5")->text().isEmpty());
  ASSERT_FALSE(Edit("EditFileSize")->text().isEmpty());

  QLineEdit* Name = Edit("EditFile");
  Name->setFocus();
  Name->selectAll();
  const QString Missing = DataFolder.filePath(QStringLiteral("no-such-file.bin"));
  // Sent key by key, as a person types, because setText would not emit textEdited. The first key
  // replaces the selected old path.
  QTest::keyClicks(Name, Missing);
  // Looked at before Return is pressed, so the typing alone must have cleared the fields.
  for (const char* Field :
       {"EditFileSize", "EditAttributes", "EditFileTimeCreated", "EditFileTimeModified", "EditMD5", "EditSHA512"})
    EXPECT_TRUE(Edit(Field)->text().isEmpty()) << Field;
  QTest::keyClick(Name, Qt::Key_Return);
  EXPECT_EQ(Name->text(), Missing);
  EXPECT_EQ(Main->Messages().Count(), 2);  // "File not found" and the path
  TriggerAction(Main, "ActionExportToClipboard");
  // The labels stay with nothing after them, and no digest line follows. Lines end in CR LF.
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            Missing + QStringLiteral("\r\nFile size: \r\nAttributes: \r\nCreated: \r\nModified: \r\n"));
}

TEST_F(MainWindowTest, TheExportAfterHashTextGivesTheTextsByteCount) {
  StartSession();
  // If the export took its size from the last file and not from the text, it would say 1 byte and
  // not 19.
  const QString Path = MakeFile(QStringLiteral("one.bin"), "x");  // a file of 1 byte first
  Drop({Path});
  ASSERT_TRUE(WaitUntilFinished(1));
  SelectOnly({htMD5});
  const QByteArray Text = "nineteen bytes here";
  ASSERT_EQ(Text.size(), 19);
  Main->HashText(Text);
  EXPECT_EQ(Edit("EditFileSize")->text(), QStringLiteral("19 B"));
  TriggerAction(Main, "ActionExportToClipboard");
  // A text has no path, so the export starts with an empty first line. The size is given as the
  // field shows it and again in exact bytes, and MD5 is the one digest line because it is the one
  // type selected.
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("\r\nFile size: 19 B (19 bytes)\r\nAttributes: \r\nCreated: \r\nModified: \r\nMD5: ") +
                QString::fromLatin1(QCryptographicHash::hash(Text, QCryptographicHash::Md5).toHex()) +
                QStringLiteral("\r\n"));
}

TEST_F(MainWindowTest, DigestFieldsStretchAndANarrowFieldOffersTheWholeDigestAsTooltip) {
  StartSession();
  Main->HashText("abc");
  QLineEdit* Sha512 = Edit("EditSHA512");
  const QString Digest = Sha512->text();
  // 512 bits are 64 bytes, written as 128 hex digits.
  ASSERT_EQ(Digest.size(), 128);
  // At the designed width a SHA-512 does not fit: the tooltip holds all of it.
  Main->resize(Main->minimumWidth(), Main->height());
  // Lets the event loop deliver the resize, so that the field and its tooltip are up to date
  // before they are read.
  QTest::qWait(20);
  EXPECT_FALSE(LineEditShowsAllText(*Sha512));
  EXPECT_EQ(Sha512->toolTip(), Digest);
  EXPECT_TRUE(Edit("EditCRC32")->toolTip().isEmpty());  // eight digits fit
  // Widened, the field grows with the window and shows the whole digest.
  const int Narrow = Sha512->width();
  // The window grows by the width of the whole digest, so a field that takes up the added space
  // shows all of it, however narrow it was before.
  Main->resize(Main->minimumWidth() + Sha512->fontMetrics().horizontalAdvance(Digest), Main->height());
  QTest::qWait(20);
  EXPECT_GT(Sha512->width(), Narrow);
  EXPECT_TRUE(LineEditShowsAllText(*Sha512));
  EXPECT_TRUE(Sha512->toolTip().isEmpty());
}

TEST_F(MainWindowTest, WithCaptionsTheWindowIsAsWideAsTheWholeToolbar) {
  StartSession();
  auto* Bar = Main->findChild<QToolBar*>(QStringLiteral("MainToolBar"));
  ASSERT_NE(Bar, nullptr);
  // Has to be read before the captions are switched on, as the width to compare with.
  const int IconsOnly = Main->minimumWidth();
  Settings().ToolbarCaptions = true;
  Main->ApplySettings(false);
  QTest::qWait(20);
  EXPECT_GE(Main->minimumWidth(), Bar->sizeHint().width());
  EXPECT_GT(Main->minimumWidth(), IconsOnly);
  // The narrowest width allowed is the hardest case: buttons that fit here fit in a wider window
  // too.
  Main->resize(Main->minimumWidth(), Main->height());
  QTest::qWait(20);
  // Every command has its button in view; the overflow button is not needed.
  for (QAction* A : Bar->actions()) {
    if (!A->isSeparator()) {
      // QToolBar hides the buttons it has no room for, so visibility tells whether a command fell
      // out of the bar.
      EXPECT_TRUE(Bar->widgetForAction(A)->isVisible()) << qPrintable(A->objectName());
    }
  }
  // The name Qt itself gives to the overflow button. If the bar has no such child, there is
  // nothing to check.
  if (auto* More = Bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
    EXPECT_FALSE(More->isVisible());
  }
}

TEST_F(MainWindowTest, ToolbarCaptionsKeptFromAnEarlierRunFitFromTheStart) {
  StartSession();
  // ApplySettings is left out on purpose here: the setting must reach the second session through
  // the end of the first.
  Settings().ToolbarCaptions = true;
  EndSession();
  StartSession();
  // Looked up after the restart, because the first window and its toolbar are gone. Nothing is
  // resized, so the width must be right from the start.
  auto* Bar = Main->findChild<QToolBar*>(QStringLiteral("MainToolBar"));
  ASSERT_EQ(Bar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  EXPECT_GE(Main->minimumWidth(), Bar->sizeHint().width());
  for (QAction* A : Bar->actions()) {
    if (!A->isSeparator()) {
      EXPECT_TRUE(Bar->widgetForAction(A)->isVisible()) << qPrintable(A->objectName());
    }
  }
}

TEST_F(MainWindowTest, EveryPictureButtonHasItsHintAsTooltip) {
  StartSession();
  auto* Bar = Main->findChild<QToolBar*>(QStringLiteral("MainToolBar"));
  for (QAction* A : Bar->actions()) {
    if (A->isSeparator()) continue;
    auto* Button = qobject_cast<QToolButton*>(Bar->widgetForAction(A));
    ASSERT_NE(Button, nullptr);
    EXPECT_FALSE(Button->toolTip().isEmpty()) << qPrintable(Button->objectName());
  }
  EXPECT_EQ(Main->findChild<QToolButton*>(QStringLiteral("TB_SaveLog"))->toolTip(), QStringLiteral("Save Log"));
  EXPECT_EQ(Main->findChild<QToolButton*>(QStringLiteral("SB_Rehash"))->toolTip(),
            QStringLiteral("Rehash current file"));
  // Ten rows with three buttons each make 30 lookups, and a name that finds no button ends the
  // test.
  for (const char* Row : RowNames) {
    for (const char* Kind : {"SB_Copy", "SB_Compare", "SB_Select"}) {
      auto* Button = Main->findChild<QToolButton*>(QLatin1String(Kind) + QLatin1String(Row));
      ASSERT_NE(Button, nullptr);
      EXPECT_FALSE(Button->toolTip().isEmpty()) << Kind << Row;
      EXPECT_EQ(Button->toolTip(), Button->statusTip()) << Kind << Row;  // the hint stays too
    }
  }
  EXPECT_EQ(Main->findChild<QToolButton*>(QStringLiteral("SB_CopyRMD160"))->toolTip(),
            QStringLiteral("Copy to clipboard (RipeMD160)"));
}

TEST_F(MainWindowTest, MenusHaveUniqueMnemonicsAndAltFOpensFile) {
  StartSession();
  // A failed ASSERT leaves only this lambda, so the menus after it are still checked. ASSERT also
  // needs the lambda to return void.
  const auto CheckUnique = [](const QList<QAction*>& Actions, const QString& Where) {
    std::set<QChar> Seen;
    for (QAction* A : Actions) {
      if (A->isSeparator() || !A->isVisible()) continue;
      const qsizetype At = A->text().indexOf(QLatin1Char('&'));
      ASSERT_GE(At, 0) << qPrintable(Where + QStringLiteral(": ") + A->text());
      // insert reports false for a letter already seen. Lower case makes F and f the same key, as
      // they are for Alt: "&File" counts as f.
      EXPECT_TRUE(Seen.insert(A->text()[At + 1].toLower()).second)
          << qPrintable(Where + QStringLiteral(": ") + A->text());
    }
  };
  CheckUnique(Main->menuBar()->actions(), QStringLiteral("menu bar"));
  for (QAction* Title : Main->menuBar()->actions()) CheckUnique(Title->menu()->actions(), Plain(Title->text()));
  EXPECT_EQ(Main->findChild<QMenu*>(QStringLiteral("MI_File"))->title(), QStringLiteral("&File"));

  Main->activateWindow();
  // Key presses with Alt and the focus depend on an active window, so the test goes no further
  // without one.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Main));
  QTest::keyClick(Main, Qt::Key_F, Qt::AltModifier);
  auto* File = Main->findChild<QMenu*>(QStringLiteral("MI_File"));
  EXPECT_TRUE(WaitFor([&] { return File->isVisible(); }, 2000));
  // An open popup would keep taking the keyboard input, so it is closed before the test ends.
  File->close();
}

// (The Tab order through the rows is checked in test_main_access.cpp.)
TEST_F(MainWindowTest, CtrlCOnAHashRowsCheckBoxCopiesTheDigest) {
  StartSession();
  Main->HashText("abc");
  Main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Main));
  Box("CheckBoxMD5")->setFocus();
  // Emptied first, so that a digest left over from earlier cannot make the check pass.
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(Box("CheckBoxMD5"), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_TRUE(Box("CheckBoxMD5")->isChecked());  // copying does not toggle the box
}

TEST_F(MainWindowTest, HistoryOpensInTheProgramsOwnViewerWhenTheDesktopHasNone) {
  // Returning false says that the desktop could not open the address, and the address is noted to
  // prove that it was asked first.
  SetShellOpenHandler([this](const QUrl& Url) {
    Opened.push_back(Url);
    return false;  // no program for it on this desktop
  });
  StartSession();
  // GetAppFolder must end in a separator, as the file name is appended directly.
  QFile History(GetAppFolder() + QStringLiteral("History.txt"));
  ASSERT_TRUE(History.open(QIODevice::WriteOnly));
  History.write("1.0 first release\n");
  History.close();
  TriggerAction(Main, "ActionHistory");
  EXPECT_EQ(Opened.size(), 1u);
  EXPECT_TRUE(Boxes.empty());  // no warning: the text is shown
  // The viewer is found by its type among the top-level windows; hidden ones are passed over,
  // since the text must be on screen.
  TextViewer* Viewer = nullptr;
  for (QWidget* W : QApplication::topLevelWidgets())
    if (auto* V = dynamic_cast<TextViewer*>(W); V && W->isVisible()) Viewer = V;
  ASSERT_NE(Viewer, nullptr);
  EXPECT_TRUE(Viewer->Browser()->isReadOnly());
  EXPECT_EQ(Viewer->Browser()->toPlainText(), QStringLiteral("1.0 first release\n"));
  Viewer->close();
}

TEST(StartArguments, TheLanguageOptionIsNoPath) {
  // Both forms go, in upper or lower case: "--LANG=de" by itself and "--lang" together with the
  // "de" after it. A last "--LANG" without a value is dropped as well, which leaves /a and /b.
  EXPECT_EQ(WithoutLanguageArguments({"--LANG=de", "/a", "--lang", "de", "/b", "--LANG"}), QStringList({"/a", "/b"}));
  // The option counts only at the start of an argument, so a path that contains the same letters
  // is kept.
  EXPECT_EQ(WithoutLanguageArguments({"/x/--LANG=de"}), QStringList({"/x/--LANG=de"}));
}
