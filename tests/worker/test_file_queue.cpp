/*
 * Checks FileQueue between threads: the order in which paths come out, and what ends a wait. The
 * waiting tests start threads on an empty queue, pause so they can block, then push or wake and
 * time the joins. A wait takes nothing from the queue; only Pop and Clear do.
 */
#include "hash_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

TEST(FileQueue, FifoAcrossThreads) {
  FileQueue Q;
  std::thread Producer([&] {
    for (int I = 0; I < 10000; ++I) Q.Push(std::to_string(I));
  });
  int Expected = 0;
  std::string S;
  // Pop returns false on an empty queue instead of blocking, so this loop spins until the producer
  // catches up.
  while (Expected < 10000) {
    if (Q.Pop(S)) {
      ASSERT_EQ(S, std::to_string(Expected));
      ++Expected;
    }
  }
  Producer.join();
  EXPECT_EQ(Q.Count(), 0);
  Q.Push("x");
  Q.Clear();
  EXPECT_FALSE(Q.Pop(S));
}

// Waits that would outlast any test by far unless the wake works.
constexpr auto LongWait = std::chrono::seconds(30);

TEST(FileQueue, APushWakesAWaitingWorkerAtOnce) {
  FileQueue Q;
  std::atomic<bool> Returned{false};
  std::thread Waiter([&] {
    Q.WaitForPath(LongWait, {});
    Returned = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(Returned.load());
  const auto Pushed = std::chrono::steady_clock::now();
  Q.Push("a");
  Waiter.join();
  // A missed wake would end only at the 30 s timeout, well past the 15 s allowed here.
  EXPECT_LT(std::chrono::steady_clock::now() - Pushed, LongWait / 2);
  EXPECT_EQ(Q.Count(), 1);
  Q.WaitForPath(LongWait, {});  // a path waits: returns without waiting at all
}

TEST(FileQueue, WakeEndsAWaitWhoseStopConditionHolds) {
  FileQueue Q;
  std::atomic<bool> Stop{false};
  std::thread Waiter([&] { Q.WaitForPath(LongWait, [&] { return Stop.load(); }); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto Woken = std::chrono::steady_clock::now();
  // Set before Wake, so that the woken waiter finds its condition true; the queue stays empty and
  // could not end the wait.
  Stop = true;
  Q.Wake();
  Waiter.join();
  EXPECT_LT(std::chrono::steady_clock::now() - Woken, LongWait / 2);
  EXPECT_EQ(Q.Count(), 0);
}

TEST(FileQueue, ABatchKeepsItsOrderAndWakesEveryWaitingWorker) {
  FileQueue Q;
  std::atomic<int> Returned{0};
  std::thread Waiters[3];
  for (auto& W : Waiters)
    W = std::thread([&] {
      Q.WaitForPath(LongWait, {});
      ++Returned;
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(Returned.load(), 0);
  const auto Pushed = std::chrono::steady_clock::now();
  Q.Push(std::vector<std::string>{"a", "b", "c"});
  for (auto& W : Waiters) W.join();
  EXPECT_LT(std::chrono::steady_clock::now() - Pushed, LongWait / 2);
  std::string S;
  std::uint64_t Ordinal = 0;
  for (const char* Expected : {"a", "b", "c"}) {
    ASSERT_TRUE(Q.Pop(S, Ordinal));
    EXPECT_EQ(S, Expected);
  }
  // Each Pop overwrites Ordinal; the third path gives 3, so numbering starts at 1.
  EXPECT_EQ(Ordinal, 3u);
  Q.Push(std::vector<std::string>{});
  EXPECT_EQ(Q.Count(), 0);
}
