#include "fork_join_pool.h"

#include <algorithm>
#include <chrono>

namespace {

// work_: generation (24 bits) | threads (8) | pieces (16) | next piece (16).
constexpr int GenerationShift = 40, ThreadsShift = 32, PiecesShift = 16;
std::uint64_t GenerationOf(std::uint64_t W) { return W >> GenerationShift; }
unsigned ThreadsOf(std::uint64_t W) { return static_cast<unsigned>(W >> ThreadsShift) & 0xff; }
unsigned PiecesOf(std::uint64_t W) { return static_cast<unsigned>(W >> PiecesShift) & 0xffff; }
unsigned NextOf(std::uint64_t W) { return static_cast<unsigned>(W) & 0xffff; }

// Long enough to catch the next task when tasks come back to back (blocks waiting in the
// worker's ring), short enough that waiting for the reader costs little processor time:
// then a pool thread sleeps, and the caller starts the next task's pieces alone until it wakes.
constexpr auto SpinTime = std::chrono::microseconds(20);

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
  for (std::thread& T : threads_) T.join();
}

void ForkJoinPool::Reserve(unsigned Threads) {
  Threads = std::min(Threads, MaxThreads);
  while (threads_.size() < Threads) {
    const auto Index = static_cast<unsigned>(threads_.size());
    const std::uint32_t Seen = generation_.load(std::memory_order_relaxed);
    threads_.emplace_back([this, Index, Seen] {
      std::uint32_t Generation = Seen;
      for (;;) {
        Generation = WaitForTask(Generation);
        if (stopping_.load(std::memory_order_acquire)) return;
        const std::uint64_t W = work_.load(std::memory_order_acquire);
        if (Index < ThreadsOf(W)) RunPieces(W);
      }
    });
  }
}

std::uint32_t ForkJoinPool::WaitForTask(std::uint32_t Seen) {
  const auto Start = std::chrono::steady_clock::now();
  for (unsigned Spins = 1;; ++Spins) {
    const std::uint32_t G = generation_.load(std::memory_order_acquire);
    if (G != Seen) return G;
    const bool Spin = message_open_.load(std::memory_order_relaxed) &&
                      (Spins % 64 != 0 || std::chrono::steady_clock::now() - Start < SpinTime);
    if (Spin) {
      CpuRelax();
      continue;
    }
    // The sleeper count and the generation are both sequentially consistent: either Run
    // sees this thread counted and wakes it, or this thread sees the new generation.
    sleepers_.fetch_add(1, std::memory_order_seq_cst);
    if (generation_.load(std::memory_order_seq_cst) == Seen) generation_.wait(Seen, std::memory_order_seq_cst);
    sleepers_.fetch_sub(1, std::memory_order_seq_cst);
  }
}

bool ForkJoinPool::Claim(std::uint64_t Work, unsigned& Piece) {
  const std::uint64_t Generation = GenerationOf(Work);
  std::uint64_t W = work_.load(std::memory_order_acquire);
  while (GenerationOf(W) == Generation && NextOf(W) < PiecesOf(W)) {
    if (work_.compare_exchange_weak(W, W + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
      Piece = NextOf(W);
      return true;
    }
  }
  return false;
}

void ForkJoinPool::RunPieces(std::uint64_t Work) {
  unsigned Piece = 0;
  while (Claim(Work, Piece)) {
    task_(context_, Piece);
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == PiecesOf(Work)) done_.notify_all();
  }
}

void ForkJoinPool::Run(TTask Task, void* Context, unsigned Pieces, unsigned Threads) {
  Pieces = std::min(Pieces, MaxPieces);
  Threads = std::min(Threads, ThreadCount());
  if (Pieces == 0) return;
  if (Threads == 0) {
    for (unsigned P = 0; P < Pieces; ++P) Task(Context, P);
    return;
  }
  // Every piece of the previous task is done, so no thread touches these until it has
  // claimed a piece of the new one.
  done_.store(0, std::memory_order_relaxed);
  task_ = Task;
  context_ = Context;
  const std::uint64_t Generation = GenerationOf(work_.load(std::memory_order_relaxed)) + 1;
  const std::uint64_t W =
      Generation << GenerationShift | std::uint64_t{Threads} << ThreadsShift | std::uint64_t{Pieces} << PiecesShift;
  work_.store(W, std::memory_order_release);
  generation_.fetch_add(1, std::memory_order_seq_cst);
  if (sleepers_.load(std::memory_order_seq_cst) != 0) generation_.notify_all();
  RunPieces(W);
  // The last pieces are in other hands: a short spin, then sleep (a pool thread may have been
  // preempted on a busy machine).
  for (unsigned Spins = 0;; ++Spins) {
    const unsigned Done = done_.load(std::memory_order_acquire);
    if (Done == Pieces) return;
    if (Spins < 4096)
      CpuRelax();
    else
      done_.wait(Done, std::memory_order_acquire);
  }
}
