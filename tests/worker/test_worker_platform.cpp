// Inputs this platform adds: FIFOs, folders and devices named as files, files that change
// while read, unreadable files, and files over 4 GiB.
#include "path_codec.h"
#include "worker_recorder.h"

#include <gtest/gtest.h>
#include <zlib.h>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <functional>
#include <thread>

namespace {

class WorkerPlatform : public ::testing::Test {
 protected:
  void Start(HashTypeSet Types, std::function<void(const QString&, std::int64_t)> Hook = {}) {
    Worker = std::make_unique<HashWorker>();
    Worker->SetHashTypes(Types);
    if (Hook)
      Worker->SetBlockReadHook(
          [Hook = std::move(Hook)](const std::string& Path, std::int64_t Read) { Hook(PathFromNative(Path), Read); });
    Worker->SetQueue(&Queue);
    Recorder.Attach(*Worker);
    ASSERT_TRUE(Worker->StartRun());
  }
  bool WaitIdle(int TimeoutMs = 20000) {
    return Recorder.RunUntil([&] { return Recorder.CountOf(wnIdle) > 0 && Queue.Count() == 0 && !Worker->Active(); },
                             TimeoutMs);
  }
  QStringList Texts(WorkerNotification Kind) const {
    QStringList E;
    for (const auto& S : Recorder.Seen)
      if (S.Kind == Kind) E << S.Text;
    return E;
  }
  QStringList Errors() const { return Texts(wnError); }
  QTemporaryDir Dir;
  FileQueue Queue;
  WorkerRecorder Recorder;
  std::unique_ptr<HashWorker> Worker;
};

}  // namespace

// What the user names is read whatever it is: a FIFO (once, to its end), /dev/null; a
// folder is refused with the system's reason, and the worker goes on.
TEST_F(WorkerPlatform, FifosAndDevicesAreReadAndAFolderIsAnError) {
  const QString Fifo = Dir.filePath("fifo");
  ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
  const QString Ok = Dir.filePath("ok");
  WriteFile(Ok, 5);
  for (const QString& P : {Fifo, Dir.path(), QStringLiteral("/dev/null"), Ok}) Queue.Push(::Native(P));
  std::thread Writer([&] {
    const int Fd = ::open(QFile::encodeName(Fifo).constData(), O_WRONLY);
    EXPECT_EQ(::write(Fd, "through the fifo", 16), 16);
    ::close(Fd);
  });
  Start({htMD5});
  ASSERT_TRUE(WaitIdle());
  Writer.join();
  EXPECT_EQ(Errors(),
            QStringList{QStringLiteral("Cannot open file \"%1\". Is a directory").arg(Dir.path())});
  ASSERT_EQ(Recorder.Log.Count(), 4);
  EXPECT_EQ(Recorder.Log.Items(0)->hash_list.GetDigest(htMD5), DigestOf(htMD5, "through the fifo"));
  EXPECT_EQ(Recorder.Log.Items(2)->hash_list.GetDigest(htMD5), DigestOf(htMD5, QByteArray()));
  EXPECT_TRUE(Recorder.Log.Items(3)->hash_list.HasDigest(htMD5));
}

// A FIFO whose writer sends nothing keeps the read waiting: a skip ends the wait at once
// (the file is cancelled, the next one hashed), and so does the end of the run.
TEST_F(WorkerPlatform, SkipAndTheEndOfTheRunEndAReadWaitingForAFifo) {
  const QString Fifo = Dir.filePath("fifo");
  ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
  const QString Ok = Dir.filePath("ok");
  WriteFile(Ok, 5);
  Queue.Push(::Native(QStringList{Fifo, Ok, Fifo}));
  bool Skipped = false;
  Recorder.OnNotification = [&](const RecordedNotification& N) {
    if (N.Kind == wnProgress && N.Record && PathFromNative(N.Record->file_path) == Fifo && !Skipped) {
      Skipped = true;
      Worker->RequestSkip();
    }
  };
  Start({htMD5});
  ASSERT_TRUE(Recorder.RunUntil([&] { return Recorder.CountOf(wnFileStarted) == 3; }));
  EXPECT_EQ(Recorder.CountOf(wnFileCancelled), 1);
  EXPECT_EQ(Recorder.CountOf(wnFileHashed), 1);
  ASSERT_TRUE(Recorder.RunUntil([&] { return Recorder.CountOf(wnProgress) >= 4; }));  // the second fifo waits
  QElapsedTimer Clock;
  Clock.start();
  Worker->RequestTerminate();
  Worker->WaitForEnd();
  EXPECT_LT(Clock.elapsed(), 5000) << "the wait ended with the run";
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join('\n').toStdString();
}

// A file that changes while it is read gets no digest of the mixed bytes. The hook runs on
// the worker's thread after the first block, so the change always falls mid-read. A small
// file is read once more and, settled, gets the digest of what it holds then; one that
// changes again, or one too big to read twice, is an error.
TEST_F(WorkerPlatform, FileChangingWhileReadGetsNoDigestOfTheMixedBytes) {
  constexpr std::int64_t Block = DigestorPipeline::kBlockSize;
  struct TCase {
    const char* Name;
    std::int64_t Size;
    bool EveryRead;  // changed during the second read as well
    bool Append;     // else overwritten in place
    bool Hashed;
  } Cases[] = {
      {"appended, small", 3 * Block, false, true, true},
      {"overwritten in place, small", 3 * Block, false, false, true},
      {"appended on every read", 3 * Block, true, true, false},
      {"overwritten on every read", 3 * Block, true, false, false},
      {"appended, too big to read twice", HashWorker::kRereadLimit + Block, false, true, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const QString Path = Dir.filePath(QString::fromLatin1(C.Name).replace(' ', '_').replace(',', '_'));
    MakeSparseFile(Path, C.Size);
    const QByteArray Native = QFile::encodeName(Path);
    const timespec Old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Native.constData(), Old, 0), 0);
    int Changes = 0;
    Recorder.Seen.clear();
    Recorder.Log.Clear();
    Start({htSHA256, htCRC32}, [&](const QString& Read, std::int64_t Bytes) {
      if (Read != Path || Bytes != Block || (Changes > 0 && !C.EveryRead)) return;
      ++Changes;
      const int Fd = ::open(Native.constData(), O_WRONLY | (C.Append ? O_APPEND : 0));
      ASSERT_GE(Fd, 0);
      // In place: over the block just read, so that the bytes read mix the two states.
      ASSERT_EQ(::write(Fd, "changed", 7), 7);
      ::close(Fd);
    });
    Queue.Push(::Native(Path));
    ASSERT_TRUE(WaitIdle(60000));
    Worker.reset();
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Now = C.Size <= HashWorker::kRereadLimit ? F.readAll() : QByteArray();
    if (C.Hashed) {
      EXPECT_TRUE(Errors().isEmpty()) << Errors().join('\n').toStdString();
      EXPECT_EQ(Texts(wnNote),
                QStringList{QStringLiteral("File \"%1\" changed while it was read; it was read again").arg(Path)});
      ASSERT_EQ(Recorder.Log.Count(), 1);
      EXPECT_EQ(Recorder.Log.Items(0)->hash_list.GetDigest(htSHA256), DigestOf(htSHA256, Now));
      EXPECT_EQ(Recorder.Log.Items(0)->properties.size, Now.size());
    } else {
      EXPECT_EQ(
          Errors(),
          QStringList{QStringLiteral("Cannot read file \"%1\". It changed while it was read").arg(Path)});
      EXPECT_EQ(Recorder.CountOf(wnFileHashed), 0);
      EXPECT_EQ(Changes, C.EveryRead ? 2 : 1);
    }
    QFile::remove(Path);
  }
}

// A file that shrinks under the read ends early; it changed, and read again it has settled.
TEST_F(WorkerPlatform, FileShrinkingWhileReadIsReadAgain) {
  const QString Path = Dir.filePath("shrinks");
  MakeSparseFile(Path, 16 << 20);
  bool Truncated = false;
  Queue.Push(::Native(Path));
  Start({htMD2}, [&](const QString&, std::int64_t) {
    if (!Truncated) Truncated = QFile::resize(Path, 1000);
  });
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(Truncated);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join('\n').toStdString();
  EXPECT_EQ(Texts(wnNote).size(), 1);
  ASSERT_EQ(Recorder.Log.Count(), 1);
  EXPECT_EQ(Recorder.Log.Items(0)->hash_list.GetDigest(htMD2), DigestOf(htMD2, QByteArray(1000, '\0')));
}

TEST_F(WorkerPlatform, UnreadableFileReportsTheSystemText) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const QString Path = Dir.filePath("secret");
  WriteFile(Path, 10);
  ::chmod(QFile::encodeName(Path).constData(), 0);
  Queue.Push(::Native(Path));
  Start({htMD5});
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Errors(),
            QStringList{QStringLiteral("Cannot open file \"%1\". Permission denied").arg(Path)});
}

TEST_F(WorkerPlatform, FileOver4GiBHashesCorrectly) {
  const qint64 Size = (qint64(4) << 30) + 1000;
  const QString Path = Dir.filePath("huge");
  MakeSparseFile(Path, Size - 8);
  {
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::Append));
    F.write("tail-end");
  }
  // Independent reference: zlib over the same bytes.
  uLong Expected = crc32(0L, Z_NULL, 0);
  const QByteArray Zeros(1 << 20, '\0');
  qint64 Left = Size - 8;
  while (Left > 0) {
    const qint64 N = std::min<qint64>(Left, Zeros.size());
    Expected = crc32(Expected, reinterpret_cast<const Bytef*>(Zeros.constData()), static_cast<uInt>(N));
    Left -= N;
  }
  Expected = crc32(Expected, reinterpret_cast<const Bytef*>("tail-end"), 8);

  Queue.Push(::Native(Path));
  Start({htCRC32});
  ASSERT_TRUE(WaitIdle(180000));
  ASSERT_EQ(Recorder.Log.Count(), 1);
  const HashedFile* R = Recorder.Log.Items(0);
  EXPECT_EQ(R->properties.size, Size);
  EXPECT_EQ(R->hash_list.GetDigest(htCRC32), QStringLiteral("%1").arg(Expected, 8, 16, QLatin1Char('0')).toUpper());
  EXPECT_EQ(Worker->TotalBytes(), Size);
  const auto P = Recorder.Progress(R);
  EXPECT_TRUE(std::is_sorted(P.begin(), P.end()));
  EXPECT_EQ(P.back(), 100);
}
