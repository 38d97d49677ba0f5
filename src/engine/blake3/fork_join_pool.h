// A small persistent pool for fork-join work within one digestor: the calling thread
// hands out numbered pieces of a task, takes part itself and returns when every piece
// is done. The threads are made once and serve every later task; between tasks they
// spin briefly while a message is open (the next block is usually a read away) and
// otherwise sleep.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

class ForkJoinPool {
 public:
  using Task = void (*)(void* context, unsigned piece);
  static constexpr unsigned kMaxPieces = 0xffff;
  static constexpr unsigned kMaxThreads = 0xff;

  ForkJoinPool() = default;
  ~ForkJoinPool();  // joins the threads
  ForkJoinPool(const ForkJoinPool&) = delete;
  ForkJoinPool& operator=(const ForkJoinPool&) = delete;

  // Makes threads until Threads exist (at most MaxThreads); never removes one.
  void Reserve(unsigned threads);
  unsigned ThreadCount() const { return static_cast<unsigned>(threads_.size()); }
  // Runs Task(Context, P) for every P below Pieces on the calling thread and on the first
  // Threads threads of the pool, each piece once; returns when all are done. Called from one
  // thread at a time.
  void Run(Task task, void* context, unsigned pieces, unsigned threads);
  // Open while a message is being hashed: idle threads spin a little before they sleep.
  // Closed, they sleep as soon as they are idle.
  void SetMessageOpen(bool open) { message_open_.store(open, std::memory_order_relaxed); }

 private:
  // Claims the next piece of the task in Work; false when it has none left.
  bool Claim(std::uint64_t work, unsigned& piece);
  void RunPieces(std::uint64_t work);
  std::uint32_t WaitForTask(std::uint32_t seen);

  // work_ packs the task's generation, its thread count, its piece count and the next
  // unclaimed piece into one word, so that a claim can never take a piece of a newer task
  // than the one it read. task_ and context_ belong to the task and are read only after a
  // successful claim, when the task cannot end before the claimed piece is done.
  std::atomic<std::uint64_t> work_{0};
  std::atomic<std::uint32_t> generation_{0};  // the pool threads' wake-up word
  std::atomic<unsigned> done_{0};             // pieces finished of the current task
  std::atomic<unsigned> sleepers_{0};
  std::atomic<bool> message_open_{false};
  std::atomic<bool> stopping_{false};
  Task task_ = nullptr;
  void* context_ = nullptr;
  std::vector<std::thread> threads_;
};
