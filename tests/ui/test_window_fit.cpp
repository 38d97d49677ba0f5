// The main window and its dialogs on the screen they open on: at every scale (CTest runs
// this program again at 100 % and 200 % on a 1600 x 1000 and a 1280 x 800 screen) the
// window's minimum size fits the available area, so the status bar stays in view and the
// window can be made as small as the screen; at its default width the digest fields show
// SHA-512's whole 128 digits where the screen is wide enough, and Compare Hash's too.
#include "fCompare.h"
#include "test_main_fixture.h"
#include "uFieldTips.h"
#include "uHashRows.h"
#include "uSettings.h"

#include <QFontMetrics>
#include <QLayout>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

namespace {

class TWindowFitTest : public TMainWindowTest {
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

TEST_F(TWindowFitTest, TheWindowFitsTheScreenWithTenRowsAndWithAll) {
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
}

TEST_F(TWindowFitTest, TheDefaultWidthShowsSha512WhereTheScreenAllows) {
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
  if (Sha512->width() >= Needed) EXPECT_TRUE(LineEditShowsAllText(*Sha512));
  // Compare Hash opened on that row: both its fields show the whole digest as well.
  QGuiApplication::clipboard()->setText(Sha512->text());
  QTest::mouseClick(Main->findChild<QToolButton*>(QStringLiteral("SB_CompareSHA512")), Qt::LeftButton);
  TFormCompare* Compare = AppWindows().Compare;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Compare));
  for (const char* Name : {"EditHashUser", "EditHashCompare"}) {
    const QLineEdit* Field = Compare->findChild<QLineEdit*>(QLatin1String(Name));
    // Only a screen too narrow for it cuts the digest; the dialog then takes nearly its
    // whole width.
    if (!LineEditShowsAllText(*Field))
      EXPECT_GE(Compare->frameGeometry().width(), Area().width() - 60) << Name << " " << Field->width();
  }
  EXPECT_TRUE(Area().contains(Compare->frameGeometry()));
  Compare->hide();
}

}  // namespace
