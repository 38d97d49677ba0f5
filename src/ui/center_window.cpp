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

QWidget* FindMainWindow(const QWidget& Except) {
  for (QWidget* W : QApplication::topLevelWidgets())
    if (W != &Except && W->objectName() == QLatin1String("FormMain") && W->isVisible()) return W;
  return nullptr;
}

// Before the first showing the window has no frame yet; it will get one like the main
// window's (title bar and borders), so that frame is added to its size.
QRect OuterRect(const QWidget& Window, const QWidget* Main) {
  if (Window.isVisible()) return Window.frameGeometry();
  QMargins Frame;
  if (Main) {
    const QRect Outer = Main->frameGeometry(), Inner = Main->geometry();
    Frame = QMargins(Inner.left() - Outer.left(), Inner.top() - Outer.top(), Outer.right() - Inner.right(),
                     Outer.bottom() - Inner.bottom());
  }
  return QRect(Window.pos(), Window.size()).marginsAdded(Frame);
}

QScreen* ScreenOf(const QWidget* Main, const QWidget& Window) {
  if (Main && Main->screen()) return Main->screen();
  return Window.screen() ? Window.screen() : QGuiApplication::primaryScreen();
}

// Moves (and if need be shrinks) Window so that its frame Frame lies wholly in the
// available area of Screen.
void MoveInside(QWidget& Window, const QRect& Frame, const QScreen* Screen) {
  if (!Screen) return;
  const QRect R = KeptInside(Frame, Screen->availableGeometry());
  const int Frames = Frame.width() - Window.width(), TitleAndBorders = Frame.height() - Window.height();
  if (R.width() < Frame.width() || R.height() < Frame.height())
    Window.resize(std::max(1, R.width() - Frames), std::max(1, R.height() - TitleAndBorders));
  Window.move(R.topLeft());
}

// The gap between the two windows' frames.
constexpr int Gap = 8;

int Clamp(int Value, int Low, int High) { return High < Low ? Low : std::clamp(Value, Low, High); }

}  // namespace

void CenterOnMainWindow(QWidget& Window) {
  QWidget* Main = FindMainWindow(Window);
  QScreen* Screen = ScreenOf(Main, Window);
  if (!Main && !Screen) return;
  const QRect Bounds = Main ? Main->frameGeometry() : Screen->availableGeometry();
  const QRect Frame = OuterRect(Window, Main);
  // Over a main window near the screen's edge, the dialog still opens wholly on screen.
  MoveInside(Window, CenteredRect(Frame.size(), Bounds), Screen);
}

QRect KeptInside(const QRect& frame, const QRect& area) {
  const int width = std::min(frame.width(), area.width());
  const int height = std::min(frame.height(), area.height());
  const int area_right = area.x() + area.width(), area_bottom = area.y() + area.height();
  return {Clamp(frame.x(), area.x(), area_right - width), Clamp(frame.y(), area.y(), area_bottom - height), width,
          height};
}

void CloseOnEscape(QWidget& Window) {
  auto* Escape = new QShortcut(QKeySequence(Qt::Key_Escape), &Window);
  Escape->setObjectName(QStringLiteral("EscapeCloses"));
  Escape->setContext(Qt::WindowShortcut);
  QObject::connect(Escape, &QShortcut::activated, &Window, [&Window] { Window.close(); });
}

QRect BesideRect(const QRect& main, const QSize& size, const QRect& area, int min_width) {
  // Right and bottom edges here lie just outside their rectangles (QRect's right() and
  // bottom() are the last pixels inside).
  const int width = size.width(), height = size.height();
  const int main_right = main.x() + main.width(), main_bottom = main.y() + main.height();
  const int area_right = area.x() + area.width(), area_bottom = area.y() + area.height();
  const int top = Clamp(main.y(), area.y(), area_bottom - height);
  const int left = Clamp(main.x(), area.x(), area_right - width);
  const int right_room = area_right - main_right - Gap;
  const int left_room = main.x() - Gap - area.x();
  const int below_room = area_bottom - main_bottom - Gap;
  const int above_room = main.y() - Gap - area.y();
  const auto at = [&](int x, int y) { return QRect(x, y, width, height); };
  if (right_room >= width) return at(main_right + Gap, top);
  if (left_room >= width) return at(main.x() - Gap - width, top);
  if (below_room >= height) return at(left, main_bottom + Gap);
  if (above_room >= height) return at(left, main.y() - Gap - height);
  // A narrower window beside the main one is better than a wide one over it.
  const int room = std::max(right_room, left_room);
  if (min_width > 0 && room >= min_width) {
    const int x = right_room >= left_room ? main_right + Gap : main.x() - Gap - room;
    return {x, top, room, height};
  }
  // No side has room: the wider side, as far out as the area allows, so that the part of
  // the main window nearest the other side stays in view.
  if (right_room >= left_room) return at(Clamp(area_right - width, area.x(), area_right), top);
  return at(area.x(), top);
}

void PlaceBesideMainWindow(QWidget& Window) {
  QWidget* Main = FindMainWindow(Window);
  QScreen* Screen = Main && Main->screen() ? Main->screen() : QGuiApplication::primaryScreen();
  if (!Main || !Screen) {
    CenterOnMainWindow(Window);
    return;
  }
  const QRect Frame = OuterRect(Window, Main);
  // A resizable window may become narrower, down to what its controls need and to two
  // thirds of its own width: narrower still, it would be of little use.
  const bool Resizable = Window.minimumWidth() != Window.maximumWidth();
  const int Frames = Frame.width() - Window.width();
  const int MinWidth =
      Resizable
          ? std::max({Window.minimumSizeHint().width() + Frames, Window.minimumWidth() + Frames, Frame.width() * 2 / 3})
          : 0;
  const QRect R = BesideRect(Main->frameGeometry(), Frame.size(), Screen->availableGeometry(), MinWidth);
  if (R.width() != Frame.width()) Window.resize(R.width() - Frames, Window.height());
  MoveInside(Window, QRect(R.topLeft(), QSize(R.width(), Frame.height())), Screen);
}
