// Binds a placement tracker to a QWidget: an event filter reports the window's close,
// show and hide (those the program causes, not the window system's minimizing) and its
// window-state changes, and the widget's destroyed signal unbinds the tracker.
#pragma once

#include "uFormLocation.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class TWidgetFormWindow final : public QObject, public TFormWindow {
 public:
  explicit TWidgetFormWindow(QWidget* Widget);
  ~TWidgetFormWindow() override;

  QWidget* Widget() const { return FWidget; }

  TFormBounds GetBounds() const override;
  void SetBounds(const TFormBounds& Bounds) override;
  TFormBounds GetNormalBounds() const override;
  void SetNormalBounds(const TFormBounds& Bounds) override;
  std::int32_t GetWindowState() const override;
  void SetWindowState(std::int32_t State) override;
  void SetPositionDesigned() override;
  bool IsVisible() const override;
  TFormBounds GetDesktopBounds() const override;
  bool Hook(TFormLocationTracker& Tracker) override;
  void Unhook(TFormLocationTracker& Tracker) override;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  bool IsNormal() const;
  // Outer left and top of a client rectangle, with the window's current frame.
  TFormBounds FromClient(const QRect& Client) const;

  QPointer<QWidget> FWidget;
  TFormLocationTracker* FTracker = nullptr;
  QMetaObject::Connection FDestroyed;
};

// Binds Tracker to Widget; nullptr unbinds it.
void BindFormLocation(TFormLocationTracker& Tracker, QWidget* Widget);
// The widget Tracker is bound to, or nullptr.
QWidget* BoundWidget(const TFormLocationTracker& Tracker);

// The rectangle enclosing all screens; a provider replaces it (tests), an empty one
// brings the screens back.
TFormBounds VirtualDesktopBounds();
void SetDesktopBoundsProvider(std::function<TFormBounds()> Provider);
