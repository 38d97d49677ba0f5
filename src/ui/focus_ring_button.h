// A picture button (a hash row's Copy, Compare and Select, the file line's Rehash) that
// shows clearly where the keyboard is: with the focus it draws a ring in the palette's
// highlight colour around itself, which a flat button would otherwise hardly show.
#pragma once

#include <QToolButton>

class FocusRingButton final : public QToolButton {
 public:
  explicit FocusRingButton(QWidget* parent = nullptr) : QToolButton(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};
