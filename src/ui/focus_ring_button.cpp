/*
 * Lets the base class paint the tool button, then, only while it has the focus, strokes a rounded
 * ring on top.
 */
#include "focus_ring_button.h"

#include <QPainter>
#include <QPen>

void FocusRingButton::paintEvent(QPaintEvent* event) {
  QToolButton::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(palette().color(QPalette::Highlight));
  pen.setWidthF(2);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The pen is 2 wide and centred on its path, so the inset of 1 keeps the whole stroke inside the
  // button.
  painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
}
