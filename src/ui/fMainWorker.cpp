// How the main window follows the worker: its notifications, the progress, the speed
// meter, the status bar, the messages list, and the Skip and Cancel commands.
#include "fMain.h"

#include "fLogViewer.h"
#include "uAppWindows.h"
#include "uDesktop.h"
#include "uFunctions.h"
#include "uHintRouter.h"
#include "uPathAdder.h"
#include "uProgressBar.h"
#include "uStatusPanels.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QElapsedTimer>
#include <QTime>
#include <QTimer>

void TFormMain::ReceiveWorkerNotification(TWorkerEvent& Event) {
  TWorkerNotice Notice;
  Notice.Kind = Event.Kind();
  Notice.Value = Event.Value();
  Notice.Record = Event.Record();
  if (Notice.Kind == wnFileStarted) Notice.Owned = Event.TakeRecord();
  if (std::unique_ptr<TStringObject> Text = Event.TakeText()) Notice.Text = std::move(Text->Text);
  FNotices.push_back(std::move(Notice));
  if (!FNoticeTimer->isActive()) FNoticeTimer->start();
}

bool TFormMain::HandleNotifications(qint64 BudgetMs) {
  QElapsedTimer Clock;
  Clock.start();
  FBatchingFields = true;
  int SinceCheck = 0;
  while (!FNotices.empty()) {
    TWorkerNotice Notice = std::move(FNotices.front());
    FNotices.pop_front();
    HandleWorkerNotification(Notice);
    if (BudgetMs >= 0 && ++SinceCheck >= 16) {
      SinceCheck = 0;
      if (Clock.elapsed() >= BudgetMs) break;
    }
  }
  FBatchingFields = false;
  FlushFieldTexts();
  return !FNotices.empty();
}

void TFormMain::HandleWaitingNotifications() {
  QCoreApplication::sendPostedEvents(FWorkerSink.get(), TWorkerEvent::EventType());
  HandleNotifications(-1);
  FNoticeTimer->stop();
}

void TFormMain::HandleWorkerNotification(TWorkerNotice& Notice) {
  switch (Notice.Kind) {
    case wnThreadStarted:
      break;
    case wnError:
      SetStatusText(ResStr(sstatuserror));
      AddMessage(mkError, ResStr(serroroccurred));
      AddMessageLine(Notice.Text);
      break;
    case wnFileStarted: {
      if (!Notice.Owned) break;
      THashFile& Record = *Notice.Owned;
      FFileLog.Add(std::move(Notice.Owned));
      if (TFormLogViewer* Viewer = AppWindows().LogViewer) Viewer->AddFile(Record);
      UpdateCounts();
      ClearFileInfo();
      SetFieldText(FEditFile, Record.FilePath);
      SetStatusText(ResStr(sstatusworking));
      break;
    }
    case wnFileHashed: {
      const THashFile* Record = Notice.Record;
      if (!IsCurrentRecord(Record)) break;
      UpdateCounts();
      ShowDigests(Record->HashList);
      if (TFormLogViewer* Viewer = AppWindows().LogViewer) Viewer->UpdateFile(*Record);
      CheckCompareModes(*Record);
      break;
    }
    case wnFileProperties: {
      const THashFile* Record = Notice.Record;
      if (!IsCurrentRecord(Record)) break;
      FCurrentProperties = Record->Properties;
      ShowProperties(FCurrentProperties);
      break;
    }
    case wnProgress:
      ShowProgress(static_cast<int>(Notice.Value));
      break;
    case wnFileCancelled:
      UpdateCounts();
      SetStatusText(ResStr(sstatuscancelled));
      ShowProgress(-1);
      AddMessage(mkWarning, ResStr(sfilecancelled));
      AddMessageLine(Notice.Text);
      break;
    case wnBusy:
      UpdateStatusIcons();
      UpdateActions();
      SetStatusText(ResStr(sstatusworking));
      break;
    case wnIdle:
      UpdateStatusIcons();
      UpdateActions();
      SetStatusText(ResStr(sstatusfinished));
      break;
    default:
      break;
  }
}

// A record announced by the worker is always the newest of the log. One that is not (the
// log was cleared while its notification waited) is no longer there to be read.
bool TFormMain::IsCurrentRecord(const THashFile* Record) const {
  return Record && FFileLog.Count() > 0 && FFileLog.Items(FFileLog.Count() - 1) == Record;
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
  FStatusBar->SetPanelText(spSpeed, BytesPerSecond > 0 ? FormatSpeed(static_cast<double>(BytesPerSecond)) : QString());
}

void TFormMain::UpdateCounts() {
  const int Logged = FFileLog.Count();
  const int Waiting = FQueue.Count();
  QString Text;
  if (Logged > 0 || Waiting > 0) {
    Text = InsertThousandSeparators(QLatin1Char(','), Logged);
    if (Waiting > 0) Text += QStringLiteral(" (") + InsertThousandSeparators(QLatin1Char(','), Waiting) + QLatin1Char(')');
  }
  FStatusBar->SetPanelText(spCounts, Text);
}

void TFormMain::ResetSpeedMeter() {
  if (!FClock.isValid()) FClock.start();
  FSpeedMeter.Reset(static_cast<double>(FClock.nsecsElapsed()) / 1e9);
}

void TFormMain::TimerSpeedTimer() {
  if (!FWorker) return;
  const double Now = static_cast<double>(FClock.nsecsElapsed()) / 1e9;
  ShowSpeed(FSpeedMeter.Sample(Now, FWorker->TotalBytes()));
}

void TFormMain::UpdateStatusIcons() {
  FStatusBar->SetPanelIcon(spActivity, FWorker && FWorker->Active() ? 1 : 0);
  const int State = FMessages->Messages().MessageState();
  FStatusBar->SetPanelIcon(spMessages, State >= 3 ? 14 : State == 2 ? 13 : 12);
}

void TFormMain::UpdateActions() {
  const bool Active = FWorker && FWorker->Active();
  FActions.Skip->setEnabled(Active);
  FActions.Cancel->setEnabled(Active);
  FActions.ClearLog->setEnabled(!Active);
}

// --- status bar ---------------------------------------------------------------------

void TFormMain::StatusBarClick() {
  switch (GetStatusPanelAtCursor(*FStatusBar, FStatusBar->PanelWidths())) {
    case spActivity:
    case spCounts:
      ActionViewLogExecute();
      break;
    case spMessages:
      ActionToggleMessagesExecute();
      break;
    default:
      break;
  }
}

void TFormMain::StatusBarMouseMove(int X, int Y) {
  const int Panel = GetStatusPanelAt(FStatusBar->Layout(), X, Y);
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

void TFormMain::AddMessage(TMessageKind Kind, const QString& Text) {
  FMessages->AddMessage(Kind, Text, QTime::currentTime());
  UpdateStatusIcons();
  ShowMessagesPanel(true, false);
  FListBoxMessages->scrollToBottom();
}

void TFormMain::AddMessageLine(const QString& Text) {
  FMessages->AddMessageLine(Text);
  ShowMessagesPanel(true, false);
  FListBoxMessages->scrollToBottom();
}

void TFormMain::ClearMessages() {
  FMessages->Clear();
  UpdateStatusIcons();
  ShowMessagesPanel(false, false);
}

bool TFormMain::MessagesPanelVisible() const { return FPanelMessages->height() > 10; }

void TFormMain::ShowMessagesPanel(bool Show, bool Force) {
  const bool Visible = MessagesPanelVisible();
  if (!Force && (Visible == Show || isMinimized() || isMaximized() || isFullScreen())) return;
  SetClientHeight(CompactHeight() + (Show && !Visible ? 80 : 0));
}

void TFormMain::ActionToggleMessagesExecute() { ShowMessagesPanel(!MessagesPanelVisible(), false); }

void TFormMain::ActionCopyMessagesExecute() { QGuiApplication::clipboard()->setText(Messages().CopyText()); }

void TFormMain::ActionClearMessagesExecute() {
  ClearMessages();
  SetStatusText(ResStr(sstatusmessagescleared));
}

// --- skip and cancel ----------------------------------------------------------------

void TFormMain::ActionSkipExecute() {
  if (FWorker) FWorker->RequestSkip();
}

void TFormMain::ActionCancelExecute() {
  // Folders still being searched would go on filling the queue.
  FPathAdder->Cancel();
  FQueue.Clear();
  if (FWorker) FWorker->RequestSkip();
}
