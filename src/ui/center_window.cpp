#include "center_window.h"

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
  const TRect R = KeptInside(Frame.left(), Frame.top(), Frame.width(), Frame.height(),
                             TRect::FromQRect(Screen->availableGeometry()));
  const int Frames = Frame.width() - Window.width(), TitleAndBorders = Frame.height() - Window.height();
  if (R.Width() < Frame.width() || R.Height() < Frame.height())
    Window.resize(std::max(1, R.Width() - Frames), std::max(1, R.Height() - TitleAndBorders));
  Window.move(R.Left, R.Top);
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
  TRect R = SizeRect(Frame.width(), Frame.height());
  CenterRect(R, TRect::FromQRect(Bounds));
  // Over a main window near the screen's edge, the dialog still opens wholly on screen.
  MoveInside(Window, QRect(R.Left, R.Top, Frame.width(), Frame.height()), Screen);
}

TRect KeptInside(int Left, int Top, int Width, int Height, const TRect& Area) {
  Width = std::min(Width, Area.Width());
  Height = std::min(Height, Area.Height());
  Left = Clamp(Left, Area.Left, Area.Right - Width);
  Top = Clamp(Top, Area.Top, Area.Bottom - Height);
  return TRect{Left, Top, Left + Width, Top + Height};
}

void CloseOnEscape(QWidget& Window) {
  auto* Escape = new QShortcut(QKeySequence(Qt::Key_Escape), &Window);
  Escape->setObjectName(QStringLiteral("EscapeCloses"));
  Escape->setContext(Qt::WindowShortcut);
  QObject::connect(Escape, &QShortcut::activated, &Window, [&Window] { Window.close(); });
}

TRect BesideRect(const TRect& Main, int Width, int Height, const TRect& Area, int MinWidth) {
  const int Top = Clamp(Main.Top, Area.Top, Area.Bottom - Height);
  const int Left = Clamp(Main.Left, Area.Left, Area.Right - Width);
  const int RightRoom = Area.Right - Main.Right - Gap;
  const int LeftRoom = Main.Left - Gap - Area.Left;
  const int BelowRoom = Area.Bottom - Main.Bottom - Gap;
  const int AboveRoom = Main.Top - Gap - Area.Top;
  const auto At = [&](int X, int Y) { return TRect{X, Y, X + Width, Y + Height}; };
  if (RightRoom >= Width) return At(Main.Right + Gap, Top);
  if (LeftRoom >= Width) return At(Main.Left - Gap - Width, Top);
  if (BelowRoom >= Height) return At(Left, Main.Bottom + Gap);
  if (AboveRoom >= Height) return At(Left, Main.Top - Gap - Height);
  // A narrower window beside the main one is better than a wide one over it.
  const int Room = std::max(RightRoom, LeftRoom);
  if (MinWidth > 0 && Room >= MinWidth) {
    const int X = RightRoom >= LeftRoom ? Main.Right + Gap : Main.Left - Gap - Room;
    return TRect{X, Top, X + Room, Top + Height};
  }
  // No side has room: the wider side, as far out as the area allows, so that the part of
  // the main window nearest the other side stays in view.
  if (RightRoom >= LeftRoom) return At(Clamp(Area.Right - Width, Area.Left, Area.Right), Top);
  return At(Area.Left, Top);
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
  const TRect R = BesideRect(TRect::FromQRect(Main->frameGeometry()), Frame.width(), Frame.height(),
                             TRect::FromQRect(Screen->availableGeometry()), MinWidth);
  if (R.Width() != Frame.width()) Window.resize(R.Width() - Frames, Window.height());
  MoveInside(Window, QRect(R.Left, R.Top, R.Width(), Frame.height()), Screen);
}
