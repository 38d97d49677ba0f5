// The commands of the main window and where they are offered: the menu bar, the toolbar
// and the context menus of the messages and of the hash rows. The commands belong to the
// window (their shortcuts work anywhere in it); the window connects them to its slots.
#pragma once

#include <QObject>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

// One entry per command; the object name of each is "Action" and the entry's name in
// CamelCase ("ActionAddFiles"), which the translations and the tests use.
struct MainCommands {
  QAction* add_files = nullptr;
  QAction* add_folder = nullptr;
  QAction* verify_checksum_file = nullptr;
  QAction* check_crc_in_file_names = nullptr;
  QAction* text_hash = nullptr;
  QAction* settings = nullptr;
  QAction* exit = nullptr;
  QAction* rehash_file = nullptr;
  QAction* view_log = nullptr;
  QAction* save_log = nullptr;
  QAction* clear_log = nullptr;
  QAction* toggle_messages = nullptr;
  QAction* copy_messages = nullptr;
  QAction* clear_messages = nullptr;
  QAction* skip = nullptr;
  QAction* cancel = nullptr;
  QAction* select_all = nullptr;
  QAction* select_none = nullptr;
  QAction* compare_to_next_file = nullptr;
  QAction* compare_next_two_files = nullptr;
  QAction* export_to_clipboard = nullptr;
  QAction* help = nullptr;
  QAction* forum = nullptr;
  QAction* history = nullptr;
  QAction* copyrights = nullptr;
  QAction* about = nullptr;
};

class MainActions final : public QObject {
  Q_OBJECT

 public:
  // Creates the commands in Window, fills its menu bar and makes the toolbar (which the
  // window places) and the context menus.
  explicit MainActions(QMainWindow& window);

  const MainCommands& Commands() const { return commands_; }
  QToolBar* ToolBar() const { return tool_bar_; }
  // Empty: the window fills it from the translations it finds.
  QMenu* LanguageMenu() const { return language_menu_; }
  QMenu* MessagesMenu() const { return popup_menu_messages_; }
  QMenu* HashTypesMenu() const { return popup_menu_hash_types_; }

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void SetSaveLogButtonHint();

  QMainWindow& window_;
  MainCommands commands_;
  QToolBar* tool_bar_ = nullptr;
  QMenu* language_menu_ = nullptr;
  QMenu* popup_menu_messages_ = nullptr;
  QMenu* popup_menu_hash_types_ = nullptr;
};
