// The hashing worker: the thread-safe queue of paths, and the background thread that
// reads each file once into the ring of a digestor pipeline, whose pool runs every
// selected digestor on its own thread, announcing every stage to its notification target.
//
// Nothing is shared between the threads but values: the worker fills its own copy of a
// file's properties and digests and posts copies of them; the receiver keeps the records
// of its log to itself. Notifications are delivered in batches: the worker appends each
// to a locked list and wakes the receiver with one call when no wake is on its way,
// at most every WakeInterval while it works and always before it waits; the receiver then
// takes every notification waiting, in order. The first stages of a file (started,
// properties, and the progress of a file of one block) wake no one by themselves: what
// follows within one block read does. Thousands of small files cost a few wakes.
#pragma once

#include "digestor_pipeline.h"
#include "hash_list.h"
#include "resource_text.h"
#include "streams.h"
#include "string_queue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

DIGESTOR_RESOURCESTRING(sthreadqueuesnotassigned, "uThreads", "Thread queues are not assigned");
DIGESTOR_RESOURCESTRING(sfilechanged, "uThreads", "Cannot read file \"%s\". It changed while it was read");
DIGESTOR_RESOURCESTRING(sfilereadagain, "uThreads", "File \"%s\" changed while it was read; it was read again");

enum WorkerNotification : int {
  wnThreadStarted = 0,
  wnError = 1,           // Text: the error text
  wnFileStarted = 2,     // Text: the path of the file taken up
  wnFileHashed = 3,      // HashList: the file's finished digests
  wnFileProperties = 4,  // Properties: the file's properties, just read
  wnProgress = 5,        // Value: percentage 0 to 100
  wnFileCancelled = 6,   // Text: the path of the skipped or cancelled file
  wnBusy = 7,
  wnIdle = 8,
  wnNote = 9,  // Text: a remark about the file in hand that is no failure (it was read twice)
};

// One notification, carried by value: the receiver owns what it takes.
struct WorkerNotice {
  WorkerNotification kind = wnThreadStarted;
  std::int64_t value = 0;
  std::string text;  // UTF-8; a path is the system's bytes
  // The file the notification is about: its path's place in the order of the file queue
  // (FileQueue::Pop's Ordinal), from its wnFileStarted on; 0 before the first file.
  std::uint64_t file_number = 0;
  FileProperties properties;
  DigestList hash_list;
};

// Notifications in the order they were posted. A vector, handed over whole: its storage
// goes back and forth between the two threads instead of being allocated per notification.
using WorkerNotices = std::vector<WorkerNotice>;

// Told by the worker that notifications are waiting: one call per batch, on the worker's
// thread, with the worker's notice lock held. It only arranges for TakeNotices to be
// called on the receiving thread (the window posts one Qt event, qt_delivery.h; the command line writes its loop's
// eventfd, event_loop.h); it
// never takes the notices itself nor calls the worker back.
class NoticeReceiver {
 public:
  virtual ~NoticeReceiver() = default;
  virtual void NoticesWaiting() = 0;
};

class FileQueue {
 public:
  // Wakes a worker waiting for paths.
  void Push(std::string path);
  // Queues Paths in their order under one lock and wakes the waiting workers once.
  void Push(const std::vector<std::string>& paths);
  // Each path is hashed with its own Types instead of the worker's (a listed file of a
  // checksum file gets the types its lines need); an empty set means the worker's.
  void Push(const std::vector<std::string>& paths, HashTypeSet types);
  bool Pop(std::string& path);
  // Ordinal: how many paths were taken from this queue so far, this one included.
  bool Pop(std::string& path, std::uint64_t& ordinal);
  // Types: the path's own types, empty for the worker's.
  bool Pop(std::string& path, std::uint64_t& ordinal, HashTypeSet& types);
  void Clear();
  int Count() const;
  // The paths queued plus those taken after the first Announced ones, read at one moment:
  // what still waits for someone who has seen the first Announced files start.
  int WaitingSince(std::uint64_t announced) const;
  std::uint64_t Taken() const;

  // Returns once a path is queued, Stop() holds, or Timeout has passed. Stop is checked
  // under the queue's lock, so a Wake after its condition became true is never missed.
  void WaitForPath(std::chrono::milliseconds timeout, const std::function<bool()>& stop);
  // Makes every waiting WaitForPath check its condition again.
  void Wake();

 private:
  mutable std::mutex lock_;
  std::condition_variable arrived_;
  StringQueue queue_;
  std::deque<std::uint32_t> types_;  // of each queued path, in the same order (0: the worker's)
  std::uint64_t taken_ = 0;
};

class HashWorker final {
 public:
  // DigestorThreads: the threads the digestors of one file may use (0: one per core, 1:
  // all of them on this worker's thread).
  explicit HashWorker(unsigned digestor_threads = 0);
  ~HashWorker();  // asks the run to end and waits for it
  HashWorker(const HashWorker&) = delete;
  HashWorker& operator=(const HashWorker&) = delete;

  // Set before start.
  void SetQueue(FileQueue* queue) { queue_ = queue; }
  // Is told whenever notifications start waiting.
  void SetReceiver(NoticeReceiver* target);
  // Clears the notification target: nothing is posted from now on.
  void Detach() { SetReceiver(nullptr); }
  // Appends every waiting notification to Into, oldest first. Any thread may call it;
  // the target calls it when woken.
  void TakeNotices(WorkerNotices& into);

  // The types computed from the next file on.
  void SetHashTypes(HashTypeSet types) { hash_types_.store(types.Mask(), std::memory_order_relaxed); }
  // Chooses the types of each file instead, by its place in the queue order (FileNumber),
  // called on the worker's thread as the file is taken up. Set before start.
  void SetTypesOfFile(std::function<HashTypeSet(std::uint64_t file_number)> choose) {
    types_of_file_ = std::move(choose);
  }
  HashTypeSet HashTypes() const { return HashTypeSet::FromMask(hash_types_.load(std::memory_order_relaxed)); }
  // Ends the file being read at the next block; a wait for a pipe or a device ends at once.
  void RequestSkip();
  bool Active() const { return active_.load(); }
  // The run has ended by itself or on request (WaitForEnd still joins its thread).
  bool RunEnded() const { return run_ended_.load(); }
  std::int64_t TotalBytes() const { return total_bytes_.load(std::memory_order_relaxed); }
  // The worker waits for its receiver to take the notices waiting (see kNoticesPerCore).
  bool HeldBack() const { return held_back_.load(); }
  // Ends the run within one block read or one pause.
  void RequestTerminate();
  // Returns when the run has ended; everything it wrote is then the caller's.
  void WaitForEnd();

  // A queued path with this name is read from standard input ("-" for digestor-cli; the
  // window has none, so "-" is a file of that name there). Set before start.
  void SetStandardInputName(std::string name) { standard_input_name_ = std::move(name); }
  // A regular file that changed while it was read is read once more when it holds at most
  // this many bytes; a bigger one (or one that changes again) is an error.
  static constexpr std::int64_t kRereadLimit = std::int64_t(64) << 20;
  // Tests: called on the worker's thread after each block of a file is read, with the
  // bytes read of it so far. Set before start.
  void SetBlockReadHook(std::function<void(const std::string& path, std::int64_t read)> hook) {
    block_read_hook_ = std::move(hook);
  }
  // Starts the run on a thread of its own; false when the system could not make the
  // thread. The thread runs no event loop and holds no descriptor of its own.
  bool StartRun();
  // Hashes every path queued now on the calling thread instead, and returns when the queue
  // is empty: for a few small files, whose reading costs less than starting a thread. A
  // notice still wakes the target, as from the thread. Not while a run is started.
  void HashQueuedHere();

 private:
  void Run();
  // Takes and hashes the queued paths until the queue is empty or the run is to end.
  void HashQueued();
  bool Terminated() const { return terminate_.load(); }
  void SetActive(bool value, const std::string& file_name);
  // Types: the path's own (see FileQueue::Push), empty for the worker's.
  void HashFile(const std::string& path, HashTypeSet types);
  // ToTheEnd: read until the stream ends instead of as far as its reported size. False
  // when the file was left unfinished (skipped, cancelled, the run ending).
  bool HashStream(FileStream& stream, bool to_the_end, HashTypeSet types);
  // The file in hand is to be left: skipped, the run ending, or a read cancelled.
  bool Stopped() const;
  void ReportError(std::string text);
  // WakeNow false: the receiver is woken by the next notification that wakes it, or
  // before the worker waits.
  void Notify(WorkerNotification kind, std::int64_t value, bool wake_now = true);
  void NotifyText(WorkerNotification kind, std::string text, bool wake_now = true);
  // Queues Notice for the target; without a target it is dropped.
  void Post(WorkerNotice&& notice, bool wake_now = true);
  void WakeTarget();  // with NoticeLock held
  // Sends the wake held back by the interval: once it has passed, or at once with Force
  // (before the worker waits for paths or for a pipe).
  void SendHeldWake(bool force);
  // Up to 200 ms, less when a path is queued or the run is asked to end.
  void Pause();

  DigestorPipeline pipeline_;
  std::atomic<std::uint32_t> hash_types_{0};
  std::function<HashTypeSet(std::uint64_t)> types_of_file_;
  FileQueue* queue_ = nullptr;
  std::atomic<std::int64_t> total_bytes_{0};
  std::atomic<bool> skip_requested_{false};
  // Cancelled with every skip and at the end of the run: wakes a read waiting for a pipe.
  // Reset with the skip flag, under skip_lock_, when the next file is taken.
  ReadCancel cancel_;
  std::mutex skip_lock_;
  std::function<void(const std::string&, std::int64_t)> block_read_hook_;
  std::atomic<bool> active_{false};
  std::string current_file_;
  std::string standard_input_name_;
  std::uint64_t file_number_ = 0;

  std::thread thread_;
  std::atomic<bool> terminate_{false};
  std::atomic<bool> run_ended_{false};

  std::mutex notice_lock_;  // guards the target, the waiting notifications and the wake
  NoticeReceiver* target_ = nullptr;
  bool wake_posted_ = false;  // a wake event is on its way and the notices are not yet taken
  bool wake_held_ = false;    // notices wait without a wake: for the interval, or quiet ones
  std::chrono::steady_clock::time_point last_wake_;
  static constexpr std::chrono::microseconds kWakeInterval{2000};
  // A receiver that falls behind holds the worker back at this many waiting notices: the
  // storage that goes back and forth stays the size of a batch instead of growing with the
  // lead of a fast worker. A worker given more of the cores may run further ahead: the
  // workers of one run hold about NoticesPerCore for each core between them.
  static constexpr std::size_t kNoticesPerCore = 128;
  const std::size_t max_waiting_;
  std::condition_variable notices_taken_;
  std::atomic<bool> held_back_{false};
  bool hashing_here_ = false;  // in HashQueuedHere: the receiver is this thread, never waited for
  WorkerNotices waiting_;
};

void RegisterThreadStrings();
