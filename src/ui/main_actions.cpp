/*
 * Creates the main window's commands once, as QActions, and puts the same objects into the menu
 * bar, two popup menus and the toolbar, so that a changed text, icon or enabled state reaches each
 * place that holds the command. The constructor's order matters: the actions come first, because
 * the menus and the toolbar read their pointers from commands_. Captions and hints are looked up
 * under an identifier built from the object's name, with the English text passed along. The window
 * is the parent of the actions, the popup menus, the toolbar and this object, and deletes them
 * with itself.
 */
#include "main_actions.h"

#include "focus_ring.h"
#include "icons.h"
#include "resource_strings.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

constexpr int kToolBarIconSize = 24;

// Joins the parts with dots: "ActionSkip" and "Hint" give "TFormMain.ActionSkip.Hint". Renaming a
// control therefore also changes the key its texts are looked up by.
QString Ident(const char* control, const char* property) {
  return QStringLiteral("TFormMain.") + QLatin1String(control) + QLatin1Char('.') + QLatin1String(property);
}

// The Latin-1 copy of the identifier is a temporary that lives until the call returns, so the
// pointer must not be kept beyond it.
QString Text(const QString& identifier, const char* english) {
  return WindowText(identifier.toLatin1().constData(), english);
}

}  // namespace

MainActions::MainActions(QMainWindow& window) : QObject(&window), window_(window) {
  setObjectName(QStringLiteral("MainActions"));
  CreateActions();
  CreateMenus();
  CreateToolBar();
  // Connected only now because the slot uses tool_bar_, which is null until CreateToolBar has run.
  // The slot writes to the button and not to the action, so it cannot set itself off again.
  connect(commands_.save_log, &QAction::changed, this, &MainActions::SetSaveLogButtonHint);
}

void MainActions::CreateActions() {
  // Name serves as object name and as text key. A null caption, hint or icon name skips that step,
  // and an empty shortcut list leaves the action without a key.
  const auto make = [this](const char* name, const char* category, const char* caption, const char* hint,
                           const char* icon_name, const QList<QKeySequence>& shortcuts = {}) {
    auto* action = new QAction(&window_);
    action->setObjectName(QLatin1String(name));
    action->setProperty("Category", QLatin1String(category));
    if (caption) action->setText(Text(Ident(name, "Caption"), caption));
    // The hint is shown in the status bar, and as the tooltip of the command's buttons.
    if (hint) {
      action->setStatusTip(Text(Ident(name, "Hint"), hint));
      // Copies the text just looked up, so status bar and tooltip cannot differ. Without a hint,
      // Qt derives the tooltip from the caption.
      action->setToolTip(action->statusTip());
    }
    if (icon_name) action->setIcon(GetIcon(QLatin1String(icon_name)));
    if (!shortcuts.isEmpty()) action->setShortcuts(shortcuts);
    // Their shortcuts work anywhere in the window.
    window_.addAction(action);
    return action;
  };
  // A reference, not a copy: the assignments below fill commands_ itself.
  MainCommands& a = commands_;
  // Ctrl+O and Ctrl+Q as everywhere on the desktop; no other command of the window has them.
  a.add_files = make("ActionAddFiles", "File", "Add Files", "Add Files", "add-files", {QKeySequence::Open});
  a.add_folder = make("ActionAddFolder", "File", "Add Folder", "Add Folder", "add-folder");
  // Ctrl+Shift+V: V for verify; neither a command here nor a line edit binds it.
  a.verify_checksum_file =
      make("ActionVerifyChecksumFile", "File", "Verify Checksum File...", "Verify the files a checksum file lists",
           "match", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)});
  a.check_crc_in_file_names =
      make("ActionCheckCrcInFileNames", "File", "Check CRC in File Names...",
           "Check the CRC-32 that the names of files carry, as in \"name [ABCD1234].mkv\"", "match");
  a.text_hash = make("ActionTextHash", "File", "Hash Text", "Hash Text", "hash-text");
  a.settings = make("ActionSettings", "File", "Settings", nullptr, "settings");
  a.exit = make("ActionExit", "File", "Exit", nullptr, "exit", {QKeySequence(Qt::CTRL | Qt::Key_Q)});
  // Made without a caption, so its text stays empty here. The menus and the toolbar below do not
  // take it; it is reached through commands_ and the window's own list of actions.
  a.rehash_file = make("ActionRehashFile", "File", nullptr, "Rehash current file", "rehash");
  a.view_log = make("ActionViewLog", "Log", "View Log", "View Log", "view-log");
  a.save_log = make("ActionSaveLog", "Log", "Save Log", nullptr, "save-log", {QKeySequence(Qt::CTRL | Qt::Key_S)});
  a.clear_log = make("ActionClearLog", "Log", "Clear Log", nullptr, "clear-log");
  a.toggle_messages = make("ActionToggleMessages", "Log", "Toggle Messages", "Toggle Messages", "toggle-messages");
  a.copy_messages = make("ActionCopyMessages", "Log", "Copy Messages", nullptr, "copy-messages");
  a.clear_messages = make("ActionClearMessages", "Log", "Clear Messages", nullptr, "clear-messages");
  a.skip = make("ActionSkip", "Options", "Skip", "Skip current file", "skip");
  a.cancel = make("ActionCancel", "Options", "Cancel", "Cancel all files", "cancel");
  // The "=" / "+" key: Ctrl+= where "+" needs SHIFT, Ctrl++ where it has a key of its own.
  a.select_all = make("ActionSelectAll", "Options", "Select All", nullptr, "select-all",
                      {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
  a.select_none = make("ActionSelectNone", "Options", "Select None", nullptr, "select-none",
                       {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
  a.compare_to_next_file =
      make("ActionCompareToNextFile", "Options", "Compare to next file (Hold SHIFT)", nullptr, "compare-next");
  a.compare_next_two_files =
      make("ActionCompareNextTwoFiles", "Options", "Compare next two files (Hold CTRL)", nullptr, "compare-two");
  a.export_to_clipboard = make("ActionExportToClipboard", "Options", "Export file info to clipboard", nullptr, "export",
                               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
  // The manual that ships with the program (or the online help when it has an address).
  a.help = make("ActionHelp", "Help", "Manual", nullptr, "help", {QKeySequence(Qt::Key_F1)});
  a.forum = make("ActionForum", "Help", "Forum (online)", nullptr, "forum");
  a.history = make("ActionHistory", "Help", "Version History", nullptr, "history");
  a.copyrights = make("ActionCopyrights", "Help", "Copyrights", nullptr, "copyrights");
  a.about = make("ActionAbout", "Help", "About", nullptr, "about", {QKeySequence(Qt::SHIFT | Qt::Key_F1)});

  // The two modes show a check mark in the menu, not a sunken picture.
  for (QAction* mode : {a.compare_to_next_file, a.compare_next_two_files}) {
    // No action group ties the two together, so checking one does not uncheck the other by itself.
    mode->setCheckable(true);
    mode->setIconVisibleInMenu(false);
  }
}

// The order of the calls is the order on screen. Needs the finished actions, since the pointers
// are read here and not looked up later.
void MainActions::CreateMenus() {
  QMenuBar* bar = window_.menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));
  const auto menu = [this, bar](const char* name, const char* caption) {
    QMenu* m = bar->addMenu(Text(Ident(name, "Caption"), caption));
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    m->setToolTipsVisible(false);
    // The body needs no member, as Text and Ident are free functions; this marks the captured
    // pointer as used.
    Q_UNUSED(this);
    return m;
  };
  const MainCommands& a = commands_;
  QMenu* file = menu("MI_File", "File");
  file->addActions({a.add_files, a.add_folder});
  file->addSeparator();
  file->addActions({a.verify_checksum_file, a.check_crc_in_file_names});
  file->addSeparator();
  file->addAction(a.text_hash);
  file->addSeparator();
  file->addAction(a.settings);
  file->addSeparator();
  file->addAction(a.exit);

  QMenu* log = menu("MI_Log", "Log");
  log->addActions({a.view_log, a.save_log, a.clear_log});
  log->addSeparator();
  log->addActions({a.toggle_messages, a.copy_messages, a.clear_messages});

  QMenu* options = menu("MI_Options", "Options");
  options->addActions({a.skip, a.cancel});
  options->addSeparator();
  options->addActions({a.select_all, a.select_none});
  options->addSeparator();
  options->addActions({a.compare_to_next_file, a.compare_next_two_files});
  options->addSeparator();
  options->addAction(a.export_to_clipboard);

  // Stays empty here and is kept in a member, unlike the other menus of the bar, so that it can be
  // reached after this function.
  language_menu_ = menu("MI_Language", "Language");

  QMenu* help = menu("MI_Help", "Help");
  help->addActions({a.help, a.forum});
  help->addSeparator();
  help->addActions({a.history, a.copyrights, a.about});

  // Belongs to the window but not to the menu bar, so it appears only when something pops it up.
  // It shares its actions with the Log menu, and their enabled states with them.
  popup_menu_messages_ = new QMenu(&window_);
  popup_menu_messages_->setObjectName(QStringLiteral("PopupMenu_Messages"));
  popup_menu_messages_->addActions({a.copy_messages, a.clear_messages});

  popup_menu_hash_types_ = new QMenu(&window_);
  popup_menu_hash_types_->setObjectName(QStringLiteral("PopupMenu_HashTypes"));
  popup_menu_hash_types_->addActions({a.select_all, a.select_none});
}

// Makes the toolbar a child of the window but does not add it to a toolbar area here.
void MainActions::CreateToolBar() {
  tool_bar_ = new QToolBar(&window_);
  tool_bar_->setObjectName(QStringLiteral("MainToolBar"));
  tool_bar_->setMovable(false);
  tool_bar_->setFloatable(false);
  tool_bar_->setIconSize(QSize(kToolBarIconSize, kToolBarIconSize));
  // A QMainWindow's context menu offers this action for showing and hiding a toolbar; while it is
  // invisible, the entry is missing there.
  tool_bar_->toggleViewAction()->setVisible(false);
  // The action must be added first: widgetForAction finds a button only for an action the toolbar
  // already holds.
  const auto button = [this](QAction* action, const char* name) {
    tool_bar_->addAction(action);
    // The toolbar's buttons are Tab stops too, ahead of the file line.
    if (QWidget* w = tool_bar_->widgetForAction(action)) {
      w->setObjectName(QLatin1String(name));
      // Tab reaches the button, while a click leaves the keyboard focus where it was.
      w->setFocusPolicy(Qt::TabFocus);
      ShowFocusRing(w);
    }
  };
  // A separator is an action as well, so the name goes on that and not on a widget.
  const auto divider = [this](const char* name) {
    QAction* separator = tool_bar_->addSeparator();
    separator->setObjectName(QLatin1String(name));
  };
  const MainCommands& a = commands_;
  button(a.add_files, "TB_AddFiles");
  button(a.add_folder, "TB_AddFolder");
  button(a.text_hash, "TB_TextHash");
  divider("TB_Divider1");
  button(a.view_log, "TB_ViewLog");
  button(a.save_log, "TB_SaveLog");
  divider("TB_Divider2");
  button(a.skip, "TB_Skip");
  button(a.cancel, "TB_Cancel");
  // The first hint has to be set by hand, because the change signal is connected only after this
  // function returns.
  SetSaveLogButtonHint();
}

void MainActions::SetSaveLogButtonHint() {
  // The Save Log command has no hint of its own; its button has. A button takes its
  // command's texts again whenever the command changes, so this follows every change.
  if (QWidget* save = tool_bar_->widgetForAction(commands_.save_log)) {
    // Looked up under the button's name, "TFormMain.TB_SaveLog.Hint", not the action's, and afresh
    // on each call.
    save->setStatusTip(Text(Ident("TB_SaveLog", "Hint"), "Save Log"));
    save->setToolTip(save->statusTip());
  }
}
