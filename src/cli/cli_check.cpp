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
  explicit CheckTypesByFile(size_t InFlight) : slots_(InFlight + 1) {}
  void Set(std::uint64_t FileNumber, THashTypes Types) {
    Slot(FileNumber).store(Tag(FileNumber) | Types.Mask(), std::memory_order_release);
  }
  // Adds Types to a file no worker has taken up yet; false when one has.
  bool Extend(std::uint64_t FileNumber, THashTypes Types) {
    std::atomic<std::uint64_t>& S = Slot(FileNumber);
    std::uint64_t Value = S.load(std::memory_order_acquire);
    while ((Value & ~std::uint64_t{0xffffffff}) == Tag(FileNumber))
      if (S.compare_exchange_weak(Value, Value | Types.Mask(), std::memory_order_acq_rel)) return true;
    return false;
  }
  THashTypes Take(std::uint64_t FileNumber) {
    std::atomic<std::uint64_t>& S = Slot(FileNumber);
    std::uint64_t Value = S.load(std::memory_order_acquire);
    while ((Value & ~std::uint64_t{0xffffffff}) == Tag(FileNumber))
      if (S.compare_exchange_weak(Value, 0, std::memory_order_acq_rel))
        return THashTypes::FromMask(static_cast<std::uint32_t>(Value));
    return {};
  }

 private:
  // The upper half: the number's low 31 bits and a set top bit, never 0.
  static std::uint64_t Tag(std::uint64_t FileNumber) { return ((FileNumber & 0x7fffffff) | 0x80000000) << 32; }
  std::atomic<std::uint64_t>& Slot(std::uint64_t FileNumber) { return slots_[FileNumber % slots_.size()]; }
  std::vector<std::atomic<std::uint64_t>> slots_;
};

namespace {

constexpr size_t ChannelCapacity = 1024;
// Lines taken from the list thread at least at once while files are being done.
constexpr size_t RefillBatch = 64;

bool IsStandardInputName(std::string_view Name) { return Name == "-" || Name == "stdin"; }

// Reads a list's descriptor for ChecksumStream, calling BeforeRead before each read,
// which may wait for a pipe's writer. -1 with Error set when the read fails.
std::int64_t ReadList(int Handle, char* Buffer, std::int64_t Size, std::string& Error,
                      const std::function<void()>& BeforeRead) {
  BeforeRead();
  for (;;) {
    const ssize_t Got = ::read(Handle, Buffer, static_cast<size_t>(Size));
    if (Got >= 0) return Got;
    if (errno == EINTR) continue;
    Error = std::strerror(errno);
    return -1;
  }
}

// Opens the list at Path ("-": standard input, left open): its descriptor, or -1 with
// Error and Message set as ChecksumStream::Open sets them.
int OpenList(const std::string& Path, ChecksumFileError& Error, std::string& Message) {
  if (Path == "-") return 0;
  // Opened by the name's own bytes.
  const int Handle = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (Handle < 0) {
    Error = cfCannotOpen;
    Message = std::strerror(errno);
    return -1;
  }
  // A folder opens without complaint and only reading it fails.
  struct stat Info {};
  if (::fstat(Handle, &Info) == 0 && S_ISDIR(Info.st_mode)) {
    ::close(Handle);
    Error = cfReadError;
    Message = std::strerror(EISDIR);
    return -1;
  }
  return Handle;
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
  CheckListSource(const CliOptions& Options, EventLoop& Loop, std::function<void()> OnWake)
      : State(std::make_shared<TState>()) {
    State->Loop = &Loop;
    State->OnWake = std::move(OnWake);
    State->Events.Reserve(ChannelCapacity + BatchSize);
    try {
      std::thread([State = State, Lists = Options.Paths, Forced = Options.CheckType, Embedded = Options.CheckEmbedded,
                   Relative = Options.RelativeToList]() {
        Run(*State, Lists, Forced, Embedded, Relative);
      }).detach();
      Running = true;
    } catch (const std::system_error&) {
    }
  }
  bool Started() const { return Running; }
  ~CheckListSource() {
    const std::lock_guard<std::mutex> Guard(State->Lock);
    State->Stopped = true;
    State->Loop = nullptr;
    State->Room.notify_all();
  }
  // Up to Max events, oldest first.
  void Take(std::vector<CheckListEvent>& Into, size_t Max) {
    const std::lock_guard<std::mutex> Guard(State->Lock);
    while (!State->Events.Empty() && Into.size() < Max) {
      Into.push_back(std::move(State->Events.Front()));
      State->Events.PopFront();
    }
    State->WakePosted = !State->Events.Empty() && State->WakePosted;
    // The list thread waits for half the channel to be free: woken once per half, not for
    // each batch.
    if (State->Waiting && State->Events.Size() <= ChannelCapacity / 2) State->Room.notify_all();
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
  static bool Flush(TState& S, std::vector<CheckListEvent>& Batch) {
    if (Batch.empty()) return !Stopped(S);
    std::unique_lock<std::mutex> Guard(S.Lock);
    if (!S.Stopped && S.Events.Size() >= ChannelCapacity) {
      S.Waiting = true;
      S.Room.wait(Guard, [&] { return S.Stopped || S.Events.Size() <= ChannelCapacity / 2; });
      S.Waiting = false;
    }
    if (S.Stopped) return false;
    for (CheckListEvent& E : Batch) S.Events.Push(std::move(E));
    Batch.clear();
    if (!S.WakePosted && S.Loop) {
      S.WakePosted = true;
      S.Loop->Post(S.OnWake);
    }
    return true;
  }
  static bool Stopped(TState& S) {
    const std::lock_guard<std::mutex> Guard(S.Lock);
    return S.Stopped;
  }
  // Events go over in batches: the lines of one block of the list at once, so that the
  // lines naming one file reach the check together; a batch goes before the list thread
  // may wait for more of a pipe.
  static bool Push(TState& S, std::vector<CheckListEvent>& Batch, CheckListEvent&& Event) {
    Batch.push_back(std::move(Event));
    return Batch.size() < BatchSize || Flush(S, Batch);
  }
  static constexpr size_t BatchSize = 256;

  // What the main thread needs of an entry to queue its file: the path named (none for
  // standard input, which the main thread hands out one reader at a time), and its likely
  // type first, the others only if it fails.
  static void Prepare(CheckListEvent& Line, bool ListIsStandardInput, const std::string& Folder,
                      const std::string& ListFolder) {
    const ChecksumEntry& E = Line.Entry;
    // A list on standard input naming it is refused on the main thread; another list reads
    // it with every candidate at once, since it cannot be read again.
    if (ListIsStandardInput ? E.Name == "-" : IsStandardInputName(E.Name)) return;
    const bool LikelyKnown = E.Likely != htNone && E.Candidates.Contains(E.Likely);
    Line.First = LikelyKnown                                ? THashTypes{E.Likely}
                 : std::has_single_bit(E.Candidates.Mask()) ? E.Candidates
                                                            : THashTypes{PreferredMatch(E.Candidates)};
    Line.Path = ResolveListedName(E.Name, E.BesideList ? ListFolder : Folder);
  }

  static void Run(TState& S, const std::vector<std::string>& Lists, THashType Forced, bool Embedded, bool Relative) {
    ::pthread_setname_np(::pthread_self(), "check lists");
    std::vector<CheckListEvent> Batch;
    if (Embedded) {
      if (!SearchEmbedded(S, Batch, Lists)) return;
    } else {
      for (int L = 0; L < static_cast<int>(Lists.size()); ++L) {
        CheckListEvent Begin;
        Begin.Kind = CheckListEvent::ceBegin;
        Begin.List = L;
        if (!Push(S, Batch, std::move(Begin))) return;
        bool Going = true;
        CheckListEvent End;
        End.Kind = CheckListEvent::ceEnd;
        End.List = L;
        const std::string& ListPath = Lists[static_cast<size_t>(L)];
        const int Handle = OpenList(ListPath, End.Error, End.Message);
        if (Handle >= 0) {
          const std::function<void()> BeforeRead = [&] { Going = Going && Flush(S, Batch); };
          ChecksumStream Stream(Forced);
          const bool ListIsStandardInput = ListPath == "-";
          Stream.OpenSource(
              [Handle, &BeforeRead](char* Buffer, std::int64_t Size, std::string& Error) {
                return ReadList(Handle, Buffer, Size, Error, BeforeRead);
              },
              ListIsStandardInput ? std::string() : ListPath);
          const std::string ListFolder = ChecksumFileFolder(ListPath);
          const std::string Folder = Relative ? ListFolder : std::string();
          ChecksumItem Item;
          while (Going && Stream.Next(Item)) {
            CheckListEvent Line;
            Line.List = L;
            Line.Kind = Item.IsProblem ? CheckListEvent::ceProblem : CheckListEvent::ceEntry;
            Line.Entry = std::move(Item.Entry);
            Line.Problem = std::move(Item.Problem);
            if (!Item.IsProblem) Prepare(Line, ListIsStandardInput, Folder, ListFolder);
            Going = Push(S, Batch, std::move(Line));
          }
          if (Handle > 0) ::close(Handle);
          End.Error = Stream.Error();
          End.Message = Stream.ErrorMessage();
          End.Improper = Stream.ImproperLineCount();
        }
        if (!Going) return;
        if (!Push(S, Batch, std::move(End))) return;
      }
    }
    CheckListEvent Done;
    Done.Kind = CheckListEvent::ceDone;
    Batch.push_back(std::move(Done));
    Flush(S, Batch);
  }

  // Every file under the paths, as hashing finds them, as an entry with its name's CRC-32.
  static bool SearchEmbedded(TState& S, std::vector<CheckListEvent>& Batch, const std::vector<std::string>& Paths) {
    CheckListEvent Begin;
    Begin.Kind = CheckListEvent::ceBegin;
    if (!Push(S, Batch, std::move(Begin))) return false;
    int Line = 0;
    const auto Add = [&](const std::string& Path) {
      CheckListEvent E;
      const size_t Slash = Path.rfind('/');
      const std::optional<std::string> Crc = EmbeddedCrc32(Slash == std::string::npos ? Path : Path.substr(Slash + 1));
      if (!Crc) {
        E.Kind = CheckListEvent::ceNote;
        E.Message = "digestor-cli: " + Path + ": no CRC-32 in the name";
        return Push(S, Batch, std::move(E));
      }
      E.Kind = CheckListEvent::ceEntry;
      E.Entry.Name = Path;
      E.Entry.Digest = *Crc;
      E.Entry.Candidates = THashTypes{htCRC32};
      E.Entry.Line = ++Line;
      Prepare(E, false, {}, {});
      return Push(S, Batch, std::move(E));
    };
    for (const std::string& Path : Paths) {
      if (GetPathKind(Path) != PathKind::pkFolder) {
        // A file, or whatever else was named: the check says why it cannot be read.
        if (!Add(Path)) return false;
        continue;
      }
      bool Going = true;
      TFolderSearcher Searcher(Path, [&](const std::string& Folder, const std::string& Reason) {
        CheckListEvent E;
        E.Kind = CheckListEvent::ceNote;
        E.Message = "digestor-cli: " + FolderErrorText(Folder, Reason);
        E.Fails = true;
        Going = Going && Push(S, Batch, std::move(E));
      });
      std::string Found;
      while (Going && Searcher.Next(Found)) Going = Add(Found);
      if (!Going) return false;
    }
    CheckListEvent End;
    End.Kind = CheckListEvent::ceEnd;
    return Push(S, Batch, std::move(End));
  }

  std::shared_ptr<TState> State;
  bool Running = false;
};

// --- the run -----------------------------------------------------------------------

CliCheckRun::CliCheckRun(CliOptions AOptions, CliOutput& AOutput, std::FILE* AErr, EventLoop& ALoop)
    : Loop(ALoop), Options(std::move(AOptions)), Output(AOutput), Err(AErr) {
  // With no checksum file named, standard input is read, as sha256sum -c does.
  if (Options.Paths.empty()) Options.Paths.push_back("-");
  // The jobs as for hashing: the listed files lie where the first list does.
  CliOptions JobOptions = Options;
  if (!Options.CheckEmbedded) {
    const std::string Folder = ChecksumFileFolder(Options.Paths.front());
    JobOptions.Paths = {Folder.empty() ? std::string(".") : Folder};
  }
  Jobs = CliJobCount(JobOptions);
  Window = std::max<size_t>(Window, 128 * static_cast<size_t>(Jobs));  // as hashing queues ahead
  // A read is in flight for one line of the window at least.
  TypesByFile = std::make_shared<CheckTypesByFile>(Window);
  const auto Threads = static_cast<unsigned>(std::max(1, static_cast<int>(DefaultPipelineThreadCount()) / Jobs));
  Slots.Reserve(Window);
  Reads.Reserve(Window);
  OpenReads.reserve(Window);
  for (int J = 0; J < Jobs; ++J) {
    Controllers.push_back(std::make_unique<THashController>(FileQueue, THashController::lmDiscard, Threads));
    AttachLoopDelivery(Loop, *Controllers.back());
    Controllers.back()->SetListener(this);
    Controllers.back()->SliceBudgetMs = 1;
    TDigestorThread* Worker = Controllers.back()->Worker();
    Worker->SetStandardInputName("-");
    Worker->SetTypesOfFile([Types = TypesByFile](std::uint64_t FileNumber) { return Types->Take(FileNumber); });
  }
}

CliCheckRun::~CliCheckRun() {
  Source.reset();  // no wake is posted from now on
  for (auto& Controller : Controllers) Controller->SetListener(nullptr);
}

void CliCheckRun::Start() {
  // The list's thread first: without it nothing is read, and the workers' threads must not
  // take the last of the address space before it has its own.
  Source = std::make_unique<CheckListSource>(Options, Loop, [this] { Pump(true); });
  if (!Source->Started()) {
    Source.reset();
    static const char Text[] = "digestor-cli: cannot start a thread to read the list with\n";
    std::fwrite(Text, 1, sizeof Text - 1, Err);
    AllPassed = false;
    Finish();
    return;
  }
  // A thread the system refuses (a limit of processes or of memory) leaves its job out;
  // with none at all nothing can be checked, and the run says so instead of waiting.
  for (auto It = Controllers.begin(); It != Controllers.end();) {
    if ((*It)->Start()) {
      ++It;
      continue;
    }
    (*It)->SetListener(nullptr);
    It = Controllers.erase(It);
  }
  if (Controllers.empty()) {
    Source.reset();
    static const char Text[] = "digestor-cli: cannot start a thread to hash with\n";
    std::fwrite(Text, 1, sizeof Text - 1, Err);
    AllPassed = false;
    Finish();
    return;
  }
  // As hashing says it: the run goes on with the jobs it has.
  if (static_cast<int>(Controllers.size()) < Jobs) {
    const std::string Line =
        FillPlaceholders(Translated(sclithreadslowered),
                         {NumberText(Jobs), NumberText(static_cast<long long>(Controllers.size()))}) +
        '\n';
    std::fwrite(Line.data(), 1, Line.size(), Err);
  }
}

void CliCheckRun::HandleWorkerNotification(const WorkerNotice& Notice, THashFile* /*Record*/) {
  // Only these two tell the check anything; a file's other notices are not looked up.
  if (Notice.Kind != wnFileHashed && Notice.Kind != wnError) return;
  if (!Reads.Contains(Notice.FileNumber)) return;
  TRead& Read = Reads.At(Notice.FileNumber);
  if (!Read.Live) return;
  if (Notice.Kind == wnFileHashed)
    Read.Hashed = true;
  else
    Read.Error = Notice.Text;
}

void CliCheckRun::Pump(bool Flush) {
  if (Finished || Pumping || !Source) return;
  Pumping = true;
  while (!Finished && Slots.Size() < Window) {
    Taken.clear();
    Source->Take(Taken, std::min<size_t>(Window - Slots.Size(), 1024));
    if (Taken.empty()) break;
    for (CheckListEvent& E : Taken) AddEvent(std::move(E));
    FlushReads();
    TellDecided();
    if (Output.Failed()) break;
  }
  Pumping = false;
  TellDecided();
  if ((Flush && !FlushOutput()) || Output.Failed() || (SourceDone && Slots.Empty())) Finish();
}

void CliCheckRun::AddEvent(CheckListEvent&& Event) {
  const bool ListIsStandardInput = !Options.CheckEmbedded && Event.List >= 0 &&
                                   static_cast<size_t>(Event.List) < Options.Paths.size() &&
                                   Options.Paths[static_cast<size_t>(Event.List)] == "-";
  if (Event.Kind == CheckListEvent::ceEntry && ListIsStandardInput && Event.Entry.Name == "-") {
    // A list on standard input cannot name it: improperly formatted, as for coreutils.
    const int Line = Event.Entry.Line;
    Event.Kind = CheckListEvent::ceProblem;
    Event.Problem = {Line, cpImproper, Translated(simproperchecksumline), {}};
    ++ExtraImproper[Event.List];
  }
  const std::uint64_t Number = Slots.End();
  const bool IsEntry = Event.Kind == CheckListEvent::ceEntry;
  if (Event.Kind == CheckListEvent::ceDone) SourceDone = true;
  TSlot& Added = Slots.Push({std::move(Event), {}, {}, kNoSlot});
  if (!IsEntry) return;
  if (!ListIsStandardInput && IsStandardInputName(Added.Event.Entry.Name)) {
    // Read once, by one reader at a time: a second such line reads what is left of it
    // (nothing), as for sha256sum -c. Every candidate at once: it cannot be read again.
    TRead Read;
    Read.Path = "-";
    Read.Types = Added.Event.Entry.Candidates;
    Read.StandardInput = true;
    ChainSlot(Read, Number);
    if (StandardInputBusy) {
      StandardInputWaiting.push_back(std::move(Read));
    } else {
      StandardInputBusy = true;
      QueueRead(std::move(Read));
    }
    return;
  }
  // The path and the first types come from the list thread; the line needs them no more.
  AddToRead(Number, std::exchange(Added.Event.Path, {}), Added.Event.First);
}

void CliCheckRun::ChainSlot(TRead& read, std::uint64_t slot) {
  SlotAt(slot).NextWaiting = kNoSlot;
  if (read.LastWaiting == kNoSlot)
    read.FirstWaiting = slot;
  else
    SlotAt(read.LastWaiting).NextWaiting = slot;
  read.LastWaiting = slot;
}

void CliCheckRun::AddToRead(std::uint64_t Slot, const std::string& Path, THashTypes Types) {
  // A read already queued serves the line when it computes what the line needs, or when
  // no worker has taken it up yet and can still be told to compute it (a read not yet
  // handed over always can).
  if (const auto Open = OpenReads.find(Path); Open != OpenReads.end()) {
    TRead& Read = Reads.At(Open->second);
    const bool Computed = (Read.Types.Mask() & Types.Mask()) == Types.Mask();
    if (Computed || TypesByFile->Extend(Open->second, Types)) {
      Read.Types = THashTypes::FromMask(Read.Types.Mask() | Types.Mask());
      ChainSlot(Read, Slot);
      return;
    }
  }
  TRead Read;
  Read.Path = Path;
  Read.Types = Types;
  ChainSlot(Read, Slot);
  QueueRead(std::move(Read));
}

void CliCheckRun::QueueRead(TRead&& read) {
  const std::uint64_t number = Reads.End();
  TypesByFile->Set(number, read.Types);
  QueuedPaths.push_back(read.Path);
  if (!read.StandardInput) OpenReads.insert_or_assign(read.Path, number);
  read.Live = true;
  Reads.Push(std::move(read));
}

void CliCheckRun::FlushReads() {
  // The queue's numbers are the reads': every read is queued in the order it was numbered.
  FileQueue.Push(QueuedPaths);
  QueuedPaths.clear();
}

void CliCheckRun::FileDone(THashFile& Record, std::uint64_t FileNumber) {
  if (Finished || !Reads.Contains(FileNumber) || !Reads.At(FileNumber).Live) return;
  TRead Read = std::move(Reads.At(FileNumber));
  Reads.At(FileNumber).Live = false;
  while (!Reads.Empty() && !Reads.Front().Live) Reads.PopFront();
  if (const auto Open = OpenReads.find(Read.Path); Open != OpenReads.end() && Open->second == FileNumber)
    OpenReads.erase(Open);
  if (Read.StandardInput) {
    StandardInputBusy = false;
    if (!StandardInputWaiting.empty()) {
      StandardInputBusy = true;
      QueueRead(std::move(StandardInputWaiting.front()));
      StandardInputWaiting.pop_front();
    }
  }
  // Taken before a line is chained to a retry, which relinks it.
  std::uint64_t Next = Read.FirstWaiting;
  if (Read.Hashed) {
    const std::int64_t Size = !Read.StandardInput && Record.Properties.Valid ? Record.Properties.Size : -1;
    while (Next != kNoSlot) {
      const std::uint64_t Number = Next;
      TSlot& S = SlotAt(Number);
      Next = S.NextWaiting;
      const ChecksumEntry& E = S.Event.Entry;
      S.Tried = THashTypes::FromMask(S.Tried.Mask() | Read.Types.Mask());
      const CheckOutcome O = JudgeEntry(E, Record.HashList, Size);
      const bool SizeDiffers = E.Size >= 0 && Size >= 0 && E.Size != Size;
      const std::uint32_t Untried = E.Candidates.Mask() & ~S.Tried.Mask();
      if (O.Verdict == cvFailed && !SizeDiffers && Untried != 0 && !Read.StandardInput)
        AddToRead(Number, Read.Path, THashTypes::FromMask(Untried));
      else
        S.Outcome = O;
    }
  } else if (!Read.Error.empty()) {
    const ListedFileFailure F =
        Read.StandardInput ? ListedFileFailure{false, Read.Error} : DescribeListedFileFailure(Read.Path, Read.Error);
    for (; Next != kNoSlot; Next = SlotAt(Next).NextWaiting)
      SlotAt(Next).Outcome = {F.Missing ? cvMissing : cvUnreadable, htNone, F.Reason};
  }
  // Cancelled files stay pending: only a signal cancels, and it ends the run.
  FlushReads();
  TellDecided();
  // More lines are taken in batches, as hashing queues its paths: the workers are woken
  // once for many files. The output goes at the end of the slice.
  if (SourceDone && Slots.Empty()) Pump(false);
}

void CliCheckRun::TellDecided() {
  TellFront();
  Write(Told);
  Told.clear();
}

void CliCheckRun::TellFront() {
  while (!Slots.Empty()) {
    TSlot& S = Slots.Front();
    CheckListEvent& E = S.Event;
    const auto Teller = Tellers.find(E.List);
    switch (E.Kind) {
      case CheckListEvent::ceBegin: {
        const std::string Path = static_cast<size_t>(E.List) < Options.Paths.size()
                                     ? Options.Paths[static_cast<size_t>(E.List)]
                                     : std::string();
        const std::string Name = Options.CheckEmbedded ? std::string() : Path;
        // The type the option or the list's name gives, as coreutils names its own.
        std::string Algorithm;
        if (!Options.CheckEmbedded && Options.CheckType != htNone) {
          Algorithm = HashTypeToString(Options.CheckType);
        } else if (const ChecksumAlgorithm* A =
                       Options.CheckEmbedded || Path == "-" ? nullptr : FindChecksumAlgorithmByFileName(Path)) {
          Algorithm = A->Name;
        }
        Tellers[E.List] = std::make_unique<CheckTeller>(Name, Options.CheckReport, Algorithm);
        break;
      }
      case CheckListEvent::ceProblem:
        if (Teller != Tellers.end()) Teller->second->Problem(E.Problem);
        break;
      case CheckListEvent::ceEntry:
        if (S.Outcome.Verdict == cvPending) return;
        if (Teller != Tellers.end()) Teller->second->Entry(E.Entry, S.Outcome);
        break;
      case CheckListEvent::ceNote:
        AllPassed = AllPassed && !E.Fails;
        Told.push_back({true, E.Message});
        break;
      case CheckListEvent::ceEnd:
        if (Teller != Tellers.end() && Options.CheckEmbedded && Teller->second->EntryCount() == 0) {
          // No list to name: the files searched had no CRC-32 in their names.
          Told.push_back({true, "digestor-cli: no file with a CRC-32 in its name"});
          AllPassed = false;
        } else if (Teller != Tellers.end()) {
          Teller->second->End(E.Error, E.Message, E.Improper + ExtraImproper[E.List]);
          AllPassed = AllPassed && Teller->second->Passed();
        }
        break;
      case CheckListEvent::ceDone: break;
    }
    if (Teller != Tellers.end()) Teller->second->TakeInto(Told);
    if (E.Kind == CheckListEvent::ceBegin) Tellers[E.List]->TakeInto(Told);
    if (E.Kind == CheckListEvent::ceEnd && Teller != Tellers.end()) {
      Tellers.erase(Teller);
      ExtraImproper.erase(E.List);
    }
    Slots.PopFront();
  }
}

void CliCheckRun::Write(const std::vector<ReportLine>& Lines) {
  for (const ReportLine& L : Lines) {
    if (!L.ToStdErr) {
      Pending += L.Text;
      Pending += '\n';
      continue;
    }
    // A standard-error line keeps its place among the verdicts, as on a terminal showing both.
    FlushOutput();
    std::fwrite(L.Text.data(), 1, L.Text.size(), Err);
    std::fputc('\n', Err);
    std::fflush(Err);
  }
}

bool CliCheckRun::FlushOutput() {
  if (!Pending.empty()) Output.Write(std::exchange(Pending, {}));
  return !Output.Failed();
}

void CliCheckRun::NotificationsHandled() {
  if (Slots.Size() + RefillBatch <= Window) Pump(false);
  if (!FlushOutput()) Finish();  // the output is lost: nothing more is worth checking
}

void CliCheckRun::Finish() {
  if (Finished) return;
  Finished = true;
  FlushOutput();
  const int Signal = CliSignals::Received();
  Loop.Quit(Signal != 0 ? CliSignals::ExitStatus(Signal) : ExitCode());
}
