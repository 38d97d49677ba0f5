// The window's commands as a user reaches them: found by their object name under the
// window ("ActionSaveLog"), the way a menu or a shortcut finds them, not through the
// window's C++ interface.
#pragma once

#include <gtest/gtest.h>
#include <QAction>
#include <QString>
#include <QWidget>

// The command named Name under Window; a test failure and nullptr when there is none.
inline QAction* FindAction(const QWidget* window, const char* name) {
  auto* action = window ? window->findChild<QAction*>(QLatin1String(name)) : nullptr;
  if (!action) ADD_FAILURE() << "no command named " << name;
  return action;
}

// Runs the command named Name as a click on its menu item would: it must exist and be
// enabled (a disabled command does nothing, and the test would go on as if it had).
inline bool TriggerAction(QWidget* window, const char* name) {
  QAction* action = FindAction(window, name);
  if (!action) return false;
  if (!action->isEnabled()) {
    ADD_FAILURE() << "the command " << name << " is disabled";
    return false;
  }
  action->trigger();
  return true;
}
