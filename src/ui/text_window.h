// The hash-text window: typed or pasted text becomes bytes in the chosen encoding and is
// hashed by the main window with its checked hash types. Created once and reused, so the
// text survives closing and reopening.
#pragma once

#include "typed_text.h"

#include <QByteArray>
#include <QWidget>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TextWindow : public QWidget {
 public:
  // HashText is the main window's HashText: it hashes the bytes and shows the digests.
  explicit TextWindow(std::function<void(const QByteArray&)> hash_text, QWidget* parent = nullptr);

  // teUnicode when "Unicode" is checked, else teANSI when "ANSI" is, else teUTF8.
  TextEncoding SelectedEncoding() const;
  // Encodes the text box (lines joined by the chosen line break, none after the last) and
  // has the main window hash the bytes; with ANSI the box then shows the characters that
  // were hashed.
  void HashEnteredText();
  // The text box's content as it is hashed: lines separated by LF, or by CR LF when that
  // choice is checked.
  QString EnteredText() const;
  bool UsesCRLF() const;
  // Sets every caption from the translation point (also after a language change).
  void TranslateWindow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // CTRL+Enter: true when the key was taken.
  bool HashOnCtrlEnter(QKeyEvent* event);
  // A new encoding or line break hashes the text again.
  void EncodingToggled(bool checked);
  void RehashIfShown();
  void SetEnteredText(const QString& text);

  std::function<void(const QByteArray&)> hash_text_;
  bool shown_before_ = false;
  QPushButton* bit_btn_hash_ = nullptr;
  QGroupBox* group_box_encoding_ = nullptr;
  QRadioButton* rb_encoding_ut_f8_ = nullptr;
  QRadioButton* rb_encoding_unicode_ = nullptr;
  QRadioButton* rb_encoding_ansi_ = nullptr;
  QCheckBox* cb_line_break_crlf_ = nullptr;
  QPlainTextEdit* memo_text_ = nullptr;
};
