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

constexpr int DesignedWidth = 485;
constexpr int DesignedHeight = 248;
constexpr int BandHeight = 52;  // the strip above the text box that holds the controls

// The busy cursor for the lifetime of the object, restored also when hashing throws.
class TBusyCursor {
 public:
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

const QString LineFeed = QStringLiteral("\n");
const QString CarriageReturnLineFeed = QStringLiteral("\r\n");

}  // namespace

FormText::FormText(std::function<void(const QByteArray&)> HashText, QWidget* Parent)
    : QWidget(Parent, Qt::Window), hash_text_(std::move(HashText)) {
  setObjectName(QStringLiteral("FormText"));
  CloseOnEscape(*this);

  BitBtnHash = new QPushButton(this);
  BitBtnHash->setObjectName(QStringLiteral("BitBtnHash"));
  BitBtnHash->setIcon(GetIcon(QStringLiteral("hash-text")));
  BitBtnHash->setIconSize(QSize(20, 20));
  BitBtnHash->setAutoDefault(false);

  GroupBoxEncoding = new QGroupBox(this);
  GroupBoxEncoding->setObjectName(QStringLiteral("GroupBoxEncoding"));
  RB_EncodingUTF8 = new QRadioButton(GroupBoxEncoding);
  RB_EncodingUTF8->setObjectName(QStringLiteral("RB_EncodingUTF8"));
  RB_EncodingUnicode = new QRadioButton(GroupBoxEncoding);
  RB_EncodingUnicode->setObjectName(QStringLiteral("RB_EncodingUnicode"));
  RB_EncodingANSI = new QRadioButton(GroupBoxEncoding);
  RB_EncodingANSI->setObjectName(QStringLiteral("RB_EncodingANSI"));
  RB_EncodingUTF8->setChecked(true);
  auto* Encodings = new QHBoxLayout(GroupBoxEncoding);
  Encodings->setContentsMargins(10, 2, 10, 4);
  Encodings->setSpacing(18);
  Encodings->addWidget(RB_EncodingUTF8);
  Encodings->addWidget(RB_EncodingUnicode);
  Encodings->addWidget(RB_EncodingANSI);
  Encodings->addStretch(1);
  // Line breaks are LF, as text files have them here; files written on Windows have CR LF.
  CB_LineBreakCRLF = new QCheckBox(GroupBoxEncoding);
  CB_LineBreakCRLF->setObjectName(QStringLiteral("CB_LineBreakCRLF"));
  Encodings->addWidget(CB_LineBreakCRLF);

  MemoText = new QPlainTextEdit(this);
  MemoText->setObjectName(QStringLiteral("MemoText"));
  MemoText->setAccessibleName(WindowText("TFormText.MemoText.AccessibleName", "Text to hash"));
  MemoText->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoText->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MemoText->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MemoText->setTabChangesFocus(true);

  auto* Band = new QHBoxLayout;
  Band->setSpacing(8);
  Band->addWidget(BitBtnHash, 0, Qt::AlignBottom);
  Band->addWidget(GroupBoxEncoding, 1);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(8, 4, 8, 8);
  Layout->setSpacing(6);
  Layout->addLayout(Band);
  Layout->addWidget(MemoText, 1);

  setTabOrder(MemoText, BitBtnHash);
  setTabOrder(BitBtnHash, RB_EncodingUTF8);
  setTabOrder(RB_EncodingUTF8, RB_EncodingUnicode);
  setTabOrder(RB_EncodingUnicode, RB_EncodingANSI);
  setTabOrder(RB_EncodingANSI, CB_LineBreakCRLF);

  // The window sees every key before its controls, so CTRL+Enter never reaches the text box.
  for (QWidget* Child : findChildren<QWidget*>()) Child->installEventFilter(this);

  connect(BitBtnHash, &QPushButton::clicked, this, &FormText::HashEnteredText);
  for (QRadioButton* Button : {RB_EncodingUTF8, RB_EncodingUnicode, RB_EncodingANSI})
    connect(Button, &QRadioButton::toggled, this, &FormText::EncodingToggled);
  connect(CB_LineBreakCRLF, &QCheckBox::toggled, this, &FormText::RehashIfShown);

  TranslateWindow();
  resize(DesignedWidth, DesignedHeight);
  setMinimumSize(QSize(320, 150).expandedTo(Layout->minimumSize()));
  MemoText->setFocus();
}

void FormText::TranslateWindow() {
  setWindowTitle(WindowText("TFormText.Caption", "Hash Text"));
  BitBtnHash->setText(WindowText("TFormText.BitBtnHash.Caption", "Hash Text"));
  GroupBoxEncoding->setTitle(WindowText("TFormText.GroupBoxEncoding.Caption", "Encoding:"));
  RB_EncodingUTF8->setText(WindowText("TFormText.RB_EncodingUTF8.Caption", "UTF-8"));
  RB_EncodingUnicode->setText(WindowText("TFormText.RB_EncodingUnicode.Caption", "Unicode"));
  RB_EncodingANSI->setText(WindowText("TFormText.RB_EncodingANSI.Caption", "ANSI"));
  CB_LineBreakCRLF->setText(WindowText("TFormText.CB_LineBreakCRLF.Caption", "CR LF line breaks"));
  CB_LineBreakCRLF->setToolTip(
      WindowText("TFormText.CB_LineBreakCRLF.Hint", "Hash line breaks as CR LF, as text files from Windows have them"));
  CB_LineBreakCRLF->setStatusTip(CB_LineBreakCRLF->toolTip());
  // The button as tall as the frame beside it, so the band reads as one row.
  const int BandContent = std::max(BandHeight - 8, GroupBoxEncoding->sizeHint().height());
  GroupBoxEncoding->setMinimumHeight(BandContent);
  BitBtnHash->setMinimumHeight(BandContent - 12);
  BitBtnHash->setMinimumWidth(std::max(112, BitBtnHash->sizeHint().width()));
}

TextEncoding FormText::SelectedEncoding() const {
  if (RB_EncodingUnicode->isChecked()) return teUnicode;
  if (RB_EncodingANSI->isChecked()) return teANSI;
  return teUTF8;
}

bool FormText::UsesCRLF() const { return CB_LineBreakCRLF->isChecked(); }

QString FormText::EnteredText() const {
  const QString& LineBreak = UsesCRLF() ? CarriageReturnLineFeed : LineFeed;
  // The raw text, not toPlainText(): that one would turn no-break spaces into spaces and
  // the bytes hashed would differ from what the box shows.
  QString Text;
  for (QTextBlock Block = MemoText->document()->begin(); Block.isValid(); Block = Block.next()) {
    if (Block != MemoText->document()->begin()) Text += LineBreak;
    QString Line = Block.text();
    // A soft line break (SHIFT+Enter) shows as a line break like any other.
    Line.replace(QChar::LineSeparator, LineBreak);
    Text += Line;
  }
  return Text;
}

void FormText::SetEnteredText(const QString& Text) {
  if (Text == EnteredText()) return;
  // One edit that the user can undo; the cursor stays where it was as far as possible.
  QTextCursor Cursor(MemoText->document());
  const int Position = MemoText->textCursor().position();
  Cursor.beginEditBlock();
  Cursor.select(QTextCursor::Document);
  QString Lines = Text;
  Lines.replace(CarriageReturnLineFeed, LineFeed);
  Cursor.insertText(Lines);
  Cursor.endEditBlock();
  QTextCursor Restored(MemoText->document());
  Restored.setPosition(std::min(Position, MemoText->document()->characterCount() - 1));
  MemoText->setTextCursor(Restored);
}

void FormText::HashEnteredText() {
  TBusyCursor Busy;
  const TextEncoding Encoding = SelectedEncoding();
  QByteArray Bytes;
  QString EffectiveText;
  TextToBytes(EnteredText(), Encoding, Bytes, EffectiveText);
  // With ANSI the box now shows the replacement character of every character hashed as one.
  SetEnteredText(EffectiveText);
  if (hash_text_) hash_text_(Bytes);
}

bool FormText::HashOnCtrlEnter(QKeyEvent* Event) {
  const bool Enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
  if (!Enter || !(Event->modifiers() & Qt::ControlModifier)) return false;
  HashEnteredText();
  return true;
}

bool FormText::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress && HashOnCtrlEnter(static_cast<QKeyEvent*>(Event))) return true;
  return QWidget::eventFilter(Watched, Event);
}

void FormText::keyPressEvent(QKeyEvent* Event) {
  if (HashOnCtrlEnter(Event)) return;
  QWidget::keyPressEvent(Event);
}

void FormText::EncodingToggled(bool checked) {
  // Both the button losing the check and the one gaining it report; hash once.
  if (checked) RehashIfShown();
}

void FormText::RehashIfShown() {
  // While the window is hidden (also while it is built) nothing is hashed.
  if (isVisible()) HashEnteredText();
}

void FormText::showEvent(QShowEvent* Event) {
  if (!Event->spontaneous() && !shown_before_) {
    shown_before_ = true;
    PlaceBesideMainWindow(*this);
    MemoText->setFocus();
  }
  QWidget::showEvent(Event);
}
