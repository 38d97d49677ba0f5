#include "hint_router.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStatusTipEvent>

HintRouter::HintRouter() {
  if (QCoreApplication* App = QCoreApplication::instance()) App->installEventFilter(this);
}

HintRouter::~HintRouter() {
  if (QCoreApplication* App = QCoreApplication::instance()) App->removeEventFilter(this);
}

void HintRouter::SetHint(const QString& Hint) {
  if (Hint == hint_) return;
  hint_ = Hint;
  if (OnHint) OnHint(hint_);
}

bool HintRouter::eventFilter(QObject* Watched, QEvent* Event) {
  switch (Event->type()) {
    case QEvent::StatusTip:
      // Taken here, so that no window shows it in a status bar of its own.
      SetHint(static_cast<QStatusTipEvent*>(Event)->tip());
      return true;
    default: return QObject::eventFilter(Watched, Event);
  }
}
