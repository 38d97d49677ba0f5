// Where a rectangle is centred, and which status-bar panel a point or the
// mouse cursor is over.
#pragma once

#include <QRect>
#include <cstdint>
#include <vector>

class QWidget;

// A rectangle of size centred in bounds; an odd difference in size leaves the extra pixel
// right of and below it, and a rectangle larger than bounds overhangs it on both sides.
QRect CenteredRect(const QSize& size, const QRect& bounds);

// What hit-testing needs to know of a status bar: its client size and the widths of its
// panels from left to right.
struct StatusPanelLayout {
  int width = 0;
  int height = 0;
  std::vector<int> panel_widths;
};

// Index of the panel under the client point X, Y, or -1 outside the bar or right of the
// last panel.
int GetStatusPanelAt(const StatusPanelLayout& status_bar, int x, int y);
// GetStatusPanelAt for the mouse cursor over StatusBar, whose panels have PanelWidths.
int GetStatusPanelAtCursor(const QWidget& status_bar, const std::vector<int>& panel_widths);
