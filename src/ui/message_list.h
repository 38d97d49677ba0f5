// The messages list of the main window: time-stamped messages of three counted kinds
// (information, warning, error), each optionally followed by plain lines that continue
// it (a path, an error text), the counters of the kinds and the state they add up to.
// MessageList is the logic; MessageListModel shows it in a list view and
// MessageItemDelegate draws each line on the background of its kind; MessagesPanel is the
// main window's panel that holds the list. A line that reports
// a verdict of a verification (FAILED, MISSING, UNREADABLE) shows the verdict's symbol
// after its time stamp; the text copied keeps the words alone.
#pragma once

#include "checksum_check.h"

#include <QAbstractListModel>
#include <QColor>
#include <QString>
#include <QStyledItemDelegate>
#include <QTime>
#include <QWidget>
#include <array>
#include <vector>

class QListView;
class QPoint;

enum MessageKind : int { mkPlain = 0, mkInfo = 1, mkWarning = 2, mkError = 3 };

struct MessageLine {
  QString text;
  MessageKind kind = mkPlain;
  // The verdict the message reports (see MessageVerdict), cvPending for any other line;
  // set by MessageList from the text.
  CheckVerdict verdict = cvPending;
};

class MessageList {
 public:
  // Appends "[HH:MM:SS] " + Text (24-hour clock) with Kind; kinds 1 to 3 are counted.
  void AddMessage(MessageKind kind, const QString& text, const QTime& at);
  // Appends Text unchanged as a plain line.
  void AddMessageLine(const QString& text);
  void Clear();

  int Count() const { return static_cast<int>(lines_.size()); }
  const MessageLine& Line(int index) const { return lines_[static_cast<size_t>(index)]; }
  // The counter of mkInfo, mkWarning or mkError; 0 for mkPlain.
  int MessageCount(MessageKind kind) const;
  // 3 with an error, else 2 with a warning, else 1 with an information message, else 0.
  int MessageState() const { return state_; }
  // Every line in order, each followed by CR LF.
  QString CopyText() const;
  // The line as the list shows it: a verdict line with the verdict's symbol after the
  // time stamp ("[12:00:00] \u2717 FAILED: a.iso"), every other line as it is.
  QString ShownText(int index) const;

  static QString TimeStamp(const QTime& at);
  // The background a line of Kind is drawn on; Normal for plain and information lines.
  // A dark Normal (the base of a dark palette) gives the dark backgrounds.
  static QColor Background(MessageKind kind, const QColor& normal);
  // The text colour on that background: Normal's own text on Normal.
  static QColor Foreground(MessageKind kind, const QColor& normal, const QColor& normal_text);

 private:
  void UpdateState();

  std::vector<MessageLine> lines_;
  std::array<int, 4> counts_{};
  int state_ = 0;
};

// Role of a line's kind in MessageListModel (an int, MessageKind).
inline constexpr int kMessageKindRole = Qt::UserRole + 1;

class MessageListModel final : public QAbstractListModel {
 public:
  explicit MessageListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  void AddMessage(MessageKind kind, const QString& text, const QTime& at);
  // Appends every message of Lines (kinds and texts) stamped At, as one insertion: the
  // view lays itself out once for thousands of verdict lines.
  void AddMessages(const std::vector<MessageLine>& lines, const QTime& at);
  void AddMessageLine(const QString& text);
  void Clear();
  const MessageList& Messages() const { return messages_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  MessageList messages_;
};

// Fills the item rectangle with the background of the line's kind and writes the shown
// text at its top-left corner, in the palette's text colour on the plain background and
// in the text colour of the warning and error backgrounds (verdict_colors.h) on those; a
// selected line looks like any other.
class MessageItemDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Room for the font's whole height and a pixel above and below, so that the next line's
  // background does not cover the descenders ("_", "g") of this one.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The messages panel of the main window: the list of the messages, which takes whatever
// height the window has beyond its compact height.
class MessagesPanel final : public QWidget {
  Q_OBJECT

 public:
  explicit MessagesPanel(QWidget* parent = nullptr);

  const MessageList& Messages() const { return model_->Messages(); }
  int Count() const { return model_->rowCount(); }
  QListView* List() const { return list_; }
  // A message stamped with the time now; a plain line; many messages as one insertion.
  void AddMessage(MessageKind kind, const QString& text);
  void AddMessageLine(const QString& text);
  void AddMessages(const std::vector<MessageLine>& lines);
  void Clear();
  // Brings the newest line into view.
  void ScrollToEnd();
  // The panel has more than a sliver of height.
  bool IsOpen() const { return height() > 10; }

 signals:
  // The context menu of the list, at Global_pos on the screen.
  void menuRequested(const QPoint& global_pos);

 private:
  MessageListModel* model_ = nullptr;
  QListView* list_ = nullptr;
};
