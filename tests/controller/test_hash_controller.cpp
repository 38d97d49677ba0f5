// The hash controller without a window: the log filled from the worker's values, files
// done in order, Clear Log at any moment, the mode without a log, batched notifications
// handled in slices, Skip, Cancel, the compare modes and ending while busy.
#include "controller_recorder.h"
#include "qt_delivery.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

namespace {

class HashControllerTest : public ::testing::Test {
 protected:
  void Start(HashTypeSet Types, HashController::LogPolicy Mode = HashController::lmKeep) {
    Controller = std::make_unique<HashController>(Queue, Mode);
    Delivery = &AttachQtDelivery(*Controller);
    Controller->SetListener(&Recorder);
    Controller->SetHashTypes(Types);
    Controller->Start();
  }
  QString File(const QString& Name, const QByteArray& Content) {
    const QString Path = Dir.filePath(Name);
    WriteFile(Path, Content);
    return Path;
  }
  QString SlowFile(const QString& Name) {
    const QString Path = Dir.filePath(Name);
    MakeSparseFile(Path, 64 << 20);
    return Path;
  }
  bool WaitDone(size_t Files) {
    return RunUntil([&] { return Recorder.Done.size() >= Files && Queue.Count() == 0 && !Controller->Active(); });
  }
  // A progress notification of File after one of its blocks was read.
  bool BlockReadOf(const SeenNotice& N, std::uint64_t File) const {
    return N.Kind == wnProgress && N.Value > 0 && N.FileNumber == File;
  }

  QTemporaryDir Dir;
  FileQueue Queue;
  ControllerRecorder Recorder;
  std::unique_ptr<HashController> Controller;  // ends before the recorder and the queue go
  QtControllerDelivery* Delivery = nullptr;    // the controller's
};

// Counts the wake-ups the worker posts to the controller.
class WakeCounter final : public QObject {
 public:
  int Wakes = 0;
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == WorkerWakeEvent::EventType()) ++Wakes;
    return QObject::eventFilter(Watched, Event);
  }
};

}  // namespace

TEST_F(HashControllerTest, TheLogHoldsEveryFileWithTheValuesTheWorkerReported) {
  const QStringList Paths{File("A", "a"), File("B", QByteArray(20, 'b')), File("C", QByteArray(300, 'c'))};
  for (const QString& P : Paths) Queue.Push(Native(P));
  Start({htMD5});
  ASSERT_TRUE(WaitDone(3));
  const HashFileList& Log = Controller->FileLog();
  ASSERT_EQ(Log.Count(), 3);
  for (int I = 0; I < 3; ++I) {
    const HashedFile* R = Log.Items(I);
    EXPECT_EQ(R->file_path, Paths[I]);
    EXPECT_TRUE(R->properties.valid);
    EXPECT_EQ(R->properties.size, QFileInfo(Paths[I]).size());
    EXPECT_EQ(Recorder.Done[static_cast<size_t>(I)].Path, Paths[I]) << "done in queue order";
  }
  EXPECT_EQ(Log.Items(0)->hash_list.GetDigest(htMD5), DigestOf(htMD5, "a"));
  EXPECT_EQ(Log.Items(1)->hash_list.GetDigest(htMD5), DigestOf(htMD5, QByteArray(20, 'b')));
  EXPECT_EQ(Log.Items(2)->hash_list.GetDigest(htMD5), DigestOf(htMD5, QByteArray(300, 'c')));
  EXPECT_EQ(Recorder.Kinds(), QStringLiteral("0 7 2 4 5 5 5 3 2 4 5 5 5 3 2 4 5 5 5 3 8"));
  // Every notification about a file came with that file's logged record.
  for (const SeenNotice& N : Recorder.Seen) {
    if (N.FileNumber > 0 && N.Kind != wnIdle && N.Kind != wnBusy) {
      EXPECT_EQ(N.Record, Log.Items(static_cast<int>(N.FileNumber) - 1));
    }
  }
  EXPECT_EQ(Controller->CurrentRecord(), nullptr);
}

TEST_F(HashControllerTest, ClearLogInTheMiddleOfAFileLeavesItsLaterNotificationsWithoutARecord) {
  // Eight blocks of MD2: well over a hundred milliseconds after its first block.
  const QString First = Dir.filePath("first");
  MakeSparseFile(First, 2 << 20);
  const QString Second = File("second", "s");
  Queue.Push(Native(First));
  Recorder.OnNotification = [&](const SeenNotice& N) {
    if (BlockReadOf(N, 1) && Controller->FileLog().Count() == 1) {
      Controller->ClearLog();
      EXPECT_EQ(Controller->FileLog().Count(), 0);
      EXPECT_EQ(Controller->CurrentRecord(), nullptr);
      Queue.Push(Native(Second));  // after the clear, whatever the worker has reported meanwhile
    }
  };
  Start({htMD2});
  ASSERT_TRUE(WaitDone(1));
  ASSERT_EQ(Controller->FileLog().Count(), 1);
  EXPECT_EQ(Controller->FileLog().Items(0)->file_path, Second);
  EXPECT_EQ(Controller->FileLog().Items(0)->hash_list.GetDigest(htMD2), DigestOf(htMD2, "s"));
  ASSERT_EQ(Recorder.Done.size(), 1u) << "the cleared record is never reported done";
  EXPECT_EQ(Recorder.Done[0].Path, Second);
  // The first file's digests still arrive, as values, for whoever shows them.
  const SeenNotice* Hashed = nullptr;
  for (const SeenNotice& N : Recorder.Seen)
    if (N.Kind == wnFileHashed && N.FileNumber == 1) Hashed = &N;
  ASSERT_NE(Hashed, nullptr);
  EXPECT_EQ(Hashed->Record, nullptr);
  EXPECT_EQ(Hashed->HashList.GetDigest(htMD2), DigestOf(htMD2, QByteArray(2 << 20, '\0')));
}

TEST_F(HashControllerTest, WithoutALogEachRecordIsHandedOverWhenItsFileIsDone) {
  const QStringList Paths{File("one", "1"), Dir.filePath("missing"), File("three", QByteArray(262145, '3'))};
  for (const QString& P : Paths) Queue.Push(Native(P));
  Recorder.OnNotification = [&](const SeenNotice& N) {
    EXPECT_EQ(Controller->FileLog().Count(), 0);
    if (N.Kind == wnError) {
      ASSERT_NE(N.Record, nullptr);
      EXPECT_EQ(N.Record->file_path, Paths[1]);
    }
  };
  Start({htCRC32, htMD5}, HashController::lmDiscard);
  ASSERT_TRUE(WaitDone(3));
  ASSERT_EQ(Recorder.Done.size(), 3u);
  for (size_t I = 0; I < 3; ++I) EXPECT_EQ(Recorder.Done[I].Path, Paths[static_cast<int>(I)]);
  EXPECT_EQ(Recorder.Done[0].HashList.GetDigest(htMD5), DigestOf(htMD5, "1"));
  EXPECT_TRUE(Recorder.Done[1].HashList.HashTypes().IsEmpty());
  EXPECT_FALSE(Recorder.Done[1].Properties.valid);
  EXPECT_EQ(Recorder.Done[2].HashList.GetDigest(htCRC32), DigestOf(htCRC32, QByteArray(262145, '3')));
  EXPECT_EQ(Recorder.Done[2].Properties.size, 262145);
  EXPECT_EQ(Controller->FileLog().Count(), 0);
  EXPECT_EQ(Controller->CurrentRecord(), nullptr);
}

TEST_F(HashControllerTest, NotificationsWaitingAreTakenWithOneWakeAndHandledInOrderInSlices) {
  constexpr int Files = 40;
  for (int I = 0; I < Files; ++I) Queue.Push(Native(File(QStringLiteral("f%1").arg(I), QByteArray(I + 1, 'x'))));
  Start({htMD5});
  WakeCounter Counter;
  Delivery->installEventFilter(&Counter);
  Controller->slice_budget_ms = 0;  // one clock check per 16 notifications, then the next slice
  // The receiving thread stays away while the worker does everything.
  while (Queue.Count() > 0 || Controller->Active()) QThread::msleep(1);
  QThread::msleep(50);
  ASSERT_TRUE(RunUntil([&] { return Recorder.CountOf(wnIdle) > 0; }));
  EXPECT_EQ(Counter.Wakes, 1);
  QString Expected = QStringLiteral("0 7");
  for (int I = 0; I < Files; ++I) Expected += QStringLiteral(" 2 4 5 5 5 3");
  EXPECT_EQ(Recorder.Kinds(), Expected + QStringLiteral(" 8"));
  EXPECT_GE(Recorder.Slices, (Files * 6 + 3) / 16);
  ASSERT_EQ(Recorder.Done.size(), static_cast<size_t>(Files));
  for (int I = 0; I < Files; ++I) EXPECT_EQ(Recorder.Done[static_cast<size_t>(I)].Properties.size, I + 1);

  // A later batch wakes the controller again.
  Queue.Push(Native(File("later", "l")));
  ASSERT_TRUE(WaitDone(Files + 1));
  EXPECT_GE(Counter.Wakes, 2);
}

TEST_F(HashControllerTest, NotificationsHandledFromInsideAListenerAreSeenOnceAndInOrder) {
  // A listener that clears the log handles every waiting notification from inside its own
  // handling of one: the outer slice then goes on after the last one the inner handling
  // took. The worker finishes every file first, so the inner handling takes several batches.
  constexpr int Files = 30;
  for (int I = 0; I < Files; ++I) Queue.Push(Native(File(QStringLiteral("f%1").arg(I), QByteArray(I + 1, 'x'))));
  bool Nested = false;
  Recorder.OnNotification = [&](const SeenNotice& N) {
    if (Nested || N.Kind != wnFileHashed) return;
    Nested = true;
    while (Queue.Count() > 0 || Controller->Active()) QThread::msleep(1);
    Controller->HandleWaitingNotifications();
  };
  Start({htMD5});
  Controller->slice_budget_ms = 0;
  ASSERT_TRUE(WaitDone(Files));
  ASSERT_TRUE(RunUntil([&] { return Recorder.CountOf(wnIdle) > 0; }));
  EXPECT_TRUE(Nested);
  QString Expected = QStringLiteral("0 7");
  for (int I = 0; I < Files; ++I) Expected += QStringLiteral(" 2 4 5 5 5 3");
  EXPECT_EQ(Recorder.Kinds(), Expected + QStringLiteral(" 8"));
  ASSERT_EQ(Recorder.Done.size(), static_cast<size_t>(Files));
  for (int I = 0; I < Files; ++I) EXPECT_EQ(Recorder.Done[static_cast<size_t>(I)].FileNumber, I + 1u);
}

TEST_F(HashControllerTest, CancelDropsTheQueueAndReportsTheFileAfterTheIdle) {
  const QString Big = SlowFile("big");
  Queue.Push(Native(Big));
  for (int I = 0; I < 3; ++I) Queue.Push(Native(File(QStringLiteral("more%1").arg(I), "m")));
  Recorder.OnNotification = [&](const SeenNotice& N) {
    if (BlockReadOf(N, 1) && Queue.Count() == 3) Controller->Cancel();
  };
  Start({htMD2});
  ASSERT_TRUE(RunUntil([&] { return Recorder.CountOf(wnFileCancelled) > 0; }));
  EXPECT_EQ(Controller->FileLog().Count(), 1);
  EXPECT_EQ(Queue.Count(), 0);
  ASSERT_GE(Recorder.Seen.size(), 2u);
  EXPECT_EQ(Recorder.Seen[Recorder.Seen.size() - 2].Kind, wnIdle);
  EXPECT_EQ(Recorder.Seen.back().Text, Big);
  EXPECT_EQ(Recorder.Seen.back().Record, Controller->FileLog().Items(0));
  ASSERT_EQ(Recorder.Done.size(), 1u);
  EXPECT_TRUE(Recorder.Done[0].HashList.HashTypes().IsEmpty());
}

TEST_F(HashControllerTest, SkipGoesOnWithTheNextFile) {
  const QString Big = SlowFile("big");
  const QString Small = File("small", "abc");
  Queue.Push(Native(Big));
  Queue.Push(Native(Small));
  // Once only: progress of the big file posted before the skip took effect still arrives.
  bool Skipped = false;
  Recorder.OnNotification = [&](const SeenNotice& N) {
    if (BlockReadOf(N, 1) && !Skipped) {
      Controller->Skip();
      Skipped = true;
    }
  };
  Start({htMD2});
  ASSERT_TRUE(WaitDone(2));
  ASSERT_EQ(Recorder.Done.size(), 2u);
  EXPECT_EQ(Recorder.Done[0].Path, Big);
  EXPECT_TRUE(Recorder.Done[0].HashList.HashTypes().IsEmpty());
  EXPECT_EQ(Recorder.Done[1].HashList.GetDigest(htMD2), QStringLiteral("da853b0d3f88d99b30283a69e6ded6bb"));
  EXPECT_EQ(Recorder.CountOf(wnFileCancelled), 1);
}

TEST_F(HashControllerTest, CompareToNextComparesTheNextFileWithTheOneLoggedBeforeIt) {
  Queue.Push(Native(File("A", "same")));
  Start({htMD5});
  ASSERT_TRUE(WaitDone(1));
  Controller->CompareModes().SetCompareToNext(true);
  std::vector<std::pair<QString, QString>> Compared;
  Recorder.OnNotification = [&](const SeenNotice& N) {
    if (N.Kind != wnFileHashed || !N.Record) return;
    const auto Result = Controller->CheckCompareModes(*N.Record, [&](const HashedFile& A, const HashedFile& B) {
      Compared.emplace_back(PathFromNative(A.file_path), PathFromNative(B.file_path));
      return A.hash_list.GetDigest(htMD5) == B.hash_list.GetDigest(htMD5);
    });
    EXPECT_TRUE(Result.compared);
    EXPECT_TRUE(Result.matched);
  };
  Queue.Push(Native(File("B", "same")));
  ASSERT_TRUE(WaitDone(2));
  ASSERT_EQ(Compared.size(), 1u);
  EXPECT_EQ(Compared[0], std::make_pair(Dir.filePath("B"), Dir.filePath("A")));
  EXPECT_FALSE(Controller->CompareModes().CompareToNext());
}

TEST_F(HashControllerTest, EndingWhileBusyStopsTheWorkerAndTheQueueServesTheNextController) {
  Queue.Push(Native(SlowFile("big")));
  Queue.Push(Native(File("left", "l")));
  bool Busy = false;
  Recorder.OnNotification = [&](const SeenNotice& N) { Busy = Busy || BlockReadOf(N, 1); };
  Start({htMD2});
  ASSERT_TRUE(RunUntil([&] { return Busy; }));
  const size_t SeenBefore = Recorder.Seen.size();
  Controller.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(Recorder.Seen.size(), SeenBefore) << "nothing is reported after the end";
  EXPECT_EQ(Queue.Count(), 1);

  Recorder = ControllerRecorder();
  Start({htMD5});
  ASSERT_TRUE(WaitDone(1));
  EXPECT_EQ(Controller->FileLog().Items(0)->hash_list.GetDigest(htMD5), DigestOf(htMD5, "l"));
}

TEST_F(HashControllerTest, SpeedIsTheBytesReadSinceTheLastSample) {
  Start({htCRC32});
  Controller->ResetSpeedMeter();
  QThread::msleep(5);
  EXPECT_EQ(Controller->SampleSpeed(), 0);  // nothing read
  Queue.Push(Native(File("data", QByteArray(1 << 20, 'd'))));
  ASSERT_TRUE(WaitDone(1));
  EXPECT_EQ(Controller->TotalBytes(), 1 << 20);
  EXPECT_GT(Controller->SampleSpeed(), 0);
  EXPECT_EQ(Controller->SampleSpeed(), 0);
  // A reset after the run counts from the bytes read by then: nothing new, no speed.
  Queue.Push(Native(File("more", QByteArray(1 << 20, 'm'))));
  ASSERT_TRUE(WaitDone(2));
  Controller->ResetSpeedMeter();
  QThread::msleep(5);
  EXPECT_EQ(Controller->SampleSpeed(), 0);
}

TEST_F(HashControllerTest, APathTheWorkerHasTakenStillWaitsUntilItsStartIsSeen) {
  Start({htMD2});
  const QString Big = SlowFile("big");
  Queue.Push(Native(Big));
  Queue.Push(Native(File("second", "2")));
  // The worker takes the first path at once; the start has not been handled here yet.
  while (Queue.Count() == 2) QThread::yieldCurrentThread();
  EXPECT_EQ(Queue.Count(), 1);
  EXPECT_EQ(Controller->WaitingCount(), 2);
  ASSERT_TRUE(RunUntil([&] { return Recorder.CountOf(wnFileStarted) == 1; }));
  EXPECT_EQ(Controller->WaitingCount(), 1);
  Controller->Cancel();
  ASSERT_TRUE(RunUntil([&] { return Recorder.CountOf(wnFileCancelled) == 1; }));
  EXPECT_EQ(Controller->WaitingCount(), 0);
}
