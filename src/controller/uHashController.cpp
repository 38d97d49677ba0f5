/*
 * Turns the worker's notices into file records and passes both to the listener. The worker
 * announces a batch through NoticesWaiting, the delivery answers with TakeBatch, and RunSlice then
 * works through FNotices in short slices, with FNextNotice marking the first one not yet handled.
 * Apply keeps FCurrent, its number and FCurrentDone in step with the file the notices speak of. A
 * delivery has to be set before notices can arrive by themselves; otherwise they wait for
 * HandleWaitingNotifications.
 */
#include "uHashController.h"

#include <algorithm>

namespace {
constexpr std::size_t KeptNoticeCapacity = 256;
}  // namespace

THashController::THashController(TFileQueue& Queue, TLogMode LogMode, unsigned DigestorThreads)
    : FQueue(Queue), FLogMode(LogMode), FWorker(std::make_unique<TDigestorThread>(DigestorThreads)) {
  FSpeedMeter.Reset(Now(), FWorker->TotalBytes());
}

void THashController::SetDelivery(std::unique_ptr<ControllerDelivery> Delivery) { delivery_ = std::move(Delivery); }

THashController::~THashController() {
  FWorker->Detach();
  FWorker->RequestTerminate();
  FWorker->WaitForEnd();
}

bool THashController::Start() {
  FAnnounced = FQueue.Taken();
  FWorker->SetQueue(&FQueue);
  FWorker->SetReceiver(this);
  if (FWorker->StartRun()) return true;
  FWorker->Detach();
  return false;
}

void THashController::Cancel() {
  // Emptied before the skip, so that the worker, done with the current file, does not go on to the
  // next queued one.
  FQueue.Clear();
  FWorker->RequestSkip();
}

void THashController::NoticesWaiting() {
  if (delivery_) delivery_->BatchReady();
}

void THashController::TakeBatch() {
  FWorker->TakeNotices(FNotices);
  if (NoticesLeft() && delivery_ && !delivery_->SliceScheduled()) delivery_->ScheduleSlice();
}

void THashController::RunSlice() {
  // A slice handles the notifications for a few milliseconds, then lets the event loop
  // run: however fast the worker is, the window stays responsive.
  if (HandleNotifications(SliceBudgetMs) && delivery_) delivery_->ScheduleSlice();
}

void THashController::HandleWaitingNotifications() {
  FWorker->TakeNotices(FNotices);
  HandleNotifications(-1);
  if (delivery_) delivery_->CancelSlice();
}

// A negative budget means no limit. The clock is read only after every sixteenth notice, so even a
// budget of 0 handles up to 16. Returns true when notices are left for another slice.
bool THashController::HandleNotifications(std::int64_t BudgetMs) {
  const auto Begun = std::chrono::steady_clock::now();
  if (FListener) FListener->NotificationsStarting();
  int SinceCheck = 0;
  while (NoticesLeft()) {
    // Taken off the list before it is handled: a listener may handle the next ones from
    // inside its own handling of this one (Clear Log does), in order.
    TWorkerNotice Notice = std::move(FNotices[FNextNotice++]);
    // The list is reset before Apply, because a listener may take a new batch into it from inside
    // the call.
    if (!NoticesLeft()) {
      // The storage serves the next batch; one far larger than usual gives its memory back.
      if (FNotices.capacity() > KeptNoticeCapacity)
        TWorkerNotices().swap(FNotices);
      else
        FNotices.clear();
      FNextNotice = 0;
    }
    Apply(Notice);
    if (BudgetMs >= 0 && ++SinceCheck >= 16) {
      SinceCheck = 0;
      if (std::chrono::steady_clock::now() - Begun >= std::chrono::milliseconds(BudgetMs)) break;
    }
  }
  if (FListener) FListener->NotificationsHandled();
  return NoticesLeft();
}

// Null when the notice belongs to another file, or when the current one is finished or was cleared
// from the log; the listener then gets the notice without a record.
THashFile* THashController::RecordOf(const TWorkerNotice& Notice) const {
  if (FCurrentDone || !FCurrent || Notice.FileNumber != FCurrentNumber) return nullptr;
  return FCurrent;
}

void THashController::Apply(TWorkerNotice& Notice) {
  THashFile* Record = nullptr;
  switch (Notice.Kind) {
    case wnFileStarted: {
      // Ends a predecessor that had no closing notice; for one already done this does nothing.
      FinishFile(CurrentRecord());
      auto Owned = std::make_unique<THashFile>(Notice.Text);
      Record = Owned.get();
      // The log or FUnlogged owns the record; FCurrent only points to it.
      if (FLogMode == lmKeep)
        FFileLog.Add(std::move(Owned));
      else
        FUnlogged = std::move(Owned);
      FCurrent = Record;
      FCurrentNumber = Notice.FileNumber;
      FAnnounced = std::max(FAnnounced, Notice.FileNumber);
      FCurrentDone = false;
      break;
    }
    case wnFileProperties:
      if ((Record = RecordOf(Notice))) Record->Properties = Notice.Properties;
      break;
    case wnFileHashed:
      if ((Record = RecordOf(Notice))) Record->HashList = Notice.HashList;
      break;
    case wnProgress:
    case wnError:
    case wnFileCancelled: Record = RecordOf(Notice); break;
    default: break;
  }
  if (FListener) FListener->HandleWorkerNotification(Notice, Record);
  if (Notice.Kind == wnFileHashed || Notice.Kind == wnError || Notice.Kind == wnFileCancelled) FinishFile(Record);
}

void THashController::FinishFile(THashFile* Record) {
  // The listener may have handled later notifications meanwhile: only the current record ends.
  if (!Record || Record != FCurrent || FCurrentDone) return;
  // Set before the listener is called, so a nested call cannot report the same file twice.
  FCurrentDone = true;
  if (FListener) FListener->FileDone(*Record, FCurrentNumber);
  // In this mode the record dies here, so a listener must not keep its address after FileDone.
  if (FLogMode == lmDiscard) {
    FCurrent = nullptr;
    FUnlogged.reset();
  }
}

void THashController::ClearLog() {
  // Waiting notices are handled while their records still exist. FCurrent is then dropped before
  // the log deletes what it points to.
  HandleWaitingNotifications();
  if (FLogMode == lmKeep) FCurrent = nullptr;
  FFileLog.Clear();
}

TCompareModes::TResult THashController::CheckCompareModes(const THashFile& Record,
                                                          const TCompareModes::TCompareFiles& CompareFiles) {
  return FCompareModes.Check(Record, FFileLog, CompareFiles);
}

double THashController::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void THashController::ResetSpeedMeter() { FSpeedMeter.Reset(Now(), FWorker->TotalBytes()); }

std::int64_t THashController::SampleSpeed() { return FSpeedMeter.Sample(Now(), FWorker->TotalBytes()); }
