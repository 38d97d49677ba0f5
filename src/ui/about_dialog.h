// The About box: product name, version and release date on a white header band, which
// copies a one-line version statement to the clipboard when right-clicked.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QWidget;

class FormAbout : public QDialog {
 public:
  explicit FormAbout(QWidget* Parent = nullptr);

  // "Digestor <version> (<release date YYYY-MM-DD>)" to the clipboard.
  void CopyVersionToClipboard();
  // The one-line statement CopyVersionToClipboard copies.
  static QString VersionStatement();
  // Sets every text from the translation point (also after a language change).
  void TranslateWindow();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

 private:
  void HeaderReleased(Qt::MouseButton Button);

  bool shown_before_ = false;
  QWidget* Panel_Header = nullptr;
  QFrame* Bevel_Header = nullptr;
  QLabel* Image_Icon = nullptr;
  QLabel* Label_Title = nullptr;
  QLabel* Label_Version = nullptr;
  QLabel* Label_Date = nullptr;
  QLabel* Label_Description = nullptr;
  QLabel* Label_Algorithms = nullptr;
  QLabel* Label_Copyright = nullptr;
  QLabel* Label_Qt = nullptr;
  QLabel* Label_CopyHint = nullptr;
};
