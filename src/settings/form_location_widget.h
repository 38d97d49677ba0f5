// Binds a placement tracker to a QWidget: an event filter reports the window's close,
// show and hide (those the program causes, not the window system's minimizing) and its
// window-state changes, and the widget's destroyed signal unbinds the tracker.
#pragma once

#include "form_location.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class WidgetFormWindow final : public QObject, public FormWindow {
 public:
  explicit WidgetFormWindow(QWidget* widget);
  ~WidgetFormWindow() override;

  QWidget* Widget() const { return widget_; }

  FormBounds GetBounds() const override;
  void SetBounds(const FormBounds& bounds) override;
  FormBounds GetNormalBounds() const override;
  void SetNormalBounds(const FormBounds& bounds) override;
  std::int32_t GetWindowState() const override;
  void SetWindowState(std::int32_t state) override;
  void SetPositionDesigned() override;
  bool IsVisible() const override;
  FormBounds GetDesktopBounds() const override;
  bool Hook(FormLocationTracker& tracker) override;
  void Unhook(FormLocationTracker& tracker) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool IsNormal() const;
  // Outer left and top of a client rectangle, with the window's current frame.
  FormBounds FromClient(const QRect& client) const;

  QPointer<QWidget> widget_;
  FormLocationTracker* tracker_ = nullptr;
  QMetaObject::Connection destroyed_;
};

// Binds Tracker to Widget; nullptr unbinds it.
void BindFormLocation(FormLocationTracker& tracker, QWidget* widget);
// The widget Tracker is bound to, or nullptr.
QWidget* BoundWidget(const FormLocationTracker& tracker);

// The rectangle enclosing all screens; a provider replaces it (tests), an empty one
// brings the screens back.
FormBounds VirtualDesktopBounds();
void SetDesktopBoundsProvider(std::function<FormBounds()> provider);
