/*
 * Gives a line edit a tool tip with its full text, but only while that text is too wide to be seen
 * whole. The tip is worked out once at the start and again whenever the text, the size or the font
 * changes.
 */
#include "uFieldTips.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The line edit's own margin on each side of the text, inside the contents rectangle.
constexpr int TextMargin = 2;

void UpdateToolTip(QLineEdit* Edit) {
  const QString Tip = LineEditShowsAllText(*Edit) ? QString() : Edit->text();
  if (Edit->toolTip() != Tip) Edit->setToolTip(Tip);
}

class TFieldTipFilter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    // The event is only observed and still reaches the edit.
    if (Event->type() == QEvent::Resize || Event->type() == QEvent::FontChange)
      if (auto* Edit = qobject_cast<QLineEdit*>(Watched)) UpdateToolTip(Edit);
    return QObject::eventFilter(Watched, Event);
  }
};

}  // namespace

bool LineEditShowsAllText(const QLineEdit& Edit) {
  if (Edit.text().isEmpty()) return true;
  QStyleOptionFrame Option;
  Option.initFrom(&Edit);
  Option.lineWidth = Edit.hasFrame() ? Edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Option, &Edit) : 0;
  const QMargins Margins = Edit.textMargins();
  // Contents 100 pixels wide with no text margins leave 96 for the text.
  const int Room = Edit.style()->subElementRect(QStyle::SE_LineEditContents, &Option, &Edit).width() - Margins.left() -
                   Margins.right() - 2 * TextMargin;
  return Edit.fontMetrics().horizontalAdvance(Edit.text()) <= Room;
}

void ShowFullTextAsToolTip(QLineEdit* Edit) {
  if (!Edit) return;
  // The edit is the filter's parent, so both go together.
  Edit->installEventFilter(new TFieldTipFilter(Edit));
  QObject::connect(Edit, &QLineEdit::textChanged, Edit, [Edit] { UpdateToolTip(Edit); });
  UpdateToolTip(Edit);
}
