#include "form_location_widget.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {

std::function<FormBounds()>& DesktopProvider() {
  static std::function<FormBounds()> p;
  return p;
}

constexpr Qt::WindowStates kPlacementStates = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

FormBounds VirtualDesktopBounds() {
  if (DesktopProvider()) return DesktopProvider()();
  QRect all;
  for (const QScreen* screen : QGuiApplication::screens()) all = all.united(screen->geometry());
  return {all.x(), all.y(), all.width(), all.height()};
}

void SetDesktopBoundsProvider(std::function<FormBounds()> provider) { DesktopProvider() = std::move(provider); }

WidgetFormWindow::WidgetFormWindow(QWidget* widget) : widget_(widget) {}

WidgetFormWindow::~WidgetFormWindow() {
  if (tracker_) Unhook(*tracker_);
}

bool WidgetFormWindow::IsNormal() const { return widget_ && !(widget_->windowState() & kPlacementStates); }

FormBounds WidgetFormWindow::FromClient(const QRect& client) const {
  const QPoint frame = widget_->geometry().topLeft() - widget_->pos();
  return {client.x() - frame.x(), client.y() - frame.y(), client.width(), client.height()};
}

// Outside the normal state a window's own rectangle is the one it returns to: the
// placement logic never sees the maximized geometry.
FormBounds WidgetFormWindow::GetBounds() const {
  if (!widget_) return {};
  if (!IsNormal()) return GetNormalBounds();
  return {widget_->x(), widget_->y(), widget_->width(), widget_->height()};
}

void WidgetFormWindow::SetBounds(const FormBounds& bounds) {
  if (!widget_) return;
  if (!IsNormal()) {
    SetNormalBounds(bounds);
    return;
  }
  widget_->move(bounds.left, bounds.top);
  widget_->resize(bounds.width, bounds.height);
}

FormBounds WidgetFormWindow::GetNormalBounds() const {
  if (!widget_) return {};
  const QRect normal = widget_->normalGeometry();
  if (IsNormal() || !normal.isValid()) return {widget_->x(), widget_->y(), widget_->width(), widget_->height()};
  return FromClient(normal);
}

void WidgetFormWindow::SetNormalBounds(const FormBounds& bounds) {
  if (!widget_) return;
  const Qt::WindowStates state = widget_->windowState();
  // A minimized window keeps its rectangle; a maximized or full-screen one keeps the
  // rectangle it returns to only in Qt's own records, which the normal state writes.
  const bool away = state & (Qt::WindowMaximized | Qt::WindowFullScreen);
  if (away) widget_->setWindowState(state & ~kPlacementStates);
  widget_->move(bounds.left, bounds.top);
  widget_->resize(bounds.width, bounds.height);
  if (away) widget_->setWindowState(state);
}

std::int32_t WidgetFormWindow::GetWindowState() const {
  if (!widget_) return wsNormal;
  const Qt::WindowStates state = widget_->windowState();
  if (state & Qt::WindowMinimized) return wsMinimized;
  if (state & Qt::WindowFullScreen) return wsFullScreen;
  if (state & Qt::WindowMaximized) return wsMaximized;
  return wsNormal;
}

void WidgetFormWindow::SetWindowState(std::int32_t state) {
  if (!widget_) return;
  Qt::WindowStates qs = widget_->windowState() & ~kPlacementStates;
  switch (state) {
    case wsMinimized: qs |= Qt::WindowMinimized; break;
    case wsMaximized: qs |= Qt::WindowMaximized; break;
    case wsFullScreen: qs |= Qt::WindowFullScreen; break;
    default: break;
  }
  widget_->setWindowState(qs);
}

void WidgetFormWindow::SetPositionDesigned() {
  // A moved window is neither centred on its parent nor placed by the window system.
  if (widget_) widget_->setAttribute(Qt::WA_Moved);
}

bool WidgetFormWindow::IsVisible() const { return widget_ && widget_->isVisible(); }

FormBounds WidgetFormWindow::GetDesktopBounds() const { return VirtualDesktopBounds(); }

bool WidgetFormWindow::Hook(FormLocationTracker& tracker) {
  tracker_ = &tracker;
  if (!widget_) return false;
  widget_->installEventFilter(this);
  // No context object: the binding may go away inside this very call (HandleDestroy), and
  // Unhook disconnects it in any case.
  destroyed_ = QObject::connect(widget_.data(), &QObject::destroyed, [this] {
    if (tracker_) tracker_->HandleDestroy();  // deletes this binding: nothing may follow
  });
  // Qt reports state changes to every listener, so the tracker always hears them.
  return true;
}

void WidgetFormWindow::Unhook(FormLocationTracker& tracker) {
  if (tracker_ != &tracker) return;
  QObject::disconnect(destroyed_);
  if (widget_) widget_->removeEventFilter(this);
  tracker_ = nullptr;
}

bool WidgetFormWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != widget_ || !tracker_) return false;
  switch (event->type()) {
    case QEvent::Close: tracker_->HandleClose(); break;
    // Spontaneous show and hide events stand for the window system's minimizing and
    // restoring; the window stays visible in between.
    case QEvent::Show:
      if (!event->spontaneous()) tracker_->HandleVisibleChanged(true);
      break;
    case QEvent::Hide:
      if (!event->spontaneous()) tracker_->HandleVisibleChanged(false);
      break;
    case QEvent::WindowStateChange: tracker_->HandleWindowStateChange(); break;
    default: break;
  }
  return false;
}

void BindFormLocation(FormLocationTracker& tracker, QWidget* widget) {
  tracker.SetForm(widget ? std::make_unique<WidgetFormWindow>(widget) : nullptr);
}

QWidget* BoundWidget(const FormLocationTracker& tracker) {
  const auto* binding = dynamic_cast<const WidgetFormWindow*>(tracker.Form());
  return binding ? binding->Widget() : nullptr;
}
