#include "fork_join_pool.h"

#include <algorithm>
#include <chrono>

namespace {

// work_: generation (24 bits) | threads (8) | pieces (16) | next piece (16).
constexpr int kGenerationShift = 40, kThreadsShift = 32, kPiecesShift = 16;
std::uint64_t GenerationOf(std::uint64_t w) { return w >> kGenerationShift; }
unsigned ThreadsOf(std::uint64_t w) { return static_cast<unsigned>(w >> kThreadsShift) & 0xff; }
unsigned PiecesOf(std::uint64_t w) { return static_cast<unsigned>(w >> kPiecesShift) & 0xffff; }
unsigned NextOf(std::uint64_t w) { return static_cast<unsigned>(w) & 0xffff; }

// Long enough to catch the next task when tasks come back to back (blocks waiting in the
// worker's ring), short enough that waiting for the reader costs little processor time:
// then a pool thread sleeps, and the caller starts the next task's pieces alone until it wakes.
constexpr auto kSpinTime = std::chrono::microseconds(20);

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

ForkJoinPool::~ForkJoinPool() {
  stopping_.store(true, std::memory_order_seq_cst);
  generation_.fetch_add(1, std::memory_order_seq_cst);
  generation_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void ForkJoinPool::Reserve(unsigned threads) {
  threads = std::min(threads, kMaxThreads);
  while (threads_.size() < threads) {
    const auto index = static_cast<unsigned>(threads_.size());
    const std::uint32_t seen = generation_.load(std::memory_order_relaxed);
    threads_.emplace_back([this, index, seen] {
      std::uint32_t generation = seen;
      for (;;) {
        generation = WaitForTask(generation);
        if (stopping_.load(std::memory_order_acquire)) return;
        const std::uint64_t w = work_.load(std::memory_order_acquire);
        if (index < ThreadsOf(w)) RunPieces(w);
      }
    });
  }
}

std::uint32_t ForkJoinPool::WaitForTask(std::uint32_t seen) {
  const auto start = std::chrono::steady_clock::now();
  for (unsigned spins = 1;; ++spins) {
    const std::uint32_t g = generation_.load(std::memory_order_acquire);
    if (g != seen) return g;
    const bool spin = message_open_.load(std::memory_order_relaxed) &&
                      (spins % 64 != 0 || std::chrono::steady_clock::now() - start < kSpinTime);
    if (spin) {
      CpuRelax();
      continue;
    }
    // The sleeper count and the generation are both sequentially consistent: either Run
    // sees this thread counted and wakes it, or this thread sees the new generation.
    sleepers_.fetch_add(1, std::memory_order_seq_cst);
    if (generation_.load(std::memory_order_seq_cst) == seen) generation_.wait(seen, std::memory_order_seq_cst);
    sleepers_.fetch_sub(1, std::memory_order_seq_cst);
  }
}

bool ForkJoinPool::Claim(std::uint64_t work, unsigned& piece) {
  const std::uint64_t generation = GenerationOf(work);
  std::uint64_t w = work_.load(std::memory_order_acquire);
  while (GenerationOf(w) == generation && NextOf(w) < PiecesOf(w)) {
    if (work_.compare_exchange_weak(w, w + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
      piece = NextOf(w);
      return true;
    }
  }
  return false;
}

void ForkJoinPool::RunPieces(std::uint64_t work) {
  unsigned piece = 0;
  while (Claim(work, piece)) {
    task_(context_, piece);
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == PiecesOf(work)) done_.notify_all();
  }
}

void ForkJoinPool::Run(Task task, void* context, unsigned pieces, unsigned threads) {
  pieces = std::min(pieces, kMaxPieces);
  threads = std::min(threads, ThreadCount());
  if (pieces == 0) return;
  if (threads == 0) {
    for (unsigned p = 0; p < pieces; ++p) task(context, p);
    return;
  }
  // Every piece of the previous task is done, so no thread touches these until it has
  // claimed a piece of the new one.
  done_.store(0, std::memory_order_relaxed);
  task_ = task;
  context_ = context;
  const std::uint64_t generation = GenerationOf(work_.load(std::memory_order_relaxed)) + 1;
  const std::uint64_t w =
      generation << kGenerationShift | std::uint64_t{threads} << kThreadsShift | std::uint64_t{pieces} << kPiecesShift;
  work_.store(w, std::memory_order_release);
  generation_.fetch_add(1, std::memory_order_seq_cst);
  if (sleepers_.load(std::memory_order_seq_cst) != 0) generation_.notify_all();
  RunPieces(w);
  // The last pieces are in other hands: a short spin, then sleep (a pool thread may have been
  // preempted on a busy machine).
  for (unsigned spins = 0;; ++spins) {
    const unsigned done = done_.load(std::memory_order_acquire);
    if (done == pieces) return;
    if (spins < 4096)
      CpuRelax();
    else
      done_.wait(done, std::memory_order_acquire);
  }
}
