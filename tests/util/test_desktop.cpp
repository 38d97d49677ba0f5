// Opening with the default program, the message-box hook and key state; under the
// offscreen platform.
#include "desktop.h"
#include "message_box.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace {

// Records every box instead of showing it, and every address handed to the desktop,
// which answers DesktopAnswer.
class ShellOpenTest : public ::testing::Test {
 protected:
  // Both handlers replace the real effects, so no test opens a box or starts a program.
  // DesktopAnswer is read at each call, which lets a test make the desktop refuse part way
  // through.
  void SetUp() override {
    SetMessageBoxHook([this](const MessageBoxRequest& R) {
      Boxes.push_back(R);
      return QMessageBox::Ok;
    });
    SetShellOpenHandler([this](const QUrl& Url) {
      Asked.push_back(Url);
      return DesktopAnswer;
    });
  }
  // The handlers are global and capture this fixture, so they must not outlast it. The
  // translations are global too and would change the texts expected by later tests.
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    SetShellOpenHandler(nullptr);
    ClearResourceTranslations();
  }
  std::vector<MessageBoxRequest> Boxes;
  std::vector<QUrl> Asked;
  bool DesktopAnswer = true;
};

}  // namespace

TEST_F(ShellOpenTest, EmptyPathWarnsWithAnEmptyPathLine) {
  EXPECT_FALSE(ShellOpen(QString()));
  // An empty path is refused before the desktop is asked. The warning still has its usual form,
  // with nothing after the blank line.
  EXPECT_TRUE(Asked.empty());
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].icon, QMessageBox::Warning);
  EXPECT_EQ(Boxes[0].caption, QStringLiteral("Warning"));
  EXPECT_EQ(Boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(Boxes[0].text, QStringLiteral("Could not open the following path:\r\n\r\n"));
}

TEST_F(ShellOpenTest, ExistingPathsGoToTheDesktopAsFileAddresses) {
  QTemporaryDir Dir;
  const QString File = Dir.filePath(QStringLiteral("History.txt"));
  QFile(File).open(QIODevice::WriteOnly);
  EXPECT_TRUE(ShellOpen(File));
  EXPECT_TRUE(ShellOpen(Dir.path()));
  ASSERT_EQ(Asked.size(), 2u);
  // Files and folders alike reach the desktop as file URLs, not as bare paths.
  EXPECT_EQ(Asked[0], QUrl::fromLocalFile(File));
  EXPECT_EQ(Asked[1], QUrl::fromLocalFile(Dir.path()));
  EXPECT_TRUE(Boxes.empty());

  // A relative path is taken from the working folder.
  const QString Saved = QDir::currentPath();
  QDir::setCurrent(Dir.path());
  EXPECT_TRUE(ShellOpen(QStringLiteral("History.txt")));
  QDir::setCurrent(Saved);
  EXPECT_EQ(Asked.back(), QUrl::fromLocalFile(File));
}

TEST_F(ShellOpenTest, WebAddressesGoAsTheyAre) {
  EXPECT_TRUE(ShellOpen(QStringLiteral("https://digestor.quarnel.example/help?page=1")));
  EXPECT_TRUE(ShellOpen(QStringLiteral("mailto:someone@quarnel.example")));
  ASSERT_EQ(Asked.size(), 2u);
  // The query has to survive unchanged: an address with a scheme is not treated as a file name, so
  // it is not looked up on disk either.
  EXPECT_EQ(Asked[0].toString(), QStringLiteral("https://digestor.quarnel.example/help?page=1"));
  EXPECT_EQ(Asked[1].scheme(), QStringLiteral("mailto"));
}

TEST_F(ShellOpenTest, RefusalAndMissingFilesWarnWithThePath) {
  // Two different failures end in the same warning. The web address is handed over and refused, so
  // Asked grows to 1; the missing file is caught earlier, so Asked stays at 1 while Boxes reaches
  // 2.
  DesktopAnswer = false;
  EXPECT_FALSE(ShellOpen(QStringLiteral("https://digestor.quarnel.example/")));
  EXPECT_EQ(Asked.size(), 1u);
  EXPECT_FALSE(ShellOpen(QStringLiteral("/no/such/History.txt")));
  EXPECT_EQ(Asked.size(), 1u) << "a missing file is not handed to the desktop";
  ASSERT_EQ(Boxes.size(), 2u);
  EXPECT_EQ(Boxes[0].text,
            QStringLiteral("Could not open the following path:\r\n\r\nhttps://digestor.quarnel.example/"));
  EXPECT_EQ(Boxes[1].text, QStringLiteral("Could not open the following path:\r\n\r\n/no/such/History.txt"));

  // The message and the caption are looked up when the warning is made, so translations set in the
  // middle of the test take effect on the next call. The blank line and the path are added outside
  // the translated text.
  SetResourceTranslation(ResourceStringKey(sshellopenfileerror), QStringLiteral("Impossible d'ouvrir :"));
  SetResourceTranslation(ResourceStringKey(rsmtwarning), QStringLiteral("Avertissement"));
  EXPECT_FALSE(ShellOpen(QStringLiteral("x:")));
  EXPECT_EQ(Boxes.back().text, QStringLiteral("Impossible d'ouvrir :\r\n\r\nx:"));
  EXPECT_EQ(Boxes.back().caption, QStringLiteral("Avertissement"));
}

TEST(ShowMessage, RealBoxAnswersWithTheButtonClicked) {
  // ShowMessage blocks in the box's own event loop, so the clicking code is queued first and runs
  // from inside that loop.
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Confirmation"));
    EXPECT_EQ(box->text(), QStringLiteral("Replace?"));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("&Yes"));
    // No is clicked although Yes is the default button, so the returned value must come from the
    // click and not from the default.
    for (QAbstractButton* button : box->buttons())
      if (button->text() == QStringLiteral("&No")) button->click();
  });
  EXPECT_EQ(ShowMessage(nullptr, QMessageBox::Question, QStringLiteral("Replace?"), QMessageBox::Yes | QMessageBox::No),
            QMessageBox::No);

  // Closing the box without choosing a button counts as its escape button, here Cancel.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  EXPECT_EQ(
      ShowMessage(nullptr, QMessageBox::Critical, QStringLiteral("Closed"), QMessageBox::Ok | QMessageBox::Cancel),
      QMessageBox::Cancel);
}

TEST(KeyState, FollowsTheKeyEventsProcessed) {
  QWidget W;
  W.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
  EXPECT_FALSE(IsShiftDown());
  EXPECT_FALSE(IsCtrlDown());
  // The events enter at the native window, as keys from the platform do, so Qt updates its
  // modifier state on the way. The modifiers passed describe the state after the event: a press
  // includes its own key, a release leaves it out.
  QTest::keyPress(W.windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_TRUE(IsShiftDown());
  EXPECT_FALSE(IsCtrlDown());
  QTest::keyPress(W.windowHandle(), Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_TRUE(IsShiftDown());
  EXPECT_TRUE(IsCtrlDown());
  // Shift is released while Ctrl is still held, which shows that the two keys are tracked
  // independently.
  QTest::keyRelease(W.windowHandle(), Qt::Key_Shift, Qt::ControlModifier);
  EXPECT_FALSE(IsShiftDown());
  EXPECT_TRUE(IsCtrlDown());
  QTest::keyRelease(W.windowHandle(), Qt::Key_Control, Qt::NoModifier);
  EXPECT_FALSE(IsCtrlDown());
}
