/*
 * Centres rectangles and finds the status-bar panel at a point by adding up panel widths from the
 * left; the cursor variant only maps the global position into the bar first.
 */
#include "panel_geometry.h"

#include <QCursor>
#include <QWidget>

// A width of 41 in bounds 100 wide starts at 29 and leaves 30 on the right; a width of 105 starts
// at -2 and overhangs by 3 on the right.
QRect CenteredRect(const QSize& size, const QRect& bounds) {
  // Division truncates toward zero, also for a rectangle larger than bounds.
  return {bounds.x() + (bounds.width() - size.width()) / 2, bounds.y() + (bounds.height() - size.height()) / 2,
          size.width(), size.height()};
}

int GetStatusPanelAt(const StatusPanelLayout& status_bar, int x, int y) {
  if (x < 0 || x > status_bar.width || y < 0 || y > status_bar.height) return -1;
  // Summed in 64 bits so that large widths cannot overflow an int.
  std::int64_t right = 0;
  for (std::size_t i = 0; i < status_bar.panel_widths.size(); ++i) {
    right += status_bar.panel_widths[i];
    // Widths of 50 and 30 give panel 0 for x = 49, panel 1 for x = 50 and -1 for x = 80. A panel
    // of width zero is never hit.
    if (x < right) return static_cast<int>(i);
  }
  return -1;
}

int GetStatusPanelAtCursor(const QWidget& status_bar, const std::vector<int>& panel_widths) {
  const QPoint p = status_bar.mapFromGlobal(QCursor::pos());
  return GetStatusPanelAt({status_bar.width(), status_bar.height(), panel_widths}, p.x(), p.y());
}
