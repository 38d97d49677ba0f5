// Construction, layout, commands, menus and toolbar of the main window; applying the
// settings, showing and closing, stay-on-top and the hints.
#include "main_window.h"

#include "qt_delivery.h"

#include "accessible_widgets.h"
#include "app_windows.h"
#include "data_folder.h"
#include "desktop.h"
#include "file_panels.h"
#include "folder_search_messages.h"
#include "form_location_widget.h"
#include "hash_rows.h"
#include "help_files.h"
#include "hint_router.h"
#include "icons.h"
#include "language_menu.h"
#include "log_viewer.h"
#include "main_actions.h"
#include "mnemonics.h"
#include "path_adder.h"
#include "path_codec.h"
#include "progress_bar.h"
#include "settings.h"
#include "status_panels.h"
#include "verify_result_dialog.h"
#include "verify_run.h"
#include "web_addresses.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

void RegisterMainStrings() {
  RegisterResourceStrings({&sstatusworking, &sstatusfinished, &sstatuserror, &sstatuscancelled, &sstatusmessagescleared,
                           &sstatuslogcleared, &stexthashed, &slogfilesaved, &shashcoppied, &serroroccurred,
                           &sfilecancelled, &sfilenotfound, &shashesoffilesdontmatch, &sfailedtosavelog, &stimeleft});
}

namespace {

const bool StringsRegistered = (RegisterMainStrings(), true);

// Posted by the first showing, so that the command line is processed once the window is
// on screen.
QEvent::Type AfterShowEventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType(QEvent::User + 1));
  return type;
}

QString Ident(const char* control, const char* property) {
  return QStringLiteral("TFormMain.") + QLatin1String(control) + QLatin1Char('.') + QLatin1String(property);
}

QString Text(const QString& identifier, const char* english) {
  return WindowText(identifier.toLatin1().constData(), english);
}

// The file band, the file information, the rows and the progress bar: as tall as they need
// where the screen has room, scrolling where it has not (a large scale on a small screen),
// so that the window never has to be taller than the screen.
class BodyScrollArea final : public QScrollArea {
 public:
  BodyScrollArea() {
    setObjectName(QStringLiteral("ScrollBox_Body"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  }
  QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }
  // As narrow as the body allows, and as low as three lines of text.
  QSize minimumSizeHint() const override {
    const int width = widget() ? widget()->minimumSizeHint().width() : 0;
    return {width, fontMetrics().height() * 3};
  }
};

}  // namespace

MainWindow::MainWindow(FileQueue& queue)
    : QMainWindow(nullptr), queue_(queue), controller_(std::make_unique<HashController>(queue)) {
  InstallAccessibleWidgets();
  AttachQtDelivery(*controller_);
  setObjectName(QStringLiteral("FormMain"));
  setWindowTitle(WindowText("TFormMain.Caption", "Digestor"));
  setWindowIcon(AppIcon());
  setAcceptDrops(true);

  main_actions_ = new MainActions(*this);
  CreateClientArea();
  ConnectParts();
  Initialize();
}

const MainCommands& MainWindow::Commands() const { return main_actions_->Commands(); }
QAction* MainWindow::ActionSaveLog() const { return Commands().save_log; }
QAction* MainWindow::ActionClearLog() const { return Commands().clear_log; }
QMenu* MainWindow::LanguageMenu() const { return main_actions_->LanguageMenu(); }

MainWindow::~MainWindow() {
  // The worker stops within one block; nothing it reports reaches the window any more.
  controller_->SetListener(nullptr);
  controller_.reset();
  hint_router_.reset();
}

// --- construction -----------------------------------------------------------------

void MainWindow::CreateClientArea() {
  client_ = new QWidget;
  client_->setObjectName(QStringLiteral("Client"));
  auto* client = new QVBoxLayout(client_);
  client->setContentsMargins(0, 0, 0, 0);
  client->setSpacing(0);
  client->addWidget(main_actions_->ToolBar());

  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("Panel_Body"));
  body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* body_layout = new QVBoxLayout(body);
  body_layout->setContentsMargins(8, 4, 8, 8);
  body_layout->setSpacing(6);
  file_line_ = new FileLinePanel(Commands().rehash_file);
  body_layout->addWidget(file_line_);
  file_info_ = new FileInfoPanel;
  body_layout->addWidget(file_info_);
  digest_rows_ = new DigestRowsPanel(AllHashTypes());
  body_layout->addWidget(digest_rows_);
  progress_bar_ = new DrawnProgressBar;
  progress_bar_->setObjectName(QStringLiteral("ProgressBar"));
  progress_bar_->setAccessibleName(Text(Ident("ProgressBar", "AccessibleName"), "Progress of the current file"));
  body_layout->addWidget(progress_bar_);
  body_scroll_ = new BodyScrollArea;
  body_scroll_->setWidget(body);
  // Only a container: Tab goes on to the controls inside, which it scrolls into view.
  body_scroll_->setFocusPolicy(Qt::NoFocus);
  client->addWidget(body_scroll_);

  // The messages panel takes whatever height the window has beyond the compact height:
  // none while hidden, the 80 pixels it is opened with, more when the user enlarges it.
  messages_panel_ = new MessagesPanel;
  client->addWidget(messages_panel_, 1);

  status_bar_ = new StatusPanels;
  status_bar_->setAccessibleName(Text(Ident("StatusBar", "AccessibleName"), "Status bar"));
  client->addWidget(status_bar_);
  setCentralWidget(client_);

  timer_speed_ = new QTimer(this);
  timer_speed_->setObjectName(QStringLiteral("TimerSpeed"));
  timer_speed_->setInterval(1000);
}

// Connects the commands and the signals of the parts to the window's slots.
void MainWindow::ConnectParts() {
  const MainCommands& a = Commands();
  connect(a.add_files, &QAction::triggered, this, &MainWindow::addFiles);
  connect(a.add_folder, &QAction::triggered, this, &MainWindow::addFolder);
  connect(a.verify_checksum_file, &QAction::triggered, this, &MainWindow::browseForChecksumFile);
  connect(a.check_crc_in_file_names, &QAction::triggered, this, &MainWindow::browseForCrcFiles);
  connect(a.text_hash, &QAction::triggered, this, &MainWindow::showTextHash);
  connect(a.settings, &QAction::triggered, this, &MainWindow::showSettings);
  connect(a.exit, &QAction::triggered, this, &QWidget::close);
  connect(a.rehash_file, &QAction::triggered, this, &MainWindow::rehashFile);
  connect(a.view_log, &QAction::triggered, this, &MainWindow::viewLog);
  connect(a.save_log, &QAction::triggered, this, &MainWindow::saveLog);
  connect(a.clear_log, &QAction::triggered, this, &MainWindow::clearLog);
  connect(a.toggle_messages, &QAction::triggered, this, &MainWindow::toggleMessages);
  connect(a.copy_messages, &QAction::triggered, this, &MainWindow::copyMessages);
  connect(a.clear_messages, &QAction::triggered, this, &MainWindow::discardMessages);
  connect(a.skip, &QAction::triggered, this, &MainWindow::skipFile);
  connect(a.cancel, &QAction::triggered, this, &MainWindow::cancelWork);
  connect(a.select_all, &QAction::triggered, this, &MainWindow::selectAllTypes);
  connect(a.select_none, &QAction::triggered, this, &MainWindow::selectNoTypes);
  connect(a.export_to_clipboard, &QAction::triggered, this, &MainWindow::exportToClipboard);
  connect(a.help, &QAction::triggered, this, &MainWindow::showManual);
  connect(a.forum, &QAction::triggered, this, &MainWindow::openForum);
  connect(a.history, &QAction::triggered, this, &MainWindow::showHistory);
  connect(a.copyrights, &QAction::triggered, this, &MainWindow::showCopyrights);
  connect(a.about, &QAction::triggered, this, &MainWindow::showAbout);
  // A checkable command flips its own check mark; the mode follows it.
  QObject::connect(a.compare_to_next_file, &QAction::triggered, this,
                   [this](bool checked) { CompareModes().SetCompareToNext(checked); });
  QObject::connect(a.compare_next_two_files, &QAction::triggered, this,
                   [this](bool checked) { CompareModes().SetCompareNextTwo(checked); });
  CompareModes().on_change = [this] { SyncCompareActions(); };

  connect(digest_rows_, &DigestRowsPanel::copyRequested, this, &MainWindow::copyDigest);
  connect(digest_rows_, &DigestRowsPanel::compareRequested, this, &MainWindow::compareDigest);
  connect(digest_rows_, &DigestRowsPanel::selectionChanged, this, &MainWindow::UpdateWorkerHashTypes);
  connect(digest_rows_, &DigestRowsPanel::typesMenuRequested, main_actions_->HashTypesMenu(),
          [this](const QPoint& at) { main_actions_->HashTypesMenu()->popup(at); });
  // A name typed over the shown one: the size, dates and digests were the old file's.
  connect(file_line_, &FileLinePanel::textEdited, this, &MainWindow::ForgetShownFile);
  connect(file_line_, &FileLinePanel::keyPressed, this, &MainWindow::HandleFileLineKey);
  connect(messages_panel_, &MessagesPanel::menuRequested, main_actions_->MessagesMenu(),
          [this](const QPoint& at) { main_actions_->MessagesMenu()->popup(at); });

  connect(status_bar_, &StatusPanels::clicked, this, &MainWindow::openStatusPanel);
  connect(status_bar_, &StatusPanels::mouseMoved, this, &MainWindow::pointAtStatusPanel);
  connect(timer_speed_, &QTimer::timeout, this, &MainWindow::updateSpeed);
  // The enable rules run whenever the event loop has nothing left to do.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &MainWindow::UpdateActions);
}

void MainWindow::Initialize() {
  current_properties_ = FileProperties();

  // The hint of the control under the mouse goes to the status text.
  hint_router_ = std::make_unique<HintRouter>();
  connect(hint_router_.get(), &HintRouter::hintChanged, this, &MainWindow::SetStatusText);

  // The designed width, or wider when the controls need more at this text size; and as
  // wide as SHA-512's 128 digits need where the screen has room for them.
  client_->layout()->activate();
  UpdateMinimumWidth();
  resize(std::max(minimumWidth(), DefaultWidth()), menuBar()->sizeHint().height() + CompactHeight());

  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(app, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
      if (!window) return;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window) PropagateStayOnTop(w);
    });
  }

  BindFormLocation(Settings().main_form_location, this);
  digest_rows_->NameControls();

  ResetSpeedMeter();
  ShowProgress(-1);
  ShowSpeed(0);

  AppSettings& s = Settings();
  s.MoreHashTypes = ChosenMoreHashTypes(s.MoreHashTypes, s.HashTypes);
  SetRowTypes(ShownHashTypes(s.MoreHashTypes));
  SetSelectedHashTypes(s.HashTypes);
  ApplySettings(true);

  path_adder_ = std::make_unique<PathAdder>([this](const QString& path) { queue_.Push(PathToNativeString(path)); },
                                            [this] { UpdateCounts(); });
  path_adder_->SetFolderErrorHandler([this](const QString& folder, const QString& reason) {
    AddMessage(mkError, QString::fromStdString(FolderErrorText(PathToNativeString(folder), reason.toStdString())));
  });
  verify_result_ = new VerifyResultDialog(this);
  connect(verify_result_, &VerifyResultDialog::showFailedRequested, this, [] {
    if (LogViewer* viewer = AppWindows().log_viewer) {
      viewer->SetOnlyNotPassed(true);
      ShowWindow(viewer);
    }
  });
  controller_->SetListener(this);
  controller_->Start();
  timer_speed_->start();

  UpdateWorkerHashTypes();
  UpdateCounts();
  UpdateStatusIcons();
  UpdateActions();
  CenterOnScreen();
  BuildLanguageMenu();
  // Forum has no page yet: no command points at a placeholder address.
  Commands().forum->setVisible(IsUsableAddress(QString::fromLatin1(kForumPageAddress)));
  // The mnemonics come from the captions as translated, after the Language menu is filled.
  AssignMenuBarMnemonics(menuBar());
  // The dialogs and the other windows take theirs each time they are shown.
  AssignMnemonicsWhenShown();
}

// The catalogue of the translations beside the program fills the Language menu; a choice
// there is stored in the settings and takes effect at the next start.
void MainWindow::BuildLanguageMenu() {
  SetUpLanguageMenu(main_actions_->LanguageMenu(), GetDataFolder(),
                    LanguageChangeHandler(Settings().LanguageCode, this), [this](QObject*) {
                      const QString online = QString::fromLatin1(kTranslationGuideAddress);
                      if (IsUsableAddress(online))
                        ShellOpen(online);
                      else
                        OpenManual(QStringLiteral("translating"));
                    });
}

// --- showing, closing, events -----------------------------------------------------

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (event->spontaneous() || shown_once_) return;
  shown_once_ = true;
  PlaceOnFirstShow();
}

void MainWindow::PlaceOnFirstShow() {
  const int compact = CompactHeight();
  if (!isMaximized() && !isFullScreen()) SetClientHeight(compact);
  setMinimumHeight(FitToScreenHeight(compact + (height() - client_->height())));
  if (!isMaximized() && !isFullScreen()) ShowMessagesPanel(false, true);
  UpdateMinimumWidth();  // now with the window's frame known
  KeepOnScreen();
  OffsetFromOtherInstances();
  QCoreApplication::postEvent(this, new QEvent(AfterShowEventType()));
}

void MainWindow::AfterShow() { ProcessCommandLine(command_line_); }

void MainWindow::closeEvent(QCloseEvent* event) {
  StoreSelection();
  event->accept();
  QMainWindow::closeEvent(event);
  // The program ends with its main window, whatever other windows are still open.
  QCoreApplication::quit();
}

void MainWindow::StoreSelection() { Settings().HashTypes = GetSelectedHashTypes(); }

bool MainWindow::event(QEvent* event) {
  if (event->type() == AfterShowEventType()) {
    AfterShow();
    return true;
  }
  return QMainWindow::event(event);
}
