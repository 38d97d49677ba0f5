// digestor-cli hashing several files at once: the lines keep the order of the paths and of
// the folder search whatever the jobs, failures included; the number of jobs.
#include "cli_run.h"
#include "native_process.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>
#include <algorithm>
#include <random>
#include <thread>

namespace {

NativeResult RunCli(const QStringList& Args, const QString& WorkDir) {
  std::vector<QByteArray> Argv{QByteArrayLiteral(DIGESTOR_CLI)};
  for (const QString& A : Args) Argv.push_back(QFile::encodeName(A));
  return RunNative(Argv, QFile::encodeName(WorkDir));
}

// The failure lines as a sorted list: with several jobs they come as the files fail.
QList<QByteArray> SortedLines(const QByteArray& Text) {
  QList<QByteArray> Lines = Text.split('\n');
  std::sort(Lines.begin(), Lines.end());
  return Lines;
}

class CliJobs : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
  void Write(const QString& Relative, qint64 Size, std::mt19937& Random) {
    const QString Path = Dir.filePath(Relative);
    QDir().mkpath(QFileInfo(Path).path());
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    QByteArray Bytes(Size, Qt::Uninitialized);
    for (char& C : Bytes) C = static_cast<char>(Random());
    F.write(Bytes);
  }
  // Files of random sizes, most small, some of several blocks, in nested folders: with
  // several jobs the small ones behind a big one are done first.
  void WriteTree(int Count) {
    std::mt19937 Random(12);
    std::uniform_int_distribution<int> Small(0, 9000), Big(262144, 1500000), Kind(0, 9);
    for (int I = 0; I < Count; ++I) {
      const qint64 Size = Kind(Random) == 0 ? Big(Random) : Small(Random);
      Write(QStringLiteral("tree/d%1/s%2/f%3").arg(I % 5).arg(I % 3).arg(I), Size, Random);
    }
  }
  QTemporaryDir Dir;
};

}  // namespace

TEST_F(CliJobs, LinesKeepTheOrderOfOneJob) {
  WriteTree(300);
  const NativeResult One = RunCli({"--jobs", "1", "--compute", "MD5,SHA1,CRC32", "--type", "SHA1", "tree"}, Dir.path());
  ASSERT_EQ(One.Exit, 0) << One.Err.toStdString();
  ASSERT_EQ(One.Out.count('\n'), 300);
  for (const QStringList& Jobs : {QStringList{"--jobs", "8"}, QStringList{"-j", "3"}, QStringList{"--jobs=15"}}) {
    const NativeResult Many =
        RunCli(Jobs + QStringList{"--compute", "MD5,SHA1,CRC32", "--type", "SHA1", "tree"}, Dir.path());
    EXPECT_EQ(Many.Exit, 0) << Many.Err.toStdString();
    EXPECT_EQ(Many.Out, One.Out) << Jobs.join(' ').toStdString();
  }
}

TEST_F(CliJobs, FailuresInTheMiddleKeepTheOrder) {
  WriteTree(60);
  std::mt19937 Random(5);
  Write("a", 100, Random);
  Write("b", 300000, Random);
  ASSERT_EQ(::symlink("nowhere", QFile::encodeName(Dir.filePath("tree/d1/dangling")).constData()), 0);
  const QStringList Paths{"a", "missing", "tree", "/proc/self/mem", "b", "tree/d2", "a"};
  const NativeResult One = RunCli(QStringList{"-j", "1", "--type", "MD5"} + Paths, Dir.path());
  EXPECT_EQ(One.Exit, 1);
  EXPECT_TRUE(One.Err.contains("digestor-cli: File not found: missing")) << One.Err.toStdString();
  EXPECT_TRUE(One.Err.contains("dangling")) << One.Err.toStdString();
  EXPECT_TRUE(One.Err.contains("/proc/self/mem")) << One.Err.toStdString();
  const NativeResult Many = RunCli(QStringList{"-j", "8", "--type", "MD5"} + Paths, Dir.path());
  EXPECT_EQ(Many.Exit, 1);
  EXPECT_EQ(Many.Out, One.Out);
  EXPECT_EQ(SortedLines(Many.Err), SortedLines(One.Err));
  const QList<QByteArray> Lines = One.Out.split('\n');
  ASSERT_GE(Lines.size(), 3);
  EXPECT_TRUE(Lines.front().endsWith("  a"));
  EXPECT_TRUE(Lines[Lines.size() - 2].endsWith("  a")) << "the last path's line comes last";
}

TEST(CliJobCount, GivenOrChosenFromTheFilesAndCores) {
  CliOptions O;
  O.jobs = 3;
  O.paths = {"x"};
  EXPECT_EQ(CliJobCount(O), 3);
  // Standard input and memory-backed or missing paths lie on no rotating disk.
  O.jobs = 0;
  O.paths = {"-"};
  EXPECT_EQ(CliJobCount(O), 1) << "one named file, one job: its digestors get every core";
  O.paths = {"-", "/proc/self/status"};
  EXPECT_FALSE(OnRotatingDisk("/proc/self/status"));
  EXPECT_FALSE(OnRotatingDisk("/no/such/path"));
  // The cores the program may use (its affinity mask), as it counts them itself.
  const int Cores = static_cast<int>(DefaultPipelineThreadCount());
  EXPECT_EQ(CliJobCount(O), std::min(2, Cores));
  O.paths = {"-", "/proc"};
  EXPECT_EQ(CliJobCount(O), Cores) << "a folder may hold any number of files";
}

TEST(CliJobsOption, TakesAWholeNumberFromOneOn) {
  const struct {
    std::vector<std::string> Args;
    int Jobs;           // 0: the automatic choice
    const char* Error;  // nullptr: accepted
  } Cases[] = {{{"x"}, 0, nullptr},
               {{"-j", "4", "x"}, 4, nullptr},
               {{"--jobs", "16", "x"}, 16, nullptr},
               {{"--jobs=2", "x"}, 2, nullptr},
               {{"--jobs", "0", "x"}, 0, "bad number of jobs \"0\""},
               {{"-j", "many", "x"}, 0, "bad number of jobs \"many\""},
               {{"--jobs=-3", "x"}, 0, "bad number of jobs \"-3\""},
               {{"x", "-j"}, 0, "option \"-j\" needs a value"}};
  for (const auto& C : Cases) {
    CliOptions O;
    std::string E;
    const bool Ok = ParseCliOptions(C.Args, O, E);
    EXPECT_EQ(Ok, C.Error == nullptr) << C.Args.size();
    if (Ok)
      EXPECT_EQ(O.jobs, C.Jobs) << C.Args.size();
    else
      EXPECT_EQ(E, C.Error);
  }
}
