// digestor-cli as a process: names as bytes on the command line and in the output,
// output that cannot be written, options after "--", standard descriptors and signals.
#include "cli_process.h"
#include "native_process.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>

namespace {

const QByteArray Cli = DIGESTOR_CLI;

class CliProcess : public ::testing::Test {
 protected:
  ~CliProcess() override { std::filesystem::remove_all(Root().toStdString()); }
  QByteArray Root() const { return QFile::encodeName(Dir.path()); }
  void Write(const QByteArray& Name, const QByteArray& Content) {
    const int Fd = ::open((Root() + '/' + Name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(Fd, 0);
    ASSERT_EQ(::write(Fd, Content.constData(), static_cast<size_t>(Content.size())), Content.size());
    ::close(Fd);
  }
  NativeResult Run(std::vector<QByteArray> Args, NativeStdout Stdout = NativeStdout::nsPipe) {
    Args.insert(Args.begin(), Cli);
    return RunNative(Args, Root(), Stdout);
  }
  QTemporaryDir Dir;
};

QByteArray Md5Hex(const QByteArray& Data) { return QCryptographicHash::hash(Data, QCryptographicHash::Md5).toHex(); }

}  // namespace

TEST_F(CliProcess, NamesThatAreNotUtf8KeepTheirBytesAndTheirOwnDigests) {
  Write("caf\xe9", "latin-1 name");
  Write("caf\xef\xbf\xbd", "replacement character name");
  Write("\xff\xfe.bin", "two bad bytes");
  ASSERT_EQ(::mkdir((Root() + "/sub\xe9").constData(), 0755), 0);
  Write("sub\xe9/in\xff", "inside");
  const NativeResult R =
      Run({"--type", "MD5", "--bare-names", "caf\xe9", "caf\xef\xbf\xbd", "\xff\xfe.bin", "sub\xe9"});
  EXPECT_EQ(R.Exit, 0) << R.Err.toStdString();
  NativeResult Reference =
      RunNative({"md5sum", "caf\xe9", "caf\xef\xbf\xbd", "\xff\xfe.bin", "sub\xe9/in\xff"}, Root());
  Reference.Out.replace("  sub\xe9/", "  ");  // bare names
  ASSERT_EQ(Reference.Exit, 0);
  // Whatever the layout (header, line ends), every md5sum line is among the output's lines.
  const QByteArray Out = QByteArray(R.Out).replace("\r\n", "\n");
  for (const QByteArray& Line : Reference.Out.split('\n')) {
    if (Line.isEmpty()) continue;
    EXPECT_TRUE(Out.contains(Line + '\n')) << Line.toHex().toStdString() << "\n" << Out.toHex().toStdString();
  }
  EXPECT_NE(Md5Hex("latin-1 name"), Md5Hex("replacement character name"));
}

// The lists of the types the peers' tools check, written by digestor-cli and checked by the
// tool: xxhsum for the XXH family (XXH3 in its tagged form, as a bare line of 16 digits is
// XXH64 to it), b2sum -c for BLAKE2b-256 (it takes the length from the digest).
TEST_F(CliProcess, ListsOfTheNewerTypesPassTheirTools) {
  Write("a.txt", "abc");
  Write("b c.bin", QByteArray(70000, 'x'));
  Write("empty", "");
  const struct {
    const char* Type;
    const char* Tool;
  } Cases[] = {{"xxh3", "xxhsum"},   {"XXH64", "xxhsum"}, {"xxh32", "xxhsum"},
               {"xxh128", "xxhsum"}, {"b2-256", "b2sum"}, {"BLAKE2b-256", "b2sum"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Type);
    if (QStandardPaths::findExecutable(QLatin1String(C.Tool)).isEmpty()) GTEST_SKIP() << C.Tool << " is not installed";
    const NativeResult R = Run({"--type", C.Type, "a.txt", "b c.bin", "empty"});
    ASSERT_EQ(R.Exit, 0) << R.Err.toStdString();
    Write("list", R.Out);
    const NativeResult Theirs = RunNative({C.Tool, "-c", "list"}, Root());
    EXPECT_EQ(Theirs.Exit, 0) << R.Out.toStdString() << Theirs.Out.toStdString() << Theirs.Err.toStdString();
    EXPECT_EQ(Theirs.Out, QByteArray("a.txt: OK\nb c.bin: OK\nempty: OK\n")) << R.Out.toStdString();
  }
}

TEST_F(CliProcess, OutputThatCannotBeWrittenEndsWithStatusOne) {
  Write("a.txt", "abc");
  Write("list", "900150983cd24fb0d6963f7d28e17f72  a.txt\n");
  const struct {
    NativeStdout Stdout;
    std::vector<QByteArray> Args;
    const char* Message;
  } Cases[] = {
      {NativeStdout::nsDevFull, {"--type", "MD5", "a.txt"}, "digestor-cli: write error: No space left on device\n"},
      {NativeStdout::nsClosed, {"--type", "MD5", "a.txt"}, "digestor-cli: write error: Bad file descriptor\n"},
      {NativeStdout::nsDevFull, {"--help"}, "digestor-cli: write error: No space left on device\n"},
      {NativeStdout::nsClosed, {"--version"}, "digestor-cli: write error: Bad file descriptor\n"},
      {NativeStdout::nsDevFull, {"-c", "list"}, "digestor-cli: write error: No space left on device\n"},
      {NativeStdout::nsClosed, {"--check", "list"}, "digestor-cli: write error: Bad file descriptor\n"},
  };
  for (const auto& C : Cases) {
    const NativeResult R = Run(C.Args, C.Stdout);
    EXPECT_EQ(R.Exit, 1) << C.Message;
    EXPECT_TRUE(R.Err.endsWith(C.Message)) << R.Err.toStdString();
  }
  // --status writes nothing, so nothing is lost: the exit status of md5sum.
  const NativeResult Status = Run({"--check", "--status", "list"}, NativeStdout::nsClosed);
  const NativeResult Reference = RunNative({"sh", "-c", "exec md5sum -c --status \"$0\" >&-", "list"}, Root());
  EXPECT_EQ(Reference.Exit, 0) << Reference.Err.toStdString();
  EXPECT_EQ(Status.Exit, Reference.Exit) << Status.Err.toStdString();
  EXPECT_EQ(Status.Err, Reference.Err);
}

TEST_F(CliProcess, AfterTheEndOfOptionsHelpIsAFileName) {
  Write("-h", "not help");
  Write("--help", "not help either");
  const NativeResult R = Run({"--type", "MD5", "--", "-h", "--help"});
  EXPECT_EQ(R.Exit, 0) << R.Err.toStdString();
  EXPECT_FALSE(R.Out.contains("Usage"));
  EXPECT_TRUE(R.Out.contains(Md5Hex("not help") + "  -h"));
  EXPECT_TRUE(R.Out.contains(Md5Hex("not help either") + "  --help"));
  const NativeResult Help = Run({"--type", "MD5", "-h", "--", "x"});
  EXPECT_EQ(Help.Exit, 0);
  EXPECT_TRUE(Help.Out.startsWith("Usage: digestor-cli"));
}

TEST_F(CliProcess, UnknownOptionIsBadUsageNotAPath) {
  Write("-x", "a file named like an option");
  const NativeResult R = Run({"-x"});
  EXPECT_EQ(R.Exit, 2);
  EXPECT_EQ(R.Err, QByteArray("digestor-cli: unknown option \"-x\" (see \"digestor-cli --help\")\n"));
  EXPECT_TRUE(R.Out.isEmpty());
}

TEST(CliDescriptors, ClosedStandardDescriptorsAreReservedAndRemembered) {
  const pid_t Child = ::fork();
  if (Child == 0) {
    ::close(0);
    ::close(1);
    const StandardDescriptors Reserved = ReserveStandardDescriptors();
    const int Next = ::open("/dev/null", O_RDONLY);
    const bool Ok = Reserved.closed[0] && Reserved.closed[1] && !Reserved.closed[2] && ::fcntl(0, F_GETFD) != -1 &&
                    ::fcntl(1, F_GETFD) != -1 && Next > 2;
    CliOutput Output(1, Reserved.closed[1]);
    ::_exit(Ok && !Output.Write("x") && Output.Failed() ? 0 : 1);
  }
  int Status = 0;
  ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
}

TEST_F(CliProcess, SignalsEndTheRunWithTheirExitStatus) {
  // A large sparse file and the slowest digest keep the run busy long enough.
  const QString Big = Dir.filePath(QStringLiteral("big.bin"));
  {
    QFile F(Big);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    ASSERT_TRUE(F.resize(qint64(8) << 30));
  }
  for (const SignalCase& C : SignalCases) {
    QProcess P;
    P.setWorkingDirectory(Dir.path());
    P.start(QString::fromUtf8(Cli), {QStringLiteral("--type"), QStringLiteral("MD2"), QStringLiteral("big.bin")});
    ASSERT_TRUE(P.waitForStarted());
    ::usleep(300000);
    EXPECT_EQ(SignalAndWait(P, C.Signal), C.Exit) << C.Signal;
  }
}

// libcrypto is opened only for the types that need it: a run of the classic types never
// maps it. The run waits on standard input, so its mappings can be read while it works.
TEST(CliLibraries, LibcryptoIsMappedOnlyForTheTypesThatUseIt) {
  const struct {
    const char* Type;
    bool Mapped;
  } Cases[] = {{"MD5", false},    {"SHA256", false},      {"SHA3-256", true},
               {"BLAKE2b", true}, {"BLAKE2b-256", false}, {"XXH64", false}};
  for (const auto& C : Cases) {
    QProcess P;
    P.start(QString::fromUtf8(Cli), {QStringLiteral("--type"), QString::fromLatin1(C.Type), QStringLiteral("-")});
    ASSERT_TRUE(P.waitForStarted());
    const auto MapsLibcrypto = [&P] {
      QFile Maps(QStringLiteral("/proc/%1/maps").arg(P.processId()));
      return Maps.open(QIODevice::ReadOnly) && Maps.readAll().contains("libcrypto");
    };
    // The worker makes its digestors when it starts on standard input: give it time.
    bool Mapped = false;
    for (int Tries = 0; Tries < 50 && !Mapped; ++Tries) {
      ::usleep(20000);
      Mapped = MapsLibcrypto();
    }
    EXPECT_EQ(Mapped, C.Mapped) << C.Type;
    P.write("abc");
    P.closeWriteChannel();
    ASSERT_TRUE(P.waitForFinished(10000));
    EXPECT_EQ(P.exitCode(), 0) << C.Type;
    EXPECT_TRUE(P.readAllStandardOutput().endsWith("  -\n")) << C.Type;
  }
}

namespace {

// digestor-cli started in Folder with its standard output on Stdout and its standard error
// on a file; the caller waits for it.
pid_t SpawnCli(const std::vector<QByteArray>& Args, const QByteArray& Folder, int Stdout, const QByteArray& ErrFile) {
  const pid_t Child = ::fork();
  if (Child == 0) {
    ::dup2(Stdout, 1);
    const int Err = ::open(ErrFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(Err, 2);
    for (int Fd = 3; Fd < 256; ++Fd) ::close(Fd);
    if (::chdir(Folder.constData()) != 0) ::_exit(126);
    std::vector<char*> Argv{const_cast<char*>(Cli.constData())};
    for (const QByteArray& A : Args) Argv.push_back(const_cast<char*>(A.constData()));
    Argv.push_back(nullptr);
    ::execv(Argv[0], Argv.data());
    ::_exit(127);
  }
  return Child;
}

// The exit status of Child within TimeoutMs, -1 when it did not exit normally in time.
int WaitFor(pid_t Child, int TimeoutMs) {
  QElapsedTimer Clock;
  Clock.start();
  int Status = 0;
  while (::waitpid(Child, &Status, WNOHANG) == 0) {
    if (Clock.elapsed() > TimeoutMs) {
      ::kill(Child, SIGKILL);
      ::waitpid(Child, &Status, 0);
      return -1;
    }
    ::usleep(1000);
  }
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

}  // namespace

// A signal ends the run whatever it waits on: a FIFO without a writer, a standard output
// nobody reads (the write would be restarted after the signal and wait on), the files of a
// long queue. It ends with the signal's status, without a write error, and the lines
// written are whole. (The time it takes is measured beside the run, not here.)
TEST_F(CliProcess, SignalsEndEveryWaitWithTheLinesWrittenSoFar) {
  ASSERT_EQ(::mkfifo((Root() + "/fifo").constData(), 0600), 0);
  ::mkdir((Root() + "/many").constData(), 0755);
  for (int I = 0; I < 3000; ++I) Write("many/f" + QByteArray::number(I), QByteArray::number(I));
  ::mkdir((Root() + "/big").constData(), 0755);
  for (int I = 0; I < 20; ++I) {
    const int Fd = ::open((Root() + "/big/b" + QByteArray::number(I)).constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::ftruncate(Fd, 8 << 20), 0);
    ::close(Fd);
  }
  const struct {
    const char* Wait;
    std::vector<QByteArray> Args;
    bool ReadOutput;  // else the output pipe is left full
    int LineLength;   // of each line written, its line end included
  } Cases[] = {
      {"a FIFO without a writer", {"--type", "md5", "fifo"}, true, 0},
      {"a full standard output", {"--type", "sha512", "many"}, false, 0},
      {"a long queue", {"--type", "md2", "big"}, true, 32 + 2 + 6 + 1},
  };
  for (const auto& C : Cases) {
    for (const SignalCase& S : SignalCases) {
      SCOPED_TRACE(std::string(C.Wait) + ", signal " + std::to_string(S.Signal));
      int Pipe[2];
      ASSERT_EQ(::pipe2(Pipe, O_CLOEXEC), 0);
      const QByteArray ErrFile = Root() + "/err.txt";
      const pid_t Child = SpawnCli(C.Args, Root(), Pipe[1], ErrFile);
      ::close(Pipe[1]);
      QByteArray Out;
      if (C.ReadOutput) {
        ::usleep(400000);
      } else {
        // Until the pipe holds half its size or more and takes no more: the run waits to write.
        int Queued = 0, Before = -1;
        for (int Try = 0; Try < 100 && (Queued < 32768 || Queued != Before); ++Try) {
          Before = Queued;
          ::usleep(100000);
          ::ioctl(Pipe[0], FIONREAD, &Queued);
        }
        ASSERT_GE(Queued, 32768) << "the output filled its pipe";
        ASSERT_EQ(Queued, Before) << "and waits";
      }
      ::kill(Child, S.Signal);
      // A guard against a hang only: a sanitized build on a loaded machine is slow to unwind.
      EXPECT_EQ(WaitFor(Child, 30000), S.Exit);
      char Buffer[65536];
      for (ssize_t N; (N = ::read(Pipe[0], Buffer, sizeof Buffer)) > 0;) Out.append(Buffer, N);
      ::close(Pipe[0]);
      QFile Err(QString::fromUtf8(ErrFile));
      ASSERT_TRUE(Err.open(QIODevice::ReadOnly));
      EXPECT_EQ(Err.readAll(), QByteArray()) << "no write error, nothing else";
      EXPECT_TRUE(Out.isEmpty() || Out.endsWith('\n')) << "whole lines only";
      if (C.LineLength > 0) {
        EXPECT_EQ(Out.size() % C.LineLength, 0) << Out.toStdString();
        EXPECT_LT(Out.size(), 20 * C.LineLength) << "ended before the queue did";
      }
    }
  }
}
