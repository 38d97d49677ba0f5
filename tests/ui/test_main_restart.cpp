// What a restart brings back: the start-up sequence run twice over the same settings
// folder, with the user's choices made in the first run through the window and the
// settings dialog.
#include "test_main_fixture.h"

#include "log_viewer.h"
#include "settings.h"
#include "settings_dialog.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QToolBar>

TEST_F(MainWindowTest, ARestartBringsBackHashTypesCaseCaptionsStayOnTopAndThePlacement) {
  StartSession();
  EXPECT_FALSE(Main->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  Box("CheckBoxCRC32")->setChecked(false);
  TriggerAction(Main, "ActionSelectNone");
  Box("CheckBoxMD5")->setChecked(true);
  Box("CheckBoxSHA1")->setChecked(true);
  // The settings dialog, filled and saved as a person would.
  ModalAnswer = [](QDialog& Dialog) {
    EXPECT_EQ(Dialog.objectName(), QStringLiteral("FormSettings"));
    for (const char* Name :
         {"CB_StayOnTop", "CB_UpperCaseHash", "CB_ShowToolbarCaptions", "CB_RememberLocationMainWindow"})
      Dialog.findChild<QCheckBox*>(QLatin1String(Name))->setChecked(true);
    QTest::mouseClick(Dialog.findChild<QPushButton*>(QStringLiteral("BB_Save")), Qt::LeftButton);
    return Dialog.result();
  };
  TriggerAction(Main, "ActionSettings");
  // Applied at once.
  EXPECT_TRUE(Main->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(Main->findChild<QToolBar*>(QStringLiteral("MainToolBar"))->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  // Placed where the window, as wide as its toolbar with captions, fits on the screen.
  Main->move(20, 90);
  Main->resize(Main->minimumWidth() + 20, Main->height());  // a width of the user's own
  ASSERT_LE(Main->frameGeometry().right(), Main->screen()->availableGeometry().right());
  QTest::qWait(50);
  const QPoint Place = Main->pos();
  const int Width = Main->width();
  EndSession();

  StartSession();
  EXPECT_EQ(Main->GetSelectedHashTypes(), HashTypeSet({htMD5, htSHA1}));
  EXPECT_EQ(Main->Worker()->HashTypes(), HashTypeSet({htMD5, htSHA1}));
  EXPECT_TRUE(Settings().UpperCaseHash);
  Main->HashText("abc");
  EXPECT_EQ(Edit("EditMD5")->text(), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
  EXPECT_TRUE(Edit("EditSHA256")->text().isEmpty());
  EXPECT_EQ(Main->findChild<QToolBar*>(QStringLiteral("MainToolBar"))->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  EXPECT_TRUE(Main->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(Main->pos(), Place);
  EXPECT_EQ(Main->width(), Width);
  EXPECT_EQ(Main->ClientHeight(), Main->CompactHeight());  // the messages panel starts hidden
}

TEST_F(MainWindowTest, WithoutASettingsFileEveryTypeButMD2IsCheckedInLowerCaseWithIconsOnly) {
  StartSession();
  // MD2 runs at a small fraction of the others' speed: a fresh start leaves it out.
  EXPECT_EQ(Main->GetSelectedHashTypes(),
            HashTypeSet({htCRC32, htMD4, htMD5, htSHA1, htSHA256, htSHA512, htRIPEMD128, htRIPEMD160, htED2K}));
  EXPECT_FALSE(Main->HashRow(htMD2).check_box->isChecked());
  EXPECT_TRUE(Main->HashRow(htMD2).check_box->isVisible());
  EXPECT_FALSE(Settings().UpperCaseHash);
  EXPECT_EQ(Main->findChild<QToolBar*>(QStringLiteral("MainToolBar"))->toolButtonStyle(), Qt::ToolButtonIconOnly);
  EXPECT_FALSE(Main->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_GE(Main->minimumWidth(), 449);
  EndSession();
  // The end of the run wrote the settings file into the settings folder.
  EXPECT_TRUE(QFile::exists(AppFolder.filePath(QStringLiteral("Settings.ini"))));
}

TEST_F(MainWindowTest, WindowsOpenedWhileTheMainWindowStaysOnTopFollowIt) {
  StartSession();
  Settings().StayOnTop = true;
  Main->ApplySettings(false);
  QWidget* Viewer = AppWindows().log_viewer;
  TriggerAction(Main, "ActionViewLog");
  Main->PropagateStayOnTop(Viewer);
  EXPECT_TRUE(Viewer->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  Settings().StayOnTop = false;
  Main->ApplySettings(false);
  Main->PropagateStayOnTop(Viewer);
  EXPECT_FALSE(Viewer->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(MainWindowTest, ClosingWhileALargeFileIsHashedEndsAtOnce) {
  StartSession();
  SelectOnly({htMD2});
  const QString Big = DataFolder.filePath(QStringLiteral("big.bin"));
  QFile F(Big);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  ASSERT_TRUE(F.resize(qint64(512) << 20));
  F.close();
  Main->AddPath(Big);
  ASSERT_TRUE(WaitFor([&] { return Main->Worker()->Active() && Main->FileLog().Count() == 1; }));
  QElapsedTimer Clock;
  Clock.start();
  EndSession();  // the worker stops within one block and is waited for before the log goes
  EXPECT_LT(Clock.elapsed(), 2000);
  EXPECT_EQ(AppWindows().main, nullptr);
}

TEST_F(MainWindowTest, ShiftHeldWhileTheProgramStartsEngagesCompareToNext) {
  QWidget Desktop;
  QTest::keyPress(&Desktop, Qt::Key_Shift, Qt::ShiftModifier);
  const QString A = MakeFile(QStringLiteral("a.txt"), "a");
  StartSession({A});  // the command line is processed once the window is on screen
  QTest::keyRelease(&Desktop, Qt::Key_Shift, Qt::NoModifier);
  ASSERT_TRUE(WaitUntilFinished(1));
  EXPECT_TRUE(FindAction(Main, "ActionCompareToNextFile")->isChecked());  // A had no predecessor: the mode stays on
}
