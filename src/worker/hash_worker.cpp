#include "hash_worker.h"

#include "display_name.h"
#include "exceptions.h"
#include "lib_crypto.h"
#include "streams.h"

#include <algorithm>
#include <system_error>

void RegisterThreadStrings() { RegisterResourceStrings({&sthreadqueuesnotassigned, &sfilechanged, &sfilereadagain}); }

// --- TFileQueue -------------------------------------------------------------------

void TFileQueue::Push(std::string Path) {
  {
    std::lock_guard Guard(Lock);
    Queue.Push(std::move(Path));
    types_.push_back(0);
  }
  // One path serves one worker: waking every worker sharing the queue for each path would
  // make them fight over its lock.
  Arrived.notify_one();
}

void TFileQueue::Push(const std::vector<std::string>& Paths) { Push(Paths, THashTypes()); }

void TFileQueue::Push(const std::vector<std::string>& Paths, THashTypes Types) {
  if (Paths.empty()) return;
  {
    std::lock_guard Guard(Lock);
    for (const std::string& Path : Paths) {
      Queue.Push(Path);
      types_.push_back(Types.Mask());
    }
  }
  // One wake-up call for the batch instead of one for each path it holds.
  if (Paths.size() == 1)
    Arrived.notify_one();
  else
    Arrived.notify_all();
}

bool TFileQueue::Pop(std::string& Path) {
  std::uint64_t Ordinal = 0;
  return Pop(Path, Ordinal);
}

bool TFileQueue::Pop(std::string& Path, std::uint64_t& Ordinal) {
  THashTypes Types;
  return Pop(Path, Ordinal, Types);
}

bool TFileQueue::Pop(std::string& Path, std::uint64_t& Ordinal, THashTypes& Types) {
  std::lock_guard Guard(Lock);
  if (!Queue.Pop(Path)) return false;
  Types = THashTypes::FromMask(types_.front());
  types_.pop_front();
  Ordinal = ++taken_;
  return true;
}

void TFileQueue::Clear() {
  std::lock_guard Guard(Lock);
  Queue.Clear();
  types_.clear();
}

int TFileQueue::Count() const {
  std::lock_guard Guard(Lock);
  return Queue.Count();
}

int TFileQueue::WaitingSince(std::uint64_t Announced) const {
  std::lock_guard Guard(Lock);
  const std::uint64_t Unannounced = taken_ > Announced ? taken_ - Announced : 0;
  return Queue.Count() + static_cast<int>(Unannounced);
}

std::uint64_t TFileQueue::Taken() const {
  std::lock_guard Guard(Lock);
  return taken_;
}

void TFileQueue::WaitForPath(std::chrono::milliseconds Timeout, const std::function<bool()>& Stop) {
  std::unique_lock Guard(Lock);
  Arrived.wait_for(Guard, Timeout, [&] { return Queue.Count() > 0 || (Stop && Stop()); });
}

void TFileQueue::Wake() {
  // Taking the lock orders the wake after any check of the condition in progress.
  { std::lock_guard Guard(Lock); }
  Arrived.notify_all();
}

// --- TDigestorThread --------------------------------------------------------------

TDigestorThread::TDigestorThread(unsigned DigestorThreads)
    : Pipeline(DigestorThreads),
      max_waiting_(NoticesPerCore * (DigestorThreads == 0 ? DefaultPipelineThreadCount() : DigestorThreads)) {}

TDigestorThread::~TDigestorThread() {
  RequestTerminate();
  WaitForEnd();
}

void TDigestorThread::WaitForEnd() {
  // The join orders everything the run wrote before the caller's next step.
  if (thread_.joinable()) thread_.join();
}

void TDigestorThread::SetReceiver(NoticeReceiver* Target) {
  std::lock_guard Guard(NoticeLock);
  target_ = Target;
  // Whatever waits was meant for the previous target; a new one starts with a wake.
  wake_posted_ = wake_held_ = false;
  if (!target_)
    waiting_.clear();
  else if (!waiting_.empty())
    WakeTarget();
  notices_taken_.notify_all();  // a worker held back for the previous target goes on
}

void TDigestorThread::TakeNotices(WorkerNotices& Into) {
  std::lock_guard Guard(NoticeLock);
  // Swapped whole when possible: the lock is held for no longer than a pointer exchange.
  if (Into.empty())
    std::swap(Into, waiting_);
  else
    for (WorkerNotice& Notice : waiting_) Into.push_back(std::move(Notice));
  waiting_.clear();
  wake_posted_ = false;
  wake_held_ = false;
  notices_taken_.notify_all();
}

void TDigestorThread::RequestTerminate() {
  terminate_.store(true);
  {
    // Under the lock: a worker held back by its receiver has either not yet checked the
    // flag or is waiting for this wake.
    std::lock_guard Guard(NoticeLock);
    notices_taken_.notify_all();
  }
  cancel_.Cancel();
  Pipeline.Interrupt();
  if (queue_) queue_->Wake();
}

void TDigestorThread::RequestSkip() {
  std::lock_guard Guard(skip_lock_);
  skip_requested_.store(true);
  cancel_.Cancel();
  Pipeline.Interrupt();
}

bool TDigestorThread::Stopped() const {
  return Terminated() || skip_requested_.load() || cancel_.Cancelled() || ProcessReadCancel().Cancelled();
}

bool TDigestorThread::StartRun() {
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

void TDigestorThread::Pause() {
  SendHeldWake(true);
  queue_->WaitForPath(std::chrono::milliseconds(200), [this] { return Terminated(); });
}

void TDigestorThread::WakeTarget() {
  target_->NoticesWaiting();
  wake_posted_ = true;
  wake_held_ = false;
  last_wake_ = std::chrono::steady_clock::now();
}

void TDigestorThread::SendHeldWake(bool Force) {
  std::lock_guard Guard(NoticeLock);
  if (wake_held_ && target_ && !wake_posted_ &&
      (Force || std::chrono::steady_clock::now() - last_wake_ >= WakeInterval))
    WakeTarget();
}

void TDigestorThread::Post(WorkerNotice&& Notice, bool WakeNow) {
  // Held while posting, so that a target cleared by Detach is never woken again.
  std::unique_lock Guard(NoticeLock);
  while (target_ && waiting_.size() >= max_waiting_ && !hashing_here_ && !Terminated()) {
    if (!wake_posted_) WakeTarget();
    notices_taken_.wait(Guard);
  }
  if (!target_) return;
  Notice.FileNumber = file_number_;
  waiting_.push_back(std::move(Notice));
  // The receiver takes everything when woken: one wake per batch is enough, and a receiver
  // woken for every small file would spend its time waking up.
  if (wake_posted_) return;
  if (WakeNow && std::chrono::steady_clock::now() - last_wake_ >= WakeInterval)
    WakeTarget();
  else
    wake_held_ = true;  // sent before the worker waits, if nothing sends it earlier
}

void TDigestorThread::Notify(WorkerNotification Kind, std::int64_t Value, bool WakeNow) {
  WorkerNotice Notice;
  Notice.Kind = Kind;
  Notice.Value = Value;
  Post(std::move(Notice), WakeNow);
}

void TDigestorThread::NotifyText(WorkerNotification Kind, std::string Text, bool WakeNow) {
  WorkerNotice Notice;
  Notice.Kind = Kind;
  Notice.Text = std::move(Text);
  Post(std::move(Notice), WakeNow);
}

void TDigestorThread::Run() {
  // The library's per-thread state goes with the run, on every way out.
  const struct EndThread {
    std::atomic<bool>& Ended;
    ~EndThread() {
      EndLibCryptoThread();
      Ended.store(true);
    }
  } AtEnd{run_ended_};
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

void TDigestorThread::HashQueuedHere() {
  if (thread_.joinable() || !queue_) return;
  hashing_here_ = true;
  HashQueued();
  hashing_here_ = false;
  SendHeldWake(true);
}

void TDigestorThread::HashQueued() {
  std::string Path;
  std::uint64_t Ordinal = 0;
  THashTypes Types;
  while (!Terminated() && queue_->Pop(Path, Ordinal, Types)) {
    try {
      SetActive(true, Path);
      file_number_ = Ordinal;
      HashFile(Path, Types);
    } catch (const std::bad_alloc&) {
      // Even the report found no memory: nothing escapes the thread, which would end
      // the process. A handler ends it in order; without one the next file is tried.
      if (const TOutOfMemoryHandler Handler = OutOfMemoryHandler()) Handler();
    }
  }
  if (!Terminated()) SetActive(false, std::string());
}

void TDigestorThread::SetActive(bool Value, const std::string& FileName) {
  if (active_.load() != Value) {
    active_.store(Value);
    Notify(Value ? wnBusy : wnIdle, 0);
  }
  bool Skipped = false;
  {
    // The skip flag and the token go together: a skip of the file before never cancels
    // the next one's read, and a skip of this one always wakes its read.
    std::lock_guard Guard(skip_lock_);
    Skipped = skip_requested_.exchange(false);
    cancel_.Reset();
    Pipeline.ResetInterrupt();
    if (Terminated()) {
      cancel_.Cancel();
      Pipeline.Interrupt();
    }
  }
  if (Skipped && !CurrentFile.empty()) NotifyText(wnFileCancelled, CurrentFile);
  CurrentFile = Value ? FileName : std::string();
}

void TDigestorThread::HashFile(const std::string& Path, THashTypes Types) {
  SendHeldWake(false);
  // Opening and the properties take no longer than a block read: what comes next wakes.
  NotifyText(wnFileStarted, Path, false);
  // The worker's own record: what the receiver gets are copies.
  THashFile Record(Path);
  try {
    const bool StandardInput = !standard_input_name_.empty() && Path == standard_input_name_;
    for (int Attempt = 0;; ++Attempt) {
      // Opened before its properties are read: a path that cannot be opened says why (a
      // link loop, a name too long, no permission), where its properties could only fail.
      FileStream Stream(Path, StandardInput ? FileStream::fmStandardInput : FileStream::fmOpenAny);
      Stream.SetCancel(&cancel_);
      if (!StandardInput) Record.ReadProperties();
      WorkerNotice Properties;
      Properties.Kind = wnFileProperties;
      Properties.Properties = Record.Properties;
      Post(std::move(Properties), false);
      // A regular file is compared with itself before and after: a digest of bytes that
      // changed under the read would describe no state the file ever had. One that ends
      // early (it shrank) is such a file too.
      bool Finished = false, Changed = false;
      try {
        Finished = HashStream(Stream, !Stream.SizeIsLength(), Types);
      } catch (const EReadError&) {
        if (!Stream.WatchesChanges() || !Stream.ChangedSinceOpened()) throw;
        Changed = true;
      }
      if (!Changed && !Finished) return;  // skipped or ended: the skip reports it
      Changed = Changed || Stream.ChangedSinceOpened();
      if (!Changed) {
        WorkerNotice Hashed;
        Hashed.Kind = wnFileHashed;
        Pipeline.GetDigests(Hashed.HashList);
        if (Attempt > 0)
          NotifyText(wnNote, FillPlaceholders(Translated(sfilereadagain), {NameForDisplay(Path)}), false);
        Post(std::move(Hashed));
        return;
      }
      // Read once more when that is cheap: a file that was being saved has often settled.
      if (Attempt > 0 || Stream.OpenedSize() > RereadLimit || Stopped())
        throw EReadError(FillPlaceholders(Translated(sfilechanged), {NameForDisplay(Path)}));
    }
  } catch (const std::bad_alloc& E) {
    if (const TOutOfMemoryHandler Handler = OutOfMemoryHandler()) Handler();
    ReportError(ExceptionReportText(E));
  } catch (const std::exception& E) {
    ReportError(ExceptionReportText(E));
  } catch (...) {
    ReportError("[Exception] ?");
  }
}

bool TDigestorThread::HashStream(FileStream& Stream, bool ToTheEnd, THashTypes Types) {
  const std::int64_t Total = ToTheEnd ? -1 : std::max<std::int64_t>(0, Stream.OpenedSize() - Stream.Position());
  // A file of one block is read at once: its progress rides with the wake of its result.
  const bool OneRead = !ToTheEnd && Total <= DigestorPipeline::BlockSize;
  Notify(wnProgress, 0, !OneRead);
  // The types are read once: a change applies from the next file on.
  // A path queued with types of its own has them; else the chooser's or the worker's.
  Pipeline.Init(!Types.IsEmpty() ? Types : types_of_file_ ? types_of_file_(file_number_) : HashTypes(), Total);
  std::int64_t Read = 0;
  try {
    if (ToTheEnd) {
      // A pipe or a pseudo-file (proc, sysfs) whose reported size is not its length: read
      // until the stream says it has ended, as md5sum does. The progress stays at 0 until then.
      while (!Stopped()) {
        SendHeldWake(true);  // a pipe may keep the worker waiting
        const std::int64_t N = Stream.Read(Pipeline.NextBuffer().data(), DigestorPipeline::BlockSize);
        if (N <= 0) break;  // the end, or a cancelled wait (Stopped says which)
        Pipeline.Commit(static_cast<std::uint32_t>(N));
        total_bytes_.fetch_add(N, std::memory_order_relaxed);
        Read += N;
        if (block_read_hook_) block_read_hook_(Stream.FileName(), Read);
      }
    } else {
      // The progress counts the bytes read, which run up to a ring ahead of the hashing;
      // Finish closes the gap before the final 100.
      std::int64_t Remaining = Total;
      while (!Stopped() && Remaining > 0) {
        SendHeldWake(false);
        const std::int64_t N = std::min<std::int64_t>(DigestorPipeline::BlockSize, Remaining);
        Stream.ReadBuffer(Pipeline.NextBuffer().data(), N);
        Pipeline.Commit(static_cast<std::uint32_t>(N));
        Remaining -= N;
        total_bytes_.fetch_add(N, std::memory_order_relaxed);
        Read += N;
        Notify(wnProgress,
               static_cast<std::int64_t>(static_cast<double>(Total - Remaining) / static_cast<double>(Total) * 100.0),
               !OneRead);
        if (block_read_hook_) block_read_hook_(Stream.FileName(), Read);
      }
    }
  } catch (...) {
    Pipeline.Abort();  // the digestor threads leave the ring before the error is reported
    throw;
  }
  if (Stopped()) {
    Pipeline.Abort();
    return false;
  }
  Pipeline.Finish();
  // A skip or the end of the run during Finish interrupted the digestors: their digests
  // are of part of the file.
  if (Stopped()) return false;
  Notify(wnProgress, 100, !OneRead);
  return true;
}

void TDigestorThread::ReportError(std::string Text) { NotifyText(wnError, std::move(Text)); }
