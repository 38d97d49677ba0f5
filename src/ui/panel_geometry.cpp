#include "panel_geometry.h"

#include <QCursor>
#include <QWidget>

TRect SizeRect(int Width, int Height) { return {0, 0, Width, Height}; }

void CenterRect(TRect& Rect, const TRect& Bounds) {
  const int Width = Rect.Width();
  const int Height = Rect.Height();
  Rect.Left = Bounds.Left + (Bounds.Width() - Width) / 2;
  Rect.Top = Bounds.Top + (Bounds.Height() - Height) / 2;
}

int GetStatusPanelAt(const StatusPanelLayout& StatusBar, int X, int Y) {
  if (X < 0 || X > StatusBar.Width || Y < 0 || Y > StatusBar.Height) return -1;
  std::int64_t Right = 0;
  for (std::size_t I = 0; I < StatusBar.PanelWidths.size(); ++I) {
    Right += StatusBar.PanelWidths[I];
    if (X < Right) return static_cast<int>(I);
  }
  return -1;
}

int GetStatusPanelAtCursor(const QWidget& StatusBar, const std::vector<int>& PanelWidths) {
  const QPoint P = StatusBar.mapFromGlobal(QCursor::pos());
  return GetStatusPanelAt({StatusBar.width(), StatusBar.height(), PanelWidths}, P.x(), P.y());
}
