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

constexpr int ToolBarIconSize = 24;

QString Ident(const char* Control, const char* Property) {
  return QStringLiteral("TFormMain.") + QLatin1String(Control) + QLatin1Char('.') + QLatin1String(Property);
}

QString Text(const QString& Identifier, const char* English) {
  return WindowText(Identifier.toLatin1().constData(), English);
}

}  // namespace

MainActions::MainActions(QMainWindow& window) : QObject(&window), window_(window) {
  setObjectName(QStringLiteral("MainActions"));
  CreateActions();
  CreateMenus();
  CreateToolBar();
  connect(commands_.save_log, &QAction::changed, this, &MainActions::SetSaveLogButtonHint);
}

void MainActions::CreateActions() {
  const auto Make = [this](const char* Name, const char* Category, const char* Caption, const char* Hint,
                           const char* IconName, const QList<QKeySequence>& Shortcuts = {}) {
    auto* Action = new QAction(&window_);
    Action->setObjectName(QLatin1String(Name));
    Action->setProperty("Category", QLatin1String(Category));
    if (Caption) Action->setText(Text(Ident(Name, "Caption"), Caption));
    // The hint is shown in the status bar, and as the tooltip of the command's buttons.
    if (Hint) {
      Action->setStatusTip(Text(Ident(Name, "Hint"), Hint));
      Action->setToolTip(Action->statusTip());
    }
    if (IconName) Action->setIcon(GetIcon(QLatin1String(IconName)));
    if (!Shortcuts.isEmpty()) Action->setShortcuts(Shortcuts);
    // Their shortcuts work anywhere in the window.
    window_.addAction(Action);
    return Action;
  };
  MainCommands& A = commands_;
  // Ctrl+O and Ctrl+Q as everywhere on the desktop; no other command of the window has them.
  A.add_files = Make("ActionAddFiles", "File", "Add Files", "Add Files", "add-files", {QKeySequence::Open});
  A.add_folder = Make("ActionAddFolder", "File", "Add Folder", "Add Folder", "add-folder");
  // Ctrl+Shift+V: V for verify; neither a command here nor a line edit binds it.
  A.verify_checksum_file =
      Make("ActionVerifyChecksumFile", "File", "Verify Checksum File...", "Verify the files a checksum file lists",
           "match", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)});
  A.check_crc_in_file_names =
      Make("ActionCheckCrcInFileNames", "File", "Check CRC in File Names...",
           "Check the CRC-32 that the names of files carry, as in \"name [ABCD1234].mkv\"", "match");
  A.text_hash = Make("ActionTextHash", "File", "Hash Text", "Hash Text", "hash-text");
  A.settings = Make("ActionSettings", "File", "Settings", nullptr, "settings");
  A.exit = Make("ActionExit", "File", "Exit", nullptr, "exit", {QKeySequence(Qt::CTRL | Qt::Key_Q)});
  A.rehash_file = Make("ActionRehashFile", "File", nullptr, "Rehash current file", "rehash");
  A.view_log = Make("ActionViewLog", "Log", "View Log", "View Log", "view-log");
  A.save_log = Make("ActionSaveLog", "Log", "Save Log", nullptr, "save-log", {QKeySequence(Qt::CTRL | Qt::Key_S)});
  A.clear_log = Make("ActionClearLog", "Log", "Clear Log", nullptr, "clear-log");
  A.toggle_messages = Make("ActionToggleMessages", "Log", "Toggle Messages", "Toggle Messages", "toggle-messages");
  A.copy_messages = Make("ActionCopyMessages", "Log", "Copy Messages", nullptr, "copy-messages");
  A.clear_messages = Make("ActionClearMessages", "Log", "Clear Messages", nullptr, "clear-messages");
  A.skip = Make("ActionSkip", "Options", "Skip", "Skip current file", "skip");
  A.cancel = Make("ActionCancel", "Options", "Cancel", "Cancel all files", "cancel");
  // The "=" / "+" key: Ctrl+= where "+" needs SHIFT, Ctrl++ where it has a key of its own.
  A.select_all = Make("ActionSelectAll", "Options", "Select All", nullptr, "select-all",
                      {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
  A.select_none = Make("ActionSelectNone", "Options", "Select None", nullptr, "select-none",
                       {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
  A.compare_to_next_file =
      Make("ActionCompareToNextFile", "Options", "Compare to next file (Hold SHIFT)", nullptr, "compare-next");
  A.compare_next_two_files =
      Make("ActionCompareNextTwoFiles", "Options", "Compare next two files (Hold CTRL)", nullptr, "compare-two");
  A.export_to_clipboard = Make("ActionExportToClipboard", "Options", "Export file info to clipboard", nullptr, "export",
                               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
  // The manual that ships with the program (or the online help when it has an address).
  A.help = Make("ActionHelp", "Help", "Manual", nullptr, "help", {QKeySequence(Qt::Key_F1)});
  A.forum = Make("ActionForum", "Help", "Forum (online)", nullptr, "forum");
  A.history = Make("ActionHistory", "Help", "Version History", nullptr, "history");
  A.copyrights = Make("ActionCopyrights", "Help", "Copyrights", nullptr, "copyrights");
  A.about = Make("ActionAbout", "Help", "About", nullptr, "about", {QKeySequence(Qt::SHIFT | Qt::Key_F1)});

  // The two modes show a check mark in the menu, not a sunken picture.
  for (QAction* Mode : {A.compare_to_next_file, A.compare_next_two_files}) {
    Mode->setCheckable(true);
    Mode->setIconVisibleInMenu(false);
  }
}

void MainActions::CreateMenus() {
  QMenuBar* Bar = window_.menuBar();
  Bar->setObjectName(QStringLiteral("MainMenu"));
  const auto Menu = [this, Bar](const char* Name, const char* Caption) {
    QMenu* M = Bar->addMenu(Text(Ident(Name, "Caption"), Caption));
    M->setObjectName(QLatin1String(Name));
    M->menuAction()->setObjectName(QLatin1String(Name));
    M->setToolTipsVisible(false);
    Q_UNUSED(this);
    return M;
  };
  const MainCommands& A = commands_;
  QMenu* File = Menu("MI_File", "File");
  File->addActions({A.add_files, A.add_folder});
  File->addSeparator();
  File->addActions({A.verify_checksum_file, A.check_crc_in_file_names});
  File->addSeparator();
  File->addAction(A.text_hash);
  File->addSeparator();
  File->addAction(A.settings);
  File->addSeparator();
  File->addAction(A.exit);

  QMenu* Log = Menu("MI_Log", "Log");
  Log->addActions({A.view_log, A.save_log, A.clear_log});
  Log->addSeparator();
  Log->addActions({A.toggle_messages, A.copy_messages, A.clear_messages});

  QMenu* Options = Menu("MI_Options", "Options");
  Options->addActions({A.skip, A.cancel});
  Options->addSeparator();
  Options->addActions({A.select_all, A.select_none});
  Options->addSeparator();
  Options->addActions({A.compare_to_next_file, A.compare_next_two_files});
  Options->addSeparator();
  Options->addAction(A.export_to_clipboard);

  language_menu_ = Menu("MI_Language", "Language");

  QMenu* Help = Menu("MI_Help", "Help");
  Help->addActions({A.help, A.forum});
  Help->addSeparator();
  Help->addActions({A.history, A.copyrights, A.about});

  popup_menu_messages_ = new QMenu(&window_);
  popup_menu_messages_->setObjectName(QStringLiteral("PopupMenu_Messages"));
  popup_menu_messages_->addActions({A.copy_messages, A.clear_messages});

  popup_menu_hash_types_ = new QMenu(&window_);
  popup_menu_hash_types_->setObjectName(QStringLiteral("PopupMenu_HashTypes"));
  popup_menu_hash_types_->addActions({A.select_all, A.select_none});
}

void MainActions::CreateToolBar() {
  tool_bar_ = new QToolBar(&window_);
  tool_bar_->setObjectName(QStringLiteral("MainToolBar"));
  tool_bar_->setMovable(false);
  tool_bar_->setFloatable(false);
  tool_bar_->setIconSize(QSize(ToolBarIconSize, ToolBarIconSize));
  tool_bar_->toggleViewAction()->setVisible(false);
  const auto Button = [this](QAction* Action, const char* Name) {
    tool_bar_->addAction(Action);
    // The toolbar's buttons are Tab stops too, ahead of the file line.
    if (QWidget* W = tool_bar_->widgetForAction(Action)) {
      W->setObjectName(QLatin1String(Name));
      W->setFocusPolicy(Qt::TabFocus);
      ShowFocusRing(W);
    }
  };
  const auto Divider = [this](const char* Name) {
    QAction* Separator = tool_bar_->addSeparator();
    Separator->setObjectName(QLatin1String(Name));
  };
  const MainCommands& A = commands_;
  Button(A.add_files, "TB_AddFiles");
  Button(A.add_folder, "TB_AddFolder");
  Button(A.text_hash, "TB_TextHash");
  Divider("TB_Divider1");
  Button(A.view_log, "TB_ViewLog");
  Button(A.save_log, "TB_SaveLog");
  Divider("TB_Divider2");
  Button(A.skip, "TB_Skip");
  Button(A.cancel, "TB_Cancel");
  SetSaveLogButtonHint();
}

void MainActions::SetSaveLogButtonHint() {
  // The Save Log command has no hint of its own; its button has. A button takes its
  // command's texts again whenever the command changes, so this follows every change.
  if (QWidget* Save = tool_bar_->widgetForAction(commands_.save_log)) {
    Save->setStatusTip(Text(Ident("TB_SaveLog", "Hint"), "Save Log"));
    Save->setToolTip(Save->statusTip());
  }
}
