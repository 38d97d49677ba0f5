#include "uDigestorPipeline.h"

#include "ed2k.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <sched.h>

// The hand-off protocol. The reader owns the ring slot of block B until it publishes
// B + 1 blocks in FFeed (release); a consumer owns nothing but its digestors and its
// cursor, and gives slot B back by storing B + 1 in its Consumed (release). The reader
// reuses slot B only when every Consumed has passed B. A consumer that ends (finished,
// aborted or failed) parks its cursor at the maximum so that the reader never waits for
// it. Every wait is a std::atomic wait, a futex underneath: after the library's short
// spin a waiting thread sleeps until the value it waits on changes.

struct alignas(64) TDigestorPipeline::TGroup {
  std::vector<Digestor*> Digestors;
  std::uint32_t Slice = 0;
  std::atomic<std::uint64_t> Consumed{0};
  std::exception_ptr Failure;
};

namespace {

constexpr std::uint64_t ParkedCursor = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t JobGroupBits = 8;  // FJob: generation << 8 | consumers of it
constexpr std::size_t RingAlignment = 64;

// Waits until Done accepts the value, sleeping until each change.
template <typename T, typename Pred>
T WaitUntil(const std::atomic<T>& Value, Pred Done) {
  T V = Value.load(std::memory_order_acquire);
  while (!Done(V)) {
    Value.wait(V, std::memory_order_acquire);
    V = Value.load(std::memory_order_acquire);
  }
  return V;
}

}  // namespace

// The processors this process may run on (as nproc counts them), so that a process held
// to one core by taskset or a container hashes on one thread.
unsigned DefaultPipelineThreadCount() {
  cpu_set_t Set;
  CPU_ZERO(&Set);
  if (sched_getaffinity(0, sizeof Set, &Set) == 0) {
    const int Count = CPU_COUNT(&Set);
    if (Count > 0) return static_cast<unsigned>(Count);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

double TDigestorPipeline::TypeCost(THashType Type) {
  // Seconds per MB from the single-core MB/s of the type's row (bench_digestors). Only the
  // proportions matter; MD2, a chain of dependent table look-ups, dwarfs all.
  const int MegabytesPerSecond = HashTypeInfo(Type).megabytes_per_second;
  return MegabytesPerSecond > 0 ? 1.0 / MegabytesPerSecond : 0;
}

std::uint32_t TDigestorPipeline::SliceFor(THashTypes Types) {
  // Above about 2 ms a block (MD2 takes 25): the others keep whole blocks, which BLAKE3
  // spreads over its threads.
  double Cost = 0;
  ForEachHashType([&](THashType T) {
    if (Types.Contains(T)) Cost += TypeCost(T);
  });
  return Cost * BlockSize / 1e6 > 0.002 ? SliceSize : BlockSize;
}

std::vector<THashTypes> TDigestorPipeline::GroupByCost(THashTypes Types, unsigned GroupCount) {
  std::vector<THashType> Order;
  ForEachHashType([&](THashType T) {
    if (Types.Contains(T)) Order.push_back(T);
  });
  std::stable_sort(Order.begin(), Order.end(), [](THashType A, THashType B) { return TypeCost(A) > TypeCost(B); });
  const std::size_t Count = std::min<std::size_t>(std::max(1u, GroupCount), Order.size());
  std::vector<THashTypes> Groups(Count);
  std::vector<double> Load(Count, 0.0);
  for (THashType T : Order) {
    const auto Lightest = static_cast<std::size_t>(std::min_element(Load.begin(), Load.end()) - Load.begin());
    Groups[Lightest].Include(T);
    Load[Lightest] += TypeCost(T);
  }
  return Groups;
}

TDigestorPipeline::TDigestorPipeline(unsigned ThreadCount, int RingSlots)
    : FThreadCount(ThreadCount == 0 ? DefaultPipelineThreadCount() : ThreadCount),
      FThreadLimit(FThreadCount),
      FRingSlots(std::max(2, RingSlots)),
      FSlotSizes(static_cast<std::size_t>(FRingSlots), 0) {
  FRingMemory =
      std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(FRingSlots) * BlockSize + RingAlignment);
  const auto Address = reinterpret_cast<std::uintptr_t>(FRingMemory.get());
  FRing = FRingMemory.get() + (RingAlignment - Address % RingAlignment) % RingAlignment;
}

TDigestorPipeline::~TDigestorPipeline() {
  if (FState == psOpen) Abort();
  FStopping.store(true, std::memory_order_release);
  FJob.fetch_add(1u << JobGroupBits, std::memory_order_release);  // a job of no consumers
  FJob.notify_all();
  for (std::thread& W : FWorkers) W.join();
}

std::uint8_t* TDigestorPipeline::Slot(std::uint64_t Block) const {
  return FRing + static_cast<std::size_t>(Block % static_cast<std::uint64_t>(FRingSlots)) * BlockSize;
}

std::vector<THashTypes> TDigestorPipeline::LastGroups() const { return FLastGroups; }

void TDigestorPipeline::Init(THashTypes Types, std::int64_t Size) {
  if (FState == psOpen) Abort();
  FHashTypes = THashTypes::FromMask(Types.Mask() & EveryHashType().Mask());
  // ED2K of a message shorter than one chunk (the empty message included) is the MD4 of
  // the message. One of exactly 9,728,000 bytes is too, but it also has the other ED2K
  // (with an empty chunk after it), which only the ED2K digestor gives.
  FED2KFromMD4 = FHashTypes.Contains(htMD4) && FHashTypes.Contains(htED2K) && Size >= 0 && Size < ED2KChunkSize;
  FWork = FHashTypes;
  if (FED2KFromMD4) FWork.Exclude(htED2K);
  // One digestor gains nothing from a hand-off, except BLAKE3, which hashes a block on
  // several threads: on a thread of its own it does so while the reader reads the next.
  FMayUseThreads = FThreadLimit > 1 && (CountHashTypes(FWork) > 1 || FWork.Contains(htBLAKE3));
  // A digestor that spreads its own work (BLAKE3) gets the threads the other groups
  // leave over, its group's thread included.
  const auto Groups = FMayUseThreads ? std::min<unsigned>(FThreadLimit, CountHashTypes(FWork)) : 1u;
  // A digestor is made when a message first needs its type: a run of one type neither
  // builds nor loads the others (the library-backed ones set up their library on creation).
  ForEachHashType([&](THashType T) {
    if (!FWork.Contains(T)) return;
    if (!FDigestors[T]) FDigestors[T] = MakeDigestor(T);
    FDigestors[T]->SetThreadBudget(FThreadLimit - Groups + 1);
    FDigestors[T]->Init();
  });
  FInlineSlice = SliceFor(FWork);
  FSize = Size;
  FCommitted = 0;
  FBlocks = 0;
  FThreaded = false;
  FLastGroups.clear();
  FState = psOpen;
}

std::span<std::uint8_t> TDigestorPipeline::NextBuffer() {
  if (FState != psOpen) throw std::logic_error("TDigestorPipeline::NextBuffer outside a message");
  if (!FMayUseThreads) return {FRing, BlockSize};
  if (FThreaded) WaitForBlockSpace(FBlocks);
  return {Slot(FBlocks), BlockSize};
}

void TDigestorPipeline::WaitForBlockSpace(std::uint64_t Block) {
  const auto Slots = static_cast<std::uint64_t>(FRingSlots);
  if (Block < Slots) return;
  const std::uint64_t Needed = Block - Slots + 1;
  const unsigned Count = FGroupCount.load(std::memory_order_relaxed);
  for (unsigned G = 0; G < Count; ++G) WaitUntil(FGroups[G]->Consumed, [&](std::uint64_t C) { return C >= Needed; });
}

void TDigestorPipeline::Commit(std::uint32_t Count) {
  if (FState != psOpen) throw std::logic_error("TDigestorPipeline::Commit outside a message");
  if (Count > BlockSize) throw std::logic_error("TDigestorPipeline::Commit over the block size");
  if (FSize >= 0 && FCommitted + Count > FSize)
    throw std::logic_error("TDigestorPipeline::Commit over the announced size");
  if (Count == 0) return;
  FCommitted += Count;
  if (!FMayUseThreads) {
    UpdateInline(FRing, Count);
    ++FBlocks;
    return;
  }
  FSlotSizes[static_cast<std::size_t>(FBlocks % static_cast<std::uint64_t>(FRingSlots))] = Count;
  ++FBlocks;
  // The first block is held back: a message of one block never leaves this thread.
  if (FThreaded)
    PublishFeed(0);
  else if (FBlocks == 2)
    Start();
}

void TDigestorPipeline::UpdateInline(const std::uint8_t* Data, std::uint32_t Count) {
  for (std::uint32_t Done = 0; Done < Count; Done += FInlineSlice) {
    if (FInterrupt.load(std::memory_order_relaxed)) return;
    const std::uint32_t N = std::min(FInlineSlice, Count - Done);
    ForEachHashType([&](THashType T) {
      if (FWork.Contains(T)) FDigestors[T]->Update(Data + Done, N);
    });
  }
}

void TDigestorPipeline::PublishFeed(std::uint64_t Flags) {
  FFeed.store(FBlocks << 2 | Flags, std::memory_order_release);
  FFeed.notify_all();
}

bool TDigestorPipeline::MakeWorkers(unsigned Count) {
  // A thread made during the hand-off of a job starts from the job before it.
  const std::uint64_t Job = FJob.load(std::memory_order_relaxed);
  try {
    while (FWorkers.size() < Count)
      FWorkers.emplace_back(&TDigestorPipeline::WorkerLoop, this, static_cast<unsigned>(FWorkers.size()), Job);
  } catch (const std::exception&) {
    // No thread (a limit of processes or of memory): the ones made serve from now on.
    FThreadLimit = std::max(1u, static_cast<unsigned>(FWorkers.size()));
    return false;
  }
  return true;
}

void TDigestorPipeline::Start() {
  FLastGroups = GroupByCost(FWork, FThreadLimit);
  // Threads are made once, when a message first needs them, and serve every later one.
  if (!MakeWorkers(static_cast<unsigned>(FLastGroups.size()))) {
    if (FWorkers.empty()) {
      // Not one: this message, like the later ones, runs on the reader's thread,
      // the blocks held so far first.
      FMayUseThreads = false;
      FLastGroups.clear();
      for (std::uint64_t B = 0; B < FBlocks; ++B)
        UpdateInline(Slot(B), FSlotSizes[static_cast<std::size_t>(B % static_cast<std::uint64_t>(FRingSlots))]);
      return;
    }
    FLastGroups = GroupByCost(FWork, static_cast<unsigned>(FWorkers.size()));
  }
  const auto Count = static_cast<unsigned>(FLastGroups.size());
  while (FGroups.size() < Count) FGroups.push_back(std::make_unique<TGroup>());
  for (unsigned G = 0; G < Count; ++G) {
    TGroup& Group = *FGroups[G];
    Group.Digestors.clear();
    ForEachHashType([&](THashType T) {
      if (FLastGroups[G].Contains(T)) Group.Digestors.push_back(FDigestors[T].get());
    });
    Group.Consumed.store(0, std::memory_order_relaxed);
    Group.Failure = nullptr;
    Group.Slice = SliceFor(FLastGroups[G]);
  }
  const std::uint64_t Job = FJob.load(std::memory_order_relaxed);
  FGroupCount.store(Count, std::memory_order_relaxed);
  FRunning.store(static_cast<int>(Count), std::memory_order_relaxed);
  FFeed.store(FBlocks << 2, std::memory_order_relaxed);
  FThreaded = true;
  FJob.store(((Job >> JobGroupBits) + 1) << JobGroupBits | Count, std::memory_order_release);
  FJob.notify_all();
}

void TDigestorPipeline::WorkerLoop(unsigned Index, std::uint64_t SeenJob) {
  // A thread made during the hand-off of a job starts from the job before it, so that
  // it takes part in that one and in no job that ended before it existed.
  for (;;) {
    FJob.wait(SeenJob, std::memory_order_acquire);
    SeenJob = FJob.load(std::memory_order_acquire);
    if (FStopping.load(std::memory_order_acquire)) return;
    if (Index < (SeenJob & ((1u << JobGroupBits) - 1))) Consume(*FGroups[Index]);
  }
}

void TDigestorPipeline::Consume(TGroup& Group) {
  std::uint64_t Block = 0;
  try {
    for (;;) {
      const std::uint64_t Feed = WaitUntil(FFeed, [&](std::uint64_t F) { return (F >> 2) > Block || (F & 3) != 0; });
      if (Feed & FeedAborted) break;
      if ((Feed >> 2) > Block) {
        const std::uint8_t* Data = Slot(Block);
        const std::uint32_t Count =
            FSlotSizes[static_cast<std::size_t>(Block % static_cast<std::uint64_t>(FRingSlots))];
        bool Interrupted = false;
        for (std::uint32_t Done = 0; Done < Count && !Interrupted; Done += Group.Slice) {
          const std::uint32_t N = std::min(Group.Slice, Count - Done);
          for (Digestor* D : Group.Digestors) D->Update(Data + Done, N);
          Interrupted = FInterrupt.load(std::memory_order_relaxed);
        }
        if (Interrupted) break;  // the message is worthless now: the reader aborts it
        Group.Consumed.store(++Block, std::memory_order_release);
        Group.Consumed.notify_all();
        continue;
      }
      for (Digestor* D : Group.Digestors) D->Final();
      break;
    }
  } catch (...) {
    Group.Failure = std::current_exception();
  }
  Group.Consumed.store(ParkedCursor, std::memory_order_release);
  Group.Consumed.notify_all();
  if (FRunning.fetch_sub(1, std::memory_order_acq_rel) == 1) FRunning.notify_all();
}

void TDigestorPipeline::StopConsumers(std::uint64_t Flag) {
  PublishFeed(Flag);
  WaitUntil(FRunning, [](int R) { return R == 0; });
  FThreaded = false;
}

void TDigestorPipeline::Finish() {
  if (FState != psOpen) throw std::logic_error("TDigestorPipeline::Finish outside a message");
  std::exception_ptr Failure;
  if (FThreaded) {
    StopConsumers(FeedFinished);
    for (unsigned G = 0; G < FGroupCount.load(std::memory_order_relaxed) && !Failure; ++G)
      Failure = FGroups[G]->Failure;
  } else {
    try {
      if (FBlocks == 1 && FMayUseThreads)
        UpdateInline(FRing, static_cast<std::uint32_t>(FCommitted));  // the held-back block
      ForEachHashType([&](THashType T) {
        if (FWork.Contains(T)) FDigestors[T]->Final();
      });
    } catch (...) {
      Failure = std::current_exception();
    }
  }
  FState = Failure ? psIdle : psFinished;
  if (Failure) std::rethrow_exception(Failure);
}

void TDigestorPipeline::Abort() {
  if (FState == psOpen && FThreaded) StopConsumers(FeedAborted);
  FState = psIdle;
}

const Digestor* TDigestorPipeline::Result(THashType Type) const {
  if (FState != psFinished) throw std::logic_error("TDigestorPipeline::Result before Finish");
  if (Type == htED2K && FED2KFromMD4) return FDigestors[htMD4].get();
  return FWork.Contains(Type) ? FDigestors[Type].get() : nullptr;
}

std::string TDigestorPipeline::HexDigest(THashType Type) const {
  const Digestor* D = Result(Type);
  return D ? D->HexDigest() : std::string();
}
