#include "field_tips.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The line edit's own margin on each side of the text, inside the contents rectangle.
constexpr int kTextMargin = 2;

void UpdateToolTip(QLineEdit* edit) {
  const QString tip = LineEditShowsAllText(*edit) ? QString() : edit->text();
  if (edit->toolTip() != tip) edit->setToolTip(tip);
}

class FieldTipFilter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
      if (auto* edit = qobject_cast<QLineEdit*>(watched)) UpdateToolTip(edit);
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

namespace {

// The room for text the field has at its present width.
int TextRoom(const QLineEdit& edit) {
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  const QMargins margins = edit.textMargins();
  return edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit).width() - margins.left() -
         margins.right() - 2 * kTextMargin;
}

}  // namespace

bool LineEditShowsAllText(const QLineEdit& edit) {
  if (edit.text().isEmpty()) return true;
  return edit.fontMetrics().horizontalAdvance(edit.text()) <= TextRoom(edit);
}

int LineEditWidthForDigits(const QLineEdit& edit, int characters) {
  // The frame and margins around the text take the same pixels at any width.
  return edit.width() - TextRoom(edit) + edit.fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('0')));
}

void ShowFullTextAsToolTip(QLineEdit* edit) {
  if (!edit) return;
  edit->installEventFilter(new FieldTipFilter(edit));
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { UpdateToolTip(edit); });
  UpdateToolTip(edit);
}
