// The two panels above the hash rows: the file band (the banners until the first file,
// then the file-name line with its Rehash button) and the file information (size,
// attributes, the two times).
#pragma once

#include <QGroupBox>
#include <QStackedWidget>
#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QToolButton;

class FileLinePanel final : public QStackedWidget {
  Q_OBJECT

 public:
  // Rehash: the command of the button beside the line.
  explicit FileLinePanel(QAction* rehash, QWidget* parent = nullptr);

  QLineEdit* Line() const { return line_; }
  // The file-name line takes the banners' place; the band keeps its height, so the
  // compact height of the window does not change.
  void HideBanners();

 signals:
  // A key pressed in the file-name line (the line handles it as well).
  void keyPressed(int key);
  // The user typed over the name shown.
  void textEdited();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* line_ = nullptr;
  QToolButton* rehash_ = nullptr;
};

class FileInfoPanel final : public QGroupBox {
  Q_OBJECT

 public:
  enum Field : int { kSize = 0, kAttributes, kCreated, kModified };
  static constexpr int kFieldCount = 4;

  explicit FileInfoPanel(QWidget* parent = nullptr);

  QLineEdit* Edit(Field field) const { return edits_[field]; }
  QLabel* Label(Field field) const { return labels_[field]; }
  const std::array<QLineEdit*, kFieldCount>& Edits() const { return edits_; }

 private:
  std::array<QLabel*, kFieldCount> labels_{};
  std::array<QLineEdit*, kFieldCount> edits_{};
};
