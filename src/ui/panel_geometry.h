// Rectangles as the desktop counts their edges, and which status-bar panel a point or the
// mouse cursor is over.
#pragma once

#include <QRect>
#include <cstdint>
#include <vector>

class QWidget;

// Edges as the desktop counts them: Right and Bottom lie just outside the rectangle.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
  static TRect FromQRect(const QRect& R) { return {R.x(), R.y(), R.x() + R.width(), R.y() + R.height()}; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

TRect SizeRect(int Width, int Height);
// Moves Rect's left and top so that a rectangle of its size is centred in Bounds;
// Right and Bottom are left alone (callers use only that corner).
void CenterRect(TRect& Rect, const TRect& Bounds);

// What hit-testing needs to know of a status bar: its client size and the widths of its
// panels from left to right.
struct StatusPanelLayout {
  int Width = 0;
  int Height = 0;
  std::vector<int> PanelWidths;
};

// Index of the panel under the client point X, Y, or -1 outside the bar or right of the
// last panel.
int GetStatusPanelAt(const StatusPanelLayout& StatusBar, int X, int Y);
// GetStatusPanelAt for the mouse cursor over StatusBar, whose panels have PanelWidths.
int GetStatusPanelAtCursor(const QWidget& StatusBar, const std::vector<int>& PanelWidths);
