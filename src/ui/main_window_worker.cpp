// How the main window follows the worker: its notifications, the progress, the speed
// meter, the status bar, the messages list, and the Skip and Cancel commands.
#include "main_window.h"

#include "main_actions.h"

#include "app_windows.h"
#include "desktop.h"
#include "hint_router.h"
#include "locale_size_text.h"
#include "log_viewer.h"
#include "panel_geometry.h"
#include "path_adder.h"
#include "path_codec.h"
#include "progress_bar.h"
#include "status_panels.h"
#include "verify_result_dialog.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <utility>

// Runs after the worker's notices have been handled, so texts and verdict lines gathered meanwhile
// are shown in one go. idle_seen_ is taken and reset first, whatever the other conditions say: if
// files are still waiting or paths are still being added, the check stays open and only a later
// wnIdle can close it.
void MainWindow::NotificationsHandled() {
  batching_fields_ = false;
  FlushFieldTexts();
  FlushVerifyMessages();
  // The worker says it is idle before it reports the file it was told to skip: a check
  // still open is closed once the slice holding both has been shown.
  if (std::exchange(idle_seen_, false) && !verify_runs_.empty() && !controller_->Active() &&
      controller_->WaitingCount() == 0 && !AddingPaths())
    EndVerifyRuns(true);
}

// Record is null when the file has no log record, so each use of it is guarded. The meaning of
// notice.text depends on the kind: an error text for wnError, a native path for wnFileStarted and
// wnFileCancelled.
void MainWindow::HandleWorkerNotification(const WorkerNotice& notice, HashedFile* record) {
  switch (notice.kind) {
    case wnThreadStarted: break;
    case wnError:
      // With the timer invalid, ShowTimeLeft returns at once and cannot replace the status set
      // below with an estimate.
      file_timer_.invalidate();
      SetStatusText(ResStr(sstatuserror));
      if (record) worker_error_ = QString::fromStdString(notice.text);
      // A listed file of a checksum file gets its verdict line, which gives the reason.
      if (IsListedFile(record)) break;
      AddMessage(mkError, ResStr(serroroccurred));
      AddMessageLine(QString::fromStdString(notice.text));
      break;
    case wnFileStarted:
      worker_error_.clear();
      if (LogViewer* viewer = AppWindows().log_viewer; viewer && record) viewer->AddFile(*record);
      UpdateCounts();
      ClearFileInfo();
      ShowFileName(PathFromNative(notice.text));
      SetStatusText(ResStr(sstatusworking));
      file_timer_.start();
      // At 0 percent EstimateTimeLeft gives no estimate, so the last file's percentage is not
      // applied to this one.
      file_percent_ = 0;
      time_left_shown_ = false;
      break;
    case wnFileHashed:
      if (std::exchange(time_left_shown_, false)) SetStatusText(ResStr(sstatusworking));  // no time left to tell
      file_timer_.invalidate();
      // A file whose record went with Clear Log is still the one on show.
      UpdateCounts();
      ShowDigests(notice.hash_list);
      // The digests come with the notice, but the log viewer and the comparison need the record
      // itself.
      if (!record) break;
      if (LogViewer* viewer = AppWindows().log_viewer) viewer->UpdateFile(*record);
      CheckCompareModes(*record);
      break;
    case wnFileProperties:
      current_properties_ = notice.properties;
      ShowProperties(current_properties_);
      break;
    case wnProgress:
      // Kept as well as shown, because ShowTimeLeft computes its estimate from it later.
      file_percent_ = static_cast<int>(notice.value);
      ShowProgress(file_percent_);
      break;
    case wnFileCancelled:
      file_timer_.invalidate();
      UpdateCounts();
      SetStatusText(ResStr(sstatuscancelled));
      // A negative value empties the bar and its panel, where 0 would show "0%".
      ShowProgress(-1);
      // The warning is counted and changes the messages icon; the path follows as a plain line,
      // which does neither.
      AddMessage(mkWarning, ResStr(sfilecancelled));
      AddMessageLine(PathForDisplay(PathFromNative(notice.text)));
      break;
    case wnBusy:
      UpdateStatusIcons();
      UpdateActions();
      SetStatusText(ResStr(sstatusworking));
      break;
    case wnIdle:
      file_timer_.invalidate();
      // The icons and commands are set from controller_->Active(), not from the kind of this
      // notice.
      UpdateStatusIcons();
      UpdateActions();
      SetStatusText(ResStr(sstatusfinished));
      // Only noted here; NotificationsHandled decides whether the open check ends.
      idle_seen_ = true;
      break;
    default: break;
  }
}

// --- progress, speed, counts, status ------------------------------------------------

void MainWindow::SetStatusText(const QString& text) { status_bar_->SetPanelText(spStatus, text); }

QString MainWindow::StatusText() const { return status_bar_->PanelText(spStatus); }

void MainWindow::ShowProgress(int percent) {
  if (percent < 0) {
    progress_bar_->setValue(0);
    status_bar_->SetPanelText(spProgress, QString());
    return;
  }
  progress_bar_->setValue(percent);
  status_bar_->SetPanelText(spProgress, QString::number(percent) + QLatin1Char('%'));
}

// A speed of zero or less leaves the panel empty.
void MainWindow::ShowSpeed(std::int64_t bytes_per_second) {
  status_bar_->SetPanelText(
      spSpeed, bytes_per_second > 0 ? LocaleFormatSpeed(static_cast<double>(bytes_per_second)) : QString());
}

// 12 logged and 3 waiting files show as "12 (3)", none logged and 3 waiting as "0 (3)". With
// nothing logged or waiting the panel is empty.
void MainWindow::UpdateCounts() {
  const int logged = controller_->FileLog().Count();
  const int waiting = controller_->WaitingCount();
  QString text;
  if (logged > 0 || waiting > 0) {
    text = GroupedCount(logged);
    if (waiting > 0) text += QStringLiteral(" (") + GroupedCount(waiting) + QLatin1Char(')');
  }
  status_bar_->SetPanelText(spCounts, text);
}

void MainWindow::ResetSpeedMeter() { controller_->ResetSpeedMeter(); }

// The two figures have different bases: the speed is the controller's latest sample, while the
// time left follows the current file's average since it started.
void MainWindow::updateSpeed() {
  ShowSpeed(controller_->SampleSpeed());
  ShowTimeLeft();
}

// Rounds up, so a remainder above zero never reads "0 s", and clamps negative input to 0. The unit
// is chosen after rounding: 59.2 becomes 60 and gives "1 min 00 s". From an hour on the seconds
// are dropped: 3725 gives "1 h 02 min".
QString FormatTimeLeft(double seconds) {
  const auto whole = static_cast<std::int64_t>(std::ceil(std::max(0.0, seconds)));
  const auto two = [](std::int64_t n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
  if (whole < 60) return QString::number(whole) + QStringLiteral(" s");
  if (whole < 3600)
    return QString::number(whole / 60) + QStringLiteral(" min ") + two(whole % 60) + QStringLiteral(" s");
  return QString::number(whole / 3600) + QStringLiteral(" h ") + two(whole / 60 % 60) + QStringLiteral(" min");
}

// Returns -1 when there is no basis for an estimate: size or progress unknown, or less than a
// second elapsed. Otherwise the rest is divided by the average speed so far: 1000 bytes at 25
// percent after 10 s means 250 done at 25 per second, so 750 / 25 = 30 s. Capping the percentage
// at 100 keeps the result from going negative, which the caller would take for no estimate.
double EstimateTimeLeft(std::int64_t size, int percent, double elapsed) {
  if (size <= 0 || percent <= 0 || elapsed < 1.0) return -1;
  const double done = static_cast<double>(size) * std::min(percent, 100) / 100.0;
  return (static_cast<double>(size) - done) / (done / elapsed);
}

// The timer is valid only while a file is being hashed, so an idle window keeps its status text.
// time_left_shown_ tells the wnFileHashed case that the estimate has to be replaced.
void MainWindow::ShowTimeLeft() {
  if (!file_timer_.isValid()) return;
  const double left =
      EstimateTimeLeft(current_properties_.size, file_percent_, static_cast<double>(file_timer_.elapsed()) / 1000.0);
  if (left < 0) return;
  SetStatusText(ResStr(sstatusworking) + QStringLiteral("  ") + FormatText(ResStr(stimeleft), {FormatTimeLeft(left)}));
  time_left_shown_ = true;
}

// States 0 and 1, no messages or information only, share the ordinary icon.
void MainWindow::UpdateStatusIcons() {
  status_bar_->SetPanelIcon(spActivity, controller_->Active() ? SmallIcon::kBusy : SmallIcon::kIdle);
  const int state = messages_panel_->Messages().MessageState();
  status_bar_->SetPanelIcon(spMessages, state >= 3   ? SmallIcon::kMessagesError
                                        : state == 2 ? SmallIcon::kMessagesWarning
                                                     : SmallIcon::kMessagesOk);
}

void MainWindow::UpdateActions() {
  const bool active = controller_->Active();
  Commands().skip->setEnabled(active);
  // A checksum file still being read can be given up too.
  Commands().cancel->setEnabled(active || VerifyPreparing());
  Commands().clear_log->setEnabled(!active);
}

// --- status bar ---------------------------------------------------------------------

void MainWindow::openStatusPanel() {
  switch (GetStatusPanelAtCursor(*status_bar_, status_bar_->PanelWidths())) {
    case spActivity:
    case spCounts: viewLog(); break;
    case spMessages: toggleMessages(); break;
    default: break;
  }
}

void MainWindow::pointAtStatusPanel(int x, int y) {
  const int panel = GetStatusPanelAt(status_bar_->Layout(), x, y);
  // Relies on the numbering of the panels: those from spActivity to spCounts get the hand, and
  // each of them except spMessages shows the hint of view_log. This has to agree with the cases of
  // openStatusPanel.
  if (panel >= spActivity && panel <= spCounts) {
    status_bar_->setCursor(Qt::PointingHandCursor);
    hint_router_->SetHint(panel == spMessages ? Commands().toggle_messages->statusTip()
                                              : Commands().view_log->statusTip());
  } else {
    status_bar_->setCursor(Qt::ArrowCursor);
    hint_router_->SetHint(QString());
  }
}

// --- messages -----------------------------------------------------------------------

const MessageList& MainWindow::Messages() const { return messages_panel_->Messages(); }

// The panel opens only after the line is in the list, and scrolling comes last, when the panel has
// been given its height.
void MainWindow::AddMessage(MessageKind kind, const QString& text) {
  FlushVerifyMessages(true);  // verdict lines gathered before this message come first
  messages_panel_->AddMessage(kind, text);
  UpdateStatusIcons();
  ShowMessagesPanel(true, false);
  messages_panel_->ScrollToEnd();
}

// The status icons need no update, since a plain line changes no counter. Directly after
// AddMessage the flush finds nothing gathered, so the line stays with its message.
void MainWindow::AddMessageLine(const QString& text) {
  FlushVerifyMessages(true);
  messages_panel_->AddMessageLine(text);
  ShowMessagesPanel(true, false);
  messages_panel_->ScrollToEnd();
}

// Verdict lines still gathered are dropped too; otherwise the next flush would put them into the
// emptied list.
void MainWindow::ClearMessages() {
  verify_messages_.clear();  // gathered before the clearing
  messages_panel_->Clear();
  UpdateStatusIcons();
  ShowMessagesPanel(false, false);
}

// Clears the results of earlier work, but only when nothing runs, waits, is being added or is
// being checked. Files added to work in progress therefore leave its messages in place.
void MainWindow::BeginNewWork() {
  if (controller_->Active() || controller_->WaitingCount() > 0 || AddingPaths() || !verify_runs_.empty()) return;
  if (messages_panel_->Count() > 0) ClearMessages();
  if (verify_result_ && verify_result_->isVisible()) verify_result_->hide();
}

bool MainWindow::MessagesPanelVisible() const { return messages_panel_->IsOpen(); }

// Opens or closes the panel by changing the window's height. Without Force nothing happens if the
// panel is already as wanted, or if the window is minimized, maximized or full screen. The extra
// 80 pixels are added only when a closed panel opens.
void MainWindow::ShowMessagesPanel(bool show, bool force) {
  const bool visible = MessagesPanelVisible();
  if (!force && (visible == show || isMinimized() || isMaximized() || isFullScreen())) return;
  const int wanted = CompactHeight() + (show && !visible ? 80 : 0);
  // On a screen too low for the rows and the messages both, the rows scroll to make room.
  const int above = isVisible() && client_->height() > 0 ? height() - client_->height() : 0;
  // With 600 wanted and 40 above, a screen that fits only 620 gives 620 < 640, and the panel
  // claims 80 pixels for itself. In every other case the minimum returns to 0, so the panel can
  // shrink shut again.
  messages_panel_->setMinimumHeight(show && !visible && FitToScreenHeight(wanted + above) < wanted + above ? 80 : 0);
  SetClientHeight(wanted);
  // Laid out now and not at the next event, because MessagesPanelVisible judges by the panel's
  // actual height.
  client_->layout()->activate();
}

void MainWindow::toggleMessages() { ShowMessagesPanel(!MessagesPanelVisible(), false); }

void MainWindow::copyMessages() { QGuiApplication::clipboard()->setText(Messages().CopyText()); }

// The status text is set here and not in ClearMessages, which BeginNewWork also calls without
// announcing anything.
void MainWindow::discardMessages() {
  ClearMessages();
  SetStatusText(ResStr(sstatusmessagescleared));
}

// --- skip and cancel ----------------------------------------------------------------

void MainWindow::skipFile() { controller_->Skip(); }

void MainWindow::cancelWork() {
  // Folders still being searched would go on filling the queue.
  path_adder_->Cancel();
  controller_->Cancel();
  CancelVerifyRuns();
}
