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

struct alignas(64) DigestorPipeline::Group {
  std::vector<Digestor*> digestors;
  std::uint32_t slice = 0;
  std::atomic<std::uint64_t> consumed{0};
  std::exception_ptr failure;
};

namespace {

constexpr std::uint64_t kParkedCursor = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kJobGroupBits = 8;  // job_: generation << 8 | consumers of it
constexpr std::size_t kRingAlignment = 64;

// Waits until Done accepts the value, sleeping until each change.
template <typename T, typename Pred>
T WaitUntil(const std::atomic<T>& value, Pred done) {
  T v = value.load(std::memory_order_acquire);
  while (!done(v)) {
    value.wait(v, std::memory_order_acquire);
    v = value.load(std::memory_order_acquire);
  }
  return v;
}

}  // namespace

// The processors this process may run on (as nproc counts them), so that a process held
// to one core by taskset or a container hashes on one thread.
unsigned DefaultPipelineThreadCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

double DigestorPipeline::TypeCost(HashType type) {
  // Seconds per MB from the single-core MB/s of the type's row (bench_digestors). Only the
  // proportions matter; MD2, a chain of dependent table look-ups, dwarfs all.
  const int megabytes_per_second = HashTypeInfo(type).megabytes_per_second;
  return megabytes_per_second > 0 ? 1.0 / megabytes_per_second : 0;
}

std::uint32_t DigestorPipeline::SliceFor(HashTypeSet types) {
  // Above about 2 ms a block (MD2 takes 25): the others keep whole blocks, which BLAKE3
  // spreads over its threads.
  double cost = 0;
  ForEachHashType([&](HashType t) {
    if (types.Contains(t)) cost += TypeCost(t);
  });
  return cost * kBlockSize / 1e6 > 0.002 ? kSliceSize : kBlockSize;
}

std::vector<HashTypeSet> DigestorPipeline::GroupByCost(HashTypeSet types, unsigned group_count) {
  std::vector<HashType> order;
  ForEachHashType([&](HashType t) {
    if (types.Contains(t)) order.push_back(t);
  });
  std::stable_sort(order.begin(), order.end(), [](HashType a, HashType b) { return TypeCost(a) > TypeCost(b); });
  const std::size_t count = std::min<std::size_t>(std::max(1u, group_count), order.size());
  std::vector<HashTypeSet> groups(count);
  std::vector<double> load(count, 0.0);
  for (HashType t : order) {
    const auto lightest = static_cast<std::size_t>(std::min_element(load.begin(), load.end()) - load.begin());
    groups[lightest].Include(t);
    load[lightest] += TypeCost(t);
  }
  return groups;
}

DigestorPipeline::DigestorPipeline(unsigned thread_count, int ring_slots)
    : thread_count_(thread_count == 0 ? DefaultPipelineThreadCount() : thread_count),
      thread_limit_(thread_count_),
      ring_slots_(std::max(2, ring_slots)),
      slot_sizes_(static_cast<std::size_t>(ring_slots_), 0) {
  ring_memory_ = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(ring_slots_) * kBlockSize +
                                                                kRingAlignment);
  const auto address = reinterpret_cast<std::uintptr_t>(ring_memory_.get());
  ring_ = ring_memory_.get() + (kRingAlignment - address % kRingAlignment) % kRingAlignment;
}

DigestorPipeline::~DigestorPipeline() {
  if (state_ == psOpen) Abort();
  stopping_.store(true, std::memory_order_release);
  job_.fetch_add(1u << kJobGroupBits, std::memory_order_release);  // a job of no consumers
  job_.notify_all();
  for (std::thread& w : workers_) w.join();
}

std::uint8_t* DigestorPipeline::Slot(std::uint64_t block) const {
  return ring_ + static_cast<std::size_t>(block % static_cast<std::uint64_t>(ring_slots_)) * kBlockSize;
}

std::vector<HashTypeSet> DigestorPipeline::LastGroups() const { return last_groups_; }

void DigestorPipeline::Init(HashTypeSet types, std::int64_t size) {
  if (state_ == psOpen) Abort();
  hash_types_ = HashTypeSet::FromMask(types.Mask() & EveryHashType().Mask());
  // ED2K of a message shorter than one chunk (the empty message included) is the MD4 of
  // the message. One of exactly 9,728,000 bytes is too, but it also has the other ED2K
  // (with an empty chunk after it), which only the ED2K digestor gives.
  ed2k_from_md4_ = hash_types_.Contains(htMD4) && hash_types_.Contains(htED2K) && size >= 0 && size < kED2KChunkSize;
  work_ = hash_types_;
  if (ed2k_from_md4_) work_.Exclude(htED2K);
  // One digestor gains nothing from a hand-off, except BLAKE3, which hashes a block on
  // several threads: on a thread of its own it does so while the reader reads the next.
  may_use_threads_ = thread_limit_ > 1 && (CountHashTypes(work_) > 1 || work_.Contains(htBLAKE3));
  // A digestor that spreads its own work (BLAKE3) gets the threads the other groups
  // leave over, its group's thread included.
  const auto groups = may_use_threads_ ? std::min<unsigned>(thread_limit_, CountHashTypes(work_)) : 1u;
  // A digestor is made when a message first needs its type: a run of one type neither
  // builds nor loads the others (the library-backed ones set up their library on creation).
  ForEachHashType([&](HashType t) {
    if (!work_.Contains(t)) return;
    if (!digestors_[t]) digestors_[t] = MakeDigestor(t);
    digestors_[t]->SetThreadBudget(thread_limit_ - groups + 1);
    digestors_[t]->Init();
  });
  inline_slice_ = SliceFor(work_);
  size_ = size;
  committed_ = 0;
  blocks_ = 0;
  threaded_ = false;
  last_groups_.clear();
  state_ = psOpen;
}

std::span<std::uint8_t> DigestorPipeline::NextBuffer() {
  if (state_ != psOpen) throw std::logic_error("TDigestorPipeline::NextBuffer outside a message");
  if (!may_use_threads_) return {ring_, kBlockSize};
  if (threaded_) WaitForBlockSpace(blocks_);
  return {Slot(blocks_), kBlockSize};
}

void DigestorPipeline::WaitForBlockSpace(std::uint64_t block) {
  const auto slots = static_cast<std::uint64_t>(ring_slots_);
  if (block < slots) return;
  const std::uint64_t needed = block - slots + 1;
  const unsigned count = group_count_.load(std::memory_order_relaxed);
  for (unsigned g = 0; g < count; ++g) WaitUntil(groups_[g]->consumed, [&](std::uint64_t c) { return c >= needed; });
}

void DigestorPipeline::Commit(std::uint32_t count) {
  if (state_ != psOpen) throw std::logic_error("TDigestorPipeline::Commit outside a message");
  if (count > kBlockSize) throw std::logic_error("TDigestorPipeline::Commit over the block size");
  if (size_ >= 0 && committed_ + count > size_)
    throw std::logic_error("TDigestorPipeline::Commit over the announced size");
  if (count == 0) return;
  committed_ += count;
  if (!may_use_threads_) {
    UpdateInline(ring_, count);
    ++blocks_;
    return;
  }
  slot_sizes_[static_cast<std::size_t>(blocks_ % static_cast<std::uint64_t>(ring_slots_))] = count;
  ++blocks_;
  // The first block is held back: a message of one block never leaves this thread.
  if (threaded_)
    PublishFeed(0);
  else if (blocks_ == 2)
    Start();
}

void DigestorPipeline::UpdateInline(const std::uint8_t* data, std::uint32_t count) {
  for (std::uint32_t done = 0; done < count; done += inline_slice_) {
    if (interrupt_.load(std::memory_order_relaxed)) return;
    const std::uint32_t n = std::min(inline_slice_, count - done);
    ForEachHashType([&](HashType t) {
      if (work_.Contains(t)) digestors_[t]->Update(data + done, n);
    });
  }
}

void DigestorPipeline::PublishFeed(std::uint64_t flags) {
  feed_.store(blocks_ << 2 | flags, std::memory_order_release);
  feed_.notify_all();
}

bool DigestorPipeline::MakeWorkers(unsigned count) {
  // A thread made during the hand-off of a job starts from the job before it.
  const std::uint64_t job = job_.load(std::memory_order_relaxed);
  try {
    while (workers_.size() < count)
      workers_.emplace_back(&DigestorPipeline::WorkerLoop, this, static_cast<unsigned>(workers_.size()), job);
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
      for (std::uint64_t b = 0; b < blocks_; ++b)
        UpdateInline(Slot(b), slot_sizes_[static_cast<std::size_t>(b % static_cast<std::uint64_t>(ring_slots_))]);
      return;
    }
    last_groups_ = GroupByCost(work_, static_cast<unsigned>(workers_.size()));
  }
  const auto count = static_cast<unsigned>(last_groups_.size());
  while (groups_.size() < count) groups_.push_back(std::make_unique<Group>());
  for (unsigned g = 0; g < count; ++g) {
    Group& group = *groups_[g];
    group.digestors.clear();
    ForEachHashType([&](HashType t) {
      if (last_groups_[g].Contains(t)) group.digestors.push_back(digestors_[t].get());
    });
    group.consumed.store(0, std::memory_order_relaxed);
    group.failure = nullptr;
    group.slice = SliceFor(last_groups_[g]);
  }
  const std::uint64_t job = job_.load(std::memory_order_relaxed);
  group_count_.store(count, std::memory_order_relaxed);
  running_.store(static_cast<int>(count), std::memory_order_relaxed);
  feed_.store(blocks_ << 2, std::memory_order_relaxed);
  threaded_ = true;
  job_.store(((job >> kJobGroupBits) + 1) << kJobGroupBits | count, std::memory_order_release);
  job_.notify_all();
}

void DigestorPipeline::WorkerLoop(unsigned index, std::uint64_t seen_job) {
  // A thread made during the hand-off of a job starts from the job before it, so that
  // it takes part in that one and in no job that ended before it existed.
  for (;;) {
    job_.wait(seen_job, std::memory_order_acquire);
    seen_job = job_.load(std::memory_order_acquire);
    if (stopping_.load(std::memory_order_acquire)) return;
    if (index < (seen_job & ((1u << kJobGroupBits) - 1))) Consume(*groups_[index]);
  }
}

void DigestorPipeline::Consume(Group& group) {
  std::uint64_t block = 0;
  try {
    for (;;) {
      const std::uint64_t feed = WaitUntil(feed_, [&](std::uint64_t f) { return (f >> 2) > block || (f & 3) != 0; });
      if (feed & kFeedAborted) break;
      if ((feed >> 2) > block) {
        const std::uint8_t* data = Slot(block);
        const std::uint32_t count =
            slot_sizes_[static_cast<std::size_t>(block % static_cast<std::uint64_t>(ring_slots_))];
        bool interrupted = false;
        for (std::uint32_t done = 0; done < count && !interrupted; done += group.slice) {
          const std::uint32_t n = std::min(group.slice, count - done);
          for (Digestor* d : group.digestors) d->Update(data + done, n);
          interrupted = interrupt_.load(std::memory_order_relaxed);
        }
        if (interrupted) break;  // the message is worthless now: the reader aborts it
        group.consumed.store(++block, std::memory_order_release);
        group.consumed.notify_all();
        continue;
      }
      for (Digestor* d : group.digestors) d->Final();
      break;
    }
  } catch (...) {
    group.failure = std::current_exception();
  }
  group.consumed.store(kParkedCursor, std::memory_order_release);
  group.consumed.notify_all();
  if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) running_.notify_all();
}

void DigestorPipeline::StopConsumers(std::uint64_t flag) {
  PublishFeed(flag);
  WaitUntil(running_, [](int r) { return r == 0; });
  threaded_ = false;
}

void DigestorPipeline::Finish() {
  if (state_ != psOpen) throw std::logic_error("TDigestorPipeline::Finish outside a message");
  std::exception_ptr failure;
  if (threaded_) {
    StopConsumers(kFeedFinished);
    for (unsigned g = 0; g < group_count_.load(std::memory_order_relaxed) && !failure; ++g)
      failure = groups_[g]->failure;
  } else {
    try {
      if (blocks_ == 1 && may_use_threads_)
        UpdateInline(ring_, static_cast<std::uint32_t>(committed_));  // the held-back block
      ForEachHashType([&](HashType t) {
        if (work_.Contains(t)) digestors_[t]->Final();
      });
    } catch (...) {
      failure = std::current_exception();
    }
  }
  state_ = failure ? psIdle : psFinished;
  if (failure) std::rethrow_exception(failure);
}

void DigestorPipeline::Abort() {
  if (state_ == psOpen && threaded_) StopConsumers(kFeedAborted);
  state_ = psIdle;
}

const Digestor* DigestorPipeline::Result(HashType type) const {
  if (state_ != psFinished) throw std::logic_error("TDigestorPipeline::Result before Finish");
  if (type == htED2K && ed2k_from_md4_) return digestors_[htMD4].get();
  return work_.Contains(type) ? digestors_[type].get() : nullptr;
}

std::string DigestorPipeline::HexDigest(HashType type) const {
  const Digestor* d = Result(type);
  return d ? d->HexDigest() : std::string();
}
