#include "progress_bar.h"

#include <QAccessible>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

TProgressBar::TProgressBar(QWidget* Parent) : QWidget(Parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TProgressBar::setValue(int Value) {
  Value = std::clamp(Value, 0, 100);
  if (Value == value_) return;
  value_ = Value;
  update();
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent Changed(this, value_);
    QAccessible::updateAccessibility(&Changed);
  }
}

QSize TProgressBar::sizeHint() const { return {100, std::max(12, fontMetrics().height() - 2)}; }

QSize TProgressBar::minimumSizeHint() const { return {20, sizeHint().height()}; }

void TProgressBar::paintEvent(QPaintEvent*) {
  QStyleOptionProgressBar Option;
  Option.initFrom(this);
  Option.minimum = 0;
  Option.maximum = 100;
  Option.progress = value_;
  Option.textVisible = false;
  Option.state |= QStyle::State_Horizontal;
  QPainter P(this);
  style()->drawControl(QStyle::CE_ProgressBar, &Option, &P, this);
}
