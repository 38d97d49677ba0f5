/*
 * Keeps a percentage and lets the widget's style draw it. setValue stores the clamped value,
 * schedules a repaint and informs accessibility tools; paintEvent later draws whatever value is
 * then stored, so several changes can share one repaint.
 */
#include "progress_bar.h"

#include <QAccessible>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

DrawnProgressBar::DrawnProgressBar(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Not declared opaque, so Qt fills the background first and parts the style leaves unpainted
  // show no old pixels.
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void DrawnProgressBar::setValue(int value) {
  value = std::clamp(value, 0, 100);
  // An unchanged value costs neither a repaint nor an accessibility event.
  if (value == value_) return;
  value_ = value;
  update();
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent changed(this, value_);
    QAccessible::updateAccessibility(&changed);
  }
}

// The height follows the font but never drops below 12 pixels.
QSize DrawnProgressBar::sizeHint() const { return {100, std::max(12, fontMetrics().height() - 2)}; }

QSize DrawnProgressBar::minimumSizeHint() const { return {20, sizeHint().height()}; }

void DrawnProgressBar::paintEvent(QPaintEvent*) {
  QStyleOptionProgressBar option;
  option.initFrom(this);
  option.minimum = 0;
  option.maximum = 100;
  option.progress = value_;
  option.textVisible = false;
  option.state |= QStyle::State_Horizontal;
  QPainter p(this);
  style()->drawControl(QStyle::CE_ProgressBar, &option, &p, this);
}
