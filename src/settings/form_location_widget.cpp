#include "form_location_widget.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {

std::function<FormBounds()>& DesktopProvider() {
  static std::function<FormBounds()> P;
  return P;
}

constexpr Qt::WindowStates PlacementStates = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

FormBounds VirtualDesktopBounds() {
  if (DesktopProvider()) return DesktopProvider()();
  QRect All;
  for (const QScreen* Screen : QGuiApplication::screens()) All = All.united(Screen->geometry());
  return {All.x(), All.y(), All.width(), All.height()};
}

void SetDesktopBoundsProvider(std::function<FormBounds()> Provider) { DesktopProvider() = std::move(Provider); }

WidgetFormWindow::WidgetFormWindow(QWidget* Widget) : widget_(Widget) {}

WidgetFormWindow::~WidgetFormWindow() {
  if (tracker_) Unhook(*tracker_);
}

bool WidgetFormWindow::IsNormal() const { return widget_ && !(widget_->windowState() & PlacementStates); }

FormBounds WidgetFormWindow::FromClient(const QRect& Client) const {
  const QPoint Frame = widget_->geometry().topLeft() - widget_->pos();
  return {Client.x() - Frame.x(), Client.y() - Frame.y(), Client.width(), Client.height()};
}

// Outside the normal state a window's own rectangle is the one it returns to: the
// placement logic never sees the maximized geometry.
FormBounds WidgetFormWindow::GetBounds() const {
  if (!widget_) return {};
  if (!IsNormal()) return GetNormalBounds();
  return {widget_->x(), widget_->y(), widget_->width(), widget_->height()};
}

void WidgetFormWindow::SetBounds(const FormBounds& Bounds) {
  if (!widget_) return;
  if (!IsNormal()) {
    SetNormalBounds(Bounds);
    return;
  }
  widget_->move(Bounds.Left, Bounds.Top);
  widget_->resize(Bounds.Width, Bounds.Height);
}

FormBounds WidgetFormWindow::GetNormalBounds() const {
  if (!widget_) return {};
  const QRect Normal = widget_->normalGeometry();
  if (IsNormal() || !Normal.isValid()) return {widget_->x(), widget_->y(), widget_->width(), widget_->height()};
  return FromClient(Normal);
}

void WidgetFormWindow::SetNormalBounds(const FormBounds& Bounds) {
  if (!widget_) return;
  const Qt::WindowStates State = widget_->windowState();
  // A minimized window keeps its rectangle; a maximized or full-screen one keeps the
  // rectangle it returns to only in Qt's own records, which the normal state writes.
  const bool Away = State & (Qt::WindowMaximized | Qt::WindowFullScreen);
  if (Away) widget_->setWindowState(State & ~PlacementStates);
  widget_->move(Bounds.Left, Bounds.Top);
  widget_->resize(Bounds.Width, Bounds.Height);
  if (Away) widget_->setWindowState(State);
}

std::int32_t WidgetFormWindow::GetWindowState() const {
  if (!widget_) return wsNormal;
  const Qt::WindowStates State = widget_->windowState();
  if (State & Qt::WindowMinimized) return wsMinimized;
  if (State & Qt::WindowFullScreen) return wsFullScreen;
  if (State & Qt::WindowMaximized) return wsMaximized;
  return wsNormal;
}

void WidgetFormWindow::SetWindowState(std::int32_t State) {
  if (!widget_) return;
  Qt::WindowStates Qs = widget_->windowState() & ~PlacementStates;
  switch (State) {
    case wsMinimized: Qs |= Qt::WindowMinimized; break;
    case wsMaximized: Qs |= Qt::WindowMaximized; break;
    case wsFullScreen: Qs |= Qt::WindowFullScreen; break;
    default: break;
  }
  widget_->setWindowState(Qs);
}

void WidgetFormWindow::SetPositionDesigned() {
  // A moved window is neither centred on its parent nor placed by the window system.
  if (widget_) widget_->setAttribute(Qt::WA_Moved);
}

bool WidgetFormWindow::IsVisible() const { return widget_ && widget_->isVisible(); }

FormBounds WidgetFormWindow::GetDesktopBounds() const { return VirtualDesktopBounds(); }

bool WidgetFormWindow::Hook(FormLocationTracker& Tracker) {
  tracker_ = &Tracker;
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

void WidgetFormWindow::Unhook(FormLocationTracker& Tracker) {
  if (tracker_ != &Tracker) return;
  QObject::disconnect(destroyed_);
  if (widget_) widget_->removeEventFilter(this);
  tracker_ = nullptr;
}

bool WidgetFormWindow::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != widget_ || !tracker_) return false;
  switch (Event->type()) {
    case QEvent::Close: tracker_->HandleClose(); break;
    // Spontaneous show and hide events stand for the window system's minimizing and
    // restoring; the window stays visible in between.
    case QEvent::Show:
      if (!Event->spontaneous()) tracker_->HandleVisibleChanged(true);
      break;
    case QEvent::Hide:
      if (!Event->spontaneous()) tracker_->HandleVisibleChanged(false);
      break;
    case QEvent::WindowStateChange: tracker_->HandleWindowStateChange(); break;
    default: break;
  }
  return false;
}

void BindFormLocation(FormLocationTracker& Tracker, QWidget* Widget) {
  Tracker.SetForm(Widget ? std::make_unique<WidgetFormWindow>(Widget) : nullptr);
}

QWidget* BoundWidget(const FormLocationTracker& Tracker) {
  const auto* Binding = dynamic_cast<const WidgetFormWindow*>(Tracker.Form());
  return Binding ? Binding->Widget() : nullptr;
}
