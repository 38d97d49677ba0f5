#include "text_window.h"

#include "center_window.h"
#include "icons.h"
#include "resource_strings.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

constexpr int kDesignedWidth = 485;
constexpr int kDesignedHeight = 248;
constexpr int kBandHeight = 52;  // the strip above the text box that holds the controls

// The busy cursor for the lifetime of the object, restored also when hashing throws.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

const QString LineFeed = QStringLiteral("\n");
const QString CarriageReturnLineFeed = QStringLiteral("\r\n");

}  // namespace

TextWindow::TextWindow(std::function<void(const QByteArray&)> hash_text, QWidget* parent)
    : QWidget(parent, Qt::Window), hash_text_(std::move(hash_text)) {
  setObjectName(QStringLiteral("FormText"));
  CloseOnEscape(*this);

  bit_btn_hash_ = new QPushButton(this);
  bit_btn_hash_->setObjectName(QStringLiteral("BitBtnHash"));
  bit_btn_hash_->setIcon(GetIcon(QStringLiteral("hash-text")));
  bit_btn_hash_->setIconSize(QSize(20, 20));
  bit_btn_hash_->setAutoDefault(false);

  group_box_encoding_ = new QGroupBox(this);
  group_box_encoding_->setObjectName(QStringLiteral("GroupBoxEncoding"));
  rb_encoding_ut_f8_ = new QRadioButton(group_box_encoding_);
  rb_encoding_ut_f8_->setObjectName(QStringLiteral("RB_EncodingUTF8"));
  rb_encoding_unicode_ = new QRadioButton(group_box_encoding_);
  rb_encoding_unicode_->setObjectName(QStringLiteral("RB_EncodingUnicode"));
  rb_encoding_ansi_ = new QRadioButton(group_box_encoding_);
  rb_encoding_ansi_->setObjectName(QStringLiteral("RB_EncodingANSI"));
  rb_encoding_ut_f8_->setChecked(true);
  auto* encodings = new QHBoxLayout(group_box_encoding_);
  encodings->setContentsMargins(10, 2, 10, 4);
  encodings->setSpacing(18);
  encodings->addWidget(rb_encoding_ut_f8_);
  encodings->addWidget(rb_encoding_unicode_);
  encodings->addWidget(rb_encoding_ansi_);
  encodings->addStretch(1);
  // Line breaks are LF, as text files have them here; files written on Windows have CR LF.
  cb_line_break_crlf_ = new QCheckBox(group_box_encoding_);
  cb_line_break_crlf_->setObjectName(QStringLiteral("CB_LineBreakCRLF"));
  encodings->addWidget(cb_line_break_crlf_);

  memo_text_ = new QPlainTextEdit(this);
  memo_text_->setObjectName(QStringLiteral("MemoText"));
  memo_text_->setAccessibleName(WindowText("TFormText.MemoText.AccessibleName", "Text to hash"));
  memo_text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  memo_text_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  memo_text_->setTabChangesFocus(true);

  auto* band = new QHBoxLayout;
  band->setSpacing(8);
  band->addWidget(bit_btn_hash_, 0, Qt::AlignBottom);
  band->addWidget(group_box_encoding_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 4, 8, 8);
  layout->setSpacing(6);
  layout->addLayout(band);
  layout->addWidget(memo_text_, 1);

  setTabOrder(memo_text_, bit_btn_hash_);
  setTabOrder(bit_btn_hash_, rb_encoding_ut_f8_);
  setTabOrder(rb_encoding_ut_f8_, rb_encoding_unicode_);
  setTabOrder(rb_encoding_unicode_, rb_encoding_ansi_);
  setTabOrder(rb_encoding_ansi_, cb_line_break_crlf_);

  // The window sees every key before its controls, so CTRL+Enter never reaches the text box.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  connect(bit_btn_hash_, &QPushButton::clicked, this, &TextWindow::HashEnteredText);
  for (QRadioButton* button : {rb_encoding_ut_f8_, rb_encoding_unicode_, rb_encoding_ansi_})
    connect(button, &QRadioButton::toggled, this, &TextWindow::EncodingToggled);
  connect(cb_line_break_crlf_, &QCheckBox::toggled, this, &TextWindow::RehashIfShown);

  TranslateWindow();
  resize(kDesignedWidth, kDesignedHeight);
  setMinimumSize(QSize(320, 150).expandedTo(layout->minimumSize()));
  memo_text_->setFocus();
}

void TextWindow::TranslateWindow() {
  setWindowTitle(WindowText("TFormText.Caption", "Hash Text"));
  bit_btn_hash_->setText(WindowText("TFormText.BitBtnHash.Caption", "Hash Text"));
  group_box_encoding_->setTitle(WindowText("TFormText.GroupBoxEncoding.Caption", "Encoding:"));
  rb_encoding_ut_f8_->setText(WindowText("TFormText.RB_EncodingUTF8.Caption", "UTF-8"));
  rb_encoding_unicode_->setText(WindowText("TFormText.RB_EncodingUnicode.Caption", "Unicode"));
  rb_encoding_ansi_->setText(WindowText("TFormText.RB_EncodingANSI.Caption", "ANSI"));
  cb_line_break_crlf_->setText(WindowText("TFormText.CB_LineBreakCRLF.Caption", "CR LF line breaks"));
  cb_line_break_crlf_->setToolTip(
      WindowText("TFormText.CB_LineBreakCRLF.Hint", "Hash line breaks as CR LF, as text files from Windows have them"));
  cb_line_break_crlf_->setStatusTip(cb_line_break_crlf_->toolTip());
  // The button as tall as the frame beside it, so the band reads as one row.
  const int band_content = std::max(kBandHeight - 8, group_box_encoding_->sizeHint().height());
  group_box_encoding_->setMinimumHeight(band_content);
  bit_btn_hash_->setMinimumHeight(band_content - 12);
  bit_btn_hash_->setMinimumWidth(std::max(112, bit_btn_hash_->sizeHint().width()));
}

TextEncoding TextWindow::SelectedEncoding() const {
  if (rb_encoding_unicode_->isChecked()) return teUnicode;
  if (rb_encoding_ansi_->isChecked()) return teANSI;
  return teUTF8;
}

bool TextWindow::UsesCRLF() const { return cb_line_break_crlf_->isChecked(); }

QString TextWindow::EnteredText() const {
  const QString& line_break = UsesCRLF() ? CarriageReturnLineFeed : LineFeed;
  // The raw text, not toPlainText(): that one would turn no-break spaces into spaces and
  // the bytes hashed would differ from what the box shows.
  QString text;
  for (QTextBlock block = memo_text_->document()->begin(); block.isValid(); block = block.next()) {
    if (block != memo_text_->document()->begin()) text += line_break;
    QString line = block.text();
    // A soft line break (SHIFT+Enter) shows as a line break like any other.
    line.replace(QChar::LineSeparator, line_break);
    text += line;
  }
  return text;
}

void TextWindow::SetEnteredText(const QString& text) {
  if (text == EnteredText()) return;
  // One edit that the user can undo; the cursor stays where it was as far as possible.
  QTextCursor cursor(memo_text_->document());
  const int position = memo_text_->textCursor().position();
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  QString lines = text;
  lines.replace(CarriageReturnLineFeed, LineFeed);
  cursor.insertText(lines);
  cursor.endEditBlock();
  QTextCursor restored(memo_text_->document());
  restored.setPosition(std::min(position, memo_text_->document()->characterCount() - 1));
  memo_text_->setTextCursor(restored);
}

void TextWindow::HashEnteredText() {
  BusyCursor busy;
  const TextEncoding encoding = SelectedEncoding();
  QByteArray bytes;
  QString effective_text;
  TextToBytes(EnteredText(), encoding, bytes, effective_text);
  // With ANSI the box now shows the replacement character of every character hashed as one.
  SetEnteredText(effective_text);
  if (hash_text_) hash_text_(bytes);
}

bool TextWindow::HashOnCtrlEnter(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter || !(event->modifiers() & Qt::ControlModifier)) return false;
  HashEnteredText();
  return true;
}

bool TextWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && HashOnCtrlEnter(static_cast<QKeyEvent*>(event))) return true;
  return QWidget::eventFilter(watched, event);
}

void TextWindow::keyPressEvent(QKeyEvent* event) {
  if (HashOnCtrlEnter(event)) return;
  QWidget::keyPressEvent(event);
}

void TextWindow::EncodingToggled(bool checked) {
  // Both the button losing the check and the one gaining it report; hash once.
  if (checked) RehashIfShown();
}

void TextWindow::RehashIfShown() {
  // While the window is hidden (also while it is built) nothing is hashed.
  if (isVisible()) HashEnteredText();
}

void TextWindow::showEvent(QShowEvent* event) {
  if (!event->spontaneous() && !shown_before_) {
    shown_before_ = true;
    PlaceBesideMainWindow(*this);
    memo_text_->setFocus();
  }
  QWidget::showEvent(event);
}
