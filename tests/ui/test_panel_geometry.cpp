// Centred rectangles and the status-bar panel under a point or the
// mouse cursor; under the offscreen platform.
#include "panel_geometry.h"

#include <gtest/gtest.h>
#include <QCursor>
#include <QTest>
#include <QWidget>

#include <vector>

namespace {

TEST(CenteredRect, TruncatesAnOddDifferenceAndOverhangsWhenLarger) {
  struct Case {
    QSize size;
    QRect bounds;
    QRect expected;
  };
  // Each offset is the bounds' origin plus half the size difference: 100 + (40 - 16) / 2 = 112.
  // Division truncates toward zero, so the oversize case gives 10 - 9 = 1, where rounding down
  // would give 0.
  const Case kCases[] = {
      {{16, 16}, {100, 2, 40, 20}, {112, 4, 16, 16}},
      {{15, 15}, {0, 0, 20, 20}, {2, 2, 15, 15}},    // odd difference: truncated
      {{30, 30}, {10, 10, 11, 11}, {1, 1, 30, 30}},  // larger than bounds: -19 / 2 = -9
      {{16, 9}, {-40, -20, 16, 9}, {-40, -20, 16, 9}},
  };
  for (const Case& c : kCases) EXPECT_EQ(CenteredRect(c.size, c.bounds), c.expected);
}

TEST(GetStatusPanelAt, WalksPanelWidthsInsideTheBar) {
  const StatusPanelLayout Bar{300, 20, {100, 50, 60}};
  struct TCase {
    int X;
    int Y;
    int Panel;
  };
  // Widths 100, 50 and 60 start the panels at 0, 100 and 150, each start belonging to the new
  // panel; from 210 on the bar is bare and yields -1. The bottom edge is inclusive: Y = 20 still
  // hits, 21 misses.
  const TCase Cases[] = {{-1, 5, -1}, {5, -1, -1}, {301, 5, -1}, {5, 21, -1}, {0, 0, 0},    {99, 20, 0},
                         {100, 5, 1}, {149, 5, 1}, {150, 5, 2},  {209, 5, 2}, {210, 5, -1}, {300, 5, -1}};
  for (const TCase& C : Cases) EXPECT_EQ(GetStatusPanelAt(Bar, C.X, C.Y), C.Panel) << C.X << "," << C.Y;
  EXPECT_EQ(GetStatusPanelAt({300, 20, {}}, 5, 5), -1);
  // X = 0 lies within the first panel's width but beyond a bar width of -1, so the bounds check
  // has to win.
  EXPECT_EQ(GetStatusPanelAt({-1, 20, {100}}, 0, 5), -1);
}

TEST(GetStatusPanelAtCursor, MapsTheCursorIntoTheBar) {
  QWidget Bar;
  Bar.setGeometry(40, 300, 300, 20);
  Bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Bar));
  const std::vector<int> Widths{100, 50, 60};
  struct TCase {
    QPoint Client;
    int Panel;
  };
  const TCase Cases[] = {{{5, 5}, 0}, {{100, 5}, 1}, {{150, 19}, 2}, {{250, 5}, -1}, {{5, -3}, -1}, {{-1, 5}, -1}};
  for (const TCase& C : Cases) {
    // Going through global coordinates keeps the cases independent of where the window really
    // ended up.
    QCursor::setPos(Bar.mapToGlobal(C.Client));
    EXPECT_EQ(GetStatusPanelAtCursor(Bar, Widths), C.Panel) << C.Client.x() << "," << C.Client.y();
  }
}

}  // namespace
