// The main window: receives files and folders, shows the hash rows (the ten classic types
// and the newer ones chosen in the settings) with the digests of the current file, its
// name and properties, the worker's progress, speed and status, and the messages list.
// The hash controller behind it owns the worker, the log of hashed files, the compare
// modes and the speed meter; the window shows what it reports.
//
// The window is composed of parts, each a widget or object of its own that reports by
// signals: MainActions (the commands, menus, toolbar and context menus), FileLinePanel and
// FileInfoPanel (file_panels.h), DigestRowsPanel (hash_rows.h), MessagesPanel
// (message_list.h) and StatusPanels. The window connects them to the controller's adapter.
//
// The implementation is split by concern:
//   main_window.cpp           construction and layout of the parts, their connections,
//                             showing and closing, the hints
//   main_window_geometry.cpp  the window's width, height and place, stay-on-top
//   main_window_rows.cpp      the settings that choose the rows, the selection, the digests
//                             and properties shown
//   main_window_worker.cpp    showing the worker's notifications, speed, status bar, messages,
//                             skip and cancel
//   main_window_paths.cpp     adding files and folders, the file-name line, the command line
//                             and the compare modes
//   main_window_commands.cpp  the row buttons, selecting hash types, the export, text hashing,
//                             the log, window and help commands
//   main_window_verify.cpp    verifying checksum files: queueing the listed files, their
//                             verdicts in the messages and the log viewer, the result
#pragma once

#include "hash_controller.h"
#include "hash_list.h"
#include "hash_rows.h"
#include "hash_types.h"
#include "hash_worker.h"
#include "message_list.h"
#include "resource_strings.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolBar;
class QToolButton;
class FileInfoPanel;
class FileLinePanel;
class HintRouter;
class MainActions;
struct MainCommands;
class PathAdder;
class DrawnProgressBar;
class StatusPanels;
class VerifyResultDialog;
class VerifyRun;
struct VerifyFileResult;

DIGESTOR_RESOURCESTRING(sstatusworking, "fMain", "Working...");
DIGESTOR_RESOURCESTRING(sstatusfinished, "fMain", "Finished");
DIGESTOR_RESOURCESTRING(sstatuserror, "fMain", "Error");
DIGESTOR_RESOURCESTRING(sstatuscancelled, "fMain", "Cancelled");
DIGESTOR_RESOURCESTRING(sstatusmessagescleared, "fMain", "Messages cleared");
DIGESTOR_RESOURCESTRING(sstatuslogcleared, "fMain", "Log cleared");
DIGESTOR_RESOURCESTRING(stexthashed, "fMain", "Text hashed");
DIGESTOR_RESOURCESTRING(slogfilesaved, "fMain", "Log file saved");
DIGESTOR_RESOURCESTRING(shashcoppied, "fMain", "copied");
DIGESTOR_RESOURCESTRING(serroroccurred, "fMain", "An error has occurred.");
DIGESTOR_RESOURCESTRING(sfilecancelled, "fMain", "File cancelled");
DIGESTOR_RESOURCESTRING(sfilenotfound, "fMain", "File not found");
DIGESTOR_RESOURCESTRING(shashesoffilesdontmatch, "fMain", "Hashes of files do not match");
DIGESTOR_RESOURCESTRING(sfailedtosavelog, "fMain", "Failed to save the log:");
DIGESTOR_RESOURCESTRING(stimeleft, "fMain", "%s left");

void RegisterMainStrings();

// The time left, rounded up to whole seconds: "6 s", "2 min 05 s", "1 h 07 min".
QString FormatTimeLeft(double seconds);
// The seconds left for a file of Size bytes that is Percent done after Elapsed seconds, at
// the speed measured over those seconds; negative when there is nothing to tell yet
// (under a second, nothing done, or the size unknown).
double EstimateTimeLeft(std::int64_t size, int percent, double elapsed);

// The status-bar panels by role.
enum StatusPanel : int { spActivity = 0, spMessages, spCounts, spSpeed, spProgress, spStatus };

class MainWindow final : public QMainWindow, private HashControllerListener {
  Q_OBJECT

 public:
  explicit MainWindow(FileQueue& queue);
  ~MainWindow() override;

  // --- settings and hash rows -----------------------------------------------------
  // Stay on top, toolbar captions and the rows of the chosen newer types; unless Initial,
  // the digest case of both windows.
  void ApplySettings(bool initial);
  HashTypeSet GetSelectedHashTypes() const;
  // Checks exactly the boxes of Types that have a row shown, then gives the worker the set.
  void SetSelectedHashTypes(HashTypeSet types);
  // The types whose rows the window shows: the ten and the chosen newer ones.
  HashTypeSet RowTypes() const { return digest_rows_->RowTypes(); }
  void UpdateWorkerHashTypes();
  void ShowDigests(const DigestList& hashes);
  void ShowProperties(const FileProperties& properties);
  // Empties the file name, the file information and every digest field.
  void ClearFileInfo();
  void ApplyDigestCase(bool upper_case);
  // Every checked row with a digest, as displayed.
  void FillHashList(DigestList& hashes) const;
  const DigestRow& HashRow(HashType type) const { return digest_rows_->Row(type); }
  const FileProperties& CurrentProperties() const { return current_properties_; }

  // --- adding paths and compare modes ---------------------------------------------
  // A file is queued; a folder is searched and its files queued in time slices; anything
  // else gives the warning "File not found" with the path.
  void AddPath(const QString& path);
  // The compare modes from the keyboard, then every argument as a path, then the counts.
  void ProcessCommandLine(const QStringList& arguments);
  // "--verify FILE" (or "--verify=FILE") verifies FILE; every other argument is a path.
  // The arguments AfterShow hands to ProcessCommandLine.
  void SetCommandLine(const QStringList& arguments) { command_line_ = arguments; }
  // Files and folders dropped on the window; Modifiers are those of the drop.
  void DropPaths(const QStringList& file_names, Qt::KeyboardModifiers modifiers = {});
  void CheckCompareKeys();
  void HideBanners();
  void CheckCompareModes(const HashedFile& record);
  ComparisonModes& CompareModes() { return controller_->CompareModes(); }
  // Folders are still being searched for files to queue.
  bool AddingPaths() const;
  // Queues everything still waiting in the folder search at once.
  void FlushAddedPaths();

  // --- verifying checksum files --------------------------------------------------
  // Reads the checksum file on a thread of its own, then queues every file it lists with
  // the types its lines need; a file the reader refuses gives its message instead.
  void VerifyChecksumFile(const QString& path);
  // Checks the CRC-32 in the names of Files ("name [ABCD1234].mkv") as a checksum file
  // listing them would be checked.
  void CheckCrcInFileNames(const QStringList& files);
  // A check is reading its list or queueing its files.
  bool VerifyPreparing() const;
  // A check lists at most this many files that did not pass in the messages (the log
  // viewer has every one): beyond it the list view's layout of its lines stalls the window.
  int verify_message_limit = 100000;
  // Checksum files whose files are still being verified.
  int VerifyingCount() const { return static_cast<int>(verify_runs_.size()); }
  VerifyResultDialog* VerifyResult() const { return verify_result_; }

  // --- the worker, progress, status bar and messages ------------------------------
  HashController& Controller() const { return *controller_; }
  HashFileList& FileLog() { return controller_->FileLog(); }
  HashWorker* Worker() const { return controller_->Worker(); }
  FileQueue& Queue() const { return queue_; }
  // Shows one notification the controller has applied (Record: see HashControllerListener).
  void HandleWorkerNotification(const WorkerNotice& notice, HashedFile* record) override;
  void FileDone(HashedFile& record, std::uint64_t file_number) override;
  // Handles every notification received so far, at once.
  void HandleWaitingNotifications() { controller_->HandleWaitingNotifications(); }
  void SetStatusText(const QString& text);
  QString StatusText() const;
  void ShowProgress(int percent);
  void ShowSpeed(std::int64_t bytes_per_second);
  void UpdateCounts();
  void AddMessage(MessageKind kind, const QString& text);
  void AddMessageLine(const QString& text);
  void ShowMessagesPanel(bool show, bool force);
  void ClearMessages();
  // New files, folders, text or a checksum file while nothing is being worked on: the
  // messages and results of the work before (a compare's "Hashes of files do not match",
  // a check's verdicts and its result window) no longer apply and are cleared.
  void BeginNewWork();
  void ResetSpeedMeter();
  // Once a second while a file has been hashed for a second or more: the status text says
  // how long the file still takes ("Working...  6 s left"); a shorter file shows nothing.
  void ShowTimeLeft();
  const MessageList& Messages() const;
  // The client height without the messages panel.
  int CompactHeight() const;
  // The height of the window's client area (below the menu bar).
  int ClientHeight() const;
  bool MessagesPanelVisible() const;
  StatusPanels* StatusBar() const { return status_bar_; }
  DrawnProgressBar* ProgressBar() const { return progress_bar_; }
  // The enable rules of Skip, Cancel and Clear Log, run whenever the application is idle.
  void UpdateActions();

  // --- commands -------------------------------------------------------------------
  // Hashes bytes with the checked types and shows the digests; nothing goes into the log.
  void HashText(const QByteArray& bytes);
  // The log's records, oldest first, for the verification writer.
  bool NextLogRecord(const HashedFile*& record);
  // The file information and digests as the export puts them on the clipboard.
  QString BuildExportText() const;

  // The log viewer offers the window's Save Log and Clear Log commands.
  QAction* ActionSaveLog() const;
  QAction* ActionClearLog() const;
  QMenu* LanguageMenu() const;

  // Makes every window of the application other than this one follow this window's
  // stay-on-top state when it becomes the active window.
  void PropagateStayOnTop(QWidget* window);

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private Q_SLOTS:
  // The commands of the menus, the toolbar and the shortcuts.
  void addFiles();
  void addFolder();
  void rehashFile();
  void browseForChecksumFile();
  void browseForCrcFiles();
  void showTextHash();
  void showSettings();
  void viewLog();
  void saveLog();
  void clearLog();
  void toggleMessages();
  void copyMessages();
  void discardMessages();
  void skipFile();
  void cancelWork();
  void selectAllTypes();
  void selectNoTypes();
  void exportToClipboard();
  void showManual();
  void openForum();
  void showHistory();
  void showCopyrights();
  void showAbout();
  // The Copy and Compare buttons of a hash row.
  void copyDigest(HashType type);
  void compareDigest(HashType type);
  // A click on the status bar's activity, messages or counts panel opens what it shows;
  // the mouse over one of them shows its hint.
  void openStatusPanel();
  void pointAtStatusPanel(int x, int y);
  // Once a second: the speed, and the time left of a long file.
  void updateSpeed();

 private:
  // main_window.cpp: construction
  void Initialize();
  const MainCommands& Commands() const;
  void CreateClientArea();
  void ConnectParts();
  void PlaceOnFirstShow();
  void AfterShow();
  void StoreSelection();
  void BuildLanguageMenu();

  // main_window_geometry.cpp
  void SetClientHeight(int client_height);
  void CenterOnScreen();
  // The window is never narrower than its designed width, its controls, or the toolbar
  // with every button (captions on or off): no command hides behind an overflow button.
  void UpdateMinimumWidth();
  // The width that shows SHA-512's whole digest, within the screen.
  int DefaultWidth() const;
  // WindowHeight, or the height of the screen's available area (the frame included) when
  // that is less.
  int FitToScreenHeight(int window_height) const;
  // Moves the window (shrinks it if need be) so that it lies wholly on its screen.
  void KeepOnScreen();
  // A second copy sharing the settings opens offset from the first, not on top of it.
  void OffsetFromOtherInstances();
  void SetStaysOnTop(QWidget* window, bool on_top);

  // main_window_rows.cpp
  // Shows the rows of Types (the ten always) and hides the others; a row that appears is
  // checked, one that goes is unchecked. The window's height follows the rows.
  void SetRowTypes(HashTypeSet types);

  // main_window_worker.cpp
  void UpdateStatusIcons();
  // While notifications are handled in a slice, the text fields only take their last text
  // at the end of the slice: a slice may show many small files one after the other.
  void NotificationsStarting() override { batching_fields_ = true; }
  void NotificationsHandled() override;
  void SetFieldText(QLineEdit* edit, const QString& text);
  void FlushFieldTexts();

  // main_window_paths.cpp
  void CheckCompareKeys(bool shift_down, bool ctrl_down);
  void SyncCompareActions();
  void HandleFileLineKey(int key);
  // The file information and digests shown no longer belong to the name in the file line.
  void ForgetShownFile();
  // The file line shows Path readable; Rehash hashes the carried name while it is shown.
  void ShowFileName(const QString& path);
  QString FileLinePath() const;

  // main_window_verify.cpp
  // The record was one of a check's listed files: its verdict in the messages and the log viewer.
  void ShowVerifyFileResult(VerifyRun& run, const HashedFile& record, const VerifyFileResult& result);
  // Closes the checks whose files are all decided, or, with Abandon, every check (nothing
  // is left in the queue for them): the closing line and the result picture.
  void EndVerifyRuns(bool abandon);
  // A failure of a listed file is told by its verdict line, not as a general error.
  bool IsListedFile(const HashedFile* record) const;
  // A run joins the checks, and the slices start that read and queue it.
  void StartVerifyRun(std::unique_ptr<VerifyRun> run);
  // One slice: the checks whose lists are read are announced, and their files queued
  // for a few milliseconds; the timer stops when no check is reading or queueing.
  void VerifySlice();
  // Cancel: a list still being read is abandoned, and no check queues more files.
  void CancelVerifyRuns();
  // The verdict lines gathered go into the messages at once; at most every 100 ms unless Now.
  void FlushVerifyMessages();
  void FlushVerifyMessages(bool now);

  // main_window_commands.cpp
  // The manual beside the program or in the documentation folder, at Section.
  void OpenManual(const QString& section);
  // A file of the program folder, with the desktop's viewer or the program's own.
  void OpenProgramFile(const QString& name);
  // Shows a secondary window without making it modal, or brings it to the front.
  static void ShowWindow(QWidget* window);

  FileQueue& queue_;
  std::unique_ptr<HashController> controller_;
  bool batching_fields_ = false;
  std::vector<std::pair<QLineEdit*, QString>> field_texts_;
  FileProperties current_properties_;
  int save_log_position_ = 0;
  QStringList command_line_;
  bool shown_once_ = false;

  MainActions* main_actions_ = nullptr;
  std::unique_ptr<HintRouter> hint_router_;
  std::unique_ptr<PathAdder> path_adder_;
  std::vector<std::unique_ptr<VerifyRun>> verify_runs_;
  VerifyResultDialog* verify_result_ = nullptr;
  QTimer* verify_timer_ = nullptr;            // the slices of VerifySlice
  std::vector<MessageLine> verify_messages_;  // verdict lines not yet in the messages
  QString worker_error_;                      // the error of the record being worked on
  bool idle_seen_ = false;                    // in this slice of notifications
  QString shown_path_;                        // the carried name of the file in the file line
  QWidget* client_ = nullptr;
  FileLinePanel* file_line_ = nullptr;
  FileInfoPanel* file_info_ = nullptr;
  DigestRowsPanel* digest_rows_ = nullptr;
  QScrollArea* body_scroll_ = nullptr;
  DrawnProgressBar* progress_bar_ = nullptr;
  MessagesPanel* messages_panel_ = nullptr;
  StatusPanels* status_bar_ = nullptr;
  QTimer* timer_speed_ = nullptr;
  QElapsedTimer file_timer_;  // since the current file started; invalid between files
  int file_percent_ = 0;
  bool time_left_shown_ = false;  // the status text holds the time left
};
