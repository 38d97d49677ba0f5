#include "cli_check.h"

#include "checksum_algorithms.h"
#include "checksum_file_texts.h"
#include "checksum_names.h"
#include "checksum_stream.h"
#include "cli_run.h"
#include "cli_texts.h"
#include "digestor_pipeline.h"
#include "folder_search.h"
#include "folder_search_messages.h"
#include "resource_text.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

// --- the types of each queued file -----------------------------------------------

// Written on the main thread before the path is queued, read once by the worker that
// takes the file up, without a lock: a ring of slots, one per file number, each holding
// the number's tag and the types. A file's slot is written again only once the file is
// done, since no more files are in flight than the ring has slots.
class CheckTypesByFile {
 public:
  explicit CheckTypesByFile(size_t in_flight) : slots_(in_flight + 1) {}
  void Set(std::uint64_t file_number, HashTypeSet types) {
    Slot(file_number).store(Tag(file_number) | types.Mask(), std::memory_order_release);
  }
  // Adds Types to a file no worker has taken up yet; false when one has.
  bool Extend(std::uint64_t file_number, HashTypeSet types) {
    std::atomic<std::uint64_t>& s = Slot(file_number);
    std::uint64_t value = s.load(std::memory_order_acquire);
    while ((value & ~std::uint64_t{0xffffffff}) == Tag(file_number))
      if (s.compare_exchange_weak(value, value | types.Mask(), std::memory_order_acq_rel)) return true;
    return false;
  }
  HashTypeSet Take(std::uint64_t file_number) {
    std::atomic<std::uint64_t>& s = Slot(file_number);
    std::uint64_t value = s.load(std::memory_order_acquire);
    while ((value & ~std::uint64_t{0xffffffff}) == Tag(file_number))
      if (s.compare_exchange_weak(value, 0, std::memory_order_acq_rel))
        return HashTypeSet::FromMask(static_cast<std::uint32_t>(value));
    return {};
  }

 private:
  // The upper half: the number's low 31 bits and a set top bit, never 0.
  static std::uint64_t Tag(std::uint64_t file_number) { return ((file_number & 0x7fffffff) | 0x80000000) << 32; }
  std::atomic<std::uint64_t>& Slot(std::uint64_t file_number) { return slots_[file_number % slots_.size()]; }
  std::vector<std::atomic<std::uint64_t>> slots_;
};

namespace {

constexpr size_t kChannelCapacity = 1024;
// Lines taken from the list thread at least at once while files are being done.
constexpr size_t kRefillBatch = 64;

bool IsStandardInputName(std::string_view name) { return name == "-" || name == "stdin"; }

// Reads a list's descriptor for ChecksumStream, calling BeforeRead before each read,
// which may wait for a pipe's writer. -1 with Error set when the read fails.
std::int64_t ReadList(int handle, char* buffer, std::int64_t size, std::string& error,
                      const std::function<void()>& before_read) {
  before_read();
  for (;;) {
    const ssize_t got = ::read(handle, buffer, static_cast<size_t>(size));
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    error = std::strerror(errno);
    return -1;
  }
}

// Opens the list at Path ("-": standard input, left open): its descriptor, or -1 with
// Error and Message set as ChecksumStream::Open sets them.
int OpenList(const std::string& path, ChecksumFileError& error, std::string& message) {
  if (path == "-") return 0;
  // Opened by the name's own bytes.
  const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) {
    error = cfCannotOpen;
    message = std::strerror(errno);
    return -1;
  }
  // A folder opens without complaint and only reading it fails.
  struct stat info {};
  if (::fstat(handle, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(handle);
    error = cfReadError;
    message = std::strerror(EISDIR);
    return -1;
  }
  return handle;
}

}  // namespace

// --- the list thread ---------------------------------------------------------------

// Reads the lists (or, for --check-embedded, searches the paths) on a thread of its own,
// so that a list that is a FIFO or a slow pipe never blocks the event loop, and hands the
// events over through a bounded channel: the thread waits while it is full. A thread
// blocked in a read when the run ends is left to the end of the process.
class CheckListSource {
 public:
  // OnWake is posted to Loop whenever events start waiting.
  // Started() tells whether the system made the thread (a limit of processes or of address
  // space may refuse it).
  CheckListSource(const CliOptions& options, EventLoop& loop, std::function<void()> on_wake)
      : state_(std::make_shared<State>()) {
    state_->loop = &loop;
    state_->on_wake = std::move(on_wake);
    state_->events.Reserve(kChannelCapacity + kBatchSize);
    try {
      std::thread([state = state_, lists = options.paths, forced = options.check_type,
                   embedded = options.check_embedded, relative = options.relative_to_list]() {
        Run(*state, lists, forced, embedded, relative);
      }).detach();
      running_ = true;
    } catch (const std::system_error&) {
    }
  }
  bool Started() const { return running_; }
  ~CheckListSource() {
    const std::lock_guard<std::mutex> guard(state_->lock);
    state_->stopped = true;
    state_->loop = nullptr;
    state_->room.notify_all();
  }
  // Up to Max events, oldest first.
  void Take(std::vector<CheckListEvent>& into, size_t max) {
    const std::lock_guard<std::mutex> guard(state_->lock);
    while (!state_->events.Empty() && into.size() < max) {
      into.push_back(std::move(state_->events.Front()));
      state_->events.PopFront();
    }
    state_->wake_posted = !state_->events.Empty() && state_->wake_posted;
    // The list thread waits for half the channel to be free: woken once per half, not for
    // each batch.
    if (state_->waiting && state_->events.Size() <= kChannelCapacity / 2) state_->room.notify_all();
  }

 private:
  struct State {
    std::mutex lock;
    std::condition_variable room;
    // Never more than a channel and a batch: the ring is made once, not a block per event.
    NumberedRing<CheckListEvent> events;
    bool stopped = false;
    bool waiting = false;  // the list thread waits for room
    bool wake_posted = false;
    // The loop the wakes go to, and what they call there; cleared when the run ends, so
    // that no wake is posted from then on.
    EventLoop* loop = nullptr;
    std::function<void()> on_wake;
  };

  // Hands Batch over and empties it; false once the run has ended.
  static bool Flush(State& s, std::vector<CheckListEvent>& batch) {
    if (batch.empty()) return !Stopped(s);
    std::unique_lock<std::mutex> guard(s.lock);
    if (!s.stopped && s.events.Size() >= kChannelCapacity) {
      s.waiting = true;
      s.room.wait(guard, [&] { return s.stopped || s.events.Size() <= kChannelCapacity / 2; });
      s.waiting = false;
    }
    if (s.stopped) return false;
    for (CheckListEvent& e : batch) s.events.Push(std::move(e));
    batch.clear();
    if (!s.wake_posted && s.loop) {
      s.wake_posted = true;
      s.loop->Post(s.on_wake);
    }
    return true;
  }
  static bool Stopped(State& s) {
    const std::lock_guard<std::mutex> guard(s.lock);
    return s.stopped;
  }
  // Events go over in batches: the lines of one block of the list at once, so that the
  // lines naming one file reach the check together; a batch goes before the list thread
  // may wait for more of a pipe.
  static bool Push(State& s, std::vector<CheckListEvent>& batch, CheckListEvent&& event) {
    batch.push_back(std::move(event));
    return batch.size() < kBatchSize || Flush(s, batch);
  }
  static constexpr size_t kBatchSize = 256;

  // What the main thread needs of an entry to queue its file: the path named (none for
  // standard input, which the main thread hands out one reader at a time), and its likely
  // type first, the others only if it fails.
  static void Prepare(CheckListEvent& line, bool list_is_standard_input, const std::string& folder,
                      const std::string& list_folder) {
    const ChecksumEntry& e = line.entry;
    // A list on standard input naming it is refused on the main thread; another list reads
    // it with every candidate at once, since it cannot be read again.
    if (list_is_standard_input ? e.name == "-" : IsStandardInputName(e.name)) return;
    const bool likely_known = e.likely != htNone && e.candidates.Contains(e.likely);
    line.first = likely_known                               ? HashTypeSet{e.likely}
                 : std::has_single_bit(e.candidates.Mask()) ? e.candidates
                                                            : HashTypeSet{PreferredMatch(e.candidates)};
    line.path = ResolveListedName(e.name, e.beside_list ? list_folder : folder);
  }

  static void Run(State& s, const std::vector<std::string>& lists, HashType forced, bool embedded, bool relative) {
    ::pthread_setname_np(::pthread_self(), "check lists");
    std::vector<CheckListEvent> batch;
    if (embedded) {
      if (!SearchEmbedded(s, batch, lists)) return;
    } else {
      for (int l = 0; l < static_cast<int>(lists.size()); ++l) {
        CheckListEvent begin;
        begin.kind = CheckListEvent::ceBegin;
        begin.list = l;
        if (!Push(s, batch, std::move(begin))) return;
        bool going = true;
        CheckListEvent end;
        end.kind = CheckListEvent::ceEnd;
        end.list = l;
        const std::string& list_path = lists[static_cast<size_t>(l)];
        const int handle = OpenList(list_path, end.error, end.message);
        if (handle >= 0) {
          const std::function<void()> before_read = [&] { going = going && Flush(s, batch); };
          ChecksumStream stream(forced);
          const bool list_is_standard_input = list_path == "-";
          stream.OpenSource(
              [handle, &before_read](char* buffer, std::int64_t size, std::string& error) {
                return ReadList(handle, buffer, size, error, before_read);
              },
              list_is_standard_input ? std::string() : list_path);
          const std::string list_folder = ChecksumFileFolder(list_path);
          const std::string folder = relative ? list_folder : std::string();
          ChecksumItem item;
          while (going && stream.Next(item)) {
            CheckListEvent line;
            line.list = l;
            line.kind = item.is_problem ? CheckListEvent::ceProblem : CheckListEvent::ceEntry;
            line.entry = std::move(item.entry);
            line.problem = std::move(item.problem);
            if (!item.is_problem) Prepare(line, list_is_standard_input, folder, list_folder);
            going = Push(s, batch, std::move(line));
          }
          if (handle > 0) ::close(handle);
          end.error = stream.Error();
          end.message = stream.ErrorMessage();
          end.improper = stream.ImproperLineCount();
        }
        if (!going) return;
        if (!Push(s, batch, std::move(end))) return;
      }
    }
    CheckListEvent done;
    done.kind = CheckListEvent::ceDone;
    batch.push_back(std::move(done));
    Flush(s, batch);
  }

  // Every file under the paths, as hashing finds them, as an entry with its name's CRC-32.
  static bool SearchEmbedded(State& s, std::vector<CheckListEvent>& batch, const std::vector<std::string>& paths) {
    CheckListEvent begin;
    begin.kind = CheckListEvent::ceBegin;
    if (!Push(s, batch, std::move(begin))) return false;
    int line = 0;
    const auto add = [&](const std::string& path) {
      CheckListEvent e;
      const size_t slash = path.rfind('/');
      const std::optional<std::string> crc = EmbeddedCrc32(slash == std::string::npos ? path : path.substr(slash + 1));
      if (!crc) {
        e.kind = CheckListEvent::ceNote;
        e.message = "digestor-cli: " + path + ": no CRC-32 in the name";
        return Push(s, batch, std::move(e));
      }
      e.kind = CheckListEvent::ceEntry;
      e.entry.name = path;
      e.entry.digest = *crc;
      e.entry.candidates = HashTypeSet{htCRC32};
      e.entry.line = ++line;
      Prepare(e, false, {}, {});
      return Push(s, batch, std::move(e));
    };
    for (const std::string& path : paths) {
      if (GetPathKind(path) != PathKind::pkFolder) {
        // A file, or whatever else was named: the check says why it cannot be read.
        if (!add(path)) return false;
        continue;
      }
      bool going = true;
      FolderSearchWithMessages searcher(path, [&](const std::string& folder, const std::string& reason) {
        CheckListEvent e;
        e.kind = CheckListEvent::ceNote;
        e.message = "digestor-cli: " + FolderErrorText(folder, reason);
        e.fails = true;
        going = going && Push(s, batch, std::move(e));
      });
      std::string found;
      while (going && searcher.Next(found)) going = add(found);
      if (!going) return false;
    }
    CheckListEvent end;
    end.kind = CheckListEvent::ceEnd;
    return Push(s, batch, std::move(end));
  }

  std::shared_ptr<State> state_;
  bool running_ = false;
};

// --- the run -----------------------------------------------------------------------

CliCheckRun::CliCheckRun(CliOptions options, CliOutput& output, std::FILE* err, EventLoop& loop)
    : loop_(loop), options_(std::move(options)), output_(output), err_(err) {
  // With no checksum file named, standard input is read, as sha256sum -c does.
  if (options_.paths.empty()) options_.paths.push_back("-");
  // The jobs as for hashing: the listed files lie where the first list does.
  CliOptions job_options = options_;
  if (!options_.check_embedded) {
    const std::string folder = ChecksumFileFolder(options_.paths.front());
    job_options.paths = {folder.empty() ? std::string(".") : folder};
  }
  jobs_ = CliJobCount(job_options);
  window_ = std::max<size_t>(window_, 128 * static_cast<size_t>(jobs_));  // as hashing queues ahead
  // A read is in flight for one line of the window at least.
  types_by_file_ = std::make_shared<CheckTypesByFile>(window_);
  const auto threads = static_cast<unsigned>(std::max(1, static_cast<int>(DefaultPipelineThreadCount()) / jobs_));
  slots_.Reserve(window_);
  reads_.Reserve(window_);
  open_reads_.reserve(window_);
  for (int j = 0; j < jobs_; ++j) {
    controllers_.push_back(std::make_unique<HashController>(file_queue_, HashController::lmDiscard, threads));
    AttachLoopDelivery(loop_, *controllers_.back());
    controllers_.back()->SetListener(this);
    controllers_.back()->slice_budget_ms = 1;
    HashWorker* worker = controllers_.back()->Worker();
    worker->SetStandardInputName("-");
    worker->SetTypesOfFile([types = types_by_file_](std::uint64_t file_number) { return types->Take(file_number); });
  }
}

CliCheckRun::~CliCheckRun() {
  source_.reset();  // no wake is posted from now on
  for (auto& controller : controllers_) controller->SetListener(nullptr);
}

void CliCheckRun::Start() {
  // The list's thread first: without it nothing is read, and the workers' threads must not
  // take the last of the address space before it has its own.
  source_ = std::make_unique<CheckListSource>(options_, loop_, [this] { Pump(true); });
  if (!source_->Started()) {
    source_.reset();
    static const char text[] = "digestor-cli: cannot start a thread to read the list with\n";
    std::fwrite(text, 1, sizeof text - 1, err_);
    all_passed_ = false;
    Finish();
    return;
  }
  // A thread the system refuses (a limit of processes or of memory) leaves its job out;
  // with none at all nothing can be checked, and the run says so instead of waiting.
  for (auto it = controllers_.begin(); it != controllers_.end();) {
    if ((*it)->Start()) {
      ++it;
      continue;
    }
    (*it)->SetListener(nullptr);
    it = controllers_.erase(it);
  }
  if (controllers_.empty()) {
    source_.reset();
    static const char text[] = "digestor-cli: cannot start a thread to hash with\n";
    std::fwrite(text, 1, sizeof text - 1, err_);
    all_passed_ = false;
    Finish();
    return;
  }
  // As hashing says it: the run goes on with the jobs it has.
  if (static_cast<int>(controllers_.size()) < jobs_) {
    const std::string line =
        FillPlaceholders(Translated(sclithreadslowered),
                         {NumberText(jobs_), NumberText(static_cast<long long>(controllers_.size()))}) +
        '\n';
    std::fwrite(line.data(), 1, line.size(), err_);
  }
}

void CliCheckRun::HandleWorkerNotification(const WorkerNotice& notice, HashedFile* /*Record*/) {
  // Only these two tell the check anything; a file's other notices are not looked up.
  if (notice.kind != wnFileHashed && notice.kind != wnError) return;
  if (!reads_.Contains(notice.file_number)) return;
  Read& read = reads_.At(notice.file_number);
  if (!read.live) return;
  if (notice.kind == wnFileHashed)
    read.hashed = true;
  else
    read.error = notice.text;
}

void CliCheckRun::Pump(bool flush) {
  if (finished_ || pumping_ || !source_) return;
  pumping_ = true;
  while (!finished_ && slots_.Size() < window_) {
    taken_.clear();
    source_->Take(taken_, std::min<size_t>(window_ - slots_.Size(), 1024));
    if (taken_.empty()) break;
    for (CheckListEvent& e : taken_) AddEvent(std::move(e));
    FlushReads();
    TellDecided();
    if (output_.Failed()) break;
  }
  pumping_ = false;
  TellDecided();
  if ((flush && !FlushOutput()) || output_.Failed() || (source_done_ && slots_.Empty())) Finish();
}

void CliCheckRun::AddEvent(CheckListEvent&& event) {
  const bool list_is_standard_input = !options_.check_embedded && event.list >= 0 &&
                                      static_cast<size_t>(event.list) < options_.paths.size() &&
                                      options_.paths[static_cast<size_t>(event.list)] == "-";
  if (event.kind == CheckListEvent::ceEntry && list_is_standard_input && event.entry.name == "-") {
    // A list on standard input cannot name it: improperly formatted, as for coreutils.
    const int line = event.entry.line;
    event.kind = CheckListEvent::ceProblem;
    event.problem = {line, cpImproper, Translated(simproperchecksumline), {}};
    ++extra_improper_[event.list];
  }
  const std::uint64_t number = slots_.End();
  const bool is_entry = event.kind == CheckListEvent::ceEntry;
  if (event.kind == CheckListEvent::ceDone) source_done_ = true;
  Slot& added = slots_.Push({std::move(event), {}, {}, kNoSlot});
  if (!is_entry) return;
  if (!list_is_standard_input && IsStandardInputName(added.event.entry.name)) {
    // Read once, by one reader at a time: a second such line reads what is left of it
    // (nothing), as for sha256sum -c. Every candidate at once: it cannot be read again.
    Read read;
    read.path = "-";
    read.types = added.event.entry.candidates;
    read.standard_input = true;
    ChainSlot(read, number);
    if (standard_input_busy_) {
      standard_input_waiting_.push_back(std::move(read));
    } else {
      standard_input_busy_ = true;
      QueueRead(std::move(read));
    }
    return;
  }
  // The path and the first types come from the list thread; the line needs them no more.
  AddToRead(number, std::exchange(added.event.path, {}), added.event.first);
}

void CliCheckRun::ChainSlot(Read& read, std::uint64_t slot) {
  SlotAt(slot).next_waiting = kNoSlot;
  if (read.last_waiting == kNoSlot)
    read.first_waiting = slot;
  else
    SlotAt(read.last_waiting).next_waiting = slot;
  read.last_waiting = slot;
}

void CliCheckRun::AddToRead(std::uint64_t slot, const std::string& path, HashTypeSet types) {
  // A read already queued serves the line when it computes what the line needs, or when
  // no worker has taken it up yet and can still be told to compute it (a read not yet
  // handed over always can).
  if (const auto open = open_reads_.find(path); open != open_reads_.end()) {
    Read& read = reads_.At(open->second);
    const bool computed = (read.types.Mask() & types.Mask()) == types.Mask();
    if (computed || types_by_file_->Extend(open->second, types)) {
      read.types = HashTypeSet::FromMask(read.types.Mask() | types.Mask());
      ChainSlot(read, slot);
      return;
    }
  }
  Read read;
  read.path = path;
  read.types = types;
  ChainSlot(read, slot);
  QueueRead(std::move(read));
}

void CliCheckRun::QueueRead(Read&& read) {
  const std::uint64_t number = reads_.End();
  types_by_file_->Set(number, read.types);
  queued_paths_.push_back(read.path);
  if (!read.standard_input) open_reads_.insert_or_assign(read.path, number);
  read.live = true;
  reads_.Push(std::move(read));
}

void CliCheckRun::FlushReads() {
  // The queue's numbers are the reads': every read is queued in the order it was numbered.
  file_queue_.Push(queued_paths_);
  queued_paths_.clear();
}

void CliCheckRun::FileDone(HashedFile& record, std::uint64_t file_number) {
  if (finished_ || !reads_.Contains(file_number) || !reads_.At(file_number).live) return;
  Read read = std::move(reads_.At(file_number));
  reads_.At(file_number).live = false;
  while (!reads_.Empty() && !reads_.Front().live) reads_.PopFront();
  if (const auto open = open_reads_.find(read.path); open != open_reads_.end() && open->second == file_number)
    open_reads_.erase(open);
  if (read.standard_input) {
    standard_input_busy_ = false;
    if (!standard_input_waiting_.empty()) {
      standard_input_busy_ = true;
      QueueRead(std::move(standard_input_waiting_.front()));
      standard_input_waiting_.pop_front();
    }
  }
  // Taken before a line is chained to a retry, which relinks it.
  std::uint64_t next = read.first_waiting;
  if (read.hashed) {
    const std::int64_t size = !read.standard_input && record.properties.valid ? record.properties.size : -1;
    while (next != kNoSlot) {
      const std::uint64_t number = next;
      Slot& s = SlotAt(number);
      next = s.next_waiting;
      const ChecksumEntry& e = s.event.entry;
      s.tried = HashTypeSet::FromMask(s.tried.Mask() | read.types.Mask());
      const CheckOutcome o = JudgeEntry(e, record.hash_list, size);
      const bool size_differs = e.size >= 0 && size >= 0 && e.size != size;
      const std::uint32_t untried = e.candidates.Mask() & ~s.tried.Mask();
      if (o.verdict == cvFailed && !size_differs && untried != 0 && !read.standard_input)
        AddToRead(number, read.path, HashTypeSet::FromMask(untried));
      else
        s.outcome = o;
    }
  } else if (!read.error.empty()) {
    const ListedFileFailure f =
        read.standard_input ? ListedFileFailure{false, read.error} : DescribeListedFileFailure(read.path, read.error);
    for (; next != kNoSlot; next = SlotAt(next).next_waiting)
      SlotAt(next).outcome = {f.missing ? cvMissing : cvUnreadable, htNone, f.reason};
  }
  // Cancelled files stay pending: only a signal cancels, and it ends the run.
  FlushReads();
  TellDecided();
  // More lines are taken in batches, as hashing queues its paths: the workers are woken
  // once for many files. The output goes at the end of the slice.
  if (source_done_ && slots_.Empty()) Pump(false);
}

void CliCheckRun::TellDecided() {
  TellFront();
  Write(told_);
  told_.clear();
}

void CliCheckRun::TellFront() {
  while (!slots_.Empty()) {
    Slot& s = slots_.Front();
    CheckListEvent& e = s.event;
    const auto teller = tellers_.find(e.list);
    switch (e.kind) {
      case CheckListEvent::ceBegin: {
        const std::string path = static_cast<size_t>(e.list) < options_.paths.size()
                                     ? options_.paths[static_cast<size_t>(e.list)]
                                     : std::string();
        const std::string name = options_.check_embedded ? std::string() : path;
        // The type the option or the list's name gives, as coreutils names its own.
        std::string algorithm;
        if (!options_.check_embedded && options_.check_type != htNone) {
          algorithm = HashTypeToString(options_.check_type);
        } else if (const ChecksumAlgorithm* a =
                       options_.check_embedded || path == "-" ? nullptr : FindChecksumAlgorithmByFileName(path)) {
          algorithm = a->name;
        }
        tellers_[e.list] = std::make_unique<CheckTeller>(name, options_.check_report, algorithm);
        break;
      }
      case CheckListEvent::ceProblem:
        if (teller != tellers_.end()) teller->second->Problem(e.problem);
        break;
      case CheckListEvent::ceEntry:
        if (s.outcome.verdict == cvPending) return;
        if (teller != tellers_.end()) teller->second->Entry(e.entry, s.outcome);
        break;
      case CheckListEvent::ceNote:
        all_passed_ = all_passed_ && !e.fails;
        told_.push_back({true, e.message});
        break;
      case CheckListEvent::ceEnd:
        if (teller != tellers_.end() && options_.check_embedded && teller->second->EntryCount() == 0) {
          // No list to name: the files searched had no CRC-32 in their names.
          told_.push_back({true, "digestor-cli: no file with a CRC-32 in its name"});
          all_passed_ = false;
        } else if (teller != tellers_.end()) {
          teller->second->End(e.error, e.message, e.improper + extra_improper_[e.list]);
          all_passed_ = all_passed_ && teller->second->Passed();
        }
        break;
      case CheckListEvent::ceDone: break;
    }
    if (teller != tellers_.end()) teller->second->TakeInto(told_);
    if (e.kind == CheckListEvent::ceBegin) tellers_[e.list]->TakeInto(told_);
    if (e.kind == CheckListEvent::ceEnd && teller != tellers_.end()) {
      tellers_.erase(teller);
      extra_improper_.erase(e.list);
    }
    slots_.PopFront();
  }
}

void CliCheckRun::Write(const std::vector<ReportLine>& lines) {
  for (const ReportLine& l : lines) {
    if (!l.to_stderr) {
      pending_ += l.text;
      pending_ += '\n';
      continue;
    }
    // A standard-error line keeps its place among the verdicts, as on a terminal showing both.
    FlushOutput();
    std::fwrite(l.text.data(), 1, l.text.size(), err_);
    std::fputc('\n', err_);
    std::fflush(err_);
  }
}

bool CliCheckRun::FlushOutput() {
  if (!pending_.empty()) output_.Write(std::exchange(pending_, {}));
  return !output_.Failed();
}

void CliCheckRun::NotificationsHandled() {
  if (slots_.Size() + kRefillBatch <= window_) Pump(false);
  if (!FlushOutput()) Finish();  // the output is lost: nothing more is worth checking
}

void CliCheckRun::Finish() {
  if (finished_) return;
  finished_ = true;
  FlushOutput();
  const int signal = CliSignals::Received();
  loop_.Quit(signal != 0 ? CliSignals::ExitStatus(signal) : ExitCode());
}
