// The controller on a Qt event loop: a batch the worker announces becomes one posted event
// to an object on the controller's thread, whose handling takes the batch; the slices run
// from a zero-interval timer, so the event loop has its turn between them. The window
// attaches it to its controllers (digestor-cli has a loop of its own, event_loop.h); the
// controller itself knows no Qt.
#pragma once

#include "hash_controller.h"

#include <QEvent>
#include <QObject>
#include <QTimer>

// The one event posted to the controller's thread: "notifications are waiting".
class WorkerWakeEvent final : public QEvent {
 public:
  static QEvent::Type EventType();
  WorkerWakeEvent() : QEvent(EventType()) {}
};

class QtControllerDelivery final : public QObject, public ControllerDelivery {
 public:
  // Lives on the thread that makes it, which is the controller's.
  explicit QtControllerDelivery(HashController& controller);

  void BatchReady() override;
  void ScheduleSlice() override { slice_timer_.start(); }
  void CancelSlice() override { slice_timer_.stop(); }
  bool SliceScheduled() const override { return slice_timer_.isActive(); }

 protected:
  bool event(QEvent* event) override;

 private:
  HashController& controller_;
  QTimer slice_timer_;
};

// Gives Controller a QtControllerDelivery on the calling thread; call before Start.
// Returns it, e.g. for an event filter that watches the wakes.
QtControllerDelivery& AttachQtDelivery(HashController& controller);
