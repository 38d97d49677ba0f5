// Placement trackers bound to real QWidgets under the offscreen platform.
#include "form_location_widget.h"
#include "settings.h"
#include "streams.h"

#include <gtest/gtest.h>
#include <QTest>
#include <QWidget>

namespace {

// One 1920 x 1080 desktop, whatever the platform's screens are.
class WidgetPlacementTest : public ::testing::Test {
 protected:
  // The provider is global to the process. Fixed bounds make the expected numbers, such as 1471 =
  // 1920 - 449, independent of the machine.
  void SetUp() override {
    SetDesktopBoundsProvider([] { return FormBounds{0, 0, 1920, 1080}; });
  }
  // Without this reset later tests, VirtualDesktopBounds among them, would see the fixed desktop
  // instead of the real screens.
  void TearDown() override { SetDesktopBoundsProvider(nullptr); }

  // Outer left and top, client width and height: the placement's own terms.
  static void Place(QWidget& W, int Left, int Top, int Width, int Height) {
    W.move(Left, Top);
    W.resize(Width, Height);
  }
  // A window placed by its own design, as the program's windows are before any restore.
  static std::unique_ptr<QWidget> DesignedWindow() {
    auto W = std::make_unique<QWidget>();
    Place(*W, 10, 20, 300, 200);
    return W;
  }
  // The window system's answers (geometry after a state change) arrive as events.
  static void Settle() { QTest::qWait(10); }
  // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on with
  // an unexposed window.
  static void Show(QWidget& W) {
    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
  }
  // x() and y() include the window frame while width() and height() do not, which matches what
  // Place sets.
  static FormBounds BoundsOf(const QWidget& W) { return {W.x(), W.y(), W.width(), W.height()}; }
};

}  // namespace

TEST_F(WidgetPlacementTest, OffTheDesktopPlacementIsPulledInside) {
  auto W = DesignedWindow();
  FormLocationTracker T;
  T.LoadFromText(QStringLiteral("1,5000,5000,449,600,0"));
  // The text is loaded and the window bound while it is hidden, so the placement waits for the
  // show event.
  BindFormLocation(T, W.get());
  EXPECT_EQ(BoundWidget(T), W.get());
  Show(*W);
  EXPECT_EQ(W->x(), 1471);
  EXPECT_EQ(W->y(), 480);
  EXPECT_EQ(W->size(), QSize(449, 600));
  W->hide();
  // The fitted position was captured on hiding and is what gets written, so the unreachable
  // 5000,5000 does not come back at the next start.
  EXPECT_EQ(T.SaveToText(), QStringLiteral("1,1471,480,449,600,0"));
}

TEST_F(WidgetPlacementTest, RememberedMaximizedOpensMaximizedOverItsNormalRectangle) {
  auto W = DesignedWindow();
  FormLocationTracker T;
  T.LoadFromText(QStringLiteral("1,120,80,449,600,2"));
  BindFormLocation(T, W.get());
  Show(*W);
  EXPECT_TRUE(W->isMaximized());
  EXPECT_EQ(W->normalGeometry().size(), QSize(449, 600));
  // The window is visible and is therefore captured on saving. The text must keep 449 x 600 and
  // not take the size of the maximized window.
  EXPECT_EQ(T.SaveToText(), QStringLiteral("1,120,80,449,600,2"));
  W->showNormal();
  // The old geometry returns through events, so checking right after showNormal could still see
  // the maximized size.
  Settle();
  EXPECT_EQ(BoundsOf(*W), (FormBounds{120, 80, 449, 600}));
}

TEST_F(WidgetPlacementTest, NotRememberedRestoresNothingButKeepsAndUpdatesTheRectangle) {
  auto W = DesignedWindow();
  FormLocationTracker T;
  T.LoadFromText(QStringLiteral("0,120,80,449,600,0"));
  BindFormLocation(T, W.get());
  EXPECT_EQ(T.SaveToText(), QStringLiteral("0,120,80,449,600,0")) << "never shown: written back as read";
  Show(*W);
  EXPECT_EQ(BoundsOf(*W), (FormBounds{10, 20, 300, 200}));
  Place(*W, 50, 60, 320, 240);
  // Closing a window that was shown replaces 120,80,449,600 with its last place, although the flag
  // stays 0.
  W->close();
  EXPECT_EQ(T.SaveToText(), QStringLiteral("0,50,60,320,240,0"));
}

TEST_F(WidgetPlacementTest, BrokenOrBareTextsRestoreNothingUntilTheWindowWasClosedOnce) {
  auto Viewer = DesignedWindow();
  FormLocationTracker Broken;
  Broken.LoadFromText(QStringLiteral("1,120,x,449,600,0"));
  BindFormLocation(Broken, Viewer.get());
  // The broken rectangle is not written back. Only the flag survived the parsing, and a hidden
  // window adds no rectangle.
  EXPECT_EQ(Broken.SaveToText(), QStringLiteral("1")) << "a window never shown writes the flag alone";

  auto W = DesignedWindow();
  FormLocationTracker Bare;
  Bare.LoadFromText(QStringLiteral("1"));
  BindFormLocation(Bare, W.get());
  Show(*W);
  EXPECT_EQ(BoundsOf(*W), (FormBounds{10, 20, 300, 200}));
  W->close();
  // The flag alone restored nothing, so the designed place is what the first close records.
  EXPECT_EQ(Bare.SaveToText(), QStringLiteral("1,10,20,300,200,0"));
}

TEST_F(WidgetPlacementTest, ClosedWhileMaximizedByTheUserStoresStateTwoAndTheNormalRectangle) {
  auto W = DesignedWindow();
  FormLocationTracker T;
  T.SetRemember(true);
  BindFormLocation(T, W.get());
  Show(*W);
  // No rectangle is stored yet, so 130,90,500,400 can reach the text only through the window's
  // normal geometry.
  Place(*W, 130, 90, 500, 400);
  W->showMaximized();
  Settle();
  ASSERT_TRUE(W->isMaximized());
  // This flag lets the close below take the normal rectangle. A window maximized before it was
  // bound would not get that trust.
  EXPECT_TRUE(T.StateChanged());
  W->close();
  EXPECT_EQ(T.SaveToText(), QStringLiteral("1,130,90,500,400,2"));
}

TEST_F(WidgetPlacementTest, CapturedMinimizedReopensNormalAtItsNormalRectangle) {
  QString Text;
  {
    auto W = DesignedWindow();
    FormLocationTracker T;
    T.SetRemember(true);
    BindFormLocation(T, W.get());
    Show(*W);
    Place(*W, 140, 100, 520, 380);
    W->showMinimized();
    Settle();
    ASSERT_TRUE(W->isMinimized());
    // A minimized window still counts as visible in Qt, so saving captures it, with state 1 and
    // its normal rectangle.
    Text = T.SaveToText();
    EXPECT_EQ(Text, QStringLiteral("1,140,100,520,380,1"));
  }
  auto Next = DesignedWindow();
  FormLocationTracker T;
  T.LoadFromText(Text);
  BindFormLocation(T, Next.get());
  Show(*Next);
  EXPECT_FALSE(Next->isMinimized());
  // The mask leaves out other state bits, such as the one for the active window, which may be set
  // here.
  EXPECT_EQ(Next->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState);
  EXPECT_EQ(BoundsOf(*Next), (FormBounds{140, 100, 520, 380}));
}

TEST_F(WidgetPlacementTest, ShownAgainAfterHidingWhileMaximizedKeepsTheNormalRectangle) {
  auto W = DesignedWindow();
  FormLocationTracker T;
  T.LoadFromText(QStringLiteral("1,120,80,449,600,0"));
  BindFormLocation(T, W.get());
  Show(*W);
  W->showMaximized();
  Settle();
  // Hiding stores state 2 with the normal rectangle, and the next show restores from that. Storing
  // the maximized size instead would make showNormal return to a window that fills the screen.
  W->hide();
  EXPECT_EQ(T.location.ToText(), QStringLiteral("1,120,80,449,600,2"));
  Show(*W);
  EXPECT_TRUE(W->isMaximized());
  W->showNormal();
  Settle();
  EXPECT_EQ(BoundsOf(*W), (FormBounds{120, 80, 449, 600}));
}

TEST_F(WidgetPlacementTest, DestroyingEitherSideUnhooksCleanly) {
  FormLocationTracker T;
  T.LoadFromText(QStringLiteral("1,120,80,449,600,0"));
  {
    auto W = DesignedWindow();
    BindFormLocation(T, W.get());
    Show(*W);
  }
  // The widget went first, and its destruction unbound the tracker. The text below is still
  // complete, because the placement lives in the tracker and not in the window.
  EXPECT_EQ(T.Form(), nullptr);
  EXPECT_EQ(BoundWidget(T), nullptr);
  EXPECT_EQ(T.SaveToText(), QStringLiteral("1,120,80,449,600,0"));

  auto W = DesignedWindow();
  {
    FormLocationTracker Short;
    Short.SetRemember(true);
    BindFormLocation(Short, W.get());
    Show(*W);
  }
  // The window lives on without its tracker: its events reach nobody.
  Place(*W, 1, 2, 300, 200);
  // These calls send state, close and show events after Short is gone. A filter left installed
  // would call into a destroyed tracker.
  W->showMaximized();
  W->close();
  Show(*W);
  EXPECT_TRUE(W->isVisible());

  // Rebinding to another window lets go of the first.
  auto A = DesignedWindow();
  auto B = DesignedWindow();
  BindFormLocation(T, A.get());
  BindFormLocation(T, B.get());
  EXPECT_EQ(BoundWidget(T), B.get());
  // T still remembers 120,80,449,600. Had the first window kept its hook, showing it would move it
  // there from 10,20.
  Show(*A);
  EXPECT_EQ(BoundsOf(*A), (FormBounds{10, 20, 300, 200}));
  // Binding to null is the way to let go of a window without destroying either side.
  BindFormLocation(T, nullptr);
  EXPECT_EQ(T.Form(), nullptr);
}

TEST_F(WidgetPlacementTest, SettingsLoadedWhileTheWindowIsVisiblePlaceItAtOnce) {
  AppSettings S;
  auto W = DesignedWindow();
  // The binding comes before the load, and the window is visible, so reading the file moves it
  // without another show.
  BindFormLocation(S.main_form_location, W.get());
  Show(*W);
  MemoryStream In(std::string("[Location]\r\nMainForm=1,200,100,640,480,0\r\n"));
  S.LoadFromStream(In);
  EXPECT_EQ(BoundsOf(*W), (FormBounds{200, 100, 640, 480}));
  W->move(210, 110);
  MemoryStream Out;
  S.SaveToStream(Out);
  // Saving first captures the moved window, hence 210,110. No window is bound to the log viewer's
  // tracker, so its line stays 0.
  EXPECT_TRUE(Out.Data().find("MainForm=1,210,110,640,480,0\r\nLogViewer=0\r\n") != std::string::npos);
  S.SetDefaults();
  EXPECT_EQ(BoundWidget(S.main_form_location), W.get()) << "defaults keep the binding";
}

// This test uses no fixture, so the bounds come from the platform's screens. The union starts from
// a null rectangle, which Qt ignores when uniting, so 0,0 is not added by accident.
TEST(VirtualDesktopBounds, EnclosesAllScreens) {
  QRect All;
  for (const QScreen* Screen : QGuiApplication::screens()) All |= Screen->geometry();
  const FormBounds B = VirtualDesktopBounds();
  EXPECT_EQ(QRect(B.left, B.top, B.width, B.height), All);
  EXPECT_GT(B.width, 0);
}
