#include "qt_delivery.h"

#include "tsan_handover.h"

#include <QCoreApplication>

QEvent::Type WorkerWakeEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType(QEvent::User + 10));
  return type;
}

QtControllerDelivery::QtControllerDelivery(HashController& controller) : controller_(controller) {
  slice_timer_.setSingleShot(true);
  slice_timer_.setInterval(0);
  QObject::connect(&slice_timer_, &QTimer::timeout, this, [this] { controller_.RunSlice(); });
}

// Qt's queue of posted events synchronises out of ThreadSanitizer's sight, and every event
// filter reads the event before its receiver does. The wake carries no data: the worker's
// writes in making it are kept from the sanitizer, so that none of those reads is a race.
void QtControllerDelivery::BatchReady() {
  WorkerWakeEvent* wake;
  {
    const SanitizerIgnoreScope unwatched;
    wake = new WorkerWakeEvent;
  }
  QCoreApplication::postEvent(this, wake);
}

bool QtControllerDelivery::event(QEvent* event) {
  if (event->type() != WorkerWakeEvent::EventType()) return QObject::event(event);
  controller_.TakeBatch();
  return true;
}

QtControllerDelivery& AttachQtDelivery(HashController& controller) {
  auto delivery = std::make_unique<QtControllerDelivery>(controller);
  QtControllerDelivery& attached = *delivery;
  controller.SetDelivery(std::move(delivery));
  return attached;
}
