// The window's commands racing the worker: files started, Clear Log the moment the worker
// takes a file (before the enable rule has caught up), Skip, Cancel and closing the
// window while busy, repeated for a few seconds. Run under AddressSanitizer and
// ThreadSanitizer, nothing may be reported; the log and its viewer must agree afterwards.
#include "path_codec.h"
#include "test_main_fixture.h"

#include "log_viewer.h"

#include <QElapsedTimer>
#include <QThread>
#include <random>

namespace {

// Spins without running the event loop, so that no enable rule runs in between.
bool SpinUntil(const std::function<bool()>& Done, int TimeoutMs) {
  QElapsedTimer Clock;
  Clock.start();
  while (!Done()) {
    if (Clock.elapsed() > TimeoutMs) return false;
    QThread::yieldCurrentThread();
  }
  return true;
}

}  // namespace

TEST_F(MainWindowTest, ClearLogSkipCancelAndClosingWhileTheWorkerRunsHarmNothing) {
  QStringList Files;
  for (int I = 0; I < 6; ++I)
    Files << MakeFile(QStringLiteral("small%1.bin").arg(I), QByteArray(1000 + 70000 * I, 's'));
  Files << MakeSparseFile(QStringLiteral("larger.bin"), 3 << 20);
  const unsigned Seed = std::random_device{}();
  SCOPED_TRACE(testing::Message() << "seed " << Seed);
  std::mt19937 Rng(Seed);

  QElapsedTimer Clock;
  Clock.start();
  int Sessions = 0;
  while (Clock.elapsed() < 4000 || Sessions < 2) {
    ++Sessions;
    StartSession();
    SelectOnly({htMD5, htSHA1, htCRC32});
    QElapsedTimer Rounds;
    Rounds.start();
    while (Rounds.elapsed() < 700) {
      ASSERT_TRUE(
          WaitFor([&] { return !Main->Worker()->Active() && FindAction(Main, "ActionClearLog")->isEnabled(); }));
      for (int I = 0, N = 1 + static_cast<int>(Rng() % 4); I < N; ++I) Main->AddPath(Files[Rng() % Files.size()]);
      // The worker has taken a file, the window has not seen it yet: Clear Log is still enabled.
      SpinUntil([&] { return Main->Worker()->Active(); }, 2000);
      if (Rng() % 3 != 0) FindAction(Main, "ActionClearLog")->trigger();
      SpinUntil([] { return false; }, static_cast<int>(Rng() % 3));
      switch (Rng() % 4) {
        case 0: FindAction(Main, "ActionSkip")->trigger(); break;
        case 1: FindAction(Main, "ActionCancel")->trigger(); break;
        default: break;
      }
      QTest::qWait(static_cast<int>(Rng() % 4));
      if (Rng() % 2 == 0) FindAction(Main, "ActionClearLog")->trigger();
      ASSERT_TRUE(
          WaitFor([&] { return !Main->AddingPaths() && Main->Queue().Count() == 0 && !Main->Worker()->Active(); }));
      Main->HandleWaitingNotifications();
      EXPECT_EQ(AppWindows().log_viewer->Model().rowCount(), Main->FileLog().Count());
      for (int I = 0; I < Main->FileLog().Count(); ++I)
        EXPECT_TRUE(Files.contains(PathFromNative(Main->FileLog().Items(I)->file_path)));
    }
    // Closing while the worker is in the middle of a file.
    for (const QString& F : Files) Main->AddPath(F);
    SpinUntil([&] { return Main->Worker()->Active(); }, 2000);
    SpinUntil([] { return false; }, static_cast<int>(Rng() % 5));
    EndSession();
  }
}
