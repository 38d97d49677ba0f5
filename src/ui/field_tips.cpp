#include "field_tips.h"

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

class FieldTipFilter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Resize || Event->type() == QEvent::FontChange)
      if (auto* Edit = qobject_cast<QLineEdit*>(Watched)) UpdateToolTip(Edit);
    return QObject::eventFilter(Watched, Event);
  }
};

}  // namespace

namespace {

// The room for text the field has at its present width.
int TextRoom(const QLineEdit& Edit) {
  QStyleOptionFrame Option;
  Option.initFrom(&Edit);
  Option.lineWidth = Edit.hasFrame() ? Edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Option, &Edit) : 0;
  const QMargins Margins = Edit.textMargins();
  return Edit.style()->subElementRect(QStyle::SE_LineEditContents, &Option, &Edit).width() - Margins.left() -
         Margins.right() - 2 * TextMargin;
}

}  // namespace

bool LineEditShowsAllText(const QLineEdit& Edit) {
  if (Edit.text().isEmpty()) return true;
  return Edit.fontMetrics().horizontalAdvance(Edit.text()) <= TextRoom(Edit);
}

int LineEditWidthForDigits(const QLineEdit& Edit, int Characters) {
  // The frame and margins around the text take the same pixels at any width.
  return Edit.width() - TextRoom(Edit) + Edit.fontMetrics().horizontalAdvance(QString(Characters, QLatin1Char('0')));
}

void ShowFullTextAsToolTip(QLineEdit* Edit) {
  if (!Edit) return;
  Edit->installEventFilter(new FieldTipFilter(Edit));
  QObject::connect(Edit, &QLineEdit::textChanged, Edit, [Edit] { UpdateToolTip(Edit); });
  UpdateToolTip(Edit);
}
