// The program's windows as the keyboard and a screen reader meet them: the controls of a
// window, those a screen reader would announce without a name, and the Alt letters that
// are missing or that two controls of one window share.
#pragma once

#include "about_dialog.h"
#include "app_windows.h"
#include "compare_dialog.h"
#include "compare_files_dialog.h"
#include "log_viewer.h"
#include "main_window.h"
#include "mnemonics.h"
#include "progress_bar.h"
#include "save_log_dialog.h"
#include "settings_dialog.h"
#include "status_panels.h"
#include "text_viewer.h"
#include "text_window.h"
#include "verify_result_dialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QTextEdit>
#include <QToolButton>
#include <vector>

struct ProgramWindow {
  const char* name;
  QWidget* window;
};

// Every window of a started program, the text viewer being made of FileName.
inline std::vector<ProgramWindow> ProgramWindows(const QString& viewer_file) {
  const OpenWindows& windows = AppWindows();
  static TextViewer* viewer = nullptr;
  delete viewer;
  viewer = new TextViewer(viewer_file);
  return {{"main window", windows.main},
          {"hash text", windows.text},
          {"log viewer", windows.log_viewer},
          {"about", windows.about},
          {"compare", windows.compare},
          {"compare files", windows.compare_files},
          {"save log", windows.save_log},
          {"settings", windows.settings_dialog},
          {"verify result", windows.main->VerifyResult()},
          {"text viewer", viewer}};
}

// The widget, for a message: its object name, else its class.
inline QString Describe(const QWidget* widget) {
  return widget->objectName().isEmpty() ? QLatin1String(widget->metaObject()->className()) : widget->objectName();
}

inline bool IsBuddyLabel(const QWidget* widget) {
  const auto* label = qobject_cast<const QLabel*>(widget);
  return label && label->buddy();
}

// The widgets of Window (not of a window within it) shown with it that take the focus or
// are controls; the parts Qt builds into a control (a combo box's field, scroll bars, the
// toolbar's overflow button, a table's header) are left to the control.
inline QWidgetList WindowControls(QWidget* window) {
  QWidgetList controls;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->window() != window || !widget->isVisibleTo(window)) continue;
    if (qobject_cast<QScrollBar*>(widget) || qobject_cast<QHeaderView*>(widget) ||
        qobject_cast<QComboBox*>(widget->parentWidget()) ||
        widget->objectName() == QLatin1String("qt_toolbar_ext_button"))
      continue;
    const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                         qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractItemView*>(widget) ||
                         qobject_cast<QAbstractSlider*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
                         qobject_cast<QTextEdit*>(widget) || dynamic_cast<DrawnProgressBar*>(widget) ||
                         dynamic_cast<StatusPanels*>(widget) || IsBuddyLabel(widget);
    if (control || (widget->focusPolicy() & Qt::TabFocus)) controls << widget;
  }
  return controls;
}

// The controls of Window a screen reader finds no name for.
inline QStringList UnnamedControls(QWidget* window) {
  QStringList unnamed;
  for (QWidget* widget : WindowControls(window)) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty()) unnamed << Describe(widget);
  }
  return unnamed;
}

// Every caption of Window that can carry an Alt letter, with the widget that shows it:
// its buttons, the labels of its fields, its group titles and its menu bar's titles.
inline QList<QPair<QString, QString>> MnemonicCaptions(QWidget* window) {
  QList<QPair<QString, QString>> captions;
  if (auto* main = qobject_cast<QMainWindow*>(window))
    if (auto* bar = qobject_cast<QMenuBar*>(main->menuWidget()))
      for (QAction* title : bar->actions())
        if (title->isVisible() && !title->text().isEmpty()) captions.append({QStringLiteral("menu"), title->text()});
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->window() != window) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty())
      captions.append({Describe(widget), button->text()});
    else if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
      captions.append({Describe(widget), label->text()});
    else if (auto* group = qobject_cast<QGroupBox*>(widget); group && !group->title().isEmpty())
      captions.append({Describe(widget), group->title()});
  }
  return captions;
}

// "s: BB_Save, BB_Cancel" for every letter two captions of Window mark.
inline QStringList SharedMnemonics(QWidget* window) {
  QMap<QChar, QStringList> owners;
  for (const auto& [owner, caption] : MnemonicCaptions(window))
    if (const QChar letter = CaptionMnemonic(caption); !letter.isNull()) owners[letter] << owner;
  QStringList shared;
  for (auto it = owners.cbegin(); it != owners.cend(); ++it)
    if (it.value().size() > 1)
      shared << QString(it.key()) + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
  return shared;
}

// The push buttons, check boxes, radio buttons and field labels of Window without an Alt
// letter although one of their letters or digits is free in the window (the picture
// buttons of toolbars show a command and carry none).
inline QStringList CaptionsWithoutMnemonic(QWidget* window) {
  QSet<QChar> used;
  for (const auto& [owner, caption] : MnemonicCaptions(window))
    if (const QChar letter = CaptionMnemonic(caption); !letter.isNull()) used.insert(letter);
  QStringList missing;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->window() != window || qobject_cast<QToolButton*>(widget)) continue;
    QString caption;
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
      caption = button->text();
    else if (IsBuddyLabel(widget))
      caption = static_cast<QLabel*>(widget)->text();
    if (caption.isEmpty() || !CaptionMnemonic(caption).isNull()) continue;
    for (const QChar c : caption)
      if (c.isLetterOrNumber() && !used.contains(c.toLower())) {
        missing << Describe(widget) + QStringLiteral(" \"") + caption + QLatin1Char('"');
        break;
      }
  }
  return missing;
}
