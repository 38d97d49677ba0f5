/*
 * Keeps the message lines with a count per kind, and offers them to a Qt view. The model wraps
 * each change to the list in the begin and end calls views rely on, so lines must be added or
 * cleared through the model once a view is attached. The delegate then paints each line in the
 * colour of its kind, which it reads through MessageKindRole.
 */
#include "uMessageList.h"

#include <QPainter>
#include <algorithm>

void TMessageList::AddMessage(TMessageKind Kind, const QString& Text, const QTime& At) {
  // The range check guards the array index: a kind outside mkInfo to mkError is stored but not
  // counted.
  if (Kind >= mkInfo && Kind <= mkError) ++FCounts[static_cast<size_t>(Kind)];
  FLines.push_back({TimeStamp(At) + Text, Kind});
  UpdateState();
}

// Plain lines get no time stamp and leave the counts alone, so the state needs no update.
void TMessageList::AddMessageLine(const QString& Text) { FLines.push_back({Text, mkPlain}); }

void TMessageList::Clear() {
  FLines.clear();
  FCounts = {};
  UpdateState();
}

int TMessageList::MessageCount(TMessageKind Kind) const {
  return Kind >= mkInfo && Kind <= mkError ? FCounts[static_cast<size_t>(Kind)] : 0;
}

void TMessageList::UpdateState() {
  // The worst kind present wins: 3 for errors, 2 for warnings, 1 for information, 0 for none. One
  // error among fifty warnings gives 3.
  FState = FCounts[mkError] > 0 ? 3 : FCounts[mkWarning] > 0 ? 2 : FCounts[mkInfo] > 0 ? 1 : 0;
}

QString TMessageList::CopyText() const {
  QString Text;
  // Every line ends in CR LF, the last one too.
  for (const TMessageLine& L : FLines) Text += L.Text + QStringLiteral("\r\n");
  return Text;
}

QString TMessageList::TimeStamp(const QTime& At) {
  return QLatin1Char('[') + At.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] ");
}

QColor TMessageList::Background(TMessageKind Kind, const QColor& Normal) {
  switch (Kind) {
    case mkWarning: return QColor(255, 223, 102);
    case mkError: return QColor(255, 154, 154);
    default: return Normal;
  }
}

// --- TMessageListModel --------------------------------------------------------------

void TMessageListModel::AddMessage(TMessageKind Kind, const QString& Text, const QTime& At) {
  const int Row = FMessages.Count();
  beginInsertRows(QModelIndex(), Row, Row);
  FMessages.AddMessage(Kind, Text, At);
  endInsertRows();
}

void TMessageListModel::AddMessages(const std::vector<TMessageLine>& Lines, const QTime& At) {
  // With no lines the last row below would come before the first, a range Qt does not accept.
  if (Lines.empty()) return;
  const int Row = FMessages.Count();
  // Both ends are inclusive: 5 lines added to 10 announce rows 10 to 14. One announcement for the
  // whole batch spares the view an update per line.
  beginInsertRows(QModelIndex(), Row, Row + static_cast<int>(Lines.size()) - 1);
  for (const TMessageLine& L : Lines) {
    if (L.Kind == mkPlain)
      FMessages.AddMessageLine(L.Text);
    else
      FMessages.AddMessage(L.Kind, L.Text, At);
  }
  endInsertRows();
}

void TMessageListModel::AddMessageLine(const QString& Text) {
  const int Row = FMessages.Count();
  beginInsertRows(QModelIndex(), Row, Row);
  FMessages.AddMessageLine(Text);
  endInsertRows();
}

void TMessageListModel::Clear() {
  beginResetModel();
  FMessages.Clear();
  endResetModel();
}

// Rows exist only under the invalid root index, as a flat list requires.
int TMessageListModel::rowCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : FMessages.Count(); }

QVariant TMessageListModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || Index.row() >= FMessages.Count()) return {};
  const TMessageLine& L = FMessages.Line(Index.row());
  switch (Role) {
    case Qt::DisplayRole: return L.Text;
    case MessageKindRole: return static_cast<int>(L.Kind);
    default: return {};
  }
}

// --- TMessageItemDelegate -----------------------------------------------------------

void TMessageItemDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                                 const QModelIndex& Index) const {
  const auto Kind = static_cast<TMessageKind>(Index.data(MessageKindRole).toInt());
  const QPalette& Pal = Option.palette;
  // The view uses the same painter for other items, so the font and pen set here must be undone.
  Painter->save();
  const QColor Back = TMessageList::Background(Kind, Pal.color(QPalette::Base));
  Painter->fillRect(Option.rect, Back);
  Painter->setFont(Option.font);
  // The palette's text on its own base; on the light yellow and red of warnings and errors
  // black, which a dark palette's light text would not be readable on.
  Painter->setPen(Back == Pal.color(QPalette::Base) ? Pal.color(QPalette::Text) : QColor(Qt::black));
  // The line starts at the item's left edge, a few pixels in from the list's edge.
  const QRect TextRect = Option.rect.adjusted(3, 0, -3, 0);
  Painter->drawText(TextRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    Index.data(Qt::DisplayRole).toString());
  Painter->restore();
}

QSize TMessageItemDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  QSize Size = QStyledItemDelegate::sizeHint(Option, Index);
  // Keeps at least two pixels beyond the font's height: a 17 pixel font gives rows of 19 or more.
  Size.setHeight(std::max(Size.height(), QFontMetrics(Option.font).height() + 2));
  return Size;
}
