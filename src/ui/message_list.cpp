/*
 * Stores the main window's messages and draws them in a list view. A message enters through
 * MessagesPanel, which stamps it with the current time and hands it to MessageListModel; the model
 * announces the new rows to the view and stores the lines in its MessageList. For drawing, the
 * delegate asks the model for the shown text and the kind, and takes the colours for that kind
 * from MessageList. Verdict symbols are added only on the way to the view, never to the stored
 * text. Changes have to go through the model, or the view would not learn of them.
 */
#include "message_list.h"

#include "resource_strings.h"
#include "verdict_colors.h"
#include "verdict_marks.h"

#include <QListView>
#include <QPainter>
#include <QPoint>
#include <QVBoxLayout>
#include <algorithm>

// The range test keeps the index within counts_, whose slot 0 stays unused. The verdict is read
// from the text before the stamp is added. A message of kind mkPlain gets a stamp, but neither a
// count nor a verdict.
void MessageList::AddMessage(MessageKind kind, const QString& text, const QTime& at) {
  if (kind >= mkInfo && kind <= mkError) ++counts_[static_cast<size_t>(kind)];
  lines_.push_back({TimeStamp(at) + text, kind, kind == mkPlain ? cvPending : MessageVerdict(text)});
  UpdateState();
}

// The verdict stays cvPending, so ShownText returns the line untouched.
void MessageList::AddMessageLine(const QString& text) { lines_.push_back({text, mkPlain}); }

void MessageList::Clear() {
  lines_.clear();
  counts_ = {};
  UpdateState();
}

int MessageList::MessageCount(MessageKind kind) const {
  return kind >= mkInfo && kind <= mkError ? counts_[static_cast<size_t>(kind)] : 0;
}

// The gravest kind decides, not the latest: one error among fifty information messages gives 3.
// Counters only grow until Clear, so the state cannot fall before then.
void MessageList::UpdateState() {
  state_ = counts_[mkError] > 0 ? 3 : counts_[mkWarning] > 0 ? 2 : counts_[mkInfo] > 0 ? 1 : 0;
}

QString MessageList::CopyText() const {
  QString text;
  for (const MessageLine& l : lines_) text += l.text + QStringLiteral("\r\n");
  return text;
}

QString MessageList::ShownText(int index) const {
  const MessageLine& l = Line(index);
  if (l.verdict == cvPending) return l.text;
  // The stamp is "[HH:MM:SS] ": the symbol follows it.
  constexpr qsizetype kStampLength = 11;
  // The fixed cut works because only lines from AddMessage carry a verdict, and those begin with a
  // stamp: 1 for the bracket, 8 for the time and 2 for "] " make 11. A change to TimeStamp must
  // change the length too.
  return l.text.left(kStampLength) + VerdictSymbol(l.verdict) + QLatin1Char(' ') + l.text.mid(kStampLength);
}

// At must be a valid time: an invalid one formats as an empty string and the stamp comes out
// shorter.
QString MessageList::TimeStamp(const QTime& at) {
  return QLatin1Char('[') + at.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] ");
}

namespace {

// Normal is the background colour, not the text colour. Black has luminance 0 and gives the dark
// set, white has 1 and gives the light set.
const VerdictColors& ColorsOn(const QColor& normal) {
  return ColorsFor(RelativeLuminance(normal) < 0.2 ? ColorScheme::kDark : ColorScheme::kLight);
}

}  // namespace

QColor MessageList::Background(MessageKind kind, const QColor& normal) {
  switch (kind) {
    case mkWarning: return ColorsOn(normal).warning_message.background;
    case mkError: return ColorsOn(normal).error_message.background;
    default: return normal;
  }
}

// Normal is passed along with the text colour so that the scheme is picked exactly as in
// Background and the two colours belong together.
QColor MessageList::Foreground(MessageKind kind, const QColor& normal, const QColor& normal_text) {
  switch (kind) {
    case mkWarning: return ColorsOn(normal).warning_message.text;
    case mkError: return ColorsOn(normal).error_message.text;
    default: return normal_text;
  }
}

// --- MessageListModel --------------------------------------------------------------

void MessageListModel::AddMessage(MessageKind kind, const QString& text, const QTime& at) {
  // Taken before the insertion: the current count is the row the new line will have, and Qt wants
  // the range announced before the data changes.
  const int row = messages_.Count();
  beginInsertRows(QModelIndex(), row, row);
  messages_.AddMessage(kind, text, at);
  endInsertRows();
}

void MessageListModel::AddMessages(const std::vector<MessageLine>& lines, const QTime& at) {
  // No lines would give a range that ends before it begins, which beginInsertRows does not accept.
  if (lines.empty()) return;
  const int row = messages_.Count();
  // With 10 lines present and 3 to add, the new rows are 10 to 12.
  beginInsertRows(QModelIndex(), row, row + static_cast<int>(lines.size()) - 1);
  for (const MessageLine& l : lines) {
    if (l.kind == mkPlain)
      messages_.AddMessageLine(l.text);
    else
      messages_.AddMessage(l.kind, l.text, at);
  }
  endInsertRows();
}

void MessageListModel::AddMessageLine(const QString& text) {
  const int row = messages_.Count();
  beginInsertRows(QModelIndex(), row, row);
  messages_.AddMessageLine(text);
  endInsertRows();
}

void MessageListModel::Clear() {
  beginResetModel();
  messages_.Clear();
  endResetModel();
}

// A flat list: only the invisible root has rows, and a line has no children.
int MessageListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : messages_.Count(); }

QVariant MessageListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= messages_.Count()) return {};
  const MessageLine& l = messages_.Line(index.row());
  switch (role) {
    case Qt::DisplayRole: return messages_.ShownText(index.row());
    case kMessageKindRole: return static_cast<int>(l.kind);
    default: return {};
  }
}

// --- MessageItemDelegate -----------------------------------------------------------

void MessageItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto kind = static_cast<MessageKind>(index.data(kMessageKindRole).toInt());
  const QPalette& pal = option.palette;
  // Saved and restored so that this line's font and pen do not carry over to whatever is painted
  // next.
  painter->save();
  const QColor base = pal.color(QPalette::Base);
  painter->fillRect(option.rect, MessageList::Background(kind, base));
  painter->setFont(option.font);
  painter->setPen(MessageList::Foreground(kind, base, pal.color(QPalette::Text)));
  // The line starts at the item's left edge, a few pixels in from the list's edge.
  const QRect text_rect = option.rect.adjusted(3, 0, -3, 0);
  painter->drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
  painter->restore();
}

QSize MessageItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setHeight(std::max(size.height(), QFontMetrics(option.font).height() + 2));
  return size;
}

MessagesPanel::MessagesPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Panel_Messages"));
  // The panel and its list both ignore their height hints, so they never keep the window from
  // shrinking to its compact height.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 0, 8, 6);
  layout->setSpacing(0);
  model_ = new MessageListModel(this);
  list_ = new QListView;
  list_->setObjectName(QStringLiteral("ListBox_Messages"));
  list_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  list_->setModel(model_);
  // The view does not take ownership of a delegate, so the list is given as its parent.
  list_->setItemDelegate(new MessageItemDelegate(list_));
  // Lets the view measure one item and reuse the result, which matters with thousands of lines.
  list_->setUniformItemSizes(true);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  list_->setAccessibleName(WindowText("TFormMain.ListBox_Messages.AccessibleName", "Messages"));
  layout->addWidget(list_);
  // A scroll area reports this position relative to its viewport, so the viewport does the mapping
  // to the screen.
  connect(list_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { emit menuRequested(list_->viewport()->mapToGlobal(at)); });
}

void MessagesPanel::AddMessage(MessageKind kind, const QString& text) {
  model_->AddMessage(kind, text, QTime::currentTime());
}

void MessagesPanel::AddMessageLine(const QString& text) { model_->AddMessageLine(text); }

// The time is read once, so the whole batch carries the same stamp.
void MessagesPanel::AddMessages(const std::vector<MessageLine>& lines) {
  model_->AddMessages(lines, QTime::currentTime());
}

void MessagesPanel::Clear() { model_->Clear(); }

void MessagesPanel::ScrollToEnd() { list_->scrollToBottom(); }
