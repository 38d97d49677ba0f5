// The size and place of the main window: its width from the rows and the toolbar, its
// height from the panels, kept on its screen, and its stay-on-top state.
#include "main_window.h"

#include "center_window.h"
#include "field_tips.h"
#include "instance_slot.h"
#include "main_actions.h"
#include "settings.h"
#include "storage.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QWindow>
#include <algorithm>

namespace {

// The designed client width; the window is never narrower.
constexpr int DesignedClientWidth = 449;

}  // namespace

int FormMain::DefaultWidth() const {
  // The rows decide: their other columns, the field at the digest's width, the body's
  // margins; the rest of the window is no wider than its minimum.
  const QLineEdit& Widest = *HashRow(htSHA512).edit;
  const QMargins Body = digest_rows_->parentWidget()->layout()->contentsMargins();
  const int Rows = digest_rows_->minimumSizeHint().width() - Widest.minimumSizeHint().width() +
                   LineEditWidthForDigits(Widest, 2 * kHashTypeDigestSizes[htSHA512]) + Body.left() + Body.right();
  const int Needed = std::max(client_->minimumSizeHint().width(), Rows);
  const QScreen* Screen = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!Screen) return Needed;
  return std::min(Needed, Screen->availableGeometry().width() - (frameGeometry().width() - width()));
}

int FormMain::FitToScreenHeight(int WindowHeight) const {
  const QScreen* Screen = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!Screen) return WindowHeight;
  return std::min(WindowHeight, Screen->availableGeometry().height() - (frameGeometry().height() - height()));
}

void FormMain::UpdateMinimumWidth() {
  QToolBar* tool_bar = main_actions_->ToolBar();
  // Captions the screen has no room for are dropped (the setting stays as chosen): every
  // command keeps its button.
  const Qt::ToolButtonStyle Style = Settings().ToolbarCaptions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
  if (tool_bar->toolButtonStyle() != Style) tool_bar->setToolButtonStyle(Style);
  // The toolbar keeps the size of its old button style until its layout is redone.
  if (tool_bar->layout()) tool_bar->layout()->invalidate();
  if (const QScreen* Screen = screen();
      Screen && Style == Qt::ToolButtonTextBesideIcon &&
      tool_bar->sizeHint().width() > Screen->availableGeometry().width() - (frameGeometry().width() - width())) {
    tool_bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (tool_bar->layout()) tool_bar->layout()->invalidate();
  }
  int Width = std::max({DesignedClientWidth, client_->minimumSizeHint().width(), tool_bar->sizeHint().width(),
                        menuBar()->sizeHint().width()});
  // Never wider than the screen (long captions at a large scale): there the toolbar keeps
  // its overflow button rather than the window running off the screen.
  if (const QScreen* Screen = screen()) {
    const int Frame = frameGeometry().width() - width();
    Width = std::min(Width, std::max(DesignedClientWidth, Screen->availableGeometry().width() - Frame));
  }
  setMinimumWidth(Width);
  if (width() < Width) resize(Width, height());
}

void FormMain::OffsetFromOtherInstances() {
  const int Slot = ThisInstanceSlot(GetStorageFolder());
  if (Slot <= 0 || isMaximized() || isFullScreen()) return;
  // About a title bar's height down and right per copy already running, kept on screen.
  const int Step = fontMetrics().height() * 2;
  QPoint At = pos() + QPoint(Step, Step) * Slot;
  if (const QScreen* Screen = screen()) {
    const QRect Area = Screen->availableGeometry();
    At.setX(std::clamp(At.x(), Area.left(), std::max(Area.left(), Area.right() - frameGeometry().width())));
    At.setY(std::clamp(At.y(), Area.top(), std::max(Area.top(), Area.bottom() - frameGeometry().height())));
  }
  move(At);
}

void FormMain::KeepOnScreen() {
  const QScreen* Screen = screen();
  if (!Screen || isMaximized() || isFullScreen()) return;
  const QRect Frame = frameGeometry();
  const QRect R = KeptInside(Frame, Screen->availableGeometry());
  if (R.width() < Frame.width() || R.height() < Frame.height())
    resize(width() - (Frame.width() - R.width()), height() - (Frame.height() - R.height()));
  if (R.topLeft() != Frame.topLeft()) move(R.topLeft());
}

void FormMain::CenterOnScreen() {
  const QScreen* Screen = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!Screen) return;
  const QRect Area = Screen->availableGeometry();
  move(Area.x() + (Area.width() - width()) / 2, Area.y() + (Area.height() - height()) / 2);
}

int FormMain::CompactHeight() const {
  // The layout's natural height with the messages panel at none: the top of the panel
  // plus the status bar.
  return client_->layout()->sizeHint().height();
}

int FormMain::ClientHeight() const { return client_->height(); }

void FormMain::SetClientHeight(int Height) {
  // Everything above the client area (the menu bar) keeps its height.
  const int Above =
      isVisible() && client_->height() > 0 ? height() - client_->height() : menuBar()->sizeHint().height();
  // Never taller than the screen: the rows scroll instead; grown near the screen's bottom,
  // the window moves up.
  resize(width(), FitToScreenHeight(Height + Above));
  if (isVisible()) KeepOnScreen();
}

// --- stay on top --------------------------------------------------------------------

void FormMain::SetStaysOnTop(QWidget* Window, bool OnTop) {
  Qt::WindowFlags Flags = Window->windowFlags();
  if (Flags.testFlag(Qt::WindowStaysOnTopHint) == OnTop) return;
  Flags.setFlag(Qt::WindowStaysOnTopHint, OnTop);
  if (Window->isVisible() && Window->windowHandle()) {
    // Changing the widget's flags would hide the window, and a modal dialog would end;
    // the window system is told directly instead.
    Window->overrideWindowFlags(Flags);
    Window->windowHandle()->setFlags(Flags);
  } else {
    Window->setWindowFlags(Flags);
  }
}

void FormMain::PropagateStayOnTop(QWidget* Window) {
  if (!Window || Window == this || !Window->isVisible()) return;
  const Qt::WindowType Type = Window->windowType();
  if (Type == Qt::Popup || Type == Qt::ToolTip) return;
  // The activated window first returns to the normal order, then follows this one.
  SetStaysOnTop(Window, windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}
