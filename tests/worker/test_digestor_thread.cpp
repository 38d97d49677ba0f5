// A real worker over real files: order, progress, skip, cancel, failures, type changes.
#include "worker_recorder.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

class DigestorThread : public ::testing::Test {
 protected:
  void SetUp() override { Worker = std::make_unique<HashWorker>(); }
  void Start(HashTypeSet Types = AllHashTypes()) {
    Worker->SetHashTypes(Types);
    Worker->SetQueue(&Queue);
    Recorder.Attach(*Worker);
    ASSERT_TRUE(Worker->StartRun());
  }
  QString File(const QString& Name, qint64 Size, char Fill = 'x') {
    const QString Path = Dir.filePath(Name);
    WriteFile(Path, Size, Fill);
    return Path;
  }
  // Big enough, and slow enough with MD2 alone, to be interrupted at a block boundary.
  QString SlowFile(const QString& Name) {
    const QString Path = Dir.filePath(Name);
    MakeSparseFile(Path, 64 << 20);
    return Path;
  }
  bool WaitIdle() {
    return Recorder.RunUntil([&] { return Recorder.CountOf(wnIdle) > 0 && Queue.Count() == 0 && !Worker->Active(); });
  }
  const RecordedNotification* FirstOf(WorkerNotification Kind, int From = 0) const {
    for (size_t I = static_cast<size_t>(From); I < Recorder.Seen.size(); ++I)
      if (Recorder.Seen[I].Kind == Kind) return &Recorder.Seen[I];
    return nullptr;
  }
  static QString ExpectedDigest(HashType Type, const QByteArray& Content) { return DigestOf(Type, Content); }

  QTemporaryDir Dir;
  FileQueue Queue;
  WorkerRecorder Recorder;
  std::unique_ptr<HashWorker> Worker;  // ends before the recorder and the queue go
};

}  // namespace

TEST_F(DigestorThread, HashesPathsInQueueOrderWithEveryStageAnnounced) {
  const QStringList Paths{File("A", 10, 'a'), File("B", 20, 'b'), File("C", 30, 'c')};
  for (const QString& P : Paths) Queue.Push(Native(P));
  Start({htMD5});
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(Recorder.Log.Count(), 3);
  for (int I = 0; I < 3; ++I) {
    const HashedFile* R = Recorder.Log.Items(I);
    EXPECT_EQ(R->file_path, Paths[I]);
    EXPECT_TRUE(R->properties.valid);
    EXPECT_EQ(R->properties.size, 10 * (I + 1));
    EXPECT_EQ(R->hash_list.HashTypes(), HashTypeSet{htMD5});
    EXPECT_EQ(R->hash_list.GetDigest(htMD5),
              ExpectedDigest(htMD5, QByteArray(10 * (I + 1), static_cast<char>('a' + I))));
  }
  // Started, busy, then per file: started, properties, progress 0 and 100, progress 100, hashed; then idle.
  EXPECT_EQ(Recorder.Kinds(), QStringLiteral("0 7 2 4 5 5 5 3 2 4 5 5 5 3 2 4 5 5 5 3 8"));
}

TEST_F(DigestorThread, ProgressPerBlock) {
  const struct {
    qint64 Size;
    std::vector<std::int64_t> Progress;
  } Cases[] = {{262145, {0, 99, 100, 100}}, {262144, {0, 100, 100}}, {0, {0, 100}}, {786432, {0, 33, 66, 100, 100}}};
  for (const auto& C : Cases) Queue.Push(Native(File(QString::number(C.Size), C.Size)));
  Start({htCRC32, htMD5});
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(Recorder.Log.Count(), 4);
  for (int I = 0; I < 4; ++I) EXPECT_EQ(Recorder.Progress(Recorder.Log.Items(I)), Cases[I].Progress) << Cases[I].Size;
  const HashedFile* Empty = Recorder.Log.Items(2);
  EXPECT_EQ(Empty->hash_list.GetDigest(htMD5), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
  EXPECT_EQ(Empty->hash_list.GetDigest(htCRC32), QStringLiteral("00000000"));
  EXPECT_EQ(Worker->TotalBytes(), 262145 + 262144 + 786432);
}

TEST_F(DigestorThread, SkipDuringTheSecondOfThree) {
  const QString First = File("first", 100), Second = SlowFile("second"), Third = File("third", 100);
  for (const QString& P : {First, Second, Third}) Queue.Push(Native(P));
  // Once only: progress of the second file posted before the skip took effect still arrives.
  bool Skipped = false;
  Recorder.OnNotification = [&](const RecordedNotification& N) {
    if (N.Kind == wnProgress && N.Value > 0 && Recorder.Log.Count() == 2 && !Skipped) {
      Worker->RequestSkip();
      Skipped = true;
    }
  };
  Start({htMD2});
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(Recorder.Log.Count(), 3);
  EXPECT_TRUE(Recorder.Log.Items(0)->hash_list.HasDigest(htMD2));
  EXPECT_TRUE(Recorder.Log.Items(1)->hash_list.HashTypes().IsEmpty());
  EXPECT_TRUE(Recorder.Log.Items(2)->hash_list.HasDigest(htMD2));
  ASSERT_EQ(Recorder.CountOf(wnFileCancelled), 1);
  // The cancellation of the second comes right before the start of the third.
  for (size_t I = 0; I < Recorder.Seen.size(); ++I) {
    if (Recorder.Seen[I].Kind != wnFileCancelled) continue;
    EXPECT_EQ(Recorder.Seen[I].Text, Second);
    ASSERT_LT(I + 1, Recorder.Seen.size());
    EXPECT_EQ(Recorder.Seen[I + 1].Kind, wnFileStarted);
    EXPECT_EQ(Recorder.Seen[I + 1].Record->file_path, Third);
  }
}

TEST_F(DigestorThread, CancelWithFiveMoreQueued) {
  const QString Big = SlowFile("big");
  Queue.Push(Native(Big));
  for (int I = 0; I < 5; ++I) Queue.Push(Native(File(QStringLiteral("more%1").arg(I), 10)));
  Recorder.OnNotification = [&](const RecordedNotification& N) {
    if (N.Kind == wnProgress && N.Value > 0 && Queue.Count() == 5) {
      Queue.Clear();
      Worker->RequestSkip();
    }
  };
  Start({htMD2});
  ASSERT_TRUE(Recorder.RunUntil([&] { return Recorder.CountOf(wnFileCancelled) > 0; }));
  EXPECT_EQ(Recorder.Log.Count(), 1) << "the others are never started";
  const auto& Last = Recorder.Seen.back();
  EXPECT_EQ(Last.Kind, wnFileCancelled);
  EXPECT_EQ(Last.Text, Big);
  EXPECT_EQ(Recorder.Seen[Recorder.Seen.size() - 2].Kind, wnIdle);
}

TEST_F(DigestorThread, FileDeletedAfterQueuing) {
  const QString Gone = File("gone", 10);
  Queue.Push(Native(Gone));
  QFile::remove(Gone);
  const QString Next = File("next", 10);
  Queue.Push(Native(Next));
  Start();
  ASSERT_TRUE(WaitIdle());
  const auto* Error = FirstOf(wnError);
  ASSERT_NE(Error, nullptr);
  // The reason is the system's, and the path is named once.
  EXPECT_EQ(Error->Text, QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(Gone));
  ASSERT_EQ(Recorder.Log.Count(), 2);
  EXPECT_TRUE(Recorder.Log.Items(0)->hash_list.HashTypes().IsEmpty());
  EXPECT_EQ(Recorder.Log.Items(1)->hash_list.HashTypes(), AllHashTypes()) << "the worker goes on";
}

TEST_F(DigestorThread, ChangeOfTypesAppliesFromTheNextFile) {
  Queue.Push(Native(SlowFile("big")));
  Queue.Push(Native(File("small", 10)));
  bool Changed = false;
  Recorder.OnNotification = [&](const RecordedNotification& N) {
    if (N.Kind == wnProgress && N.Value > 0 && Recorder.Log.Count() == 1 && !Changed) {
      Worker->SetHashTypes({htMD5});
      Worker->RequestSkip();  // the big file's types are already fixed; no need to wait for it
      Changed = true;
    }
  };
  Start({htMD2});
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(Recorder.Log.Count(), 2);
  EXPECT_EQ(Recorder.Log.Items(1)->hash_list.HashTypes(), HashTypeSet{htMD5});
}

TEST_F(DigestorThread, TypesAreReadOnceAtTheStartOfAFile) {
  const QString Big = Dir.filePath("big");
  MakeSparseFile(Big, 8 << 20);
  Queue.Push(Native(Big));
  bool Changed = false;
  Recorder.OnNotification = [&](const RecordedNotification& N) {
    if (N.Kind == wnProgress && N.Value > 0 && !Changed) {
      Worker->SetHashTypes({htMD5});
      Changed = true;
    }
  };
  Start({htSHA512, htMD2});
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(Recorder.Log.Count(), 1);
  EXPECT_TRUE(Changed);
  EXPECT_EQ(Recorder.Log.Items(0)->hash_list.HashTypes(), (HashTypeSet{htSHA512, htMD2}));
  EXPECT_EQ(Recorder.Log.Items(0)->hash_list.GetDigest(htSHA512), ExpectedDigest(htSHA512, QByteArray(8 << 20, '\0')));
}

TEST_F(DigestorThread, SmallFilesShareTheirWakes) {
  // A wake at most every 2 ms while the worker works, and one before it waits: however
  // many small files, the receiver is not woken for each.
  constexpr int Files = 300;
  for (int I = 0; I < Files; ++I) Queue.Push(Native(File(QStringLiteral("s%1").arg(I), 100)));
  QElapsedTimer Clock;
  Clock.start();
  Start({htMD5});
  ASSERT_TRUE(WaitIdle());
  const qint64 Elapsed = Clock.elapsed();
  EXPECT_EQ(Recorder.CountOf(wnFileHashed), Files);
  EXPECT_EQ(Recorder.Kinds().count(QStringLiteral("2 4 5 5 5 3")), Files) << "every stage of every file, in order";
  EXPECT_LE(Recorder.Wakes, Elapsed / 2 + 3) << "in " << Elapsed << " ms";
}

namespace {
// Counts its wakes and takes nothing by itself: the test takes the notices when it likes.
class IdleReceiver final : public NoticeReceiver {
 public:
  void NoticesWaiting() override { ++Wakes; }
  std::atomic<int> Wakes{0};
};
}  // namespace

// A receiver that falls behind holds the worker back at a bounded number of waiting
// notices (128 for a worker on one core) instead of letting them pile up; what it takes
// later is every stage of every file, in order. Detaching or ending the run lets a held
// worker go at once.
TEST_F(DigestorThread, AReceiverThatFallsBehindHoldsTheWorkerBack) {
  constexpr int Files = 100;  // six notices each: far more than may wait
  for (int I = 0; I < Files; ++I) Queue.Push(Native(File(QStringLiteral("s%1").arg(I), 10)));
  Worker = std::make_unique<HashWorker>(1);
  IdleReceiver Receiver;
  // The worker ends before its receiver goes, also when an assertion ends the test early.
  const struct EndWorker {
    std::unique_ptr<HashWorker>& worker;
    ~EndWorker() { worker.reset(); }
  } end_worker{Worker};
  Worker->SetHashTypes({htMD5});
  Worker->SetQueue(&Queue);
  Worker->SetReceiver(&Receiver);
  ASSERT_TRUE(Worker->StartRun());
  const auto WaitUntilHeld = [&] { ASSERT_TRUE(RunEventsUntil([&] { return Worker->HeldBack(); }, 20000)); };
  WaitUntilHeld();
  WorkerNotices Taken;
  Worker->TakeNotices(Taken);
  EXPECT_EQ(Taken.size(), 128u);
  EXPECT_GT(Queue.Count(), 0) << "the held worker took no further files";
  QElapsedTimer Clock;
  Clock.start();
  int Hashed = 0;
  while (Hashed < Files && Clock.elapsed() < 20000) {
    WorkerNotices Batch;
    Worker->TakeNotices(Batch);
    EXPECT_LE(Batch.size(), 128u);
    for (WorkerNotice& N : Batch) Taken.push_back(std::move(N));
    Hashed = static_cast<int>(
        std::count_if(Taken.begin(), Taken.end(), [](const WorkerNotice& N) { return N.kind == wnFileHashed; }));
    QThread::msleep(1);
  }
  ASSERT_EQ(Hashed, Files);
  std::uint64_t Expected = 1;
  for (const WorkerNotice& N : Taken) {
    if (N.kind != wnFileHashed) continue;
    EXPECT_EQ(N.file_number, Expected++);
  }

  // Held again, then let go: by a detach (the files go on unannounced), and by the end.
  for (int I = 0; I < Files; ++I) Queue.Push(Native(Dir.filePath(QStringLiteral("s%1").arg(I))));
  WaitUntilHeld();
  EXPECT_GT(Queue.Count(), 0);
  Worker->Detach();
  ASSERT_TRUE(RunEventsUntil([&] { return Queue.Count() == 0 && !Worker->Active(); }, 20000));
  for (int I = 0; I < Files; ++I) Queue.Push(Native(Dir.filePath(QStringLiteral("s%1").arg(I))));
  Worker->SetReceiver(&Receiver);
  WaitUntilHeld();
  EXPECT_GT(Queue.Count(), 0);
  Clock.restart();
  Worker.reset();  // asks the run to end and joins it
  EXPECT_LT(Clock.elapsed(), 5000);
}

TEST_F(DigestorThread, DetachedTargetGetsNothingAndNothingLeaks) {
  for (int I = 0; I < 3; ++I) Queue.Push(Native(File(QStringLiteral("f%1").arg(I), 1000)));
  Queue.Push(Native(Dir.filePath("missing")));
  Worker->SetHashTypes(AllHashTypes());
  Worker->SetQueue(&Queue);
  ASSERT_TRUE(Worker->StartRun());  // never given a target
  ASSERT_TRUE(Recorder.RunUntil([&] { return Queue.Count() == 0 && !Worker->Active(); }));
  Recorder.RunUntil([] { return false; }, 300);
  Worker.reset();  // ends the run; records it kept are freed (checked by LeakSanitizer)
  EXPECT_TRUE(Recorder.Seen.empty());
}

TEST_F(DigestorThread, DetachDuringAFileStopsAllNotifications) {
  Queue.Push(Native(SlowFile("big")));
  Queue.Push(Native(File("after", 10)));
  size_t SeenAtDetach = 0;
  Recorder.OnNotification = [&](const RecordedNotification& N) {
    if (N.Kind == wnProgress && N.Value > 0 && SeenAtDetach == 0) {
      Worker->Detach();
      Worker->RequestSkip();
      SeenAtDetach = Recorder.Seen.size();
    }
  };
  Start({htMD2});
  ASSERT_TRUE(Recorder.RunUntil([&] { return SeenAtDetach > 0 && Queue.Count() == 0 && !Worker->Active(); }));
  Recorder.RunUntil([] { return false; }, 300);
  // What was already posted may still arrive, but no file after the detach is announced.
  EXPECT_EQ(Recorder.Log.Count(), 1);
  EXPECT_EQ(Recorder.CountOf(wnIdle), 0);
}

TEST_F(DigestorThread, NoQueueIsReportedAndEndsTheRun) {
  Recorder.Attach(*Worker);
  ASSERT_TRUE(Worker->StartRun());
  ASSERT_TRUE(Recorder.RunUntil([&] { return Worker->RunEnded(); }));
  Recorder.RunUntil([&] { return Recorder.Seen.size() >= 2; }, 2000);
  ASSERT_EQ(Recorder.Seen.size(), 2u);
  EXPECT_EQ(Recorder.Seen[0].Kind, wnThreadStarted);
  EXPECT_EQ(Recorder.Seen[1].Kind, wnError);
  EXPECT_EQ(Recorder.Seen[1].Text, QStringLiteral("Thread queues are not assigned"));
}

TEST_F(DigestorThread, EmptyQueuePostsOnlyThreadStarted) {
  Start();
  Recorder.RunUntil([] { return false; }, 700);
  EXPECT_EQ(Recorder.Kinds(), QStringLiteral("0"));
}

// The run ends long before anyone joins it: destroying the worker afterwards touches what
// the run read and wrote.
TEST_F(DigestorThread, AWorkerWhoseRunEndedLongBeforeIsDestroyedSafely) {
  ASSERT_TRUE(Worker->StartRun());  // no queue and no target: the run ends at once
  ASSERT_TRUE(Recorder.RunUntil([&] { return Worker->RunEnded(); }));
  Recorder.RunUntil([] { return false; }, 50);
  Worker.reset();
}

// --- the digestor threads ----------------------------------------------------------

namespace {

// Bytes that differ from block to block, so that a block hashed twice, dropped or out of
// order changes every digest.
QByteArray Noise(qint64 Size, std::uint32_t Seed) {
  QByteArray Bytes(Size, Qt::Uninitialized);
  std::uint32_t X = Seed * 2654435761u + 1;
  for (char& C : Bytes) {
    X = X * 1664525u + 1013904223u;
    C = static_cast<char>(X >> 24);
  }
  return Bytes;
}

// The worker with DigestorThreads threads for its digestors: 1 hashes on the worker's own
// thread, 2 groups the types, kHashTypeCount - 1 (ten) gives each type its own.
class DigestorThreadPool : public DigestorThread, public ::testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override { Worker = std::make_unique<HashWorker>(GetParam()); }
};

constexpr qint64 Block = 262144;
constexpr qint64 Ring = 8 * Block;
constexpr qint64 ED2KChunk = 9728000;

}  // namespace

TEST_P(DigestorThreadPool, DigestsOfBoundarySizesEqualThoseOfOnePiece) {
  // One block or less never leaves the worker's thread; two blocks start the pool; the ring
  // fills and wraps; around one ED2K chunk MD4 serves ED2K or does not. MD2 is left out of
  // the chunk sizes only to keep the test short.
  const HashTypeSet AllButMD2 = HashTypeSet::FromMask(AllHashTypes().Mask() & ~HashTypeSet{htMD2}.Mask());
  const struct {
    qint64 Size;
    HashTypeSet Types;
  } Cases[] = {{0, AllHashTypes()},
               {1, AllHashTypes()},
               {Block - 1, AllHashTypes()},
               {Block, AllHashTypes()},
               {Block + 1, AllHashTypes()},
               {2 * Block, AllHashTypes()},
               {Ring, AllHashTypes()},
               {Ring + 1, AllHashTypes()},
               {Ring + Block + 7, AllHashTypes()},
               {ED2KChunk - 1, AllButMD2},
               {ED2KChunk, AllButMD2},
               {ED2KChunk + 1, AllButMD2},
               {2 * ED2KChunk, {htMD4, htED2K}},
               {3 * Block, {htMD4, htED2K}},
               // BLAKE3 spreads whole blocks over threads of its own, alone and beside others.
               {ED2KChunk + 1, {htBLAKE3}},
               {Ring + Block + 7, {htBLAKE3, htMD5, htSHA256, htCRC32}}};
  std::vector<QByteArray> Contents;
  for (const auto& C : Cases) {
    Contents.push_back(Noise(C.Size, static_cast<std::uint32_t>(Contents.size())));
    WriteFile(Dir.filePath(QString::number(Contents.size())), Contents.back());
  }
  // One file at a time, each queued with its types once the one before it is hashed: the
  // types are read when a file starts.
  size_t Pushed = 0;
  const auto PushNext = [&] {
    Worker->SetHashTypes(Cases[Pushed].Types);
    Queue.Push(Native(Dir.filePath(QString::number(++Pushed))));
  };
  Recorder.OnNotification = [&](const RecordedNotification& N) {
    if ((N.Kind == wnFileHashed || N.Kind == wnError) && Pushed < std::size(Cases)) PushNext();
  };
  PushNext();
  Start(Cases[0].Types);
  const auto AllDone = [&] {
    return Recorder.CountOf(wnFileHashed) + Recorder.CountOf(wnError) == static_cast<int>(std::size(Cases));
  };
  ASSERT_TRUE(Recorder.RunUntil(AllDone, 300000));
  EXPECT_EQ(Recorder.CountOf(wnError), 0);
  for (size_t I = 0; I < std::size(Cases); ++I) {
    const HashedFile* R = Recorder.Log.Items(static_cast<int>(I));
    EXPECT_EQ(R->hash_list.HashTypes(), Cases[I].Types) << Cases[I].Size;
    ForEachHashType([&](HashType T) {
      if (!Cases[I].Types.Contains(T)) return;
      EXPECT_EQ(R->hash_list.GetDigest(T), ExpectedDigest(T, Contents[I]).toStdString())
          << HashTypeToString(T) << " " << Cases[I].Size;
    });
  }
}

TEST_P(DigestorThreadPool, SkipMidFileLeavesTheNextFileRight) {
  const QByteArray Last = Noise(3 * Block + 5, 7);
  const QString First = SlowFile("first"), Second = Dir.filePath("second");
  WriteFile(Second, Last);
  Queue.Push(Native(First));
  Queue.Push(Native(Second));
  bool Skipped = false;
  Recorder.OnNotification = [&](const RecordedNotification& N) {
    if (N.Kind == wnProgress && N.Value > 0 && Recorder.Log.Count() == 1 && !Skipped) {
      Worker->RequestSkip();
      Skipped = true;
    }
  };
  Start({htMD2, htSHA1, htMD5, htCRC32});
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(Recorder.Log.Count(), 2);
  EXPECT_TRUE(Recorder.Log.Items(0)->hash_list.HashTypes().IsEmpty());
  ASSERT_EQ(Recorder.CountOf(wnFileCancelled), 1);
  EXPECT_LT(Worker->TotalBytes(), (64 << 20) + Last.size()) << "the skipped file was read to its end";
  // The threads left the skipped file's blocks behind: the next file's digests are its own.
  for (HashType T : {htMD2, htSHA1, htMD5, htCRC32})
    EXPECT_EQ(Recorder.Log.Items(1)->hash_list.GetDigest(T), ExpectedDigest(T, Last)) << HashTypeToString(T);
}

// BLAKE3 runs ahead of MD2 until the ring is full, its threads waiting for the next block.
// Once the file is cancelled they must sleep while the worker idles, and the next file's
// BLAKE3 is its own.
TEST_P(DigestorThreadPool, CancelMidFileWithBlake3LeavesNoThreadBusy) {
  Queue.Push(Native(SlowFile("first")));
  Recorder.OnNotification = [&](const RecordedNotification& N) {
    if (N.Kind == wnProgress && N.Value > 0 && Recorder.CountOf(wnFileCancelled) == 0) Worker->RequestSkip();
  };
  Start({htMD2, htBLAKE3, htSHA1});
  ASSERT_TRUE(WaitIdle());
  // The cancelled file is reported after the idle, possibly in the next batch.
  ASSERT_TRUE(Recorder.RunUntil([&] { return Recorder.CountOf(wnFileCancelled) == 1; }));
  const auto ProcessorSeconds = [] {
    timespec T{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) / 1e9;
  };
  QThread::msleep(20);
  const double Before = ProcessorSeconds();
  QThread::msleep(300);
  EXPECT_LT(ProcessorSeconds() - Before, 0.05) << "a thread keeps the processor busy while the worker idles";
  const QByteArray Next = Noise(5 * Block + 3, 11);
  const QString Path = Dir.filePath("next");
  WriteFile(Path, Next);
  Queue.Push(Native(Path));
  ASSERT_TRUE(Recorder.RunUntil([&] { return Recorder.CountOf(wnFileHashed) == 1; }));
  for (HashType T : {htMD2, htBLAKE3, htSHA1})
    EXPECT_EQ(Recorder.Log.Items(1)->hash_list.GetDigest(T), ExpectedDigest(T, Next)) << HashTypeToString(T);
}

TEST_P(DigestorThreadPool, CancelMidFileStopsTheRun) {
  const QString Big = SlowFile("big");
  Queue.Push(Native(Big));
  for (int I = 0; I < 3; ++I) Queue.Push(Native(File(QStringLiteral("more%1").arg(I), 10)));
  Recorder.OnNotification = [&](const RecordedNotification& N) {
    if (N.Kind == wnProgress && N.Value > 0 && Queue.Count() == 3) {
      Queue.Clear();
      Worker->RequestSkip();
    }
  };
  Start({htMD2, htSHA512, htRIPEMD160});
  ASSERT_TRUE(Recorder.RunUntil([&] { return Recorder.CountOf(wnFileCancelled) > 0; }));
  EXPECT_EQ(Recorder.Log.Count(), 1) << "the others are never started";
  EXPECT_EQ(Recorder.CountOf(wnFileHashed), 0);
  EXPECT_EQ(Recorder.Seen.back().Kind, wnFileCancelled);
  EXPECT_LT(Worker->TotalBytes(), 64 << 20);
  // The worker is ready for more, with the same threads.
  const QByteArray After = Noise(2 * Block + 1, 9);
  const QString Path = Dir.filePath("after");
  WriteFile(Path, After);
  Queue.Push(Native(Path));
  ASSERT_TRUE(Recorder.RunUntil([&] { return Recorder.CountOf(wnFileHashed) == 1; }));
  EXPECT_EQ(Recorder.Log.Items(1)->hash_list.GetDigest(htSHA512), ExpectedDigest(htSHA512, After));
}

INSTANTIATE_TEST_SUITE_P(Threads, DigestorThreadPool, ::testing::Values(1u, 2u, unsigned{kHashTypeCount - 1}),
                         [](const ::testing::TestParamInfo<unsigned>& Info) { return std::to_string(Info.param); });

// Names are the system's bytes end to end: a name that is not UTF-8 is opened and logged as
// those bytes, and a message about it shows each stray byte as U+FFFD.
TEST_F(DigestorThread, NamesThatAreNotUtf8AreHashedByTheirBytesAndNamedReadable) {
  const std::string Folder = Native(Dir.path());
  const std::string Latin1 = Folder + "/caf\xE9.txt", Gone = Folder + "/gone\xFF";
  {
    std::FILE* F = std::fopen(Latin1.c_str(), "wb");
    ASSERT_NE(F, nullptr);
    std::fputs("abc", F);
    std::fclose(F);
  }
  Queue.Push(std::vector<std::string>{Latin1, Gone});
  Start({htMD5});
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(Recorder.Log.Count(), 2);
  EXPECT_EQ(Recorder.Log.Items(0)->file_path, Latin1);
  EXPECT_EQ(Recorder.Log.Items(0)->hash_list.GetDigest(htMD5), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Recorder.Log.Items(1)->file_path, Gone);
  const RecordedNotification* Error = FirstOf(wnError);
  ASSERT_NE(Error, nullptr);
  EXPECT_EQ(Error->Text.toStdString(),
            "Cannot open file \"" + Folder + "/gone\xEF\xBF\xBD\". No such file or directory");
}
