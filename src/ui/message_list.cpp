#include "message_list.h"

#include "resource_strings.h"
#include "verdict_colors.h"
#include "verdict_marks.h"

#include <QListView>
#include <QPainter>
#include <QPoint>
#include <QVBoxLayout>
#include <algorithm>

void MessageList::AddMessage(MessageKind Kind, const QString& Text, const QTime& At) {
  if (Kind >= mkInfo && Kind <= mkError) ++counts_[static_cast<size_t>(Kind)];
  lines_.push_back({TimeStamp(At) + Text, Kind, Kind == mkPlain ? cvPending : MessageVerdict(Text)});
  UpdateState();
}

void MessageList::AddMessageLine(const QString& Text) { lines_.push_back({Text, mkPlain}); }

void MessageList::Clear() {
  lines_.clear();
  counts_ = {};
  UpdateState();
}

int MessageList::MessageCount(MessageKind Kind) const {
  return Kind >= mkInfo && Kind <= mkError ? counts_[static_cast<size_t>(Kind)] : 0;
}

void MessageList::UpdateState() {
  state_ = counts_[mkError] > 0 ? 3 : counts_[mkWarning] > 0 ? 2 : counts_[mkInfo] > 0 ? 1 : 0;
}

QString MessageList::CopyText() const {
  QString Text;
  for (const MessageLine& L : lines_) Text += L.Text + QStringLiteral("\r\n");
  return Text;
}

QString MessageList::ShownText(int Index) const {
  const MessageLine& L = Line(Index);
  if (L.Verdict == cvPending) return L.Text;
  // The stamp is "[HH:MM:SS] ": the symbol follows it.
  constexpr qsizetype StampLength = 11;
  return L.Text.left(StampLength) + VerdictSymbol(L.Verdict) + QLatin1Char(' ') + L.Text.mid(StampLength);
}

QString MessageList::TimeStamp(const QTime& At) {
  return QLatin1Char('[') + At.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] ");
}

namespace {

const VerdictColors& ColorsOn(const QColor& Normal) {
  return ColorsFor(RelativeLuminance(Normal) < 0.2 ? ColorScheme::kDark : ColorScheme::kLight);
}

}  // namespace

QColor MessageList::Background(MessageKind Kind, const QColor& Normal) {
  switch (Kind) {
    case mkWarning: return ColorsOn(Normal).warning_message.background;
    case mkError: return ColorsOn(Normal).error_message.background;
    default: return Normal;
  }
}

QColor MessageList::Foreground(MessageKind Kind, const QColor& Normal, const QColor& NormalText) {
  switch (Kind) {
    case mkWarning: return ColorsOn(Normal).warning_message.text;
    case mkError: return ColorsOn(Normal).error_message.text;
    default: return NormalText;
  }
}

// --- MessageListModel --------------------------------------------------------------

void MessageListModel::AddMessage(MessageKind Kind, const QString& Text, const QTime& At) {
  const int Row = messages_.Count();
  beginInsertRows(QModelIndex(), Row, Row);
  messages_.AddMessage(Kind, Text, At);
  endInsertRows();
}

void MessageListModel::AddMessages(const std::vector<MessageLine>& Lines, const QTime& At) {
  if (Lines.empty()) return;
  const int Row = messages_.Count();
  beginInsertRows(QModelIndex(), Row, Row + static_cast<int>(Lines.size()) - 1);
  for (const MessageLine& L : Lines) {
    if (L.Kind == mkPlain)
      messages_.AddMessageLine(L.Text);
    else
      messages_.AddMessage(L.Kind, L.Text, At);
  }
  endInsertRows();
}

void MessageListModel::AddMessageLine(const QString& Text) {
  const int Row = messages_.Count();
  beginInsertRows(QModelIndex(), Row, Row);
  messages_.AddMessageLine(Text);
  endInsertRows();
}

void MessageListModel::Clear() {
  beginResetModel();
  messages_.Clear();
  endResetModel();
}

int MessageListModel::rowCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : messages_.Count(); }

QVariant MessageListModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || Index.row() >= messages_.Count()) return {};
  const MessageLine& L = messages_.Line(Index.row());
  switch (Role) {
    case Qt::DisplayRole: return messages_.ShownText(Index.row());
    case MessageKindRole: return static_cast<int>(L.Kind);
    default: return {};
  }
}

// --- MessageItemDelegate -----------------------------------------------------------

void MessageItemDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  const auto Kind = static_cast<MessageKind>(Index.data(MessageKindRole).toInt());
  const QPalette& Pal = Option.palette;
  Painter->save();
  const QColor Base = Pal.color(QPalette::Base);
  Painter->fillRect(Option.rect, MessageList::Background(Kind, Base));
  Painter->setFont(Option.font);
  Painter->setPen(MessageList::Foreground(Kind, Base, Pal.color(QPalette::Text)));
  // The line starts at the item's left edge, a few pixels in from the list's edge.
  const QRect TextRect = Option.rect.adjusted(3, 0, -3, 0);
  Painter->drawText(TextRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    Index.data(Qt::DisplayRole).toString());
  Painter->restore();
}

QSize MessageItemDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  QSize Size = QStyledItemDelegate::sizeHint(Option, Index);
  Size.setHeight(std::max(Size.height(), QFontMetrics(Option.font).height() + 2));
  return Size;
}

MessagesPanel::MessagesPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Panel_Messages"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 0, 8, 6);
  layout->setSpacing(0);
  model_ = new MessageListModel(this);
  list_ = new QListView;
  list_->setObjectName(QStringLiteral("ListBox_Messages"));
  list_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  list_->setModel(model_);
  list_->setItemDelegate(new MessageItemDelegate(list_));
  list_->setUniformItemSizes(true);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  list_->setAccessibleName(WindowText("TFormMain.ListBox_Messages.AccessibleName", "Messages"));
  layout->addWidget(list_);
  connect(list_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { emit menuRequested(list_->viewport()->mapToGlobal(at)); });
}

void MessagesPanel::AddMessage(MessageKind kind, const QString& text) {
  model_->AddMessage(kind, text, QTime::currentTime());
}

void MessagesPanel::AddMessageLine(const QString& text) { model_->AddMessageLine(text); }

void MessagesPanel::AddMessages(const std::vector<MessageLine>& lines) {
  model_->AddMessages(lines, QTime::currentTime());
}

void MessagesPanel::Clear() { model_->Clear(); }

void MessagesPanel::ScrollToEnd() { list_->scrollToBottom(); }
