#include "panel_geometry.h"

#include <QCursor>
#include <QWidget>

QRect CenteredRect(const QSize& size, const QRect& bounds) {
  // Division truncates toward zero, also for a rectangle larger than bounds.
  return {bounds.x() + (bounds.width() - size.width()) / 2, bounds.y() + (bounds.height() - size.height()) / 2,
          size.width(), size.height()};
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
