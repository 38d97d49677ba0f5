// The main window and its dialogs on the screen they open on: at every scale (CTest runs
// this program again at 100 % and 200 % on a 1600 x 1000 and a 1280 x 800 screen) the
// window's minimum size fits the available area, so the status bar stays in view and the
// window can be made as small as the screen; at its default width the digest fields show
// SHA-512's whole 128 digits where the screen is wide enough, and Compare Hash's too.
#include "compare_dialog.h"
#include "field_tips.h"
#include "hash_rows.h"
#include "message_list.h"
#include "palette_scheme.h"
#include "settings.h"
#include "test_main_fixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLayout>
#include <QListView>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QtMath>
#include <cstdlib>

namespace {

class WindowFitTest : public MainWindowTest {
 protected:
  QRect Area() const { return Main->screen()->availableGeometry(); }
  // The frame around the client area: the window manager's title bar and borders.
  QSize FrameExtra() const { return Main->frameGeometry().size() - Main->size(); }
  void ExpectFits(const char* When) {
    SCOPED_TRACE(When);
    QCoreApplication::processEvents();
    const QSize Minimum = Main->minimumSize() + FrameExtra();
    EXPECT_LE(Minimum.width(), Area().width()) << Minimum.width() << " > " << Area().width();
    EXPECT_LE(Minimum.height(), Area().height()) << Minimum.height() << " > " << Area().height();
    EXPECT_TRUE(Area().contains(Main->frameGeometry()))
        << Main->frameGeometry().x() << "," << Main->frameGeometry().y() << " " << Main->frameGeometry().width() << "x"
        << Main->frameGeometry().height() << " on " << Area().width() << "x" << Area().height();
    // The status bar lies wholly inside the client area, at its bottom.
    QWidget* Bar = Main->StatusBar();
    const QRect InClient(Bar->mapTo(Main, QPoint(0, 0)), Bar->size());
    EXPECT_TRUE(Bar->isVisible());
    EXPECT_LE(InClient.bottom(), Main->rect().bottom());
    EXPECT_GE(Bar->height(), Bar->sizeHint().height());
  }
};

TEST_F(WindowFitTest, TheWindowFitsTheScreenWithTenRowsAndWithAll) {
  StartSession();
  ExpectFits("ten rows");
  // Made as small as it goes, it is still within the screen.
  Main->resize(Main->minimumSize());
  ExpectFits("at its minimum size");
  Settings().MoreHashTypes = MoreHashTypesOffered();
  Settings().ToolbarCaptions = true;
  Main->ApplySettings(false);
  ExpectFits("every row and the toolbar's captions");
  Main->ShowMessagesPanel(true, false);
  ExpectFits("with the messages");
  // Shown even where the screen is too low for the rows and the messages both.
  EXPECT_TRUE(Main->MessagesPanelVisible());
  Main->ShowMessagesPanel(false, false);
  EXPECT_FALSE(Main->MessagesPanelVisible());
  ExpectFits("the messages hidden again");
}

TEST_F(WindowFitTest, TheDefaultWidthShowsSha512WhereTheScreenAllows) {
  StartSession();
  const QLineEdit* Sha512 = Edit("EditSHA512");
  const int Needed = LineEditWidthForDigits(*Sha512, 128);
  const int Spare = Area().width() - Main->frameGeometry().width();
  if (Sha512->width() < Needed) {
    // Only a screen too narrow for it keeps a shorter field; the window then takes the
    // whole width.
    EXPECT_LE(Spare, 2) << "field " << Sha512->width() << " < " << Needed;
  }
  Main->HashText("abc");
  if (Sha512->width() >= Needed) {
    EXPECT_TRUE(LineEditShowsAllText(*Sha512));
  }
  // Compare Hash opened on that row: both its fields show the whole digest as well.
  QGuiApplication::clipboard()->setText(Sha512->text());
  QTest::mouseClick(Main->findChild<QToolButton*>(QStringLiteral("SB_CompareSHA512")), Qt::LeftButton);
  CompareDialog* Compare = AppWindows().compare;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Compare));
  for (const char* Name : {"EditHashUser", "EditHashCompare"}) {
    const QLineEdit* Field = Compare->findChild<QLineEdit*>(QLatin1String(Name));
    // Only a screen too narrow for it cuts the digest; the dialog then takes nearly its
    // whole width.
    if (!LineEditShowsAllText(*Field)) {
      EXPECT_GE(Compare->frameGeometry().width(), Area().width() - 60) << Name << " " << Field->width();
    }
  }
  EXPECT_TRUE(Area().contains(Compare->frameGeometry()));
  Compare->hide();
}

}  // namespace

namespace {

// Not a test: the window as a user first sees it, held on screen for DIGESTOR_SHOW_SECONDS
// so that a screenshot can be taken (run under Xvfb with QT_QPA_PLATFORM=xcb and
// --gtest_also_run_disabled_tests); DIGESTOR_DARK=1 gives it a dark palette, and
// DIGESTOR_SHOW_VERIFY=1 shows a check's verdicts instead.
TEST_F(WindowFitTest, DISABLED_ShowForAScreenshot) {
  if (qEnvironmentVariableIntValue("DIGESTOR_DARK") == 1) {
    QPalette Dark;
    Dark.setColor(QPalette::Window, QColor(45, 45, 48));
    Dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    Dark.setColor(QPalette::Base, QColor(30, 30, 32));
    Dark.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
    Dark.setColor(QPalette::Text, QColor(230, 230, 230));
    Dark.setColor(QPalette::Button, QColor(55, 55, 58));
    Dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    Dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    Dark.setColor(QPalette::HighlightedText, Qt::white);
    Dark.setColor(QPalette::Link, QColor(120, 170, 255));
    Dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    QApplication::setPalette(Dark);
  }
  // The program's own choice of palette: GTK_THEME=Adwaita:dark or DIGESTOR_COLOR_SCHEME=dark
  // turn the windows dark as they do at start.
  ApplyDesktopColorScheme();
  StartSession();
  if (qEnvironmentVariableIntValue("DIGESTOR_SHOW_VERIFY") == 1) {
    // A check with an OK, a FAILED and a MISSING file, its result and the log viewer.
    QByteArray Sums;
    for (const char* Name : {"good.txt", "bad.txt", "gone.txt"}) {
      MakeFile(QLatin1String(Name), Name);
      Sums += QCryptographicHash::hash(Name, QCryptographicHash::Md5).toHex() + "  " + Name + "\n";
    }
    MakeFile(QStringLiteral("bad.txt"), "changed");
    QFile::remove(DataFolder.filePath(QStringLiteral("gone.txt")));
    Main->ProcessCommandLine({QStringLiteral("--verify"), MakeFile(QStringLiteral("sums.md5"), Sums)});
    ASSERT_TRUE(WaitUntilFinished(3, 60000) && WaitFor([&] { return Main->VerifyingCount() == 0; }));
    QTest::qWait(500);
    TriggerAction(Main, "ActionViewLog");
  } else {
    Drop({MakeFile(QStringLiteral("holiday/IMG_0001.jpg"), QByteArray(300000, 'x'))});
    ASSERT_TRUE(WaitUntilFinished(1));
    Main->AddMessage(mkWarning, QStringLiteral("A message, to show the panel"));
  }
  if (qEnvironmentVariableIntValue("DIGESTOR_SHOW_COMPARE") == 1) {
    QGuiApplication::clipboard()->setText(Edit("EditMD5")->text());
    QTest::mouseClick(Main->findChild<QToolButton*>(QStringLiteral("SB_CompareSHA256")), Qt::LeftButton);
  }
  QTest::qWait(1000 * std::max(1, qEnvironmentVariableIntValue("DIGESTOR_SHOW_SECONDS")));
}

}  // namespace

namespace {

// Under a dark palette a warning's text is dark on its yellow, an information line light on
// the dark base: each readable.
TEST(MessageLines, TextStaysReadableOnEveryBackgroundUnderADarkPalette) {
  QPalette Dark;
  Dark.setColor(QPalette::Base, QColor(30, 30, 32));
  Dark.setColor(QPalette::Text, QColor(235, 235, 235));
  Dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
  MessageListModel Model;
  Model.AddMessage(mkWarning, QStringLiteral("WWWWWWWWWWWWWWWW"), QTime(12, 0));
  Model.AddMessage(mkInfo, QStringLiteral("IIIIIIIIIIIIIIII"), QTime(12, 0));
  QListView View;
  View.setPalette(Dark);
  View.setModel(&Model);
  View.setItemDelegate(new MessageItemDelegate(&View));
  View.resize(400, 120);
  View.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
  const QImage Shot = View.viewport()->grab().toImage();
  // The darkest and lightest pixels of each line against its background.
  // The shot has the screen's pixel density: the line's rectangle is scaled to it.
  const auto Contrast = [&](int Row) {
    const qreal Dpr = Shot.devicePixelRatio();
    const QRectF Logical = View.visualRect(Model.index(Row));
    const QRect R(QPoint(qCeil(Logical.left() * Dpr), qCeil(Logical.top() * Dpr)),
                  QPoint(qFloor((Logical.right() + 1) * Dpr) - 1, qFloor((Logical.bottom() + 1) * Dpr) - 1));
    const int Back = qGray(Shot.pixel(R.right() - 2, R.center().y()));
    int Far = 0;
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
      for (int X = R.left(); X < R.left() + 200; ++X) Far = std::max(Far, std::abs(qGray(Shot.pixel(X, Y)) - Back));
    return Far;
  };
  EXPECT_GT(Contrast(0), 120) << "warning";
  EXPECT_GT(Contrast(1), 120) << "information";
}

}  // namespace
