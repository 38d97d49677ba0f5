#include "uFormLocationWidget.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {

std::function<TFormBounds()>& DesktopProvider() {
  static std::function<TFormBounds()> P;
  return P;
}

constexpr Qt::WindowStates PlacementStates = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

TFormBounds VirtualDesktopBounds() {
  if (DesktopProvider()) return DesktopProvider()();
  QRect All;
  for (const QScreen* Screen : QGuiApplication::screens()) All = All.united(Screen->geometry());
  return {All.x(), All.y(), All.width(), All.height()};
}

void SetDesktopBoundsProvider(std::function<TFormBounds()> Provider) { DesktopProvider() = std::move(Provider); }

TWidgetFormWindow::TWidgetFormWindow(QWidget* Widget) : FWidget(Widget) {}

TWidgetFormWindow::~TWidgetFormWindow() {
  if (FTracker) Unhook(*FTracker);
}

bool TWidgetFormWindow::IsNormal() const { return FWidget && !(FWidget->windowState() & PlacementStates); }

TFormBounds TWidgetFormWindow::FromClient(const QRect& Client) const {
  const QPoint Frame = FWidget->geometry().topLeft() - FWidget->pos();
  return {Client.x() - Frame.x(), Client.y() - Frame.y(), Client.width(), Client.height()};
}

// Outside the normal state a window's own rectangle is the one it returns to: the
// placement logic never sees the maximized geometry.
TFormBounds TWidgetFormWindow::GetBounds() const {
  if (!FWidget) return {};
  if (!IsNormal()) return GetNormalBounds();
  return {FWidget->x(), FWidget->y(), FWidget->width(), FWidget->height()};
}

void TWidgetFormWindow::SetBounds(const TFormBounds& Bounds) {
  if (!FWidget) return;
  if (!IsNormal()) {
    SetNormalBounds(Bounds);
    return;
  }
  FWidget->move(Bounds.Left, Bounds.Top);
  FWidget->resize(Bounds.Width, Bounds.Height);
}

TFormBounds TWidgetFormWindow::GetNormalBounds() const {
  if (!FWidget) return {};
  const QRect Normal = FWidget->normalGeometry();
  if (IsNormal() || !Normal.isValid()) return {FWidget->x(), FWidget->y(), FWidget->width(), FWidget->height()};
  return FromClient(Normal);
}

void TWidgetFormWindow::SetNormalBounds(const TFormBounds& Bounds) {
  if (!FWidget) return;
  const Qt::WindowStates State = FWidget->windowState();
  // A minimized window keeps its rectangle; a maximized or full-screen one keeps the
  // rectangle it returns to only in Qt's own records, which the normal state writes.
  const bool Away = State & (Qt::WindowMaximized | Qt::WindowFullScreen);
  if (Away) FWidget->setWindowState(State & ~PlacementStates);
  FWidget->move(Bounds.Left, Bounds.Top);
  FWidget->resize(Bounds.Width, Bounds.Height);
  if (Away) FWidget->setWindowState(State);
}

std::int32_t TWidgetFormWindow::GetWindowState() const {
  if (!FWidget) return wsNormal;
  const Qt::WindowStates State = FWidget->windowState();
  if (State & Qt::WindowMinimized) return wsMinimized;
  if (State & Qt::WindowFullScreen) return wsFullScreen;
  if (State & Qt::WindowMaximized) return wsMaximized;
  return wsNormal;
}

void TWidgetFormWindow::SetWindowState(std::int32_t State) {
  if (!FWidget) return;
  Qt::WindowStates Qs = FWidget->windowState() & ~PlacementStates;
  switch (State) {
    case wsMinimized: Qs |= Qt::WindowMinimized; break;
    case wsMaximized: Qs |= Qt::WindowMaximized; break;
    case wsFullScreen: Qs |= Qt::WindowFullScreen; break;
    default: break;
  }
  FWidget->setWindowState(Qs);
}

void TWidgetFormWindow::SetPositionDesigned() {
  // A moved window is neither centred on its parent nor placed by the window system.
  if (FWidget) FWidget->setAttribute(Qt::WA_Moved);
}

bool TWidgetFormWindow::IsVisible() const { return FWidget && FWidget->isVisible(); }

TFormBounds TWidgetFormWindow::GetDesktopBounds() const { return VirtualDesktopBounds(); }

bool TWidgetFormWindow::Hook(TFormLocationTracker& Tracker) {
  FTracker = &Tracker;
  if (!FWidget) return false;
  FWidget->installEventFilter(this);
  // No context object: the binding may go away inside this very call (HandleDestroy), and
  // Unhook disconnects it in any case.
  FDestroyed = QObject::connect(FWidget.data(), &QObject::destroyed, [this] {
    if (FTracker) FTracker->HandleDestroy();  // deletes this binding: nothing may follow
  });
  // Qt reports state changes to every listener, so the tracker always hears them.
  return true;
}

void TWidgetFormWindow::Unhook(TFormLocationTracker& Tracker) {
  if (FTracker != &Tracker) return;
  QObject::disconnect(FDestroyed);
  if (FWidget) FWidget->removeEventFilter(this);
  FTracker = nullptr;
}

bool TWidgetFormWindow::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != FWidget || !FTracker) return false;
  switch (Event->type()) {
    case QEvent::Close: FTracker->HandleClose(); break;
    // Spontaneous show and hide events stand for the window system's minimizing and
    // restoring; the window stays visible in between.
    case QEvent::Show:
      if (!Event->spontaneous()) FTracker->HandleVisibleChanged(true);
      break;
    case QEvent::Hide:
      if (!Event->spontaneous()) FTracker->HandleVisibleChanged(false);
      break;
    case QEvent::WindowStateChange: FTracker->HandleWindowStateChange(); break;
    default: break;
  }
  return false;
}

void BindFormLocation(TFormLocationTracker& Tracker, QWidget* Widget) {
  Tracker.SetForm(Widget ? std::make_unique<TWidgetFormWindow>(Widget) : nullptr);
}

QWidget* BoundWidget(const TFormLocationTracker& Tracker) {
  const auto* Binding = dynamic_cast<const TWidgetFormWindow*>(Tracker.Form());
  return Binding ? Binding->Widget() : nullptr;
}
