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
  void Set(std::uint64_t file_number, THashTypes types) {
    Slot(file_number).store(Tag(file_number) | types.Mask(), std::memory_order_release);
  }
  // Adds Types to a file no worker has taken up yet; false when one has.
  bool Extend(std::uint64_t file_number, THashTypes types) {
    std::atomic<std::uint64_t>& s = Slot(file_number);
    std::uint64_t value = s.load(std::memory_order_acquire);
    while ((value & ~std::uint64_t{0xffffffff}) == Tag(file_number))
      if (s.compare_exchange_weak(value, value | types.Mask(), std::memory_order_acq_rel)) return true;
    return false;
  }
  THashTypes Take(std::uint64_t file_number) {
    std::atomic<std::uint64_t>& s = Slot(file_number);
    std::uint64_t value = s.load(std::memory_order_acquire);
    while ((value & ~std::uint64_t{0xffffffff}) == Tag(file_number))
      if (s.compare_exchange_weak(value, 0, std::memory_order_acq_rel))
        return THashTypes::FromMask(static_cast<std::uint32_t>(value));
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
      : state_(std::make_shared<TState>()) {
    state_->Loop = &loop;
    state_->OnWake = std::move(on_wake);
    state_->Events.Reserve(kChannelCapacity + kBatchSize);
    try {
      std::thread([state = state_, lists = options.Paths, forced = options.CheckType, embedded = options.CheckEmbedded,
                   relative = options.RelativeToList]() {
        Run(*state, lists, forced, embedded, relative);
      }).detach();
      running_ = true;
    } catch (const std::system_error&) {
    }
  }
  bool Started() const { return running_; }
  ~CheckListSource() {
    const std::lock_guard<std::mutex> guard(state_->Lock);
    state_->Stopped = true;
    state_->Loop = nullptr;
    state_->Room.notify_all();
  }
  // Up to Max events, oldest first.
  void Take(std::vector<CheckListEvent>& into, size_t max) {
    const std::lock_guard<std::mutex> guard(state_->Lock);
    while (!state_->Events.Empty() && into.size() < max) {
      into.push_back(std::move(state_->Events.Front()));
      state_->Events.PopFront();
    }
    state_->WakePosted = !state_->Events.Empty() && state_->WakePosted;
    // The list thread waits for half the channel to be free: woken once per half, not for
    // each batch.
    if (state_->Waiting && state_->Events.Size() <= kChannelCapacity / 2) state_->Room.notify_all();
  }

 private:
  struct TState {
    std::mutex Lock;
    std::condition_variable Room;
    // Never more than a channel and a batch: the ring is made once, not a block per event.
    NumberedRing<CheckListEvent> Events;
    bool Stopped = false;
    bool Waiting = false;  // the list thread waits for room
    bool WakePosted = false;
    // The loop the wakes go to, and what they call there; cleared when the run ends, so
    // that no wake is posted from then on.
    EventLoop* Loop = nullptr;
    std::function<void()> OnWake;
  };

  // Hands Batch over and empties it; false once the run has ended.
  static bool Flush(TState& s, std::vector<CheckListEvent>& batch) {
    if (batch.empty()) return !Stopped(s);
    std::unique_lock<std::mutex> guard(s.Lock);
    if (!s.Stopped && s.Events.Size() >= kChannelCapacity) {
      s.Waiting = true;
      s.Room.wait(guard, [&] { return s.Stopped || s.Events.Size() <= kChannelCapacity / 2; });
      s.Waiting = false;
    }
    if (s.Stopped) return false;
    for (CheckListEvent& e : batch) s.Events.Push(std::move(e));
    batch.clear();
    if (!s.WakePosted && s.Loop) {
      s.WakePosted = true;
      s.Loop->Post(s.OnWake);
    }
    return true;
  }
  static bool Stopped(TState& s) {
    const std::lock_guard<std::mutex> guard(s.Lock);
    return s.Stopped;
  }
  // Events go over in batches: the lines of one block of the list at once, so that the
  // lines naming one file reach the check together; a batch goes before the list thread
  // may wait for more of a pipe.
  static bool Push(TState& s, std::vector<CheckListEvent>& batch, CheckListEvent&& event) {
    batch.push_back(std::move(event));
    return batch.size() < kBatchSize || Flush(s, batch);
  }
  static constexpr size_t kBatchSize = 256;

  // What the main thread needs of an entry to queue its file: the path named (none for
  // standard input, which the main thread hands out one reader at a time), and its likely
  // type first, the others only if it fails.
  static void Prepare(CheckListEvent& line, bool list_is_standard_input, const std::string& folder,
                      const std::string& list_folder) {
    const ChecksumEntry& e = line.Entry;
    // A list on standard input naming it is refused on the main thread; another list reads
    // it with every candidate at once, since it cannot be read again.
    if (list_is_standard_input ? e.Name == "-" : IsStandardInputName(e.Name)) return;
    const bool likely_known = e.Likely != htNone && e.Candidates.Contains(e.Likely);
    line.First = likely_known                               ? THashTypes{e.Likely}
                 : std::has_single_bit(e.Candidates.Mask()) ? e.Candidates
                                                            : THashTypes{PreferredMatch(e.Candidates)};
    line.Path = ResolveListedName(e.Name, e.BesideList ? list_folder : folder);
  }

  static void Run(TState& S, const std::vector<std::string>& lists, THashType forced, bool embedded, bool relative) {
    ::pthread_setname_np(::pthread_self(), "check lists");
    std::vector<CheckListEvent> batch;
    if (embedded) {
      if (!SearchEmbedded(S, batch, lists)) return;
    } else {
      for (int l = 0; l < static_cast<int>(lists.size()); ++l) {
        CheckListEvent begin;
        begin.Kind = CheckListEvent::ceBegin;
        begin.List = l;
        if (!Push(S, batch, std::move(begin))) return;
        bool going = true;
        CheckListEvent end;
        end.Kind = CheckListEvent::ceEnd;
        end.List = l;
        const std::string& list_path = lists[static_cast<size_t>(l)];
        const int handle = OpenList(list_path, end.Error, end.Message);
        if (handle >= 0) {
          const std::function<void()> before_read = [&] { going = going && Flush(S, batch); };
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
            line.List = l;
            line.Kind = item.IsProblem ? CheckListEvent::ceProblem : CheckListEvent::ceEntry;
            line.Entry = std::move(item.Entry);
            line.Problem = std::move(item.Problem);
            if (!item.IsProblem) Prepare(line, list_is_standard_input, folder, list_folder);
            going = Push(S, batch, std::move(line));
          }
          if (handle > 0) ::close(handle);
          end.Error = stream.Error();
          end.Message = stream.ErrorMessage();
          end.Improper = stream.ImproperLineCount();
        }
        if (!going) return;
        if (!Push(S, batch, std::move(end))) return;
      }
    }
    CheckListEvent done;
    done.Kind = CheckListEvent::ceDone;
    batch.push_back(std::move(done));
    Flush(S, batch);
  }

  // Every file under the paths, as hashing finds them, as an entry with its name's CRC-32.
  static bool SearchEmbedded(TState& S, std::vector<CheckListEvent>& batch, const std::vector<std::string>& paths) {
    CheckListEvent begin;
    begin.Kind = CheckListEvent::ceBegin;
    if (!Push(S, batch, std::move(begin))) return false;
    int line = 0;
    const auto add = [&](const std::string& path) {
      CheckListEvent e;
      const size_t slash = path.rfind('/');
      const std::optional<std::string> crc = EmbeddedCrc32(slash == std::string::npos ? path : path.substr(slash + 1));
      if (!crc) {
        e.Kind = CheckListEvent::ceNote;
        e.Message = "digestor-cli: " + path + ": no CRC-32 in the name";
        return Push(S, batch, std::move(e));
      }
      e.Kind = CheckListEvent::ceEntry;
      e.Entry.Name = path;
      e.Entry.Digest = *crc;
      e.Entry.Candidates = THashTypes{htCRC32};
      e.Entry.Line = ++line;
      Prepare(e, false, {}, {});
      return Push(S, batch, std::move(e));
    };
    for (const std::string& path : paths) {
      if (GetPathKind(path) != PathKind::pkFolder) {
        // A file, or whatever else was named: the check says why it cannot be read.
        if (!add(path)) return false;
        continue;
      }
      bool going = true;
      TFolderSearcher searcher(path, [&](const std::string& folder, const std::string& reason) {
        CheckListEvent e;
        e.Kind = CheckListEvent::ceNote;
        e.Message = "digestor-cli: " + FolderErrorText(folder, reason);
        e.Fails = true;
        going = going && Push(S, batch, std::move(e));
      });
      std::string found;
      while (going && searcher.Next(found)) going = add(found);
      if (!going) return false;
    }
    CheckListEvent end;
    end.Kind = CheckListEvent::ceEnd;
    return Push(S, batch, std::move(end));
  }

  std::shared_ptr<TState> state_;
  bool running_ = false;
};

// --- the run -----------------------------------------------------------------------

CliCheckRun::CliCheckRun(CliOptions options, CliOutput& output, std::FILE* err, EventLoop& loop)
    : loop_(loop), options_(std::move(options)), output_(output), err_(err) {
  // With no checksum file named, standard input is read, as sha256sum -c does.
  if (options_.Paths.empty()) options_.Paths.push_back("-");
  // The jobs as for hashing: the listed files lie where the first list does.
  CliOptions job_options = options_;
  if (!options_.CheckEmbedded) {
    const std::string folder = ChecksumFileFolder(options_.Paths.front());
    job_options.Paths = {folder.empty() ? std::string(".") : folder};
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
    controllers_.push_back(std::make_unique<THashController>(file_queue_, THashController::lmDiscard, threads));
    AttachLoopDelivery(loop_, *controllers_.back());
    controllers_.back()->SetListener(this);
    controllers_.back()->SliceBudgetMs = 1;
    TDigestorThread* worker = controllers_.back()->Worker();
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

void CliCheckRun::HandleWorkerNotification(const WorkerNotice& notice, THashFile* /*Record*/) {
  // Only these two tell the check anything; a file's other notices are not looked up.
  if (notice.Kind != wnFileHashed && notice.Kind != wnError) return;
  if (!reads_.Contains(notice.FileNumber)) return;
  TRead& read = reads_.At(notice.FileNumber);
  if (!read.Live) return;
  if (notice.Kind == wnFileHashed)
    read.Hashed = true;
  else
    read.Error = notice.Text;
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
  const bool list_is_standard_input = !options_.CheckEmbedded && event.List >= 0 &&
                                      static_cast<size_t>(event.List) < options_.Paths.size() &&
                                      options_.Paths[static_cast<size_t>(event.List)] == "-";
  if (event.Kind == CheckListEvent::ceEntry && list_is_standard_input && event.Entry.Name == "-") {
    // A list on standard input cannot name it: improperly formatted, as for coreutils.
    const int line = event.Entry.Line;
    event.Kind = CheckListEvent::ceProblem;
    event.Problem = {line, cpImproper, Translated(simproperchecksumline), {}};
    ++extra_improper_[event.List];
  }
  const std::uint64_t number = slots_.End();
  const bool is_entry = event.Kind == CheckListEvent::ceEntry;
  if (event.Kind == CheckListEvent::ceDone) source_done_ = true;
  TSlot& added = slots_.Push({std::move(event), {}, {}, kNoSlot});
  if (!is_entry) return;
  if (!list_is_standard_input && IsStandardInputName(added.Event.Entry.Name)) {
    // Read once, by one reader at a time: a second such line reads what is left of it
    // (nothing), as for sha256sum -c. Every candidate at once: it cannot be read again.
    TRead read;
    read.Path = "-";
    read.Types = added.Event.Entry.Candidates;
    read.StandardInput = true;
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
  AddToRead(number, std::exchange(added.Event.Path, {}), added.Event.First);
}

void CliCheckRun::ChainSlot(TRead& read, std::uint64_t slot) {
  SlotAt(slot).NextWaiting = kNoSlot;
  if (read.LastWaiting == kNoSlot)
    read.FirstWaiting = slot;
  else
    SlotAt(read.LastWaiting).NextWaiting = slot;
  read.LastWaiting = slot;
}

void CliCheckRun::AddToRead(std::uint64_t slot, const std::string& path, THashTypes types) {
  // A read already queued serves the line when it computes what the line needs, or when
  // no worker has taken it up yet and can still be told to compute it (a read not yet
  // handed over always can).
  if (const auto open = open_reads_.find(path); open != open_reads_.end()) {
    TRead& read = reads_.At(open->second);
    const bool computed = (read.Types.Mask() & types.Mask()) == types.Mask();
    if (computed || types_by_file_->Extend(open->second, types)) {
      read.Types = THashTypes::FromMask(read.Types.Mask() | types.Mask());
      ChainSlot(read, slot);
      return;
    }
  }
  TRead read;
  read.Path = path;
  read.Types = types;
  ChainSlot(read, slot);
  QueueRead(std::move(read));
}

void CliCheckRun::QueueRead(TRead&& read) {
  const std::uint64_t number = reads_.End();
  types_by_file_->Set(number, read.Types);
  queued_paths_.push_back(read.Path);
  if (!read.StandardInput) open_reads_.insert_or_assign(read.Path, number);
  read.Live = true;
  reads_.Push(std::move(read));
}

void CliCheckRun::FlushReads() {
  // The queue's numbers are the reads': every read is queued in the order it was numbered.
  file_queue_.Push(queued_paths_);
  queued_paths_.clear();
}

void CliCheckRun::FileDone(THashFile& record, std::uint64_t file_number) {
  if (finished_ || !reads_.Contains(file_number) || !reads_.At(file_number).Live) return;
  TRead read = std::move(reads_.At(file_number));
  reads_.At(file_number).Live = false;
  while (!reads_.Empty() && !reads_.Front().Live) reads_.PopFront();
  if (const auto open = open_reads_.find(read.Path); open != open_reads_.end() && open->second == file_number)
    open_reads_.erase(open);
  if (read.StandardInput) {
    standard_input_busy_ = false;
    if (!standard_input_waiting_.empty()) {
      standard_input_busy_ = true;
      QueueRead(std::move(standard_input_waiting_.front()));
      standard_input_waiting_.pop_front();
    }
  }
  // Taken before a line is chained to a retry, which relinks it.
  std::uint64_t next = read.FirstWaiting;
  if (read.Hashed) {
    const std::int64_t size = !read.StandardInput && record.Properties.Valid ? record.Properties.Size : -1;
    while (next != kNoSlot) {
      const std::uint64_t number = next;
      TSlot& s = SlotAt(number);
      next = s.NextWaiting;
      const ChecksumEntry& e = s.Event.Entry;
      s.Tried = THashTypes::FromMask(s.Tried.Mask() | read.Types.Mask());
      const CheckOutcome o = JudgeEntry(e, record.HashList, size);
      const bool size_differs = e.Size >= 0 && size >= 0 && e.Size != size;
      const std::uint32_t untried = e.Candidates.Mask() & ~s.Tried.Mask();
      if (o.Verdict == cvFailed && !size_differs && untried != 0 && !read.StandardInput)
        AddToRead(number, read.Path, THashTypes::FromMask(untried));
      else
        s.Outcome = o;
    }
  } else if (!read.Error.empty()) {
    const ListedFileFailure f =
        read.StandardInput ? ListedFileFailure{false, read.Error} : DescribeListedFileFailure(read.Path, read.Error);
    for (; next != kNoSlot; next = SlotAt(next).NextWaiting)
      SlotAt(next).Outcome = {f.Missing ? cvMissing : cvUnreadable, htNone, f.Reason};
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
    TSlot& s = slots_.Front();
    CheckListEvent& e = s.Event;
    const auto teller = tellers_.find(e.List);
    switch (e.Kind) {
      case CheckListEvent::ceBegin: {
        const std::string path = static_cast<size_t>(e.List) < options_.Paths.size()
                                     ? options_.Paths[static_cast<size_t>(e.List)]
                                     : std::string();
        const std::string name = options_.CheckEmbedded ? std::string() : path;
        // The type the option or the list's name gives, as coreutils names its own.
        std::string algorithm;
        if (!options_.CheckEmbedded && options_.CheckType != htNone) {
          algorithm = HashTypeToString(options_.CheckType);
        } else if (const ChecksumAlgorithm* a =
                       options_.CheckEmbedded || path == "-" ? nullptr : FindChecksumAlgorithmByFileName(path)) {
          algorithm = a->Name;
        }
        tellers_[e.List] = std::make_unique<CheckTeller>(name, options_.CheckReport, algorithm);
        break;
      }
      case CheckListEvent::ceProblem:
        if (teller != tellers_.end()) teller->second->Problem(e.Problem);
        break;
      case CheckListEvent::ceEntry:
        if (s.Outcome.Verdict == cvPending) return;
        if (teller != tellers_.end()) teller->second->Entry(e.Entry, s.Outcome);
        break;
      case CheckListEvent::ceNote:
        all_passed_ = all_passed_ && !e.Fails;
        told_.push_back({true, e.Message});
        break;
      case CheckListEvent::ceEnd:
        if (teller != tellers_.end() && options_.CheckEmbedded && teller->second->EntryCount() == 0) {
          // No list to name: the files searched had no CRC-32 in their names.
          told_.push_back({true, "digestor-cli: no file with a CRC-32 in its name"});
          all_passed_ = false;
        } else if (teller != tellers_.end()) {
          teller->second->End(e.Error, e.Message, e.Improper + extra_improper_[e.List]);
          all_passed_ = all_passed_ && teller->second->Passed();
        }
        break;
      case CheckListEvent::ceDone: break;
    }
    if (teller != tellers_.end()) teller->second->TakeInto(told_);
    if (e.Kind == CheckListEvent::ceBegin) tellers_[e.List]->TakeInto(told_);
    if (e.Kind == CheckListEvent::ceEnd && teller != tellers_.end()) {
      tellers_.erase(teller);
      extra_improper_.erase(e.List);
    }
    slots_.PopFront();
  }
}

void CliCheckRun::Write(const std::vector<ReportLine>& lines) {
  for (const ReportLine& l : lines) {
    if (!l.ToStdErr) {
      pending_ += l.Text;
      pending_ += '\n';
      continue;
    }
    // A standard-error line keeps its place among the verdicts, as on a terminal showing both.
    FlushOutput();
    std::fwrite(l.Text.data(), 1, l.Text.size(), err_);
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
