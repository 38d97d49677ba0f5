// digestor-cli's event loop: posted calls from other threads, one wake for many of them,
// timers that leave the loop its turn, hash controllers served by their deliveries, and
// a signal that ends a wait with nothing else to do.
#include "cli_process.h"
#include "event_loop.h"
#include "hash_controller.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(EventLoop, CallsPostedFromAnotherThreadRunInOrderAfterOneWake) {
  EventLoop loop;
  std::vector<int> order;
  // Posted before the loop runs: every one of them is handed over by the first wake.
  std::thread poster([&] {
    for (int i = 0; i < 1000; ++i) loop.Post([&order, i] { order.push_back(i); });
    loop.Post([&loop] { loop.Quit(7); });
  });
  poster.join();
  EXPECT_EQ(loop.Run(), 7);
  ASSERT_EQ(order.size(), 1000u);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(order[static_cast<size_t>(i)], i);
  EXPECT_EQ(loop.Wakes(), 1u) << "one eventfd write for everything handed over before the loop looked";
}

TEST(EventLoop, ZeroDelayTimersLeaveTheLoopItsTurnAndCanBeCancelled) {
  EventLoop loop;
  int ticks = 0;
  bool cancelled_ran = false;
  const EventLoop::TimerId cancelled = loop.RunAfter(std::chrono::milliseconds(0), [&] { cancelled_ran = true; });
  loop.CancelTimer(cancelled);
  // A timer that always asks for the next one: a call posted from another thread still
  // gets its turn, since a timer made while timers run waits for the next poll.
  std::function<void()> tick = [&] {
    ++ticks;
    loop.RunAfter(std::chrono::milliseconds(0), tick);
  };
  loop.RunAfter(std::chrono::milliseconds(0), tick);
  std::atomic<bool> posted{false};
  std::thread poster([&] {
    while (!posted.load()) std::this_thread::yield();
    loop.Post([&loop] { loop.Quit(0); });
  });
  loop.RunAfter(std::chrono::milliseconds(0), [&] { posted = true; });
  EXPECT_EQ(loop.Run(), 0);
  poster.join();
  EXPECT_GT(ticks, 0);
  EXPECT_FALSE(cancelled_ran);
  // A delay is kept: not run before its time.
  EventLoop later;
  const auto begun = std::chrono::steady_clock::now();
  later.RunAfter(std::chrono::milliseconds(30), [&later] { later.Quit(1); });
  EXPECT_EQ(later.Run(), 1);
  EXPECT_GE(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(30));
}

// Several controllers over one queue, as --jobs makes them: every file is reported done
// on the loop's thread, and the loop is woken once per batch, far less often than the
// notifications it handles.
class Counting final : public HashControllerListener {
 public:
  Counting(EventLoop& loop, int files) : loop_(loop), files_(files) {}
  void HandleWorkerNotification(const WorkerNotice&, HashedFile*) override {
    EXPECT_EQ(std::this_thread::get_id(), loop_thread_);
    ++notifications_;
  }
  void FileDone(HashedFile&, std::uint64_t) override {
    if (++done_ == files_) loop_.Quit(0);
  }
  EventLoop& loop_;
  const int files_;
  const std::thread::id loop_thread_ = std::this_thread::get_id();
  int notifications_ = 0;
  int done_ = 0;
};

TEST(EventLoop, DeliveriesServeSeveralControllersWithOneWakePerBatch) {
  char name[64];
  std::snprintf(name, sizeof name, "digestor-loop-%d", static_cast<int>(::getpid()));
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(dir);
  constexpr int kFiles = 300;
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i) {
    std::snprintf(name, sizeof name, "f%d", i);
    const std::string path = (dir / name).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string content(static_cast<size_t>(i % 7) * 100, 'x');
    ASSERT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    ::close(fd);
    paths.push_back(path);
  }
  {
    EventLoop loop;
    Counting counting(loop, kFiles);
    FileQueue queue;
    std::vector<std::unique_ptr<HashController>> controllers;
    for (int j = 0; j < 3; ++j) {
      controllers.push_back(std::make_unique<HashController>(queue, HashController::lmDiscard, 1));
      AttachLoopDelivery(loop, *controllers.back());
      controllers.back()->SetListener(&counting);
      controllers.back()->slice_budget_ms = 1;
      controllers.back()->SetHashTypes(HashTypeSet{htMD5});
      ASSERT_TRUE(controllers.back()->Start());
    }
    queue.Push(paths);
    // A run that loses a batch never ends: the test's own time limit tells.
    EXPECT_EQ(loop.Run(), 0);
    EXPECT_EQ(counting.done_, kFiles);
    EXPECT_GE(counting.notifications_, 3 * kFiles);
    EXPECT_LT(loop.Wakes(), static_cast<std::uint64_t>(counting.notifications_));
    for (auto& controller : controllers) controller->SetListener(nullptr);
  }
  std::filesystem::remove_all(dir);
}

// In a child process: the signal handler's mark and the cancelled reads last for the
// whole process, which the other tests must not inherit.
TEST(EventLoopDeathTest, ASignalEndsAWaitThatHasNothingElseToDo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const int signal : {SIGINT, SIGTERM}) {
    EXPECT_EXIT(
        {
          ::alarm(10);  // a wait that no signal ends dies of SIGALRM instead
          EventLoop loop;
          CliSignals handlers(loop, [&loop](int received) { loop.Quit(CliSignals::ExitStatus(received)); });
          std::thread sender([signal] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::kill(::getpid(), signal);
          });
          const int status = loop.Run();
          sender.join();
          std::_Exit(status);
        },
        ::testing::ExitedWithCode(128 + signal), "");
  }
}

// No descriptor left for the wake-up: the loop says why and does not run (it would wait
// for a wake that cannot come).
TEST(EventLoopDeathTest, ALoopWithoutItsEventfdSaysSoAndDoesNotRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::alarm(10);  // a loop that runs without its eventfd waits forever: SIGALRM ends it
        const int lowest_free = ::dup(0);
        ::close(lowest_free);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(lowest_free);
        ::setrlimit(RLIMIT_NOFILE, &limit);
        EventLoop loop;
        loop.Post([&loop] { loop.Quit(0); });
        std::_Exit(loop.Error() == EMFILE && loop.Run() == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
