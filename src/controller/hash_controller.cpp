/*
 * Turns the worker's batches of notices into records and listener calls on the controller's
 * thread. NoticesWaiting passes a batch's arrival to the delivery, TakeBatch fetches it into
 * notices_, and RunSlice works through it until its budget is spent, asking for another slice
 * while notices remain. Apply keeps one current record, which wnFileStarted creates and FinishFile
 * ends. Listener calls may re-enter this code, so the notice position and the done flag are
 * updated before them.
 */
#include "hash_controller.h"

#include <algorithm>

namespace {
constexpr std::size_t kKeptNoticeCapacity = 256;
}  // namespace

HashController::HashController(FileQueue& queue, LogPolicy log_mode, unsigned digestor_threads)
    : queue_(queue), log_mode_(log_mode), worker_(std::make_unique<HashWorker>(digestor_threads)) {
  speed_meter_.Reset(Now(), worker_->TotalBytes());
}

void HashController::SetDelivery(std::unique_ptr<ControllerDelivery> delivery) { delivery_ = std::move(delivery); }

HashController::~HashController() {
  worker_->Detach();
  worker_->RequestTerminate();
  worker_->WaitForEnd();
}

void HashController::AttachWorker() {
  // Paths taken from the queue before this point do not count as waiting.
  announced_ = queue_.Taken();
  worker_->SetQueue(&queue_);
  worker_->SetReceiver(this);
}

bool HashController::Start() {
  AttachWorker();
  if (worker_->StartRun()) return true;
  worker_->Detach();
  return false;
}

void HashController::HashQueuedHere() {
  AttachWorker();
  worker_->HashQueuedHere();
}

void HashController::Cancel() {
  // The queue goes first: after a skip alone the worker could take the next path.
  queue_.Clear();
  worker_->RequestSkip();
}

void HashController::NoticesWaiting() {
  if (delivery_) delivery_->BatchReady();
}

void HashController::TakeBatch() {
  worker_->TakeNotices(notices_);
  if (NoticesLeft() && delivery_ && !delivery_->SliceScheduled()) delivery_->ScheduleSlice();
}

void HashController::RunSlice() {
  // A slice handles the notifications for a few milliseconds, then lets the event loop
  // run: however fast the worker is, the window stays responsive.
  if (HandleNotifications(slice_budget_ms) && delivery_) delivery_->ScheduleSlice();
}

void HashController::HandleWaitingNotifications() {
  worker_->TakeNotices(notices_);
  HandleNotifications(-1);
  if (delivery_) delivery_->CancelSlice();
}

bool HashController::HandleNotifications(std::int64_t budget_ms) {
  const auto begun = std::chrono::steady_clock::now();
  if (listener_) listener_->NotificationsStarting();
  int since_check = 0;
  while (NoticesLeft()) {
    // Taken off the list before it is handled: a listener may handle the next ones from
    // inside its own handling of this one (Clear Log does), in order.
    WorkerNotice notice = std::move(notices_[next_notice_++]);
    // Done before Apply, which may re-enter and fetch a new batch into notices_: the position must
    // be back at 0 by then.
    if (!NoticesLeft()) {
      // The storage serves the next batch; one far larger than usual gives its memory back.
      if (notices_.capacity() > kKeptNoticeCapacity)
        WorkerNotices().swap(notices_);
      else
        notices_.clear();
      next_notice_ = 0;
    }
    Apply(notice);
    // The clock is read once per 16 notices, so a slice that runs out of time stops after 16, 32
    // or 48 of them, never in between.
    if (budget_ms >= 0 && ++since_check >= 16) {
      since_check = 0;
      if (std::chrono::steady_clock::now() - begun >= std::chrono::milliseconds(budget_ms)) break;
    }
  }
  if (listener_) listener_->NotificationsHandled();
  return NoticesLeft();
}

HashedFile* HashController::RecordOf(const WorkerNotice& notice) const {
  if (current_done_ || !current_ || notice.file_number != current_number_) return nullptr;
  return current_;
}

void HashController::Apply(WorkerNotice& notice) {
  HashedFile* record = nullptr;
  switch (notice.kind) {
    case wnFileStarted: {
      // Ends a previous file that is still open; does nothing when it is already done.
      FinishFile(CurrentRecord());
      auto owned = std::make_unique<HashedFile>(notice.text);
      record = owned.get();
      if (log_mode_ == lmKeep)
        file_log_.Add(std::move(owned));
      else
        unlogged_ = std::move(owned);
      current_ = record;
      current_number_ = notice.file_number;
      announced_ = std::max(announced_, notice.file_number);
      current_done_ = false;
      break;
    }
    case wnFileProperties:
      if ((record = RecordOf(notice))) record->properties = notice.properties;
      break;
    case wnFileHashed:
      if ((record = RecordOf(notice))) record->hash_list = notice.hash_list;
      break;
    case wnProgress:
    case wnError:
    case wnFileCancelled: record = RecordOf(notice); break;
    default: break;
  }
  if (listener_) listener_->HandleWorkerNotification(notice, record);
  // The listener may have cleared the log, so the record may be gone: FinishFile compares the
  // pointer with current_ before using it.
  if (notice.kind == wnFileHashed || notice.kind == wnError || notice.kind == wnFileCancelled) FinishFile(record);
}

void HashController::FinishFile(HashedFile* record) {
  // The listener may have handled later notifications meanwhile: only the current record ends.
  if (!record || record != current_ || current_done_) return;
  // Set before FileDone, so that notices handled from inside that call cannot end this file a
  // second time.
  current_done_ = true;
  if (listener_) listener_->FileDone(*record, current_number_);
  if (log_mode_ == lmDiscard) {
    current_ = nullptr;
    unlogged_.reset();
  }
}

void HashController::ClearLog() {
  HandleWaitingNotifications();
  // A kept log owns the current record, so the pointer is dropped before Clear frees it, and
  // RecordOf then gives nullptr for the rest of that file. With lmDiscard, unlogged_ owns the
  // record and it stays.
  if (log_mode_ == lmKeep) current_ = nullptr;
  file_log_.Clear();
}

ComparisonModes::Result HashController::CheckCompareModes(const HashedFile& record,
                                                          const ComparisonModes::CompareFiles& compare_files) {
  return compare_modes_.Check(record, file_log_, compare_files);
}

double HashController::Now() const {
  // Steady time since the controller was made: setting the system clock does not disturb the
  // speed.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void HashController::ResetSpeedMeter() { speed_meter_.Reset(Now(), worker_->TotalBytes()); }

std::int64_t HashController::SampleSpeed() { return speed_meter_.Sample(Now(), worker_->TotalBytes()); }
