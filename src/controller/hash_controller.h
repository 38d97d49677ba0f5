// The hash controller: everything between the worker and what shows its results, with no
// widgets. It owns the worker, uses the process's file queue, keeps the log of hashed
// files, takes the worker's notifications in time slices, and owns the compare modes and
// the speed meter. The main window and digestor-cli are listeners that only show what it
// reports; tests drive it without a window.
//
// The worker posts values; the records of the log belong to the controller alone and are
// only ever touched on the controller's thread, so clearing the log at any moment is safe.
#pragma once

#include "compare_modes.h"
#include "hash_list.h"
#include "hash_worker.h"
#include "speed_meter.h"

#include <chrono>
#include <cstdint>
#include <memory>

// Told what happened, on the controller's thread, in the worker's order.
class HashControllerListener {
 public:
  virtual ~HashControllerListener() = default;
  // A slice of notifications begins; NotificationsHandled follows when it ends. A listener
  // that runs the event loop (a modal dialog) or calls ClearLog sees a slice inside its own.
  virtual void NotificationsStarting() {}
  // One notification, after the controller has applied it to its record: on wnFileStarted
  // the record is new (in the log when one is kept); with wnFileProperties and wnFileHashed
  // it holds the values just reported. Record is the record of the file the notification is
  // about, or nullptr when there is none (wnBusy, wnIdle, no queue) or it is gone (the log
  // was cleared since, or the file was already done).
  virtual void HandleWorkerNotification(const WorkerNotice& notice, HashedFile* record) = 0;
  // Record gets no further notification: hashed, failed or cancelled. FileNumber is its
  // place in the queue order (WorkerNotice::FileNumber). Without a kept log the record is
  // freed right after this call; a record that went with Clear Log is never reported here.
  virtual void FileDone(HashedFile& record, std::uint64_t file_number) {
    (void)record;
    (void)file_number;
  }
  virtual void NotificationsHandled() {}
};

// How the controller's thread gets its turns, from the event loop it runs (the window's is
// qt_delivery.h, the command line's event_loop.h). The controller asks for two things: one call of TakeBatch on its
// thread for each batch the worker announces, and one call of RunSlice after the event loop has had its turn, so that a
// long run of notifications never stalls the loop.
class ControllerDelivery {
 public:
  virtual ~ControllerDelivery() = default;
  // On the worker's thread, once per batch, with the worker's notice lock held: arranges
  // one call of HashController::TakeBatch on the controller's thread, and does nothing else.
  virtual void BatchReady() = 0;
  // On the controller's thread: arranges one call of HashController::RunSlice once the
  // event loop has had its turn (one call however often it is asked until then).
  virtual void ScheduleSlice() = 0;
  // On the controller's thread: the slice asked for is not wanted any more.
  virtual void CancelSlice() = 0;
  virtual bool SliceScheduled() const = 0;
};

class HashController final : private NoticeReceiver {
 public:
  enum LogPolicy { lmKeep, lmDiscard };

  // Queue must outlive the controller. With lmDiscard no log is kept: each record lives
  // from its wnFileStarted until FileDone, so memory does not grow with the files hashed.
  // DigestorThreads: what the worker's digestors may use (see HashWorker).
  explicit HashController(FileQueue& queue, LogPolicy log_mode = lmKeep, unsigned digestor_threads = 0);
  ~HashController() override;  // ends the worker's run and waits for it (one block at most)
  // Set before Start: what delivers the worker's batches and the slices (without one,
  // notifications are handled only when HandleWaitingNotifications is called).
  void SetDelivery(std::unique_ptr<ControllerDelivery> delivery);
  ControllerDelivery* Delivery() const { return delivery_.get(); }
  HashController(const HashController&) = delete;
  HashController& operator=(const HashController&) = delete;

  void SetListener(HashControllerListener* listener) { listener_ = listener; }
  // Starts the worker on the queue. Paths pushed before or after are hashed in order.
  // False when the system could not make the worker's thread (a limit of processes or of
  // memory): nothing is hashed then.
  bool Start();
  // Instead of Start: hashes the paths queued now on the calling thread, then returns; the
  // notifications reach the delivery as from a started worker.
  void HashQueuedHere();

  // --- the worker ------------------------------------------------------------------
  FileQueue& Queue() const { return queue_; }
  // Paths not yet seen starting: those queued and those the worker has taken but whose
  // wnFileStarted is still on its way.
  int WaitingCount() const { return queue_.WaitingSince(announced_); }
  HashWorker* Worker() const { return worker_.get(); }
  // The types computed from the next file on.
  void SetHashTypes(HashTypeSet types) { worker_->SetHashTypes(types); }
  HashTypeSet HashTypes() const { return worker_->HashTypes(); }
  bool Active() const { return worker_->Active(); }
  std::int64_t TotalBytes() const { return worker_->TotalBytes(); }
  // The file being read stops at the next block and is reported cancelled.
  void Skip() { worker_->RequestSkip(); }
  // Drops every queued path, then skips the file being read.
  void Cancel();

  // --- the log ---------------------------------------------------------------------
  LogPolicy LogMode() const { return log_mode_; }
  HashFileList& FileLog() { return file_log_; }
  const HashFileList& FileLog() const { return file_log_; }
  // The record of the file being worked on until it is done, else nullptr.
  HashedFile* CurrentRecord() const { return current_done_ ? nullptr : current_; }
  // Handles every notification waiting, then empties the log. Allowed at any time: the
  // notifications still to come about a record that went carry no record.
  void ClearLog();

  // --- notifications ---------------------------------------------------------------
  // Handles every notification posted so far, at once.
  void HandleWaitingNotifications();
  // Handles waiting notifications for about BudgetMs (all of them when negative); true
  // when some are left.
  bool HandleNotifications(std::int64_t budget_ms);
  // How long one slice may run before the event loop gets its turn again.
  std::int64_t slice_budget_ms = 8;
  // For the delivery, on the controller's thread: takes the batch the worker announced and
  // starts handling it in slices.
  void TakeBatch();
  // For the delivery: one slice of SliceBudgetMs; asks for the next while notices are left.
  void RunSlice();

  // --- compare modes and speed -----------------------------------------------------
  ComparisonModes& CompareModes() { return compare_modes_; }
  // After Record's digests are shown: runs the compare modes against the log.
  ComparisonModes::Result CheckCompareModes(const HashedFile& record,
                                            const ComparisonModes::CompareFiles& compare_files);
  // The next speed sample counts from now and from the bytes read so far.
  void ResetSpeedMeter();
  // Bytes read per second since the previous sample.
  std::int64_t SampleSpeed();

 private:
  // The worker takes paths from the queue and tells this controller its notices.
  void AttachWorker();
  void NoticesWaiting() override;  // the worker's thread: a batch is ready
  void Apply(WorkerNotice& notice);
  // The record Notice is about, when it is still the one being worked on.
  HashedFile* RecordOf(const WorkerNotice& notice) const;
  void FinishFile(HashedFile* record);
  double Now() const;

  FileQueue& queue_;
  const LogPolicy log_mode_;
  HashControllerListener* listener_ = nullptr;
  HashFileList file_log_;
  std::unique_ptr<HashedFile> unlogged_;  // lmDiscard: the current record
  HashedFile* current_ = nullptr;
  std::uint64_t current_number_ = 0;
  std::uint64_t announced_ = 0;  // the queue's ordinal of the last file seen starting
  bool current_done_ = true;
  WorkerNotices notices_;
  std::size_t next_notice_ = 0;  // notices_ before it are handled
  bool NoticesLeft() const { return next_notice_ < notices_.size(); }
  ComparisonModes compare_modes_;
  SpeedMeter speed_meter_;
  const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  // Goes after the worker: no batch is announced to a delivery that is gone.
  std::unique_ptr<ControllerDelivery> delivery_;
  // Last: the worker's run ends before anything it reports into goes.
  std::unique_ptr<HashWorker> worker_;
};
