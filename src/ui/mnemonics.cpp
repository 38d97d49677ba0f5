/*
 * Gives menus and windows their keyboard letters by putting "&" into captions that have none.
 * AssignMnemonics does the choosing on a plain list of captions; the functions for menus and
 * windows collect the captions, pass them through it and write back those that changed, matching
 * results to sources by position. Windows get their letters from an application-wide event filter
 * when they are shown, once AssignMnemonicsWhenShown has installed it. The filter passes over main
 * windows and Qt's message, file and input dialogs, so menus and main windows need a direct call.
 */
#include "mnemonics.h"

#include "focus_ring.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <vector>

// Returns the marked letter in lower case, or a null character if there is none. In "Save &&
// E&xit" the pair is skipped and the result is 'x'. An "&" before a space or at the very end marks
// nothing.
QChar CaptionMnemonic(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] == QLatin1Char('&')) {
      ++i;  // a literal ampersand
      continue;
    }
    if (caption[i + 1].isLetterOrNumber()) return caption[i + 1].toLower();
  }
  return {};
}

namespace {

// Positions worth a mnemonic, best first: the initials of the words, then every other
// letter or digit. A literal "&&" is skipped whole.
QList<qsizetype> Candidates(const QString& caption) {
  // For "Save as" the initials are 0 and 5 and the others 1, 2, 3 and 6, so the order tried is S,
  // a, a, v, e, s.
  QList<qsizetype> initials;
  QList<qsizetype> others;
  bool word_start = true;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    const QChar c = caption[i];
    if (c == QLatin1Char('&')) {
      ++i;
      word_start = false;
      continue;
    }
    if (c.isLetterOrNumber()) {
      (word_start ? initials : others).append(i);
      word_start = false;
    } else {
      // Only these characters begin a new word. After an apostrophe or a full stop the next letter
      // counts as an ordinary one.
      word_start = c.isSpace() || c == QLatin1Char('(') || c == QLatin1Char('-') || c == QLatin1Char('/');
    }
  }
  return initials + others;
}

// Items and captions are filled together and stay parallel, which the write-back depends on.
// Hidden items claim no letter; one that is made visible later is considered only when this runs
// again.
void AssignToActions(const QList<QAction*>& actions) {
  QList<QAction*> items;
  QStringList captions;
  for (QAction* a : actions) {
    if (a->isSeparator() || !a->isVisible() || a->text().isEmpty()) continue;
    items << a;
    captions << a->text();
  }
  const QStringList marked = AssignMnemonics(captions);
  for (qsizetype i = 0; i < items.size(); ++i)
    if (items[i]->text() != marked[i]) items[i]->setText(marked[i]);
}

}  // namespace

// All letters already marked are collected first, so that a new one never takes the letter of a
// later caption. Then each unmarked caption, in order, gets its best free candidate: "&File",
// "Find", "Format" become "&File", "F&ind", "F&ormat". A caption whose candidates are all taken
// stays unmarked, and duplicates among the given marks are left as they are.
QStringList AssignMnemonics(const QStringList& captions) {
  QSet<QChar> used;
  for (const QString& caption : captions)
    if (const QChar m = CaptionMnemonic(caption); !m.isNull()) used.insert(m);
  QStringList result;
  for (const QString& caption : captions) {
    QString marked = caption;
    if (CaptionMnemonic(caption).isNull()) {
      for (qsizetype position : Candidates(caption)) {
        const QChar letter = caption[position].toLower();
        if (used.contains(letter)) continue;
        used.insert(letter);
        // The position was counted in the unmarked caption; it fits the copy because this is the
        // only insertion made.
        marked.insert(position, QLatin1Char('&'));
        break;
      }
    }
    result << marked;
  }
  return result;
}

// Each menu is a scope of its own, so a submenu may reuse the letters of its parent. The test
// against the menu itself stops an action that leads back to it from recursing without end.
void AssignMenuMnemonics(QMenu* menu) {
  if (!menu) return;
  AssignToActions(menu->actions());
  for (QAction* a : menu->actions())
    if (a->menu() && a->menu() != menu) AssignMenuMnemonics(a->menu());
}

void AssignMenuBarMnemonics(QMenuBar* bar) {
  if (!bar) return;
  AssignToActions(bar->actions());
  // An entry without a menu passes null, which AssignMenuMnemonics accepts.
  for (QAction* a : bar->actions()) AssignMenuMnemonics(a->menu());
}

namespace {

// One control's caption and the way to give it a new one.
struct CaptionSlot {
  QString text;
  std::function<void(const QString&)> apply;
};

// The widgets of Window that belong to it and not to a window of their own within it.
bool BelongsTo(const QWidget* widget, const QWidget* window) { return widget->window() == window; }

// The order of the slots is the order of preference in AssignMnemonics: menu bar, push buttons,
// then the rest. Unlike menu entries, hidden widgets are included and keep their letters reserved.
// The slots hold plain pointers to the controls, so they must be used while the window's controls
// exist.
std::vector<CaptionSlot> CaptionSlots(QWidget* window) {
  std::vector<CaptionSlot> caption_slots;
  if (auto* main = qobject_cast<QMainWindow*>(window); main && main->menuWidget()) {
    if (auto* bar = qobject_cast<QMenuBar*>(main->menuWidget()))
      for (QAction* action : bar->actions())
        if (action->isVisible() && !action->isSeparator())
          caption_slots.push_back({action->text(), [action](const QString& text) { action->setText(text); }});
  }
  // The push buttons first, so that the window's commands keep their initials.
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  std::stable_partition(widgets.begin(), widgets.end(),
                        [](const QWidget* widget) { return qobject_cast<const QPushButton*>(widget) != nullptr; });
  for (QWidget* widget : widgets) {
    if (!BelongsTo(widget, window)) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      // A picture button shows its command; a toolbar's buttons take the command's text.
      if (qobject_cast<QToolButton*>(button) || button->text().isEmpty()) continue;
      caption_slots.push_back({button->text(), [button](const QString& text) { button->setText(text); }});
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
      // Only a label that names a field gives its letter to it; any other shows the "&".
      if (!label->buddy() || label->text().isEmpty() || label->textFormat() == Qt::RichText) continue;
      caption_slots.push_back({label->text(), [label](const QString& text) { label->setText(text); }});
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      if (group->title().isEmpty()) continue;
      caption_slots.push_back({group->title(), [group](const QString& text) { group->setTitle(text); }});
    }
  }
  return caption_slots;
}

// Caption without the "&" of its letter; a literal "&&" stays.
QString WithoutMnemonic(const QString& caption) {
  // "&Save && E&xit" becomes "Save && Exit". A single "&" at the very end is kept, as it marks no
  // letter.
  QString result;
  result.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
      if (caption[i + 1] == QLatin1Char('&')) {
        result += QLatin1String("&&");
        ++i;
      }
      continue;
    }
    result += caption[i];
  }
  return result;
}

// Sees the events of every object in the application, so the cheap tests come first. It returns
// false throughout, which lets the event go on to its receiver. Showing a window again changes
// nothing as long as its letters are still distinct.
class MnemonicsOnShow final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow()) return false;
    const Qt::WindowType type = window->windowType();
    // The exact type is compared, which leaves out popups, tool tips and tool windows although
    // they are windows too.
    if (type != Qt::Window && type != Qt::Dialog) return false;
    if (qobject_cast<QMainWindow*>(window) || qobject_cast<QMessageBox*>(window) ||
        qobject_cast<QFileDialog*>(window) || qobject_cast<QInputDialog*>(window))
      return false;
    // A toolbar's picture buttons are commands too: the keyboard reaches them by Tab.
    for (QToolBar* bar : window->findChildren<QToolBar*>())
      for (QToolButton* button : bar->findChildren<QToolButton*>())
        if (button->focusPolicy() == Qt::NoFocus && button->objectName() != QLatin1String("qt_toolbar_ext_button")) {
          // The button no longer has NoFocus afterwards, so the next showing of the window skips
          // it and ShowFocusRing is not called twice.
          button->setFocusPolicy(Qt::TabFocus);
          ShowFocusRing(button);
        }
    AssignWindowMnemonics(window);
    return false;
  }
};

}  // namespace

// With "&Open" and "&Options" the first keeps its o; the second is stripped to "Options", finds o
// taken and becomes "O&ptions". If no letter is free, the stripped caption is applied without one.
void AssignWindowMnemonics(QWidget* window) {
  if (!window) return;
  const std::vector<CaptionSlot> caption_slots = CaptionSlots(window);
  // A letter marked twice stays with the first caption; the later ones are marked anew.
  QSet<QChar> marked;
  QStringList captions;
  for (const CaptionSlot& slot : caption_slots) {
    const QChar letter = CaptionMnemonic(slot.text);
    if (letter.isNull() || !marked.contains(letter)) {
      if (!letter.isNull()) marked.insert(letter);
      captions << slot.text;
    } else {
      captions << WithoutMnemonic(slot.text);
    }
  }
  const QStringList assigned = AssignMnemonics(captions);
  for (size_t i = 0; i < caption_slots.size(); ++i)
    if (assigned[static_cast<qsizetype>(i)] != caption_slots[i].text)
      caption_slots[i].apply(assigned[static_cast<qsizetype>(i)]);
}

// Later calls do nothing once the filter exists. A call made before the application object exists
// leaves the pointer null, so it can be repeated afterwards.
void AssignMnemonicsWhenShown() {
  static MnemonicsOnShow* filter = nullptr;
  if (filter || !QCoreApplication::instance()) return;
  filter = new MnemonicsOnShow(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}
