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
  static const auto Type = static_cast<QEvent::Type>(QEvent::registerEventType(QEvent::User + 1));
  return Type;
}

QString Ident(const char* Control, const char* Property) {
  return QStringLiteral("TFormMain.") + QLatin1String(Control) + QLatin1Char('.') + QLatin1String(Property);
}

QString Text(const QString& Identifier, const char* English) {
  return WindowText(Identifier.toLatin1().constData(), English);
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
    const int Width = widget() ? widget()->minimumSizeHint().width() : 0;
    return {Width, fontMetrics().height() * 3};
  }
};

}  // namespace

FormMain::FormMain(FileQueue& Queue)
    : QMainWindow(nullptr), queue_(Queue), controller_(std::make_unique<HashController>(Queue)) {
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

const MainCommands& FormMain::Commands() const { return main_actions_->Commands(); }
QAction* FormMain::ActionSaveLog() const { return Commands().save_log; }
QAction* FormMain::ActionClearLog() const { return Commands().clear_log; }
QMenu* FormMain::LanguageMenu() const { return main_actions_->LanguageMenu(); }

FormMain::~FormMain() {
  // The worker stops within one block; nothing it reports reaches the window any more.
  controller_->SetListener(nullptr);
  controller_.reset();
  hint_router_.reset();
}

// --- construction -----------------------------------------------------------------

void FormMain::CreateClientArea() {
  client_ = new QWidget;
  client_->setObjectName(QStringLiteral("Client"));
  auto* Client = new QVBoxLayout(client_);
  Client->setContentsMargins(0, 0, 0, 0);
  Client->setSpacing(0);
  Client->addWidget(main_actions_->ToolBar());

  auto* Body = new QWidget;
  Body->setObjectName(QStringLiteral("Panel_Body"));
  Body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* BodyLayout = new QVBoxLayout(Body);
  BodyLayout->setContentsMargins(8, 4, 8, 8);
  BodyLayout->setSpacing(6);
  file_line_ = new FileLinePanel(Commands().rehash_file);
  BodyLayout->addWidget(file_line_);
  file_info_ = new FileInfoPanel;
  BodyLayout->addWidget(file_info_);
  digest_rows_ = new DigestRowsPanel(AllHashTypes());
  BodyLayout->addWidget(digest_rows_);
  progress_bar_ = new TProgressBar;
  progress_bar_->setObjectName(QStringLiteral("ProgressBar"));
  progress_bar_->setAccessibleName(Text(Ident("ProgressBar", "AccessibleName"), "Progress of the current file"));
  BodyLayout->addWidget(progress_bar_);
  body_scroll_ = new BodyScrollArea;
  body_scroll_->setWidget(Body);
  // Only a container: Tab goes on to the controls inside, which it scrolls into view.
  body_scroll_->setFocusPolicy(Qt::NoFocus);
  Client->addWidget(body_scroll_);

  // The messages panel takes whatever height the window has beyond the compact height:
  // none while hidden, the 80 pixels it is opened with, more when the user enlarges it.
  messages_panel_ = new MessagesPanel;
  Client->addWidget(messages_panel_, 1);

  status_bar_ = new StatusPanels;
  status_bar_->setAccessibleName(Text(Ident("StatusBar", "AccessibleName"), "Status bar"));
  Client->addWidget(status_bar_);
  setCentralWidget(client_);

  timer_speed_ = new QTimer(this);
  timer_speed_->setObjectName(QStringLiteral("TimerSpeed"));
  timer_speed_->setInterval(1000);
}

// Connects the commands and the signals of the parts to the window's slots.
void FormMain::ConnectParts() {
  const MainCommands& A = Commands();
  connect(A.add_files, &QAction::triggered, this, &FormMain::addFiles);
  connect(A.add_folder, &QAction::triggered, this, &FormMain::addFolder);
  connect(A.verify_checksum_file, &QAction::triggered, this, &FormMain::browseForChecksumFile);
  connect(A.check_crc_in_file_names, &QAction::triggered, this, &FormMain::browseForCrcFiles);
  connect(A.text_hash, &QAction::triggered, this, &FormMain::showTextHash);
  connect(A.settings, &QAction::triggered, this, &FormMain::showSettings);
  connect(A.exit, &QAction::triggered, this, &QWidget::close);
  connect(A.rehash_file, &QAction::triggered, this, &FormMain::rehashFile);
  connect(A.view_log, &QAction::triggered, this, &FormMain::viewLog);
  connect(A.save_log, &QAction::triggered, this, &FormMain::saveLog);
  connect(A.clear_log, &QAction::triggered, this, &FormMain::clearLog);
  connect(A.toggle_messages, &QAction::triggered, this, &FormMain::toggleMessages);
  connect(A.copy_messages, &QAction::triggered, this, &FormMain::copyMessages);
  connect(A.clear_messages, &QAction::triggered, this, &FormMain::discardMessages);
  connect(A.skip, &QAction::triggered, this, &FormMain::skipFile);
  connect(A.cancel, &QAction::triggered, this, &FormMain::cancelWork);
  connect(A.select_all, &QAction::triggered, this, &FormMain::selectAllTypes);
  connect(A.select_none, &QAction::triggered, this, &FormMain::selectNoTypes);
  connect(A.export_to_clipboard, &QAction::triggered, this, &FormMain::exportToClipboard);
  connect(A.help, &QAction::triggered, this, &FormMain::showManual);
  connect(A.forum, &QAction::triggered, this, &FormMain::openForum);
  connect(A.history, &QAction::triggered, this, &FormMain::showHistory);
  connect(A.copyrights, &QAction::triggered, this, &FormMain::showCopyrights);
  connect(A.about, &QAction::triggered, this, &FormMain::showAbout);
  // A checkable command flips its own check mark; the mode follows it.
  QObject::connect(A.compare_to_next_file, &QAction::triggered, this,
                   [this](bool Checked) { CompareModes().SetCompareToNext(Checked); });
  QObject::connect(A.compare_next_two_files, &QAction::triggered, this,
                   [this](bool Checked) { CompareModes().SetCompareNextTwo(Checked); });
  CompareModes().on_change = [this] { SyncCompareActions(); };

  connect(digest_rows_, &DigestRowsPanel::copyRequested, this, &FormMain::copyDigest);
  connect(digest_rows_, &DigestRowsPanel::compareRequested, this, &FormMain::compareDigest);
  connect(digest_rows_, &DigestRowsPanel::selectionChanged, this, &FormMain::UpdateWorkerHashTypes);
  connect(digest_rows_, &DigestRowsPanel::typesMenuRequested, main_actions_->HashTypesMenu(),
          [this](const QPoint& at) { main_actions_->HashTypesMenu()->popup(at); });
  // A name typed over the shown one: the size, dates and digests were the old file's.
  connect(file_line_, &FileLinePanel::textEdited, this, &FormMain::ForgetShownFile);
  connect(file_line_, &FileLinePanel::keyPressed, this, &FormMain::HandleFileLineKey);
  connect(messages_panel_, &MessagesPanel::menuRequested, main_actions_->MessagesMenu(),
          [this](const QPoint& at) { main_actions_->MessagesMenu()->popup(at); });

  status_bar_->OnClick = [this] { openStatusPanel(); };
  status_bar_->OnMouseMove = [this](int X, int Y) { pointAtStatusPanel(X, Y); };
  connect(timer_speed_, &QTimer::timeout, this, &FormMain::updateSpeed);
  // The enable rules run whenever the event loop has nothing left to do.
  if (QAbstractEventDispatcher* Dispatcher = QAbstractEventDispatcher::instance())
    connect(Dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &FormMain::UpdateActions);
}

void FormMain::Initialize() {
  current_properties_ = FileProperties();

  // The hint of the control under the mouse goes to the status text.
  hint_router_ = std::make_unique<HintRouter>();
  hint_router_->OnHint = [this](const QString& Hint) { SetStatusText(Hint); };

  // The designed width, or wider when the controls need more at this text size; and as
  // wide as SHA-512's 128 digits need where the screen has room for them.
  client_->layout()->activate();
  UpdateMinimumWidth();
  resize(std::max(minimumWidth(), DefaultWidth()), menuBar()->sizeHint().height() + CompactHeight());

  if (auto* App = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(App, &QGuiApplication::focusWindowChanged, this, [this](QWindow* Window) {
      if (!Window) return;
      for (QWidget* W : QApplication::topLevelWidgets())
        if (W->windowHandle() == Window) PropagateStayOnTop(W);
    });
  }

  BindFormLocation(Settings().MainFormLocation, this);
  digest_rows_->NameControls();

  ResetSpeedMeter();
  ShowProgress(-1);
  ShowSpeed(0);

  TSettings& S = Settings();
  S.MoreHashTypes = ChosenMoreHashTypes(S.MoreHashTypes, S.HashTypes);
  SetRowTypes(ShownHashTypes(S.MoreHashTypes));
  SetSelectedHashTypes(S.HashTypes);
  ApplySettings(true);

  path_adder_ = std::make_unique<PathAdder>([this](const QString& Path) { queue_.Push(PathToNativeString(Path)); },
                                            [this] { UpdateCounts(); });
  path_adder_->SetFolderErrorHandler([this](const QString& Folder, const QString& Reason) {
    AddMessage(mkError, QString::fromStdString(FolderErrorText(PathToNativeString(Folder), Reason.toStdString())));
  });
  verify_result_ = new FormVerifyResult(
      [] {
        if (FormLogViewer* Viewer = AppWindows().LogViewer) {
          Viewer->SetOnlyNotPassed(true);
          ShowWindow(Viewer);
        }
      },
      this);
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
  Commands().forum->setVisible(IsUsableAddress(QString::fromLatin1(ForumPageAddress)));
  // The mnemonics come from the captions as translated, after the Language menu is filled.
  AssignMenuBarMnemonics(menuBar());
  // The dialogs and the other windows take theirs each time they are shown.
  AssignMnemonicsWhenShown();
}

// The catalogue of the translations beside the program fills the Language menu; a choice
// there is stored in the settings and takes effect at the next start.
void FormMain::BuildLanguageMenu() {
  SetUpLanguageMenu(main_actions_->LanguageMenu(), GetDataFolder(),
                    LanguageChangeHandler(Settings().LanguageCode, this), [this](QObject*) {
                      const QString Online = QString::fromLatin1(TranslationGuideAddress);
                      if (IsUsableAddress(Online))
                        ShellOpen(Online);
                      else
                        OpenManual(QStringLiteral("translating"));
                    });
}

// --- showing, closing, events -----------------------------------------------------

void FormMain::showEvent(QShowEvent* Event) {
  QMainWindow::showEvent(Event);
  if (Event->spontaneous() || shown_once_) return;
  shown_once_ = true;
  PlaceOnFirstShow();
}

void FormMain::PlaceOnFirstShow() {
  const int Compact = CompactHeight();
  if (!isMaximized() && !isFullScreen()) SetClientHeight(Compact);
  setMinimumHeight(FitToScreenHeight(Compact + (height() - client_->height())));
  if (!isMaximized() && !isFullScreen()) ShowMessagesPanel(false, true);
  UpdateMinimumWidth();  // now with the window's frame known
  KeepOnScreen();
  OffsetFromOtherInstances();
  QCoreApplication::postEvent(this, new QEvent(AfterShowEventType()));
}

void FormMain::AfterShow() { ProcessCommandLine(command_line_); }

void FormMain::closeEvent(QCloseEvent* Event) {
  StoreSelection();
  Event->accept();
  QMainWindow::closeEvent(Event);
  // The program ends with its main window, whatever other windows are still open.
  QCoreApplication::quit();
}

void FormMain::StoreSelection() { Settings().HashTypes = GetSelectedHashTypes(); }

bool FormMain::event(QEvent* Event) {
  if (Event->type() == AfterShowEventType()) {
    AfterShow();
    return true;
  }
  return QMainWindow::event(Event);
}
