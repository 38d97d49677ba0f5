// How the main window follows the worker: its notifications, the progress, the speed
// meter, the status bar, the messages list, and the Skip and Cancel commands.
#include "fMain.h"

#include "fLogViewer.h"
#include "fVerifyResult.h"
#include "locale_size_text.h"
#include "panel_geometry.h"
#include "uAppWindows.h"
#include "uDesktop.h"
#include "uHintRouter.h"
#include "uPathAdder.h"
#include "uPathCodec.h"
#include "uProgressBar.h"
#include "uStatusPanels.h"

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

// Closes a slice of notifications: field batching ends before the held texts are flushed, and the
// gathered verdict lines follow. FIdleSeen is consumed by the exchange, so an idle notice is
// weighed once. If work is active, waiting or still being added at that moment, the open runs stay
// until a later idle notice sets the flag again.
void TFormMain::NotificationsHandled() {
  FBatchingFields = false;
  FlushFieldTexts();
  FlushVerifyMessages();
  // The worker says it is idle before it reports the file it was told to skip: a check
  // still open is closed once the slice holding both has been shown.
  if (std::exchange(FIdleSeen, false) && !FVerifyRuns.empty() && !FController->Active() &&
      FController->WaitingCount() == 0 && !AddingPaths())
    EndVerifyRuns(true);
}

// Turns one worker notice into changes of the window. Record can be null, so the name, error text
// and digests come from the notice itself, and the steps that need the log entry are skipped
// without one.
void TFormMain::HandleWorkerNotification(const TWorkerNotice& Notice, THashFile* Record) {
  switch (Notice.Kind) {
    case wnThreadStarted: break;
    case wnError:
      // With the timer invalid, ShowTimeLeft returns at once and cannot write over the status text
      // set next.
      FFileTimer.invalidate();
      SetStatusText(ResStr(sstatuserror));
      // Kept for FileDone, which takes the text and hands it to the verify runs as the reason for
      // the file's verdict.
      if (Record) FWorkerError = QString::fromStdString(Notice.Text);
      // A listed file of a checksum file gets its verdict line, which gives the reason.
      if (IsListedFile(Record)) break;
      AddMessage(mkError, ResStr(serroroccurred));
      AddMessageLine(QString::fromStdString(Notice.Text));
      break;
    case wnFileStarted:
      // An error left from an earlier file must not be charged to this one.
      FWorkerError.clear();
      if (TFormLogViewer* Viewer = AppWindows().LogViewer; Viewer && Record) Viewer->AddFile(*Record);
      UpdateCounts();
      ClearFileInfo();
      ShowFileName(PathFromNative(Notice.Text));
      SetStatusText(ResStr(sstatusworking));
      FFileTimer.start();
      // At zero percent EstimateTimeLeft gives no answer, so the previous file's progress cannot
      // produce a time for this one until its own first progress notice.
      FFilePercent = 0;
      FTimeLeftShown = false;
      break;
    case wnFileHashed:
      if (std::exchange(FTimeLeftShown, false)) SetStatusText(ResStr(sstatusworking));  // no time left to tell
      FFileTimer.invalidate();
      // A file whose record went with Clear Log is still the one on show.
      UpdateCounts();
      ShowDigests(Notice.HashList);
      if (!Record) break;
      if (TFormLogViewer* Viewer = AppWindows().LogViewer) Viewer->UpdateFile(*Record);
      CheckCompareModes(*Record);
      break;
    case wnFileProperties:
      FCurrentProperties = Notice.Properties;
      ShowProperties(FCurrentProperties);
      break;
    case wnProgress:
      FFilePercent = static_cast<int>(Notice.Value);
      ShowProgress(FFilePercent);
      break;
    case wnFileCancelled:
      FFileTimer.invalidate();
      UpdateCounts();
      SetStatusText(ResStr(sstatuscancelled));
      // A negative value empties the panel, whereas 0 would show "0%".
      ShowProgress(-1);
      AddMessage(mkWarning, ResStr(sfilecancelled));
      AddMessageLine(PathForDisplay(PathFromNative(Notice.Text)));
      break;
    case wnBusy:
      UpdateStatusIcons();
      UpdateActions();
      SetStatusText(ResStr(sstatusworking));
      break;
    case wnIdle:
      FFileTimer.invalidate();
      UpdateStatusIcons();
      UpdateActions();
      SetStatusText(ResStr(sstatusfinished));
      // Only noted here: the runs are closed in NotificationsHandled, after the remaining notices
      // of the slice have been handled.
      FIdleSeen = true;
      break;
    default: break;
  }
}

// --- progress, speed, counts, status ------------------------------------------------

void TFormMain::SetStatusText(const QString& Text) { FStatusBar->SetPanelText(spStatus, Text); }

QString TFormMain::StatusText() const { return FStatusBar->PanelText(spStatus); }

void TFormMain::ShowProgress(int Percent) {
  if (Percent < 0) {
    FProgressBar->setValue(0);
    FStatusBar->SetPanelText(spProgress, QString());
    return;
  }
  FProgressBar->setValue(Percent);
  FStatusBar->SetPanelText(spProgress, QString::number(Percent) + QLatin1Char('%'));
}

void TFormMain::ShowSpeed(std::int64_t BytesPerSecond) {
  FStatusBar->SetPanelText(spSpeed,
                           BytesPerSecond > 0 ? LocaleFormatSpeed(static_cast<double>(BytesPerSecond)) : QString());
}

// Shows the logged count with the waiting count in brackets: 12 logged and 3 waiting give "12
// (3)", 0 and 3 give "0 (3)". With both at zero the panel is empty.
void TFormMain::UpdateCounts() {
  const int Logged = FController->FileLog().Count();
  const int Waiting = FController->WaitingCount();
  QString Text;
  if (Logged > 0 || Waiting > 0) {
    Text = GroupedCount(Logged);
    if (Waiting > 0) Text += QStringLiteral(" (") + GroupedCount(Waiting) + QLatin1Char(')');
  }
  FStatusBar->SetPanelText(spCounts, Text);
}

void TFormMain::ResetSpeedMeter() { FController->ResetSpeedMeter(); }

void TFormMain::TimerSpeedTimer() {
  ShowSpeed(FController->SampleSpeed());
  ShowTimeLeft();
}

// Rounds up to whole seconds before choosing the units, so 59.2 becomes 60 and reads "1 min 00 s".
// From an hour on the seconds are dropped: 3725 gives "1 h 02 min". Negative input counts as 0.
QString FormatTimeLeft(double Seconds) {
  const auto Whole = static_cast<std::int64_t>(std::ceil(std::max(0.0, Seconds)));
  const auto Two = [](std::int64_t N) { return QStringLiteral("%1").arg(N, 2, 10, QLatin1Char('0')); };
  if (Whole < 60) return QString::number(Whole) + QStringLiteral(" s");
  if (Whole < 3600)
    return QString::number(Whole / 60) + QStringLiteral(" min ") + Two(Whole % 60) + QStringLiteral(" s");
  return QString::number(Whole / 3600) + QStringLiteral(" h ") + Two(Whole / 60 % 60) + QStringLiteral(" min");
}

// Assumes the rest goes at the average speed so far: 1000 bytes at 25 percent after 5 seconds
// means 250 done at 50 a second, so the remaining 750 need 15 seconds. Returns -1 when the size or
// progress is not positive or less than a second has passed.
double EstimateTimeLeft(std::int64_t Size, int Percent, double Elapsed) {
  if (Size <= 0 || Percent <= 0 || Elapsed < 1.0) return -1;
  // The cap at 100 keeps the remainder from going negative.
  const double Done = static_cast<double>(Size) * std::min(Percent, 100) / 100.0;
  return (static_cast<double>(Size) - Done) / (Done / Elapsed);
}

void TFormMain::ShowTimeLeft() {
  if (!FFileTimer.isValid()) return;
  const double Left =
      EstimateTimeLeft(FCurrentProperties.Size, FFilePercent, static_cast<double>(FFileTimer.elapsed()) / 1000.0);
  if (Left < 0) return;
  SetStatusText(ResStr(sstatusworking) + QStringLiteral("  ") + FormatText(ResStr(stimeleft), {FormatTimeLeft(Left)}));
  // Tells the wnFileHashed case that the status text carries a time that has to be taken off
  // again.
  FTimeLeftShown = true;
}

void TFormMain::UpdateStatusIcons() {
  FStatusBar->SetPanelIcon(spActivity, FController->Active() ? 1 : 0);
  const int State = FMessages->Messages().MessageState();
  FStatusBar->SetPanelIcon(spMessages, State >= 3 ? 14 : State == 2 ? 13 : 12);
}

// EditFileKeyPress calls this right before it triggers Skip, because a disabled action ignores
// trigger().
void TFormMain::UpdateActions() {
  const bool Active = FController->Active();
  FActions.Skip->setEnabled(Active);
  // A checksum file still being read can be given up too.
  FActions.Cancel->setEnabled(Active || VerifyPreparing());
  FActions.ClearLog->setEnabled(!Active);
}

// --- status bar ---------------------------------------------------------------------

void TFormMain::StatusBarClick() {
  switch (GetStatusPanelAtCursor(*FStatusBar, FStatusBar->PanelWidths())) {
    case spActivity:
    case spCounts: ActionViewLogExecute(); break;
    case spMessages: ActionToggleMessagesExecute(); break;
    default: break;
  }
}

void TFormMain::StatusBarMouseMove(int X, int Y) {
  const int Panel = GetStatusPanelAt(FStatusBar->Layout(), X, Y);
  // The test relies on the order of the panel constants: whatever lies from spActivity to spCounts
  // gets the hand cursor, so a panel added between them also needs a case in StatusBarClick.
  if (Panel >= spActivity && Panel <= spCounts) {
    FStatusBar->setCursor(Qt::PointingHandCursor);
    FHintRouter->SetHint(Panel == spMessages ? FActions.ToggleMessages->statusTip() : FActions.ViewLog->statusTip());
  } else {
    FStatusBar->setCursor(Qt::ArrowCursor);
    FHintRouter->SetHint(QString());
  }
}

// --- messages -----------------------------------------------------------------------

const TMessageList& TFormMain::Messages() const { return FMessages->Messages(); }

// The panel is opened without force, so a minimized, maximized or full-screen window keeps its
// layout. Scrolling comes last, when the panel has its new height.
void TFormMain::AddMessage(TMessageKind Kind, const QString& Text) {
  FlushVerifyMessages(true);  // verdict lines gathered before this message come first
  FMessages->AddMessage(Kind, Text, QTime::currentTime());
  UpdateStatusIcons();
  ShowMessagesPanel(true, false);
  FListBoxMessages->scrollToBottom();
}

// Adds a line without a kind of its own, so the status icons are not refreshed as they are in
// AddMessage.
void TFormMain::AddMessageLine(const QString& Text) {
  FlushVerifyMessages(true);
  FMessages->AddMessageLine(Text);
  ShowMessagesPanel(true, false);
  FListBoxMessages->scrollToBottom();
}

// Verdict lines still waiting are dropped as well, otherwise the next flush would put them into
// the emptied list.
void TFormMain::ClearMessages() {
  FVerifyMessages.clear();  // gathered before the clearing
  FMessages->Clear();
  UpdateStatusIcons();
  ShowMessagesPanel(false, false);
}

// Clears what the last job left, but only when nothing is active, waiting, being added or being
// verified. Callers run it before they queue their paths, since a path already queued would make
// it return early and leave the old messages.
void TFormMain::BeginNewWork() {
  if (FController->Active() || FController->WaitingCount() > 0 || AddingPaths() || !FVerifyRuns.empty()) return;
  if (FMessages->rowCount() > 0) ClearMessages();
  if (FVerifyResult && FVerifyResult->isVisible()) FVerifyResult->hide();
}

// Judged by height and not by isVisible(), because the panel is closed by shrinking the window: 10
// pixels or less count as closed.
bool TFormMain::MessagesPanelVisible() const { return FPanelMessages->height() > 10; }

// An unforced call does nothing when the panel is already in the wanted state, or while the window
// is minimized, maximized or full screen.
void TFormMain::ShowMessagesPanel(bool Show, bool Force) {
  const bool Visible = MessagesPanelVisible();
  if (!Force && (Visible == Show || isMinimized() || isMaximized() || isFullScreen())) return;
  const int Wanted = CompactHeight() + (Show && !Visible ? 80 : 0);
  // On a screen too low for the rows and the messages both, the rows scroll to make room.
  const int Above = isVisible() && FClient->height() > 0 ? height() - FClient->height() : 0;
  // The fit is judged for the whole window. With 480 wanted and 60 above the client area, 540 are
  // needed; if only 500 fit, the panel gets a minimum of 80 so that the shortage falls on the
  // rows. Otherwise the minimum goes back to 0 and the panel can close.
  FPanelMessages->setMinimumHeight(Show && !Visible && FitToScreenHeight(Wanted + Above) < Wanted + Above ? 80 : 0);
  SetClientHeight(Wanted);
  // Laid out at once, because MessagesPanelVisible reads the panel's height and may be asked again
  // straight away.
  FClient->layout()->activate();
}

void TFormMain::ActionToggleMessagesExecute() { ShowMessagesPanel(!MessagesPanelVisible(), false); }

void TFormMain::ActionCopyMessagesExecute() { QGuiApplication::clipboard()->setText(Messages().CopyText()); }

void TFormMain::ActionClearMessagesExecute() {
  ClearMessages();
  SetStatusText(ResStr(sstatusmessagescleared));
}

// --- skip and cancel ----------------------------------------------------------------

void TFormMain::ActionSkipExecute() { FController->Skip(); }

void TFormMain::ActionCancelExecute() {
  // Folders still being searched would go on filling the queue.
  FPathAdder->Cancel();
  FController->Cancel();
  CancelVerifyRuns();
}
