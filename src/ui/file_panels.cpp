/*
 * Builds the file band and the file information group above the hash rows. The band is a stack of
 * two pages: it starts on the banners, and HideBanners switches it to the file-name line for good.
 * Typing and key presses in that line leave the band as signals, so the owner decides what they
 * do. The information group builds its four label and field pairs from one table and stores them
 * by index for the accessors in the header.
 */
#include "file_panels.h"

#include "field_tips.h"
#include "focus_ring.h"
#include "resource_strings.h"
#include "verdict_colors.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kRehashIconSize = 16;

// Joins the parts into a dotted identifier, such as "TFormMain.EditFile.AccessibleName", and
// passes the English text along with it.
QString PanelText(const char* control, const char* property, const char* english) {
  const QByteArray identifier = QByteArrayLiteral("TFormMain.") + control + '.' + property;
  return WindowText(identifier.constData(), english);
}

}  // namespace

FileLinePanel::FileLinePanel(QAction* rehash, QWidget* parent) : QStackedWidget(parent) {
  setObjectName(QStringLiteral("Panel_FileName"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

  auto* banners = new QWidget;
  banners->setObjectName(QStringLiteral("Panel_Banners"));
  auto* banner_layout = new QVBoxLayout(banners);
  banner_layout->setContentsMargins(0, 0, 0, 0);
  banner_layout->setSpacing(0);
  auto* drag_and_drop = new QLabel(PanelText("Panel_DragAndDrop", "Caption", "Drag and drop your files and folders"));
  drag_and_drop->setObjectName(QStringLiteral("Panel_DragAndDrop"));
  auto* hold_control = new QLabel(
      PanelText("Panel_HoldControl", "Caption", "Hold SHIFT to compare to next or CTRL to compare two files"));
  hold_control->setObjectName(QStringLiteral("Panel_HoldControl"));
  QFont large = font();
  // The sizes are relative to the panel's own font: at 10 points the upper banner gets 14.5 and
  // the lower one 9.2.
  large.setPointSizeF(large.pointSizeF() * 1.45);
  large.setBold(true);
  drag_and_drop->setFont(large);
  QFont small = font();
  small.setPointSizeF(small.pointSizeF() * 0.92);
  hold_control->setFont(small);
  for (QLabel* banner : {drag_and_drop, hold_control}) {
    banner->setAlignment(Qt::AlignCenter);
    // Navy on a light palette, a light blue on a dark one (verdict_colors.h).
    QPalette palette = banner->palette();
    palette.setColor(QPalette::WindowText, ColorsFor(palette).banner);
    banner->setPalette(palette);
  }
  banner_layout->addWidget(drag_and_drop);
  banner_layout->addWidget(hold_control);

  auto* line_panel = new QWidget;
  line_panel->setObjectName(QStringLiteral("Panel_FileLine"));
  auto* line_layout = new QHBoxLayout(line_panel);
  line_layout->setContentsMargins(0, 0, 0, 0);
  line_layout->setSpacing(4);
  line_ = new QLineEdit;
  line_->setObjectName(QStringLiteral("EditFile"));
  line_->installEventFilter(this);
  line_->setAccessibleName(PanelText("EditFile", "AccessibleName", "File name"));
  line_->setAccessibleDescription(
      PanelText("EditFile", "AccessibleDescription", "The file shown; Enter hashes the file typed here"));
  ShowFullTextAsToolTip(line_);
  rehash_ = new QToolButton;
  ShowFocusRing(rehash_);
  rehash_->setObjectName(QStringLiteral("SB_Rehash"));
  // The button takes its icon, texts and enabled state from the action, and a click triggers it.
  rehash_->setDefaultAction(rehash);
  rehash_->setAutoRaise(true);
  rehash_->setIconSize(QSize(kRehashIconSize, kRehashIconSize));
  // The status tip is read once here; a later change to it doesn't reach the accessible name.
  rehash_->setAccessibleName(rehash->statusTip());
  line_layout->addWidget(line_, 1);
  line_layout->addWidget(rehash_);

  // The order matters: HideBanners relies on the banners being page 0 and the line page 1.
  addWidget(banners);
  addWidget(line_panel);
  setCurrentIndex(0);
  // QLineEdit emits textEdited for the user's typing but not for setText, so showing another
  // file's name doesn't raise this signal.
  connect(line_, &QLineEdit::textEdited, this, &FileLinePanel::textEdited);
}

void FileLinePanel::HideBanners() {
  if (currentIndex() == 0) setCurrentIndex(1);
}

// The filter runs before the line handles the key, so a directly connected slot still sees the
// text as it was before that key. The event is passed on, not consumed, which lets the line edit
// itself as usual.
bool FileLinePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == line_ && event->type() == QEvent::KeyPress) emit keyPressed(static_cast<QKeyEvent*>(event)->key());
  return QStackedWidget::eventFilter(watched, event);
}

FileInfoPanel::FileInfoPanel(QWidget* parent) : QGroupBox(parent) {
  setObjectName(QStringLiteral("GroupBoxFileInfo"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 6, 8, 6);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  struct FieldLayout {
    const char* label_name;
    const char* caption;
    const char* edit_name;
    int row;
    int column;
  };
  // The rows must stay in the order of the Field enum, because the loop index is also the index
  // into labels_ and edits_. The column is the label's, and the field goes one to the right:
  // kModified is entry 3, so its label sits in row 1, column 2 and its field in column 3.
  static constexpr std::array<FieldLayout, kFieldCount> kFields = {{
      {"LabelFileSize", "File size:", "EditFileSize", 0, 0},
      {"LabelAttributes", "Attributes:", "EditAttributes", 0, 2},
      {"LabelFileTimeCreated", "Created:", "EditFileTimeCreated", 1, 0},
      {"LabelFileTimeModified", "Modified:", "EditFileTimeModified", 1, 2},
  }};
  for (int i = 0; i < kFieldCount; ++i) {
    const FieldLayout& field = kFields[static_cast<std::size_t>(i)];
    auto* label = new QLabel(PanelText(field.label_name, "Caption", field.caption));
    label->setObjectName(QLatin1String(field.label_name));
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(field.edit_name));
    edit->setReadOnly(true);
    // Read-only, yet a Tab stop: a screen reader reads the value where the focus is.
    edit->setFocusPolicy(Qt::StrongFocus);
    label->setBuddy(edit);
    grid->addWidget(label, field.row, field.column);
    grid->addWidget(edit, field.row, field.column + 1);
    labels_[static_cast<std::size_t>(i)] = label;
    edits_[static_cast<std::size_t>(i)] = edit;
  }
  // Columns 1 and 3 hold the fields, so they share the extra width equally while the labels keep
  // theirs.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
}
