/*
 * Centres a window over the visible main window's frame, or over the free area of a screen when no
 * main window shows.
 */
#include "uCenterWindow.h"

#include "uFunctions.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QWidget* FindMainWindow(const QWidget& Except) {
  // Except keeps a window from being centred on itself.
  for (QWidget* W : QApplication::topLevelWidgets())
    if (W != &Except && W->objectName() == QLatin1String("FormMain") && W->isVisible()) return W;
  return nullptr;
}

}  // namespace

void CenterOnMainWindow(QWidget& Window) {
  QRect Bounds;
  if (QWidget* Main = FindMainWindow(Window)) {
    Bounds = Main->frameGeometry();
  } else {
    QScreen* Screen = Window.screen() ? Window.screen() : QGuiApplication::primaryScreen();
    if (!Screen) return;
    Bounds = Screen->availableGeometry();
  }
  // Before the first showing the window has no frame yet; its client size is close enough.
  const QRect Frame = Window.isVisible() ? Window.frameGeometry() : QRect(Window.pos(), Window.size());
  // A 400 by 300 window over bounds of 1000 by 800 at (100, 50) moves to (400, 300).
  TRect R = SizeRect(Frame.width(), Frame.height());
  CenterRect(R, TRect::FromQRect(Bounds));
  Window.move(R.Left, R.Top);
}
