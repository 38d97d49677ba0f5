#include "digestor_pipeline.h"

#include "ed2k.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <sched.h>

// The hand-off protocol. The reader owns the ring slot of block B until it publishes
// B + 1 blocks in feed_ (release); a consumer owns nothing but its digestors and its
// cursor, and gives slot B back by storing B + 1 in its Consumed (release). The reader
// reuses slot B only when every Consumed has passed B. A consumer that ends (finished,
// aborted or failed) parks its cursor at the maximum so that the reader never waits for
// it. Every wait is a std::atomic wait, a futex underneath: after the library's short
// spin a waiting thread sleeps until the value it waits on changes.

struct alignas(64) DigestorPipeline::TGroup {
  std::vector<Digestor*> Digestors;
  std::uint32_t Slice = 0;
  std::atomic<std::uint64_t> Consumed{0};
  std::exception_ptr Failure;
};

namespace {

constexpr std::uint64_t ParkedCursor = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t JobGroupBits = 8;  // job_: generation << 8 | consumers of it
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

double DigestorPipeline::TypeCost(THashType Type) {
  // Seconds per MB from the single-core MB/s of the type's row (bench_digestors). Only the
  // proportions matter; MD2, a chain of dependent table look-ups, dwarfs all.
  const int MegabytesPerSecond = HashTypeInfo(Type).megabytes_per_second;
  return MegabytesPerSecond > 0 ? 1.0 / MegabytesPerSecond : 0;
}

std::uint32_t DigestorPipeline::SliceFor(THashTypes Types) {
  // Above about 2 ms a block (MD2 takes 25): the others keep whole blocks, which BLAKE3
  // spreads over its threads.
  double Cost = 0;
  ForEachHashType([&](THashType T) {
    if (Types.Contains(T)) Cost += TypeCost(T);
  });
  return Cost * BlockSize / 1e6 > 0.002 ? SliceSize : BlockSize;
}

std::vector<THashTypes> DigestorPipeline::GroupByCost(THashTypes Types, unsigned GroupCount) {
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

DigestorPipeline::DigestorPipeline(unsigned ThreadCount, int RingSlots)
    : thread_count_(ThreadCount == 0 ? DefaultPipelineThreadCount() : ThreadCount),
      thread_limit_(thread_count_),
      ring_slots_(std::max(2, RingSlots)),
      slot_sizes_(static_cast<std::size_t>(ring_slots_), 0) {
  ring_memory_ =
      std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(ring_slots_) * BlockSize + RingAlignment);
  const auto Address = reinterpret_cast<std::uintptr_t>(ring_memory_.get());
  ring_ = ring_memory_.get() + (RingAlignment - Address % RingAlignment) % RingAlignment;
}

DigestorPipeline::~DigestorPipeline() {
  if (state_ == psOpen) Abort();
  stopping_.store(true, std::memory_order_release);
  job_.fetch_add(1u << JobGroupBits, std::memory_order_release);  // a job of no consumers
  job_.notify_all();
  for (std::thread& W : workers_) W.join();
}

std::uint8_t* DigestorPipeline::Slot(std::uint64_t Block) const {
  return ring_ + static_cast<std::size_t>(Block % static_cast<std::uint64_t>(ring_slots_)) * BlockSize;
}

std::vector<THashTypes> DigestorPipeline::LastGroups() const { return last_groups_; }

void DigestorPipeline::Init(THashTypes Types, std::int64_t Size) {
  if (state_ == psOpen) Abort();
  hash_types_ = THashTypes::FromMask(Types.Mask() & EveryHashType().Mask());
  // ED2K of a message shorter than one chunk (the empty message included) is the MD4 of
  // the message. One of exactly 9,728,000 bytes is too, but it also has the other ED2K
  // (with an empty chunk after it), which only the ED2K digestor gives.
  ed2k_from_md4_ = hash_types_.Contains(htMD4) && hash_types_.Contains(htED2K) && Size >= 0 && Size < ED2KChunkSize;
  work_ = hash_types_;
  if (ed2k_from_md4_) work_.Exclude(htED2K);
  // One digestor gains nothing from a hand-off, except BLAKE3, which hashes a block on
  // several threads: on a thread of its own it does so while the reader reads the next.
  may_use_threads_ = thread_limit_ > 1 && (CountHashTypes(work_) > 1 || work_.Contains(htBLAKE3));
  // A digestor that spreads its own work (BLAKE3) gets the threads the other groups
  // leave over, its group's thread included.
  const auto Groups = may_use_threads_ ? std::min<unsigned>(thread_limit_, CountHashTypes(work_)) : 1u;
  // A digestor is made when a message first needs its type: a run of one type neither
  // builds nor loads the others (the library-backed ones set up their library on creation).
  ForEachHashType([&](THashType T) {
    if (!work_.Contains(T)) return;
    if (!digestors_[T]) digestors_[T] = MakeDigestor(T);
    digestors_[T]->SetThreadBudget(thread_limit_ - Groups + 1);
    digestors_[T]->Init();
  });
  inline_slice_ = SliceFor(work_);
  size_ = Size;
  committed_ = 0;
  blocks_ = 0;
  threaded_ = false;
  last_groups_.clear();
  state_ = psOpen;
}

std::span<std::uint8_t> DigestorPipeline::NextBuffer() {
  if (state_ != psOpen) throw std::logic_error("TDigestorPipeline::NextBuffer outside a message");
  if (!may_use_threads_) return {ring_, BlockSize};
  if (threaded_) WaitForBlockSpace(blocks_);
  return {Slot(blocks_), BlockSize};
}

void DigestorPipeline::WaitForBlockSpace(std::uint64_t Block) {
  const auto Slots = static_cast<std::uint64_t>(ring_slots_);
  if (Block < Slots) return;
  const std::uint64_t Needed = Block - Slots + 1;
  const unsigned Count = group_count_.load(std::memory_order_relaxed);
  for (unsigned G = 0; G < Count; ++G) WaitUntil(groups_[G]->Consumed, [&](std::uint64_t C) { return C >= Needed; });
}

void DigestorPipeline::Commit(std::uint32_t Count) {
  if (state_ != psOpen) throw std::logic_error("TDigestorPipeline::Commit outside a message");
  if (Count > BlockSize) throw std::logic_error("TDigestorPipeline::Commit over the block size");
  if (size_ >= 0 && committed_ + Count > size_)
    throw std::logic_error("TDigestorPipeline::Commit over the announced size");
  if (Count == 0) return;
  committed_ += Count;
  if (!may_use_threads_) {
    UpdateInline(ring_, Count);
    ++blocks_;
    return;
  }
  slot_sizes_[static_cast<std::size_t>(blocks_ % static_cast<std::uint64_t>(ring_slots_))] = Count;
  ++blocks_;
  // The first block is held back: a message of one block never leaves this thread.
  if (threaded_)
    PublishFeed(0);
  else if (blocks_ == 2)
    Start();
}

void DigestorPipeline::UpdateInline(const std::uint8_t* Data, std::uint32_t Count) {
  for (std::uint32_t Done = 0; Done < Count; Done += inline_slice_) {
    if (interrupt_.load(std::memory_order_relaxed)) return;
    const std::uint32_t N = std::min(inline_slice_, Count - Done);
    ForEachHashType([&](THashType T) {
      if (work_.Contains(T)) digestors_[T]->Update(Data + Done, N);
    });
  }
}

void DigestorPipeline::PublishFeed(std::uint64_t Flags) {
  feed_.store(blocks_ << 2 | Flags, std::memory_order_release);
  feed_.notify_all();
}

bool DigestorPipeline::MakeWorkers(unsigned Count) {
  // A thread made during the hand-off of a job starts from the job before it.
  const std::uint64_t Job = job_.load(std::memory_order_relaxed);
  try {
    while (workers_.size() < Count)
      workers_.emplace_back(&DigestorPipeline::WorkerLoop, this, static_cast<unsigned>(workers_.size()), Job);
  } catch (const std::exception&) {
    // No thread (a limit of processes or of memory): the ones made serve from now on.
    thread_limit_ = std::max(1u, static_cast<unsigned>(workers_.size()));
    return false;
  }
  return true;
}

void DigestorPipeline::Start() {
  last_groups_ = GroupByCost(work_, thread_limit_);
  // Threads are made once, when a message first needs them, and serve every later one.
  if (!MakeWorkers(static_cast<unsigned>(last_groups_.size()))) {
    if (workers_.empty()) {
      // Not one: this message, like the later ones, runs on the reader's thread,
      // the blocks held so far first.
      may_use_threads_ = false;
      last_groups_.clear();
      for (std::uint64_t B = 0; B < blocks_; ++B)
        UpdateInline(Slot(B), slot_sizes_[static_cast<std::size_t>(B % static_cast<std::uint64_t>(ring_slots_))]);
      return;
    }
    last_groups_ = GroupByCost(work_, static_cast<unsigned>(workers_.size()));
  }
  const auto Count = static_cast<unsigned>(last_groups_.size());
  while (groups_.size() < Count) groups_.push_back(std::make_unique<TGroup>());
  for (unsigned G = 0; G < Count; ++G) {
    TGroup& Group = *groups_[G];
    Group.Digestors.clear();
    ForEachHashType([&](THashType T) {
      if (last_groups_[G].Contains(T)) Group.Digestors.push_back(digestors_[T].get());
    });
    Group.Consumed.store(0, std::memory_order_relaxed);
    Group.Failure = nullptr;
    Group.Slice = SliceFor(last_groups_[G]);
  }
  const std::uint64_t Job = job_.load(std::memory_order_relaxed);
  group_count_.store(Count, std::memory_order_relaxed);
  running_.store(static_cast<int>(Count), std::memory_order_relaxed);
  feed_.store(blocks_ << 2, std::memory_order_relaxed);
  threaded_ = true;
  job_.store(((Job >> JobGroupBits) + 1) << JobGroupBits | Count, std::memory_order_release);
  job_.notify_all();
}

void DigestorPipeline::WorkerLoop(unsigned Index, std::uint64_t SeenJob) {
  // A thread made during the hand-off of a job starts from the job before it, so that
  // it takes part in that one and in no job that ended before it existed.
  for (;;) {
    job_.wait(SeenJob, std::memory_order_acquire);
    SeenJob = job_.load(std::memory_order_acquire);
    if (stopping_.load(std::memory_order_acquire)) return;
    if (Index < (SeenJob & ((1u << JobGroupBits) - 1))) Consume(*groups_[Index]);
  }
}

void DigestorPipeline::Consume(TGroup& Group) {
  std::uint64_t Block = 0;
  try {
    for (;;) {
      const std::uint64_t Feed = WaitUntil(feed_, [&](std::uint64_t F) { return (F >> 2) > Block || (F & 3) != 0; });
      if (Feed & FeedAborted) break;
      if ((Feed >> 2) > Block) {
        const std::uint8_t* Data = Slot(Block);
        const std::uint32_t Count =
            slot_sizes_[static_cast<std::size_t>(Block % static_cast<std::uint64_t>(ring_slots_))];
        bool Interrupted = false;
        for (std::uint32_t Done = 0; Done < Count && !Interrupted; Done += Group.Slice) {
          const std::uint32_t N = std::min(Group.Slice, Count - Done);
          for (Digestor* D : Group.Digestors) D->Update(Data + Done, N);
          Interrupted = interrupt_.load(std::memory_order_relaxed);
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
  if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) running_.notify_all();
}

void DigestorPipeline::StopConsumers(std::uint64_t Flag) {
  PublishFeed(Flag);
  WaitUntil(running_, [](int R) { return R == 0; });
  threaded_ = false;
}

void DigestorPipeline::Finish() {
  if (state_ != psOpen) throw std::logic_error("TDigestorPipeline::Finish outside a message");
  std::exception_ptr Failure;
  if (threaded_) {
    StopConsumers(FeedFinished);
    for (unsigned G = 0; G < group_count_.load(std::memory_order_relaxed) && !Failure; ++G)
      Failure = groups_[G]->Failure;
  } else {
    try {
      if (blocks_ == 1 && may_use_threads_)
        UpdateInline(ring_, static_cast<std::uint32_t>(committed_));  // the held-back block
      ForEachHashType([&](THashType T) {
        if (work_.Contains(T)) digestors_[T]->Final();
      });
    } catch (...) {
      Failure = std::current_exception();
    }
  }
  state_ = Failure ? psIdle : psFinished;
  if (Failure) std::rethrow_exception(Failure);
}

void DigestorPipeline::Abort() {
  if (state_ == psOpen && threaded_) StopConsumers(FeedAborted);
  state_ = psIdle;
}

const Digestor* DigestorPipeline::Result(THashType Type) const {
  if (state_ != psFinished) throw std::logic_error("TDigestorPipeline::Result before Finish");
  if (Type == htED2K && ed2k_from_md4_) return digestors_[htMD4].get();
  return work_.Contains(Type) ? digestors_[Type].get() : nullptr;
}

std::string DigestorPipeline::HexDigest(THashType Type) const {
  const Digestor* D = Result(Type);
  return D ? D->HexDigest() : std::string();
}
