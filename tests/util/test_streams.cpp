// The file layer: what it reads whatever its kind, what it refuses, how short reads and
// failed creations fail, how a waiting read is ended, and how it tells a file that changed.
#include "exceptions.h"
#include "streams.h"

#include "path_codec.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <functional>
#include <thread>

namespace {

template <typename E, typename F>
QString CaughtMessage(F&& Action) {
  try {
    Action();
  } catch (const E& Error) {
    return QString::fromStdString(Error.Message());
  }
  return QStringLiteral("<no error>");
}

}  // namespace

// A FIFO opens without a writer; its first read waits for one and it is read once, to
// its end, as md5sum reads it.
TEST(FileStream, ReadsAFifoToItsEndOnceItsWriterComes) {
  QTemporaryDir Dir;
  const QString Fifo = Dir.filePath("fifo");
  ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
  FileStream S(PathToNativeString(Fifo), FileStream::fmOpenAny);
  EXPECT_FALSE(S.SizeIsLength());
  EXPECT_FALSE(S.WatchesChanges());
  std::thread Writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the read waits first
    const int Fd = ::open(QFile::encodeName(Fifo).constData(), O_WRONLY);
    for (int I = 0; I < 3; ++I) {
      EXPECT_EQ(::write(Fd, "part ", 5), 5);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(Fd);
  });
  EXPECT_EQ(QByteArray::fromStdString(S.ReadAll()), QByteArray("part part part "));
  Writer.join();
}

// What the program reads for itself (settings, storage) must be a regular file: a FIFO or
// a device is refused at once, never waited on.
TEST(FileStream, OpenReadRefusesAFifoAndADeviceWithoutBlocking) {
  QTemporaryDir Dir;
  const QString Fifo = Dir.filePath("fifo");
  ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
  for (const QString& Path : {Fifo, QStringLiteral("/dev/zero")}) {
    EXPECT_EQ(CaughtMessage<FileOpenError>([&] { FileStream S(PathToNativeString(Path), FileStream::fmOpenRead); }),
              QStringLiteral("Cannot open file \"%1\". Not a regular file").arg(Path));
  }
}

TEST(FileStream, DevicesAreReadAndAFolderIsRefusedWithTheSystemsReason) {
  {
    FileStream Null(PathToNativeString(QStringLiteral("/dev/null")), FileStream::fmOpenAny);
    EXPECT_EQ(QByteArray::fromStdString(Null.ReadAll()), QByteArray());
    FileStream Zero(PathToNativeString(QStringLiteral("/dev/zero")), FileStream::fmOpenAny);
    char Buffer[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    Zero.ReadBuffer(Buffer, 8);
    EXPECT_EQ(QByteArray(Buffer, 8), QByteArray(8, '\0'));
  }
  QTemporaryDir Dir;
  EXPECT_EQ(CaughtMessage<FileOpenError>([&] { FileStream S(PathToNativeString(Dir.path()), FileStream::fmOpenAny); }),
            QStringLiteral("Cannot open file \"%1\". Is a directory").arg(Dir.path()));
  const QString Missing = Dir.filePath("no/such/file");
  EXPECT_EQ(CaughtMessage<FileOpenError>([&] { FileStream S(PathToNativeString(Missing), FileStream::fmOpenRead); }),
            QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(Missing));
  EXPECT_TRUE(CaughtMessage<FileCreateError>([&] {
                FileStream S(PathToNativeString(Missing), FileStream::fmCreate);
              }).startsWith(QStringLiteral("Unable to create file \"%1\". ").arg(Missing)));
}

// A read error names the file and the system's reason, as md5sum's does.
TEST(FileStream, ReadErrorsNameTheFileAndTheReason) {
  FileStream Mem(PathToNativeString(QStringLiteral("/proc/self/mem")), FileStream::fmOpenRead);
  EXPECT_EQ(CaughtMessage<ReadError>([&] { QByteArray::fromStdString(Mem.ReadAll()); }),
            QStringLiteral("Cannot read file \"/proc/self/mem\". Input/output error"));
}

TEST(FileStream, ReadBufferPastTheEndSaysTheFileEndedEarly) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("short");
  {
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("0123456789");
  }
  FileStream S(PathToNativeString(Path), FileStream::fmOpenRead);
  EXPECT_EQ(S.Size(), 10);
  char Buffer[16];
  S.ReadBuffer(Buffer, 4);
  EXPECT_EQ(S.Position(), 4);
  EXPECT_EQ(CaughtMessage<ReadError>([&] { S.ReadBuffer(Buffer, 16); }),
            QStringLiteral("Cannot read file \"%1\". It ended early").arg(Path));
  MemoryStream M(std::string("ab"));
  EXPECT_EQ(CaughtMessage<ReadError>([&] { M.ReadBuffer(Buffer, 3); }), QStringLiteral("Stream read error"));
}

// A read waiting for a FIFO's writer (or its data) ends as soon as its token or the
// process's token is cancelled, and returns nothing; after a reset the wait is real again.
TEST(FileStream, CancelEndsAWaitingReadAtOnce) {
  QTemporaryDir Dir;
  const QString Fifo = Dir.filePath("fifo");
  ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
  ReadCancel Own;
  for (ReadCancel* Token : {&Own, &ProcessReadCancel()}) {
    FileStream S(PathToNativeString(Fifo), FileStream::fmOpenAny);
    S.SetCancel(&Own);
    std::thread Canceller([Token] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      Token->Cancel();
    });
    QElapsedTimer Clock;
    Clock.start();
    char Buffer[16];
    EXPECT_EQ(S.Read(Buffer, sizeof Buffer), 0);
    EXPECT_GE(Clock.elapsed(), 90) << "the read waited until the cancel";
    Canceller.join();
    EXPECT_TRUE(Token->Cancelled());
    Token->Reset();
    EXPECT_FALSE(Token->Cancelled());
  }
  // Reset: a writer's bytes are read again.
  FileStream S(PathToNativeString(Fifo), FileStream::fmOpenAny);
  S.SetCancel(&Own);
  const int Fd = ::open(QFile::encodeName(Fifo).constData(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(Fd, 0);
  ASSERT_EQ(::write(Fd, "data", 4), 4);
  ::close(Fd);
  EXPECT_EQ(QByteArray::fromStdString(S.ReadAll()), QByteArray("data"));
}

TEST(FileStream, ClosedStandardInputIsABadDescriptor) {
  SetStandardInputClosed(true);
  const QString M = CaughtMessage<FileOpenError>(
      [] { FileStream S(PathToNativeString(QStringLiteral("-")), FileStream::fmStandardInput); });
  SetStandardInputClosed(false);
  EXPECT_EQ(M, QStringLiteral("Cannot open file \"-\". Bad file descriptor"));
}

// What counts as a change of a regular file between its opening and the end of its read:
// its size, its modification or change time, or its path naming another file.
TEST(FileStream, TellsAFileThatChangedSinceItWasOpened) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("f");
  const QByteArray Native = QFile::encodeName(Path);
  const auto Make = [&] {
    QFile::remove(Path);
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("0123456789");
    F.close();
    // An hour old: a write within the clock's tick of its making still shows.
    const timespec Old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Native.constData(), Old, 0), 0);
  };
  const struct {
    const char* Name;
    std::function<void()> Change;
    bool Changed;
  } Cases[] = {
      {"untouched", [] {}, false},
      {"read again by another",
       [&] {
         QFile F(Path);
         F.open(QIODevice::ReadOnly);
         F.readAll();
       },
       false},
      {"appended",
       [&] {
         QFile F(Path);
         F.open(QIODevice::Append);
         F.write("+");
       },
       true},
      {"overwritten in place",
       [&] {
         QFile F(Path);
         F.open(QIODevice::ReadWrite);
         F.write("ABCDE");
       },
       true},
      {"made read-only", [&] { ::chmod(Native.constData(), 0400); }, true},
      {"replaced by a rename",
       [&] {
         const QString Other = Dir.filePath("other");
         QFile::copy(Path, Other);
         ::rename(QFile::encodeName(Other).constData(), Native.constData());
       },
       true},
      {"removed", [&] { QFile::remove(Path); }, true},
  };
  for (const auto& C : Cases) {
    Make();
    FileStream S(PathToNativeString(Path), FileStream::fmOpenRead);
    ASSERT_TRUE(S.WatchesChanges());
    char Buffer[4];
    S.ReadBuffer(Buffer, 4);
    C.Change();
    EXPECT_EQ(S.ChangedSinceOpened(), C.Changed) << C.Name;
  }
  // Pseudo-files change with every read: nothing is compared.
  FileStream Proc(PathToNativeString(QStringLiteral("/proc/self/stat")), FileStream::fmOpenRead);
  QByteArray::fromStdString(Proc.ReadAll());
  EXPECT_FALSE(Proc.WatchesChanges());
  EXPECT_FALSE(Proc.ChangedSinceOpened());
}

TEST(FileStream, CreateReplacesTheWholeOldContent) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("out");
  {
    FileStream S(PathToNativeString(Path), FileStream::fmCreate);
    S.WriteBuffer("a long old content", 18);
  }
  {
    FileStream S(PathToNativeString(Path), FileStream::fmCreate);
    S.WriteBuffer("new", 3);
  }
  QFile F(Path);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  EXPECT_EQ(F.readAll(), QByteArray("new"));
}

TEST(MemoryStream, ReadsBackWhatWasWritten) {
  MemoryStream S;
  S.WriteBuffer("hello", 5);
  EXPECT_EQ(S.Data(), "hello");
  MemoryStream R(std::string("abc"));
  EXPECT_EQ(QByteArray::fromStdString(R.ReadAll()), QByteArray("abc"));
  EXPECT_EQ(R.Read(nullptr, 1), 0);
}

TEST(FileStream, PseudoFilesAreMarkedToBeReadToTheirEnd) {
  QTemporaryDir Dir;
  const QString Empty = Dir.filePath("empty"), Full = Dir.filePath("full");
  QFile(Empty).open(QIODevice::WriteOnly);
  {
    QFile F(Full);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("data");
  }
  const struct {
    QString Path;
    bool SizeIsLength;
  } Cases[] = {
      {QStringLiteral("/proc/version"), false},                   // size 0, text inside
      {QStringLiteral("/sys/devices/system/cpu/online"), false},  // size 4096, a few bytes inside
      {Empty, false},
      {Full, true},
  };
  for (const auto& C : Cases) {
    if (!QFile::exists(C.Path)) continue;
    FileStream S(PathToNativeString(C.Path), FileStream::fmOpenRead);
    EXPECT_EQ(S.SizeIsLength(), C.SizeIsLength) << C.Path.toStdString();
    if (C.Path.startsWith(QLatin1String("/proc/")) || C.Path.startsWith(QLatin1String("/sys/"))) {
      EXPECT_FALSE(QByteArray::fromStdString(S.ReadAll()).isEmpty()) << "read to its end";
    }
  }
}

TEST(FileStream, StandardInputIsReadWhateverItIs) {
  int Pipe[2];
  ASSERT_EQ(::pipe(Pipe), 0);
  const int Saved = ::dup(0);
  ASSERT_EQ(::dup2(Pipe[0], 0), 0);
  ASSERT_EQ(::write(Pipe[1], "from a pipe", 11), 11);
  ::close(Pipe[1]);
  {
    FileStream S(PathToNativeString(QStringLiteral("-")), FileStream::fmStandardInput);
    EXPECT_FALSE(S.SizeIsLength());
    EXPECT_EQ(QByteArray::fromStdString(S.ReadAll()), QByteArray("from a pipe"));
    EXPECT_EQ(S.FileName(), "-");
  }
  ::dup2(Saved, 0);
  ::close(Saved);
  ::close(Pipe[0]);
}
