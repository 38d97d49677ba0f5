#include "hash_worker.h"

#include "display_name.h"
#include "exceptions.h"
#include "lib_crypto.h"
#include "streams.h"

#include <algorithm>
#include <system_error>

void RegisterThreadStrings() { RegisterResourceStrings({&sthreadqueuesnotassigned, &sfilechanged, &sfilereadagain}); }

// --- FileQueue -------------------------------------------------------------------

void FileQueue::Push(std::string path) {
  {
    std::lock_guard guard(lock_);
    queue_.Push(std::move(path));
    types_.push_back(0);
  }
  // One path serves one worker: waking every worker sharing the queue for each path would
  // make them fight over its lock.
  arrived_.notify_one();
}

void FileQueue::Push(const std::vector<std::string>& paths) { Push(paths, HashTypeSet()); }

void FileQueue::Push(const std::vector<std::string>& paths, HashTypeSet types) {
  if (paths.empty()) return;
  {
    std::lock_guard guard(lock_);
    for (const std::string& path : paths) {
      queue_.Push(path);
      types_.push_back(types.Mask());
    }
  }
  // One wake-up call for the batch instead of one for each path it holds.
  if (paths.size() == 1)
    arrived_.notify_one();
  else
    arrived_.notify_all();
}

bool FileQueue::Pop(std::string& path) {
  std::uint64_t ordinal = 0;
  return Pop(path, ordinal);
}

bool FileQueue::Pop(std::string& path, std::uint64_t& ordinal) {
  HashTypeSet types;
  return Pop(path, ordinal, types);
}

bool FileQueue::Pop(std::string& path, std::uint64_t& ordinal, HashTypeSet& types) {
  std::lock_guard guard(lock_);
  if (!queue_.Pop(path)) return false;
  types = HashTypeSet::FromMask(types_.front());
  types_.pop_front();
  ordinal = ++taken_;
  return true;
}

void FileQueue::Clear() {
  std::lock_guard guard(lock_);
  queue_.Clear();
  types_.clear();
}

int FileQueue::Count() const {
  std::lock_guard guard(lock_);
  return queue_.Count();
}

int FileQueue::WaitingSince(std::uint64_t announced) const {
  std::lock_guard guard(lock_);
  const std::uint64_t unannounced = taken_ > announced ? taken_ - announced : 0;
  return queue_.Count() + static_cast<int>(unannounced);
}

std::uint64_t FileQueue::Taken() const {
  std::lock_guard guard(lock_);
  return taken_;
}

void FileQueue::WaitForPath(std::chrono::milliseconds timeout, const std::function<bool()>& stop) {
  std::unique_lock guard(lock_);
  arrived_.wait_for(guard, timeout, [&] { return queue_.Count() > 0 || (stop && stop()); });
}

void FileQueue::Wake() {
  // Taking the lock orders the wake after any check of the condition in progress.
  { std::lock_guard guard(lock_); }
  arrived_.notify_all();
}

// --- HashWorker --------------------------------------------------------------

HashWorker::HashWorker(unsigned digestor_threads)
    : pipeline_(digestor_threads),
      max_waiting_(kNoticesPerCore * (digestor_threads == 0 ? DefaultPipelineThreadCount() : digestor_threads)) {}

HashWorker::~HashWorker() {
  RequestTerminate();
  WaitForEnd();
}

void HashWorker::WaitForEnd() {
  // The join orders everything the run wrote before the caller's next step.
  if (thread_.joinable()) thread_.join();
}

void HashWorker::SetReceiver(NoticeReceiver* target) {
  std::lock_guard guard(notice_lock_);
  target_ = target;
  // Whatever waits was meant for the previous target; a new one starts with a wake.
  wake_posted_ = wake_held_ = false;
  if (!target_)
    waiting_.clear();
  else if (!waiting_.empty())
    WakeTarget();
  notices_taken_.notify_all();  // a worker held back for the previous target goes on
}

void HashWorker::TakeNotices(WorkerNotices& into) {
  std::lock_guard guard(notice_lock_);
  // Swapped whole when possible: the lock is held for no longer than a pointer exchange.
  if (into.empty())
    std::swap(into, waiting_);
  else
    for (WorkerNotice& notice : waiting_) into.push_back(std::move(notice));
  waiting_.clear();
  wake_posted_ = false;
  wake_held_ = false;
  notices_taken_.notify_all();
}

void HashWorker::RequestTerminate() {
  terminate_.store(true);
  {
    // Under the lock: a worker held back by its receiver has either not yet checked the
    // flag or is waiting for this wake.
    std::lock_guard guard(notice_lock_);
    notices_taken_.notify_all();
  }
  cancel_.Cancel();
  pipeline_.Interrupt();
  if (queue_) queue_->Wake();
}

void HashWorker::RequestSkip() {
  std::lock_guard guard(skip_lock_);
  skip_requested_.store(true);
  cancel_.Cancel();
  pipeline_.Interrupt();
}

bool HashWorker::Stopped() const {
  return Terminated() || skip_requested_.load() || cancel_.Cancelled() || ProcessReadCancel().Cancelled();
}

bool HashWorker::StartRun() {
  if (thread_.joinable()) return true;  // started before
  terminate_.store(false);
  run_ended_.store(false);
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    return false;  // a limit of processes or of memory
  }
  return true;
}

void HashWorker::Pause() {
  SendHeldWake(true);
  queue_->WaitForPath(std::chrono::milliseconds(200), [this] { return Terminated(); });
}

void HashWorker::WakeTarget() {
  target_->NoticesWaiting();
  wake_posted_ = true;
  wake_held_ = false;
  last_wake_ = std::chrono::steady_clock::now();
}

void HashWorker::SendHeldWake(bool force) {
  std::lock_guard guard(notice_lock_);
  if (wake_held_ && target_ && !wake_posted_ &&
      (force || std::chrono::steady_clock::now() - last_wake_ >= kWakeInterval))
    WakeTarget();
}

void HashWorker::Post(WorkerNotice&& notice, bool wake_now) {
  // Held while posting, so that a target cleared by Detach is never woken again.
  std::unique_lock guard(notice_lock_);
  while (target_ && waiting_.size() >= max_waiting_ && !hashing_here_ && !Terminated()) {
    if (!wake_posted_) WakeTarget();
    held_back_.store(true);
    notices_taken_.wait(guard);
  }
  held_back_.store(false);
  if (!target_) return;
  notice.file_number = file_number_;
  waiting_.push_back(std::move(notice));
  // The receiver takes everything when woken: one wake per batch is enough, and a receiver
  // woken for every small file would spend its time waking up.
  if (wake_posted_) return;
  if (wake_now && std::chrono::steady_clock::now() - last_wake_ >= kWakeInterval)
    WakeTarget();
  else
    wake_held_ = true;  // sent before the worker waits, if nothing sends it earlier
}

void HashWorker::Notify(WorkerNotification kind, std::int64_t value, bool wake_now) {
  WorkerNotice notice;
  notice.kind = kind;
  notice.value = value;
  Post(std::move(notice), wake_now);
}

void HashWorker::NotifyText(WorkerNotification kind, std::string text, bool wake_now) {
  WorkerNotice notice;
  notice.kind = kind;
  notice.text = std::move(text);
  Post(std::move(notice), wake_now);
}

void HashWorker::Run() {
  // The library's per-thread state goes with the run, on every way out.
  const struct EndThread {
    std::atomic<bool>& ended;
    ~EndThread() {
      EndLibCryptoThread();
      ended.store(true);
    }
  } at_end{run_ended_};
  Notify(wnThreadStarted, 0);
  if (!queue_) {
    NotifyText(wnError, Translated(sthreadqueuesnotassigned));
    SendHeldWake(true);  // held back by the interval, it would never be sent: the run ends
    return;
  }
  while (!Terminated()) {
    Pause();
    HashQueued();
  }
}

void HashWorker::HashQueuedHere() {
  if (thread_.joinable() || !queue_) return;
  hashing_here_ = true;
  HashQueued();
  hashing_here_ = false;
  SendHeldWake(true);
}

void HashWorker::HashQueued() {
  std::string path;
  std::uint64_t ordinal = 0;
  HashTypeSet types;
  while (!Terminated() && queue_->Pop(path, ordinal, types)) {
    try {
      SetActive(true, path);
      file_number_ = ordinal;
      HashFile(path, types);
    } catch (const std::bad_alloc&) {
      // Even the report found no memory: nothing escapes the thread, which would end
      // the process. A handler ends it in order; without one the next file is tried.
      if (const OutOfMemoryCallback handler = OutOfMemoryHandler()) handler();
    }
  }
  if (!Terminated()) SetActive(false, std::string());
}

void HashWorker::SetActive(bool value, const std::string& file_name) {
  if (active_.load() != value) {
    active_.store(value);
    Notify(value ? wnBusy : wnIdle, 0);
  }
  bool skipped = false;
  {
    // The skip flag and the token go together: a skip of the file before never cancels
    // the next one's read, and a skip of this one always wakes its read.
    std::lock_guard guard(skip_lock_);
    skipped = skip_requested_.exchange(false);
    cancel_.Reset();
    pipeline_.ResetInterrupt();
    if (Terminated()) {
      cancel_.Cancel();
      pipeline_.Interrupt();
    }
  }
  if (skipped && !current_file_.empty()) NotifyText(wnFileCancelled, current_file_);
  current_file_ = value ? file_name : std::string();
}

void HashWorker::HashFile(const std::string& path, HashTypeSet types) {
  SendHeldWake(false);
  // Opening and the properties take no longer than a block read: what comes next wakes.
  NotifyText(wnFileStarted, path, false);
  // The worker's own record: what the receiver gets are copies.
  HashedFile record(path);
  try {
    const bool standard_input = !standard_input_name_.empty() && path == standard_input_name_;
    for (int attempt = 0;; ++attempt) {
      // Opened before its properties are read: a path that cannot be opened says why (a
      // link loop, a name too long, no permission), where its properties could only fail.
      FileStream stream(path, standard_input ? FileStream::fmStandardInput : FileStream::fmOpenAny);
      stream.SetCancel(&cancel_);
      if (!standard_input) record.ReadProperties();
      WorkerNotice properties;
      properties.kind = wnFileProperties;
      properties.properties = record.properties;
      Post(std::move(properties), false);
      // A regular file is compared with itself before and after: a digest of bytes that
      // changed under the read would describe no state the file ever had. One that ends
      // early (it shrank) is such a file too.
      bool finished = false, changed = false;
      try {
        finished = HashStream(stream, !stream.SizeIsLength(), types);
      } catch (const ReadError&) {
        if (!stream.WatchesChanges() || !stream.ChangedSinceOpened()) throw;
        changed = true;
      }
      if (!changed && !finished) return;  // skipped or ended: the skip reports it
      changed = changed || stream.ChangedSinceOpened();
      if (!changed) {
        WorkerNotice hashed;
        hashed.kind = wnFileHashed;
        pipeline_.GetDigests(hashed.hash_list);
        if (attempt > 0)
          NotifyText(wnNote, FillPlaceholders(Translated(sfilereadagain), {NameForDisplay(path)}), false);
        Post(std::move(hashed));
        return;
      }
      // Read once more when that is cheap: a file that was being saved has often settled.
      if (attempt > 0 || stream.OpenedSize() > kRereadLimit || Stopped())
        throw ReadError(FillPlaceholders(Translated(sfilechanged), {NameForDisplay(path)}));
    }
  } catch (const std::bad_alloc& e) {
    if (const OutOfMemoryCallback handler = OutOfMemoryHandler()) handler();
    ReportError(ExceptionReportText(e));
  } catch (const std::exception& e) {
    ReportError(ExceptionReportText(e));
  } catch (...) {
    ReportError(Translated(sunknownerror));
  }
}

bool HashWorker::HashStream(FileStream& stream, bool to_the_end, HashTypeSet types) {
  const std::int64_t total = to_the_end ? -1 : std::max<std::int64_t>(0, stream.OpenedSize() - stream.Position());
  // A file of one block is read at once: its progress rides with the wake of its result.
  const bool one_read = !to_the_end && total <= DigestorPipeline::kBlockSize;
  Notify(wnProgress, 0, !one_read);
  // The types are read once: a change applies from the next file on.
  // A path queued with types of its own has them; else the chooser's or the worker's.
  pipeline_.Init(!types.IsEmpty() ? types : types_of_file_ ? types_of_file_(file_number_) : HashTypes(), total);
  std::int64_t read = 0;
  try {
    if (to_the_end) {
      // A pipe or a pseudo-file (proc, sysfs) whose reported size is not its length: read
      // until the stream says it has ended, as md5sum does. The progress stays at 0 until then.
      while (!Stopped()) {
        SendHeldWake(true);  // a pipe may keep the worker waiting
        const std::int64_t n = stream.Read(pipeline_.NextBuffer().data(), DigestorPipeline::kBlockSize);
        if (n <= 0) break;  // the end, or a cancelled wait (Stopped says which)
        pipeline_.Commit(static_cast<std::uint32_t>(n));
        total_bytes_.fetch_add(n, std::memory_order_relaxed);
        read += n;
        if (block_read_hook_) block_read_hook_(stream.FileName(), read);
      }
    } else {
      // The progress counts the bytes read, which run up to a ring ahead of the hashing;
      // Finish closes the gap before the final 100.
      std::int64_t remaining = total;
      while (!Stopped() && remaining > 0) {
        SendHeldWake(false);
        const std::int64_t n = std::min<std::int64_t>(DigestorPipeline::kBlockSize, remaining);
        stream.ReadBuffer(pipeline_.NextBuffer().data(), n);
        pipeline_.Commit(static_cast<std::uint32_t>(n));
        remaining -= n;
        total_bytes_.fetch_add(n, std::memory_order_relaxed);
        read += n;
        Notify(wnProgress,
               static_cast<std::int64_t>(static_cast<double>(total - remaining) / static_cast<double>(total) * 100.0),
               !one_read);
        if (block_read_hook_) block_read_hook_(stream.FileName(), read);
      }
    }
  } catch (...) {
    pipeline_.Abort();  // the digestor threads leave the ring before the error is reported
    throw;
  }
  if (Stopped()) {
    pipeline_.Abort();
    return false;
  }
  pipeline_.Finish();
  // A skip or the end of the run during Finish interrupted the digestors: their digests
  // are of part of the file.
  if (Stopped()) return false;
  Notify(wnProgress, 100, !one_read);
  return true;
}

void HashWorker::ReportError(std::string text) { NotifyText(wnError, std::move(text)); }
