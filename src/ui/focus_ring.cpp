/*
 * Draws a rounded ring in the highlight colour over a widget while it has the keyboard focus. One
 * event filter, created on the first call and owned by the application object, serves all widgets
 * passed in.
 */
#include "focus_ring.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace {

class FocusRingPainter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // The widget paints itself first (its event() passes no filter), the ring goes on top.
    watched->event(event);
    if (widget->hasFocus()) {
      QPainter painter(widget);
      painter.setRenderHint(QPainter::Antialiasing);
      QPen pen(widget->palette().color(QPalette::Highlight));
      pen.setWidthF(2);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      // Moving each edge in by 1 keeps the 2-wide pen inside the widget.
      painter.drawRoundedRect(QRectF(widget->rect()).adjusted(1, 1, -1, -1), 3, 3);
    }
    // The widget has already painted; passing the event on would paint it again over the ring.
    return true;
  }
};

}  // namespace

void ShowFocusRing(QWidget* widget) {
  static FocusRingPainter* painter = nullptr;
  if (!widget || !QCoreApplication::instance()) return;
  if (!painter) painter = new FocusRingPainter(QCoreApplication::instance());
  widget->removeEventFilter(painter);  // once per widget
  widget->installEventFilter(painter);
}
