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

void FormMain::NotificationsHandled() {
  batching_fields_ = false;
  FlushFieldTexts();
  FlushVerifyMessages();
  // The worker says it is idle before it reports the file it was told to skip: a check
  // still open is closed once the slice holding both has been shown.
  if (std::exchange(idle_seen_, false) && !verify_runs_.empty() && !controller_->Active() &&
      controller_->WaitingCount() == 0 && !AddingPaths())
    EndVerifyRuns(true);
}

void FormMain::HandleWorkerNotification(const WorkerNotice& Notice, HashedFile* Record) {
  switch (Notice.kind) {
    case wnThreadStarted: break;
    case wnError:
      file_timer_.invalidate();
      SetStatusText(ResStr(sstatuserror));
      if (Record) worker_error_ = QString::fromStdString(Notice.text);
      // A listed file of a checksum file gets its verdict line, which gives the reason.
      if (IsListedFile(Record)) break;
      AddMessage(mkError, ResStr(serroroccurred));
      AddMessageLine(QString::fromStdString(Notice.text));
      break;
    case wnFileStarted:
      worker_error_.clear();
      if (FormLogViewer* Viewer = AppWindows().LogViewer; Viewer && Record) Viewer->AddFile(*Record);
      UpdateCounts();
      ClearFileInfo();
      ShowFileName(PathFromNative(Notice.text));
      SetStatusText(ResStr(sstatusworking));
      file_timer_.start();
      file_percent_ = 0;
      time_left_shown_ = false;
      break;
    case wnFileHashed:
      if (std::exchange(time_left_shown_, false)) SetStatusText(ResStr(sstatusworking));  // no time left to tell
      file_timer_.invalidate();
      // A file whose record went with Clear Log is still the one on show.
      UpdateCounts();
      ShowDigests(Notice.hash_list);
      if (!Record) break;
      if (FormLogViewer* Viewer = AppWindows().LogViewer) Viewer->UpdateFile(*Record);
      CheckCompareModes(*Record);
      break;
    case wnFileProperties:
      current_properties_ = Notice.properties;
      ShowProperties(current_properties_);
      break;
    case wnProgress:
      file_percent_ = static_cast<int>(Notice.value);
      ShowProgress(file_percent_);
      break;
    case wnFileCancelled:
      file_timer_.invalidate();
      UpdateCounts();
      SetStatusText(ResStr(sstatuscancelled));
      ShowProgress(-1);
      AddMessage(mkWarning, ResStr(sfilecancelled));
      AddMessageLine(PathForDisplay(PathFromNative(Notice.text)));
      break;
    case wnBusy:
      UpdateStatusIcons();
      UpdateActions();
      SetStatusText(ResStr(sstatusworking));
      break;
    case wnIdle:
      file_timer_.invalidate();
      UpdateStatusIcons();
      UpdateActions();
      SetStatusText(ResStr(sstatusfinished));
      idle_seen_ = true;
      break;
    default: break;
  }
}

// --- progress, speed, counts, status ------------------------------------------------

void FormMain::SetStatusText(const QString& Text) { status_bar_->SetPanelText(spStatus, Text); }

QString FormMain::StatusText() const { return status_bar_->PanelText(spStatus); }

void FormMain::ShowProgress(int Percent) {
  if (Percent < 0) {
    progress_bar_->setValue(0);
    status_bar_->SetPanelText(spProgress, QString());
    return;
  }
  progress_bar_->setValue(Percent);
  status_bar_->SetPanelText(spProgress, QString::number(Percent) + QLatin1Char('%'));
}

void FormMain::ShowSpeed(std::int64_t BytesPerSecond) {
  status_bar_->SetPanelText(spSpeed,
                            BytesPerSecond > 0 ? LocaleFormatSpeed(static_cast<double>(BytesPerSecond)) : QString());
}

void FormMain::UpdateCounts() {
  const int Logged = controller_->FileLog().Count();
  const int Waiting = controller_->WaitingCount();
  QString Text;
  if (Logged > 0 || Waiting > 0) {
    Text = GroupedCount(Logged);
    if (Waiting > 0) Text += QStringLiteral(" (") + GroupedCount(Waiting) + QLatin1Char(')');
  }
  status_bar_->SetPanelText(spCounts, Text);
}

void FormMain::ResetSpeedMeter() { controller_->ResetSpeedMeter(); }

void FormMain::updateSpeed() {
  ShowSpeed(controller_->SampleSpeed());
  ShowTimeLeft();
}

QString FormatTimeLeft(double Seconds) {
  const auto Whole = static_cast<std::int64_t>(std::ceil(std::max(0.0, Seconds)));
  const auto Two = [](std::int64_t N) { return QStringLiteral("%1").arg(N, 2, 10, QLatin1Char('0')); };
  if (Whole < 60) return QString::number(Whole) + QStringLiteral(" s");
  if (Whole < 3600)
    return QString::number(Whole / 60) + QStringLiteral(" min ") + Two(Whole % 60) + QStringLiteral(" s");
  return QString::number(Whole / 3600) + QStringLiteral(" h ") + Two(Whole / 60 % 60) + QStringLiteral(" min");
}

double EstimateTimeLeft(std::int64_t Size, int Percent, double Elapsed) {
  if (Size <= 0 || Percent <= 0 || Elapsed < 1.0) return -1;
  const double Done = static_cast<double>(Size) * std::min(Percent, 100) / 100.0;
  return (static_cast<double>(Size) - Done) / (Done / Elapsed);
}

void FormMain::ShowTimeLeft() {
  if (!file_timer_.isValid()) return;
  const double Left =
      EstimateTimeLeft(current_properties_.size, file_percent_, static_cast<double>(file_timer_.elapsed()) / 1000.0);
  if (Left < 0) return;
  SetStatusText(ResStr(sstatusworking) + QStringLiteral("  ") + FormatText(ResStr(stimeleft), {FormatTimeLeft(Left)}));
  time_left_shown_ = true;
}

void FormMain::UpdateStatusIcons() {
  status_bar_->SetPanelIcon(spActivity, controller_->Active() ? SmallIcon::kBusy : SmallIcon::kIdle);
  const int State = messages_panel_->Messages().MessageState();
  status_bar_->SetPanelIcon(spMessages, State >= 3   ? SmallIcon::kMessagesError
                                        : State == 2 ? SmallIcon::kMessagesWarning
                                                     : SmallIcon::kMessagesOk);
}

void FormMain::UpdateActions() {
  const bool Active = controller_->Active();
  Commands().skip->setEnabled(Active);
  // A checksum file still being read can be given up too.
  Commands().cancel->setEnabled(Active || VerifyPreparing());
  Commands().clear_log->setEnabled(!Active);
}

// --- status bar ---------------------------------------------------------------------

void FormMain::openStatusPanel() {
  switch (GetStatusPanelAtCursor(*status_bar_, status_bar_->PanelWidths())) {
    case spActivity:
    case spCounts: viewLog(); break;
    case spMessages: toggleMessages(); break;
    default: break;
  }
}

void FormMain::pointAtStatusPanel(int x, int y) {
  const int Panel = GetStatusPanelAt(status_bar_->Layout(), x, y);
  if (Panel >= spActivity && Panel <= spCounts) {
    status_bar_->setCursor(Qt::PointingHandCursor);
    hint_router_->SetHint(Panel == spMessages ? Commands().toggle_messages->statusTip()
                                              : Commands().view_log->statusTip());
  } else {
    status_bar_->setCursor(Qt::ArrowCursor);
    hint_router_->SetHint(QString());
  }
}

// --- messages -----------------------------------------------------------------------

const MessageList& FormMain::Messages() const { return messages_panel_->Messages(); }

void FormMain::AddMessage(MessageKind Kind, const QString& Text) {
  FlushVerifyMessages(true);  // verdict lines gathered before this message come first
  messages_panel_->AddMessage(Kind, Text);
  UpdateStatusIcons();
  ShowMessagesPanel(true, false);
  messages_panel_->ScrollToEnd();
}

void FormMain::AddMessageLine(const QString& Text) {
  FlushVerifyMessages(true);
  messages_panel_->AddMessageLine(Text);
  ShowMessagesPanel(true, false);
  messages_panel_->ScrollToEnd();
}

void FormMain::ClearMessages() {
  verify_messages_.clear();  // gathered before the clearing
  messages_panel_->Clear();
  UpdateStatusIcons();
  ShowMessagesPanel(false, false);
}

void FormMain::BeginNewWork() {
  if (controller_->Active() || controller_->WaitingCount() > 0 || AddingPaths() || !verify_runs_.empty()) return;
  if (messages_panel_->Count() > 0) ClearMessages();
  if (verify_result_ && verify_result_->isVisible()) verify_result_->hide();
}

bool FormMain::MessagesPanelVisible() const { return messages_panel_->IsOpen(); }

void FormMain::ShowMessagesPanel(bool Show, bool Force) {
  const bool Visible = MessagesPanelVisible();
  if (!Force && (Visible == Show || isMinimized() || isMaximized() || isFullScreen())) return;
  const int Wanted = CompactHeight() + (Show && !Visible ? 80 : 0);
  // On a screen too low for the rows and the messages both, the rows scroll to make room.
  const int Above = isVisible() && client_->height() > 0 ? height() - client_->height() : 0;
  messages_panel_->setMinimumHeight(Show && !Visible && FitToScreenHeight(Wanted + Above) < Wanted + Above ? 80 : 0);
  SetClientHeight(Wanted);
  client_->layout()->activate();
}

void FormMain::toggleMessages() { ShowMessagesPanel(!MessagesPanelVisible(), false); }

void FormMain::copyMessages() { QGuiApplication::clipboard()->setText(Messages().CopyText()); }

void FormMain::discardMessages() {
  ClearMessages();
  SetStatusText(ResStr(sstatusmessagescleared));
}

// --- skip and cancel ----------------------------------------------------------------

void FormMain::skipFile() { controller_->Skip(); }

void FormMain::cancelWork() {
  // Folders still being searched would go on filling the queue.
  path_adder_->Cancel();
  controller_->Cancel();
  CancelVerifyRuns();
}
