// Inputs this platform adds: FIFOs, folders and devices named as files, files that shrink
// while read, unreadable files, and files over 4 GiB.
#include "WorkerRecorder.h"

#include <gtest/gtest.h>
#include <zlib.h>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class WorkerPlatform : public ::testing::Test {
 protected:
  void Start(THashTypes Types) {
    Worker = std::make_unique<TDigestorThread>();
    Worker->SetHashTypes(Types);
    Worker->SetQueue(&Queue);
    Recorder.Attach(*Worker);
    Worker->start();
  }
  bool WaitIdle(int TimeoutMs = 20000) {
    return Recorder.RunUntil([&] { return Recorder.CountOf(wnIdle) > 0 && Queue.Count() == 0 && !Worker->Active(); },
                             TimeoutMs);
  }
  QStringList Errors() const {
    QStringList E;
    for (const auto& S : Recorder.Seen)
      if (S.Kind == wnError) E << S.Text;
    return E;
  }
  QTemporaryDir Dir;
  TFileQueue Queue;
  TWorkerRecorder Recorder;
  std::unique_ptr<TDigestorThread> Worker;
};

}  // namespace

TEST_F(WorkerPlatform, NonRegularFilesAreErrorsAndTheWorkerGoesOn) {
  const QString Fifo = Dir.filePath("fifo");
  ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
  const QString Ok = Dir.filePath("ok");
  WriteFile(Ok, 5);
  for (const QString& P : {Fifo, Dir.path(), QStringLiteral("/dev/zero"), Ok}) Queue.Push(P);
  Start({htMD5});
  ASSERT_TRUE(WaitIdle());
  const QStringList E = Errors();
  ASSERT_EQ(E.size(), 3) << E.join('\n').toStdString();
  EXPECT_EQ(E[0], QStringLiteral("[EFOpenError] Cannot open file \"%1\". Not a regular file").arg(Fifo));
  EXPECT_TRUE(E[1].endsWith(QStringLiteral("Not a regular file")));
  EXPECT_TRUE(E[2].endsWith(QStringLiteral("Not a regular file")));
  EXPECT_TRUE(Recorder.Log.Items(3)->HashList.HasDigest(htMD5));
}

TEST_F(WorkerPlatform, FileShrinkingWhileReadIsAReadError) {
  const QString Path = Dir.filePath("shrinks");
  MakeSparseFile(Path, 64 << 20);
  bool Truncated = false;
  Recorder.OnNotification = [&](const TRecordedNotification& N) {
    if (N.Kind == wnProgress && N.Value > 0 && !Truncated) Truncated = QFile::resize(Path, 1000);
  };
  Queue.Push(Path);
  Start({htMD2});
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(Truncated);
  EXPECT_EQ(Errors(), QStringList{QStringLiteral("[EReadError] Stream read error")});
  EXPECT_EQ(Recorder.CountOf(wnFileHashed), 0);
}

TEST_F(WorkerPlatform, UnreadableFileReportsTheSystemText) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const QString Path = Dir.filePath("secret");
  WriteFile(Path, 10);
  ::chmod(QFile::encodeName(Path).constData(), 0);
  Queue.Push(Path);
  Start({htMD5});
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Errors(),
            QStringList{QStringLiteral("[EFOpenError] Cannot open file \"%1\". Permission denied").arg(Path)});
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

  Queue.Push(Path);
  Start({htCRC32});
  ASSERT_TRUE(WaitIdle(180000));
  ASSERT_EQ(Recorder.Log.Count(), 1);
  const THashFile* R = Recorder.Log.Items(0);
  EXPECT_EQ(R->Properties.Size, Size);
  EXPECT_EQ(R->HashList.GetDigest(htCRC32), QStringLiteral("%1").arg(Expected, 8, 16, QLatin1Char('0')).toUpper());
  EXPECT_EQ(Worker->TotalBytes(), Size);
  const auto P = Recorder.Progress(R);
  EXPECT_TRUE(std::is_sorted(P.begin(), P.end()));
  EXPECT_EQ(P.back(), 100);
}
