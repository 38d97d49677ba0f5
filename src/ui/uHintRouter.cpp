#include "uHintRouter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStatusTipEvent>

THintRouter::THintRouter() {
  if (QCoreApplication* App = QCoreApplication::instance()) App->installEventFilter(this);
}

THintRouter::~THintRouter() {
  if (QCoreApplication* App = QCoreApplication::instance()) App->removeEventFilter(this);
}

void THintRouter::SetHint(const QString& Hint) {
  if (Hint == FHint) return;
  FHint = Hint;
  if (OnHint) OnHint(FHint);
}

bool THintRouter::eventFilter(QObject* Watched, QEvent* Event) {
  switch (Event->type()) {
    case QEvent::StatusTip:
      // Taken here, so that no window shows it in a status bar of its own.
      SetHint(static_cast<QStatusTipEvent*>(Event)->tip());
      return true;
    default: return QObject::eventFilter(Watched, Event);
  }
}
