// The About box: product name, version and release date on a white header band, which
// copies a one-line version statement to the clipboard when right-clicked.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QWidget;

class AboutDialog : public QDialog {
 public:
  explicit AboutDialog(QWidget* parent = nullptr);

  // "Digestor <version> (<release date YYYY-MM-DD>)" to the clipboard.
  void CopyVersionToClipboard();
  // The one-line statement CopyVersionToClipboard copies.
  static QString VersionStatement();
  // Sets every text from the translation point (also after a language change).
  void TranslateWindow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void HeaderReleased(Qt::MouseButton button);

  bool shown_before_ = false;
  QWidget* panel_header_ = nullptr;
  QFrame* bevel_header_ = nullptr;
  QLabel* image_icon_ = nullptr;
  QLabel* label_title_ = nullptr;
  QLabel* label_version_ = nullptr;
  QLabel* label_date_ = nullptr;
  QLabel* label_description_ = nullptr;
  QLabel* label_algorithms_ = nullptr;
  QLabel* label_copyright_ = nullptr;
  QLabel* label_qt_ = nullptr;
  QLabel* label_copy_hint_ = nullptr;
};
