// Built only with ThreadSanitizer: the sanitizer, run with the test gate's options and
// suppressions, still reports a race between the program's own code when the racing thread
// runs through Qt (the body of a QThread, or a thread started from a slot the event loop
// calls), and a free of memory that another thread still reads. Broad suppressions of Qt's
// libraries hid the first two, ignore_noninstrumented_modules the last. Each race runs in a
// child process, which the report ends (halt_on_error) or marks with the sanitizer's exit
// status.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

class RacyThread final : public QThread {
 public:
  explicit RacyThread(int& Shared) : shared_(Shared) {}

 protected:
  void run() override { ++shared_; }

 private:
  int& shared_;
};

void RaceWithAQThreadBody() {
  int Shared = 0;
  RacyThread Thread(Shared);
  Thread.start();
  ++Shared;  // not ordered with the thread's increment
  Thread.wait();
  std::exit(0);
}

void RaceWithAThreadStartedFromASlot() {
  int Shared = 0;
  std::thread Helper;
  QTimer::singleShot(0, [&] {
    Helper = std::thread([&] { ++Shared; });
    ++Shared;
    QCoreApplication::quit();
  });
  QCoreApplication::exec();
  Helper.join();
  std::exit(0);
}

void RaceWithAFreeOfWhatAQThreadReads() {
  auto* Record = new int(1);
  std::atomic<int> Seen{0};
  const std::unique_ptr<QThread> Thread(QThread::create([&] { Seen.store(*Record, std::memory_order_relaxed); }));
  Thread->start();
  QThread::msleep(50);
  delete Record;  // not ordered with the thread's read
  Thread->wait();
  std::exit(0);
}

bool NotCleanExit(int Status) { return !testing::ExitedWithCode(0)(Status); }

struct RaceCase {
  const char* Name;
  void (*Race)();
};
void PrintTo(const RaceCase& Case, std::ostream* Out) { *Out << Case.Name; }

class SanitizerReports : public testing::TestWithParam<RaceCase> {};

TEST_P(SanitizerReports, ARaceBetweenOurOwnThreadsIsReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(GetParam().Race(), NotCleanExit, "WARNING: ThreadSanitizer: data race");
}

INSTANTIATE_TEST_SUITE_P(Races, SanitizerReports,
                         testing::Values(RaceCase{"QThreadBody", RaceWithAQThreadBody},
                                         RaceCase{"ThreadStartedFromASlot", RaceWithAThreadStartedFromASlot},
                                         RaceCase{"FreeOfWhatAQThreadReads", RaceWithAFreeOfWhatAQThreadReads}),
                         [](const testing::TestParamInfo<RaceCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
