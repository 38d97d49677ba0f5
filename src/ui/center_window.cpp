#include "center_window.h"

#include "panel_geometry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <algorithm>

namespace {

QWidget* FindMainWindow(const QWidget& except) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &except && w->objectName() == QLatin1String("FormMain") && w->isVisible()) return w;
  return nullptr;
}

// Before the first showing the window has no frame yet; it will get one like the main
// window's (title bar and borders), so that frame is added to its size.
QRect OuterRect(const QWidget& window, const QWidget* main_window) {
  if (window.isVisible()) return window.frameGeometry();
  QMargins frame;
  if (main_window) {
    const QRect outer = main_window->frameGeometry(), inner = main_window->geometry();
    frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom());
  }
  return QRect(window.pos(), window.size()).marginsAdded(frame);
}

QScreen* ScreenOf(const QWidget* main_window, const QWidget& window) {
  if (main_window && main_window->screen()) return main_window->screen();
  return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

// Moves (and if need be shrinks) window so that its frame lies wholly in the
// available area of screen.
void MoveInside(QWidget& window, const QRect& frame, const QScreen* screen) {
  if (!screen) return;
  const QRect r = KeptInside(frame, screen->availableGeometry());
  const int frames = frame.width() - window.width(), title_and_borders = frame.height() - window.height();
  if (r.width() < frame.width() || r.height() < frame.height())
    window.resize(std::max(1, r.width() - frames), std::max(1, r.height() - title_and_borders));
  window.move(r.topLeft());
}

// The gap between the two windows' frames.
constexpr int kGap = 8;

int Clamp(int value, int low, int high) { return high < low ? low : std::clamp(value, low, high); }

}  // namespace

void CenterOnMainWindow(QWidget& window) {
  QWidget* main_window = FindMainWindow(window);
  QScreen* screen = ScreenOf(main_window, window);
  if (!main_window && !screen) return;
  const QRect bounds = main_window ? main_window->frameGeometry() : screen->availableGeometry();
  const QRect frame = OuterRect(window, main_window);
  // Over a main window near the screen's edge, the dialog still opens wholly on screen.
  MoveInside(window, CenteredRect(frame.size(), bounds), screen);
}

QRect KeptInside(const QRect& frame, const QRect& area) {
  const int width = std::min(frame.width(), area.width());
  const int height = std::min(frame.height(), area.height());
  const int area_right = area.x() + area.width(), area_bottom = area.y() + area.height();
  return {Clamp(frame.x(), area.x(), area_right - width), Clamp(frame.y(), area.y(), area_bottom - height), width,
          height};
}

void CloseOnEscape(QWidget& window) {
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
  escape->setObjectName(QStringLiteral("EscapeCloses"));
  escape->setContext(Qt::WindowShortcut);
  QObject::connect(escape, &QShortcut::activated, &window, [&window] { window.close(); });
}

QRect BesideRect(const QRect& main, const QSize& size, const QRect& area, int min_width) {
  // Right and bottom edges here lie just outside their rectangles (QRect's right() and
  // bottom() are the last pixels inside).
  const int width = size.width(), height = size.height();
  const int main_right = main.x() + main.width(), main_bottom = main.y() + main.height();
  const int area_right = area.x() + area.width(), area_bottom = area.y() + area.height();
  const int top = Clamp(main.y(), area.y(), area_bottom - height);
  const int left = Clamp(main.x(), area.x(), area_right - width);
  const int right_room = area_right - main_right - kGap;
  const int left_room = main.x() - kGap - area.x();
  const int below_room = area_bottom - main_bottom - kGap;
  const int above_room = main.y() - kGap - area.y();
  const auto at = [&](int x, int y) { return QRect(x, y, width, height); };
  if (right_room >= width) return at(main_right + kGap, top);
  if (left_room >= width) return at(main.x() - kGap - width, top);
  if (below_room >= height) return at(left, main_bottom + kGap);
  if (above_room >= height) return at(left, main.y() - kGap - height);
  // A narrower window beside the main one is better than a wide one over it.
  const int room = std::max(right_room, left_room);
  if (min_width > 0 && room >= min_width) {
    const int x = right_room >= left_room ? main_right + kGap : main.x() - kGap - room;
    return {x, top, room, height};
  }
  // No side has room: the wider side, as far out as the area allows, so that the part of
  // the main window nearest the other side stays in view.
  if (right_room >= left_room) return at(Clamp(area_right - width, area.x(), area_right), top);
  return at(area.x(), top);
}

void PlaceBesideMainWindow(QWidget& window) {
  QWidget* main_window = FindMainWindow(window);
  QScreen* screen = main_window && main_window->screen() ? main_window->screen() : QGuiApplication::primaryScreen();
  if (!main_window || !screen) {
    CenterOnMainWindow(window);
    return;
  }
  const QRect frame = OuterRect(window, main_window);
  // A resizable window may become narrower, down to what its controls need and to two
  // thirds of its own width: narrower still, it would be of little use.
  const bool resizable = window.minimumWidth() != window.maximumWidth();
  const int frames = frame.width() - window.width();
  const int min_width =
      resizable
          ? std::max({window.minimumSizeHint().width() + frames, window.minimumWidth() + frames, frame.width() * 2 / 3})
          : 0;
  const QRect r = BesideRect(main_window->frameGeometry(), frame.size(), screen->availableGeometry(), min_width);
  if (r.width() != frame.width()) window.resize(r.width() - frames, window.height());
  MoveInside(window, QRect(r.topLeft(), QSize(r.width(), frame.height())), screen);
}
