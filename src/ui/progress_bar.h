// The main window's progress bar. QProgressBar repaints the whole window at once whenever
// its value reaches the minimum or the maximum, which a run of small files does twice per
// file; this bar draws the same picture through the style but only asks for a repaint,
// which Qt merges with the window's other repaints.
#pragma once

#include <QWidget>

class DrawnProgressBar final : public QWidget {
 public:
  explicit DrawnProgressBar(QWidget* parent = nullptr);

  // 0 to 100; values outside are clamped.
  void setValue(int value);
  int value() const { return value_; }
  int minimum() const { return 0; }
  int maximum() const { return 100; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int value_ = 0;
};
