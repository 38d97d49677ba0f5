#include "hash_controller.h"

#include <algorithm>

namespace {
constexpr std::size_t KeptNoticeCapacity = 256;
}  // namespace

THashController::THashController(TFileQueue& Queue, TLogMode LogMode, unsigned DigestorThreads)
    : queue_(Queue), log_mode_(LogMode), worker_(std::make_unique<TDigestorThread>(DigestorThreads)) {
  speed_meter_.Reset(Now(), worker_->TotalBytes());
}

void THashController::SetDelivery(std::unique_ptr<ControllerDelivery> Delivery) { delivery_ = std::move(Delivery); }

THashController::~THashController() {
  worker_->Detach();
  worker_->RequestTerminate();
  worker_->WaitForEnd();
}

bool THashController::Start() {
  announced_ = queue_.Taken();
  worker_->SetQueue(&queue_);
  worker_->SetReceiver(this);
  if (worker_->StartRun()) return true;
  worker_->Detach();
  return false;
}

void THashController::HashQueuedHere() {
  announced_ = queue_.Taken();
  worker_->SetQueue(&queue_);
  worker_->SetReceiver(this);
  worker_->HashQueuedHere();
}

void THashController::Cancel() {
  queue_.Clear();
  worker_->RequestSkip();
}

void THashController::NoticesWaiting() {
  if (delivery_) delivery_->BatchReady();
}

void THashController::TakeBatch() {
  worker_->TakeNotices(notices_);
  if (NoticesLeft() && delivery_ && !delivery_->SliceScheduled()) delivery_->ScheduleSlice();
}

void THashController::RunSlice() {
  // A slice handles the notifications for a few milliseconds, then lets the event loop
  // run: however fast the worker is, the window stays responsive.
  if (HandleNotifications(SliceBudgetMs) && delivery_) delivery_->ScheduleSlice();
}

void THashController::HandleWaitingNotifications() {
  worker_->TakeNotices(notices_);
  HandleNotifications(-1);
  if (delivery_) delivery_->CancelSlice();
}

bool THashController::HandleNotifications(std::int64_t BudgetMs) {
  const auto Begun = std::chrono::steady_clock::now();
  if (listener_) listener_->NotificationsStarting();
  int SinceCheck = 0;
  while (NoticesLeft()) {
    // Taken off the list before it is handled: a listener may handle the next ones from
    // inside its own handling of this one (Clear Log does), in order.
    WorkerNotice Notice = std::move(notices_[next_notice_++]);
    if (!NoticesLeft()) {
      // The storage serves the next batch; one far larger than usual gives its memory back.
      if (notices_.capacity() > KeptNoticeCapacity)
        WorkerNotices().swap(notices_);
      else
        notices_.clear();
      next_notice_ = 0;
    }
    Apply(Notice);
    if (BudgetMs >= 0 && ++SinceCheck >= 16) {
      SinceCheck = 0;
      if (std::chrono::steady_clock::now() - Begun >= std::chrono::milliseconds(BudgetMs)) break;
    }
  }
  if (listener_) listener_->NotificationsHandled();
  return NoticesLeft();
}

THashFile* THashController::RecordOf(const WorkerNotice& Notice) const {
  if (current_done_ || !current_ || Notice.FileNumber != current_number_) return nullptr;
  return current_;
}

void THashController::Apply(WorkerNotice& Notice) {
  THashFile* Record = nullptr;
  switch (Notice.Kind) {
    case wnFileStarted: {
      FinishFile(CurrentRecord());
      auto Owned = std::make_unique<THashFile>(Notice.Text);
      Record = Owned.get();
      if (log_mode_ == lmKeep)
        file_log_.Add(std::move(Owned));
      else
        unlogged_ = std::move(Owned);
      current_ = Record;
      current_number_ = Notice.FileNumber;
      announced_ = std::max(announced_, Notice.FileNumber);
      current_done_ = false;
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
  if (listener_) listener_->HandleWorkerNotification(Notice, Record);
  if (Notice.Kind == wnFileHashed || Notice.Kind == wnError || Notice.Kind == wnFileCancelled) FinishFile(Record);
}

void THashController::FinishFile(THashFile* Record) {
  // The listener may have handled later notifications meanwhile: only the current record ends.
  if (!Record || Record != current_ || current_done_) return;
  current_done_ = true;
  if (listener_) listener_->FileDone(*Record, current_number_);
  if (log_mode_ == lmDiscard) {
    current_ = nullptr;
    unlogged_.reset();
  }
}

void THashController::ClearLog() {
  HandleWaitingNotifications();
  if (log_mode_ == lmKeep) current_ = nullptr;
  file_log_.Clear();
}

TCompareModes::TResult THashController::CheckCompareModes(const THashFile& Record,
                                                          const TCompareModes::TCompareFiles& CompareFiles) {
  return compare_modes_.Check(Record, file_log_, CompareFiles);
}

double THashController::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void THashController::ResetSpeedMeter() { speed_meter_.Reset(Now(), worker_->TotalBytes()); }

std::int64_t THashController::SampleSpeed() { return speed_meter_.Sample(Now(), worker_->TotalBytes()); }
