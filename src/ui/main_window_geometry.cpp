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
constexpr int kDesignedClientWidth = 449;

}  // namespace

int MainWindow::DefaultWidth() const {
  // The rows decide: their other columns, the field at the digest's width, the body's
  // margins; the rest of the window is no wider than its minimum.
  const QLineEdit& widest = *HashRow(htSHA512).edit;
  const QMargins body = digest_rows_->parentWidget()->layout()->contentsMargins();
  const int rows = digest_rows_->minimumSizeHint().width() - widest.minimumSizeHint().width() +
                   LineEditWidthForDigits(widest, 2 * kHashTypeDigestSizes[htSHA512]) + body.left() + body.right();
  const int needed = std::max(client_->minimumSizeHint().width(), rows);
  const QScreen* shown_on = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!shown_on) return needed;
  return std::min(needed, shown_on->availableGeometry().width() - (frameGeometry().width() - width()));
}

int MainWindow::FitToScreenHeight(int window_height) const {
  const QScreen* shown_on = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!shown_on) return window_height;
  return std::min(window_height, shown_on->availableGeometry().height() - (frameGeometry().height() - height()));
}

void MainWindow::UpdateMinimumWidth() {
  QToolBar* tool_bar = main_actions_->ToolBar();
  // Captions the screen has no room for are dropped (the setting stays as chosen): every
  // command keeps its button.
  const Qt::ToolButtonStyle style = Settings().ToolbarCaptions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
  if (tool_bar->toolButtonStyle() != style) tool_bar->setToolButtonStyle(style);
  // The toolbar keeps the size of its old button style until its layout is redone.
  if (tool_bar->layout()) tool_bar->layout()->invalidate();
  if (const QScreen* shown_on = screen();
      shown_on && style == Qt::ToolButtonTextBesideIcon &&
      tool_bar->sizeHint().width() > shown_on->availableGeometry().width() - (frameGeometry().width() - width())) {
    tool_bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (tool_bar->layout()) tool_bar->layout()->invalidate();
  }
  int least = std::max({kDesignedClientWidth, client_->minimumSizeHint().width(), tool_bar->sizeHint().width(),
                        menuBar()->sizeHint().width()});
  // Never wider than the screen (long captions at a large scale): there the toolbar keeps
  // its overflow button rather than the window running off the screen.
  if (const QScreen* shown_on = screen()) {
    const int frame = frameGeometry().width() - width();
    least = std::min(least, std::max(kDesignedClientWidth, shown_on->availableGeometry().width() - frame));
  }
  setMinimumWidth(least);
  if (width() < least) resize(least, height());
}

void MainWindow::OffsetFromOtherInstances() {
  const int slot = ThisInstanceSlot(GetStorageFolder());
  if (slot <= 0 || isMaximized() || isFullScreen()) return;
  // About a title bar's height down and right per copy already running, kept on screen.
  const int step = fontMetrics().height() * 2;
  QPoint at = pos() + QPoint(step, step) * slot;
  if (const QScreen* shown_on = screen()) {
    const QRect area = shown_on->availableGeometry();
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - frameGeometry().width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - frameGeometry().height())));
  }
  move(at);
}

void MainWindow::KeepOnScreen() {
  const QScreen* shown_on = screen();
  if (!shown_on || isMaximized() || isFullScreen()) return;
  const QRect frame = frameGeometry();
  const QRect r = KeptInside(frame, shown_on->availableGeometry());
  if (r.width() < frame.width() || r.height() < frame.height())
    resize(width() - (frame.width() - r.width()), height() - (frame.height() - r.height()));
  if (r.topLeft() != frame.topLeft()) move(r.topLeft());
}

void MainWindow::CenterOnScreen() {
  const QScreen* shown_on = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!shown_on) return;
  const QRect area = shown_on->availableGeometry();
  move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

int MainWindow::CompactHeight() const {
  // The layout's natural height with the messages panel at none: the top of the panel
  // plus the status bar.
  return client_->layout()->sizeHint().height();
}

int MainWindow::ClientHeight() const { return client_->height(); }

void MainWindow::SetClientHeight(int client_height) {
  // Everything above the client area (the menu bar) keeps its height.
  const int above =
      isVisible() && client_->height() > 0 ? height() - client_->height() : menuBar()->sizeHint().height();
  // Never taller than the screen: the rows scroll instead; grown near the screen's bottom,
  // the window moves up.
  resize(width(), FitToScreenHeight(client_height + above));
  if (isVisible()) KeepOnScreen();
}

// --- stay on top --------------------------------------------------------------------

void MainWindow::SetStaysOnTop(QWidget* window, bool on_top) {
  Qt::WindowFlags flags = window->windowFlags();
  if (flags.testFlag(Qt::WindowStaysOnTopHint) == on_top) return;
  flags.setFlag(Qt::WindowStaysOnTopHint, on_top);
  if (window->isVisible() && window->windowHandle()) {
    // Changing the widget's flags would hide the window, and a modal dialog would end;
    // the window system is told directly instead.
    window->overrideWindowFlags(flags);
    window->windowHandle()->setFlags(flags);
  } else {
    window->setWindowFlags(flags);
  }
}

void MainWindow::PropagateStayOnTop(QWidget* window) {
  if (!window || window == this || !window->isVisible()) return;
  const Qt::WindowType type = window->windowType();
  if (type == Qt::Popup || type == Qt::ToolTip) return;
  // The activated window first returns to the normal order, then follows this one.
  SetStaysOnTop(window, windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}
