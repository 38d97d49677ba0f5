// The file layer: what it refuses to open, and how short reads and failed creations fail.
#include "uExceptions.h"
#include "uStreams.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

template <typename E, typename F>
QString CaughtMessage(F&& Action) {
  try {
    Action();
  } catch (const E& Error) {
    return Error.Message();
  }
  return QStringLiteral("<no error>");
}

}  // namespace

TEST(FileStream, RefusesAFifoWithoutBlocking) {
  QTemporaryDir Dir;
  const QString Fifo = Dir.filePath("fifo");
  ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
  const QString M = CaughtMessage<EFOpenError>([&] { TFileStream S(Fifo, TFileStream::fmOpenRead); });
  EXPECT_EQ(M, QStringLiteral("Cannot open file \"%1\". Not a regular file").arg(Fifo));
}

TEST(FileStream, MissingFolderAndDeviceErrorsNameThePath) {
  QTemporaryDir Dir;
  const QString Missing = Dir.filePath("no/such/file");
  EXPECT_TRUE(CaughtMessage<EFOpenError>([&] {
                TFileStream S(Missing, TFileStream::fmOpenRead);
              }).startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(Missing)));
  EXPECT_TRUE(CaughtMessage<EFCreateError>([&] {
                TFileStream S(Missing, TFileStream::fmCreate);
              }).startsWith(QStringLiteral("Unable to create file \"%1\". ").arg(Missing)));
  EXPECT_TRUE(CaughtMessage<EFOpenError>([] {
                TFileStream S(QStringLiteral("/dev/zero"), TFileStream::fmOpenRead);
              }).endsWith(QStringLiteral("Not a regular file")));
}

TEST(FileStream, ReadBufferPastTheEndIsAReadError) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("short");
  {
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("0123456789");
  }
  TFileStream S(Path, TFileStream::fmOpenRead);
  EXPECT_EQ(S.Size(), 10);
  char Buffer[16];
  S.ReadBuffer(Buffer, 4);
  EXPECT_EQ(S.Position(), 4);
  EXPECT_EQ(CaughtMessage<EReadError>([&] { S.ReadBuffer(Buffer, 16); }), QStringLiteral("Stream read error"));
}

TEST(FileStream, CreateReplacesTheWholeOldContent) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("out");
  {
    TFileStream S(Path, TFileStream::fmCreate);
    S.WriteBuffer("a long old content", 18);
  }
  {
    TFileStream S(Path, TFileStream::fmCreate);
    S.WriteBuffer("new", 3);
  }
  QFile F(Path);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  EXPECT_EQ(F.readAll(), QByteArray("new"));
}

TEST(MemoryStream, ReadsBackWhatWasWritten) {
  TMemoryStream S;
  S.WriteBuffer("hello", 5);
  EXPECT_EQ(S.Data(), QByteArray("hello"));
  TMemoryStream R(QByteArray("abc"));
  EXPECT_EQ(R.ReadAll(), QByteArray("abc"));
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
    TFileStream S(C.Path, TFileStream::fmOpenRead);
    EXPECT_EQ(S.SizeIsLength(), C.SizeIsLength) << C.Path.toStdString();
    if (C.Path.startsWith(QLatin1String("/proc/")) || C.Path.startsWith(QLatin1String("/sys/"))) {
      EXPECT_FALSE(S.ReadAll().isEmpty()) << "read to its end";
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
    TFileStream S(QStringLiteral("-"), TFileStream::fmStandardInput);
    EXPECT_FALSE(S.SizeIsLength());
    EXPECT_EQ(S.ReadAll(), QByteArray("from a pipe"));
    EXPECT_EQ(S.FileName(), QStringLiteral("-"));
  }
  ::dup2(Saved, 0);
  ::close(Saved);
  ::close(Pipe[0]);
}
