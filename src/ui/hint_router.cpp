#include "hint_router.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStatusTipEvent>

HintRouter::HintRouter() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

HintRouter::~HintRouter() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void HintRouter::SetHint(const QString& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  emit hintChanged(hint_);
}

bool HintRouter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::StatusTip:
      // Taken here, so that no window shows it in a status bar of its own.
      SetHint(static_cast<QStatusTipEvent*>(event)->tip());
      return true;
    default: return QObject::eventFilter(watched, event);
  }
}
