// The controller's commands racing the worker for a few seconds: files started, Clear Log
// the moment the worker takes a file (also from inside a notification), Skip, Cancel, and
// ending the controller while busy. Under AddressSanitizer and ThreadSanitizer nothing may
// be reported, and the controller's books must balance after every notification.
#include "controller_recorder.h"
#include "qt_delivery.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <random>

namespace {

// Spins without running the event loop, so that no notification is handled meanwhile.
void SpinUntil(const std::function<bool()>& Done, int TimeoutMs) {
  QElapsedTimer Clock;
  Clock.start();
  while (!Done() && Clock.elapsed() <= TimeoutMs) QThread::yieldCurrentThread();
}

class ControllerRaces : public ::testing::TestWithParam<HashController::LogPolicy> {};

}  // namespace

TEST_P(ControllerRaces, StartClearSkipCancelAndEndingWhileBusyHarmNothing) {
  const HashController::LogPolicy Mode = GetParam();
  QTemporaryDir Dir;
  QStringList Files;
  for (int I = 0; I < 5; ++I) {
    Files << Dir.filePath(QStringLiteral("f%1").arg(I));
    WriteFile(Files.back(), QByteArray(1 + 90000 * I, static_cast<char>('a' + I)));
  }
  Files << Dir.filePath(QStringLiteral("larger"));
  MakeSparseFile(Files.back(), 3 << 20);
  Files << Dir.filePath(QStringLiteral("missing"));
  const unsigned Seed = std::random_device{}();
  SCOPED_TRACE(testing::Message() << "seed " << Seed);
  std::mt19937 Rng(Seed);
  const HashTypeSet TypeChoices[] = {{htMD5}, {htCRC32, htSHA1}, {htSHA256, htED2K}, {htMD4, htRIPEMD160}};

  FileQueue Queue;
  QElapsedTimer Clock;
  Clock.start();
  int Lives = 0;
  while (Clock.elapsed() < 3000 || Lives < 2) {
    ++Lives;
    ControllerRecorder Recorder;
    auto Controller = std::make_unique<HashController>(Queue, Mode);
    AttachQtDelivery(*Controller);
    int StartedAtClear = 0;
    const auto Clear = [&] {
      Controller->ClearLog();
      StartedAtClear = Recorder.CountOf(wnFileStarted);
    };
    bool ClearInside = false;
    Recorder.OnNotification = [&](const SeenNotice& N) {
      const int Started = Recorder.CountOf(wnFileStarted);
      if (Mode == HashController::lmKeep) {
        ASSERT_EQ(Controller->FileLog().Count(), Started - StartedAtClear);
      } else {
        ASSERT_EQ(Controller->FileLog().Count(), 0);
        ASSERT_EQ(static_cast<int>(Recorder.Done.size()) + (Controller->CurrentRecord() ? 1 : 0), Started);
      }
      if (ClearInside && N.Kind == wnFileStarted) {
        ClearInside = false;
        Clear();
      }
    };
    Controller->SetListener(&Recorder);
    Controller->SetHashTypes(TypeChoices[Rng() % 4]);
    Controller->Start();
    QElapsedTimer Life;
    Life.start();
    while (Life.elapsed() < 400) {
      for (int I = 0, N = 1 + static_cast<int>(Rng() % 4); I < N; ++I)
        Queue.Push(Native(Files[static_cast<int>(Rng() % Files.size())]));
      SpinUntil([&] { return Controller->Active(); }, 500);
      switch (Rng() % 6) {
        case 0: Clear(); break;
        case 1: Controller->Skip(); break;
        case 2: Controller->Cancel(); break;
        case 3: ClearInside = true; break;
        default: break;
      }
      RunUntil([] { return false; }, static_cast<int>(Rng() % 3));
      if (Rng() % 3 == 0) Controller->SetHashTypes(TypeChoices[Rng() % 4]);
      if (Rng() % 3 == 0) Clear();
      ASSERT_TRUE(
          RunUntil([&] { return Queue.Count() == 0 && !Controller->Active() && !Controller->CurrentRecord(); }));
    }
    for (const DoneFile& D : Recorder.Done) EXPECT_TRUE(Files.contains(D.Path));
    // Ending while the worker is in the middle of a file.
    for (const QString& F : Files) Queue.Push(Native(F));
    SpinUntil([&] { return Controller->Active(); }, 500);
    SpinUntil([] { return false; }, static_cast<int>(Rng() % 4));
    Controller.reset();
    Queue.Clear();
  }
}

INSTANTIATE_TEST_SUITE_P(LogModes, ControllerRaces,
                         ::testing::Values(HashController::lmKeep, HashController::lmDiscard), [](const auto& Info) {
                           return std::string(Info.param == HashController::lmKeep ? "KeptLog" : "NoLog");
                         });
