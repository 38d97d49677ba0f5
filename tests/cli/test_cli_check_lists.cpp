// digestor-cli --check against sha256sum -c (coreutils 9.1) run on the same files made
// at test time, standard output and standard error compared through one stream (2>&1)
// since coreutils interleaves them: where listed names are looked for, that a name is
// never matched by a namesake, standard input named in a list, our headed sum files,
// coreutils' texts, several jobs; then what only we do (sizes the list gives, algorithms
// we lack, --check-embedded against rhash), and lists that never end.
#include "checksum_tools.h"
#include "native_process.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>

namespace {

const QString Cli = QStringLiteral(DIGESTOR_CLI);

QByteArray Sha256(const QByteArray& Data) { return QCryptographicHash::hash(Data, QCryptographicHash::Sha256).toHex(); }

class CliCheckLists : public ::testing::Test {
 protected:
  ~CliCheckLists() override { std::filesystem::remove_all(Raw.toStdString()); }
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Raw = QFile::encodeName(Dir.path());
  }
  void Write(const QByteArray& Name, const QByteArray& Data) { WriteRaw(Raw + '/' + Name, Data); }
  void MakeFolder(const QByteArray& Name) { ASSERT_EQ(::mkdir((Raw + '/' + Name).constData(), 0755), 0); }

  // Program's standard output and standard error through one stream, run in Folder
  // (relative to the test's folder) by its bare name, so that its messages begin with it.
  ToolRun OneStream(const QString& Program, const QStringList& Arguments, const QByteArray& Input = {},
                    const QString& Folder = {}) {
    return RunTool(Folder.isEmpty() ? Dir.path() : Dir.filePath(Folder), QStringLiteral("sh"),
                   QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" 2>&1"), Program} + Arguments,
                   Input);
  }
  ToolRun Ours(const QStringList& Arguments, const QByteArray& Input = {}, const QString& Folder = {}) {
    return OneStream(Cli, Arguments, Input, Folder);
  }
  // sha256sum's words with our program's name at the start of its messages; where the
  // list's name does not tell the type (TypeKnown false), we cannot name it as sha256sum
  // names its only one.
  static QByteArray AsOurs(QByteArray Text, bool TypeKnown) {
    QByteArray Result;
    for (QByteArray Line : Text.split('\n')) {
      if (!TypeKnown) Line.replace("improperly formatted SHA256 checksum line", "improperly formatted checksum line");
      Result += (Line.startsWith("sha256sum: ") ? "digestor-cli: " + Line.mid(11) : Line) + '\n';
    }
    Result.chop(1);
    return Result;
  }
  // The same report as sha256sum's, through one stream, and the same exit status.
  void ExpectLikeSha256sum(const QStringList& Arguments, const QByteArray& Input = {}, const std::string& Label = {},
                           const QStringList& OurExtra = {}, const QString& TheirFolder = {}) {
    const ToolRun Theirs = OneStream(QStringLiteral("sha256sum"), Arguments, Input, TheirFolder);
    const ToolRun Mine = Ours(OurExtra + Arguments, Input);
    const bool TypeKnown =
        Arguments.contains(QStringLiteral("SHA256SUMS")) || OurExtra.contains(QStringLiteral("--type"));
    EXPECT_EQ(Mine.Out.toStdString(), AsOurs(Theirs.Out, TypeKnown).toStdString()) << Label;
    EXPECT_EQ(Mine.Status, Theirs.Status) << Label << "\n" << Mine.Out.toStdString();
  }

  QTemporaryDir Dir;
  QByteArray Raw;
};

// --- where names are looked for ------------------------------------------------------

TEST_F(CliCheckLists, NamesAreFoundFromTheCurrentFolderOrWithAnOptionFromTheLists) {
  MakeFolder("iso");
  MakeFolder("sums");
  Write("iso/x.iso", "data\n");
  Write("iso/y.iso", "more data\n");
  const ToolRun Made = RunTool(Dir.path(), QStringLiteral("sha256sum"), {"iso/x.iso", Dir.filePath("iso/y.iso")});
  ASSERT_EQ(Made.Status, 0);
  Write("sums/SHA256SUMS", Made.Out);  // one relative name, one absolute
  Write("iso/SUMS", Sha256("data\n") + "  x.iso\n" + Sha256("more data\n") + "  y.iso\n");

  ExpectLikeSha256sum({"-c", "sums/SHA256SUMS"}, {}, "from the current folder");
  {
    const ToolRun R = Ours({"-c", "sums/SHA256SUMS"});
    EXPECT_EQ(R.Out, "iso/x.iso: OK\n" + Raw + "/iso/y.iso: OK\n");
  }
  ExpectLikeSha256sum({"-c", "iso/SUMS"}, {}, "a list beside its files, checked from elsewhere");
  // --relative-to-list: as sha256sum run in the list's folder.
  const ToolRun Theirs = OneStream(QStringLiteral("sha256sum"), {"-c", "SUMS"}, {}, QStringLiteral("iso"));
  const ToolRun Mine = Ours({"-c", "--relative-to-list", "iso/SUMS"});
  EXPECT_EQ(Mine.Out, "x.iso: OK\ny.iso: OK\n");
  EXPECT_EQ(Mine.Out, Theirs.Out);
  EXPECT_EQ(Mine.Status, 0);
  EXPECT_EQ(Ours({"-c", "--relative-to-list", "sums/SHA256SUMS"}).Out,
            "digestor-cli: iso/x.iso: No such file or directory\n"
            "iso/x.iso: FAILED open or read\n" +
                Raw + "/iso/y.iso: OK\ndigestor-cli: WARNING: 1 listed file could not be read\n");
}

// The lone digest of a download page's "x.iso.sha256" is of "x.iso" beside it, wherever
// the check runs from and with either way of finding names, as rhash finds it.
TEST_F(CliCheckLists, ALoneDigestIsOfTheFileBesideItsList) {
  MakeFolder("iso");
  Write("iso/x.iso", "data\n");
  Write("x.iso", "a namesake in the current folder\n");
  Write("iso/x.iso.sha256", Sha256("data\n") + "\n");
  const ToolRun Rhash = RunTool(Dir.path(), QStringLiteral("rhash"), {"-c", "iso/x.iso.sha256"});
  ASSERT_EQ(Rhash.Status, 0) << Rhash.Out.toStdString();
  for (const QStringList& Extra : {QStringList{}, QStringList{"--relative-to-list"}}) {
    const ToolRun R = Ours(QStringList{"-c"} + Extra + QStringList{"iso/x.iso.sha256"});
    EXPECT_EQ(R.Out, "x.iso: OK\n") << Extra.join(' ').toStdString();
    EXPECT_EQ(R.Status, 0);
  }
  const ToolRun Inside = Ours({"-c", "x.iso.sha256"}, {}, QStringLiteral("iso"));
  EXPECT_EQ(Inside.Out, "x.iso: OK\n");
}

// Only "x" exists; every list names something else that looks like it. sha256sum looks
// for exactly the listed name, and so do we: never "x: OK".
TEST_F(CliCheckLists, ANamesakeOfTheListedNameIsNeverChecked) {
  Write("x", "data\n");
  const QByteArray H = Sha256("data\n");
  const QByteArray Lines[] = {
      H + "  x \n",
      H + "   x\n",
      H + "  x\t\n",
      H + "  \tx\n",
      H + "  *x\n",
      H + "  x*\n",
      H + "  x\\\n",
      "\\" + H + "  \\\\x\n",
      "\\" + H + "  x\\n\n",
      "\\" + H + "  \\nx\n",
      "\\" + H + "  x\\r\n",
      "\\" + H + "  \\rx\n",
      "SHA256 (x ) = " + H + "\n",
      "SHA256 ( x) = " + H + "\n",
  };
  for (const QByteArray& Line : Lines) {
    Write("list", Line);
    const std::string Label = Line.toStdString();
    ExpectLikeSha256sum({"-c", "list"}, {}, Label);
    EXPECT_FALSE(Ours({"-c", "list"}).Out.contains("x: OK")) << Label;
  }
}

// --- standard input in a list ------------------------------------------------------

TEST_F(CliCheckLists, StandardInputNamedInAListIsReadOnce) {
  const QByteArray Data = "piped data\n";
  const struct {
    const char* Label;
    QByteArray List;
    QByteArray Input;
    bool ListOnStandardInput;
  } Cases[] = {
      {"one line", Sha256(Data) + "  -\n", Data, false},
      {"read once: the second line gets nothing", Sha256(Data) + "  -\n" + Sha256(Data) + "  -\n", Data, false},
      {"the second line expects nothing", Sha256(Data) + "  -\n" + Sha256("") + "  -\n", Data, false},
      {"beside a file", Sha256(Data) + "  -\n" + Sha256("x") + "  x\n", Data, false},
      {"wrong data", Sha256("other") + "  -\n", Data, false},
      {"the list itself on standard input", Sha256("x") + "  x\n" + Sha256("") + "  -\n", {}, true},
  };
  Write("x", "x");
  for (const auto& C : Cases) {
    Write("list", C.List);
    if (C.ListOnStandardInput) {
      ExpectLikeSha256sum({"-c", "--warn"}, C.List, C.Label);
      ExpectLikeSha256sum({"-c", "--strict", "-"}, C.List, C.Label);
    } else {
      ExpectLikeSha256sum({"-c", "list"}, C.Input, C.Label);
    }
  }
}

// xxhsum writes "stdin" for standard input and reads it back so.
TEST_F(CliCheckLists, XxhsumsStdinNameIsStandardInput) {
  const QString Xxhsum = QStandardPaths::findExecutable(QStringLiteral("xxhsum"));
  if (Xxhsum.isEmpty()) GTEST_SKIP() << "xxhsum is not installed";
  const QByteArray Data = "piped data\n";
  const ToolRun Made = RunTool(Dir.path(), Xxhsum, {QStringLiteral("-H2"), QStringLiteral("-")}, Data);
  ASSERT_EQ(Made.Status, 0);
  ASSERT_TRUE(Made.Out.endsWith("  stdin\n")) << Made.Out.toStdString();
  Write("list", Made.Out);
  for (const QByteArray& Input : {Data, QByteArray("other data\n")}) {
    const ToolRun Theirs = RunTool(Dir.path(), Xxhsum, {QStringLiteral("-c"), QStringLiteral("list")}, Input);
    const ToolRun Mine = RunTool(Dir.path(), Cli, {QStringLiteral("-c"), QStringLiteral("list")}, Input);
    EXPECT_EQ(Mine.Out, Theirs.Out.left(Theirs.Out.indexOf('\n') + 1));
    EXPECT_EQ(Mine.Status, Theirs.Status);
  }
}

// --- our own headed lists ----------------------------------------------------------

TEST_F(CliCheckLists, OurHeadedSumFilePassesSha256sumStrict) {
  Write("a.txt", "abc");
  Write("b.txt", "def");
  const ToolRun Made = RunTool(Dir.path(), Cli, {"--type", "SHA256", "--header", "a.txt", "b.txt"});
  ASSERT_EQ(Made.Status, 0);
  ASSERT_TRUE(Made.Out.startsWith("# Generated by Digestor")) << Made.Out.toStdString();
  Write("list", Made.Out);
  ExpectLikeSha256sum({"-c", "--strict", "--warn", "list"});
  EXPECT_EQ(Ours({"-c", "--strict", "--warn", "list"}).Out, "a.txt: OK\nb.txt: OK\n");
  // An SFV file keeps ";", the only comment cksfv knows.
  EXPECT_TRUE(RunTool(Dir.path(), Cli, {"--type", "CRC32", "--format", "sfv", "--header", "a.txt"})
                  .Out.startsWith("; Generated by Digestor"));
}

// --- coreutils' texts --------------------------------------------------------------

TEST_F(CliCheckLists, ReportsInCoreutilsWordsAndOrder) {
  Write("a.txt", "abc");
  Write("b.txt", "changed");
  const QByteArray A = Sha256("abc") + "  a.txt\n";
  const struct {
    const char* Label;
    QByteArray Name;
    QByteArray List;
  } Cases[] = {
      {"binary list", "list",
       QByteArray("\x7f"
                  "ELF\0\0\0\x01\x02\n\0\0junk",
                  16)},
      {"empty list", "list", ""},
      {"improper lines between verdicts", "list", "junk\n" + A + "more junk\n" + Sha256("abc") + "  b.txt\n" + A},
      {"improper lines of a list named for its type", "SHA256SUMS", "junk\n" + A + Sha256("abc") + "  b.txt\n"},
      {"a digest of the wrong length", "SHA256SUMS", Sha256("abc").left(60) + "  a.txt\n" + A},
      {"missing and failed", "list", Sha256("x") + "  gone\n" + Sha256("abc") + "  b.txt\n" + A},
      {"only comments", "list", "# nothing here\n"},
  };
  const QStringList Options[] = {{}, {"--warn"}, {"--strict"}, {"--quiet"}, {"--status"}, {"--ignore-missing"}};
  for (const auto& C : Cases) {
    Write(C.Name, C.List);
    for (const QStringList& O : Options)
      ExpectLikeSha256sum(QStringList{"-c"} + O + QStringList{QString::fromLatin1(C.Name)}, {},
                          std::string(C.Label) + " " + O.join(' ').toStdString());
  }
}

TEST_F(CliCheckLists, SeveralJobsKeepTheListsOrder) {
  QByteArray List;
  for (int I = 0; I < 300; ++I) {
    const QByteArray Name = "f" + QByteArray::number(I);
    const QByteArray Data = Pattern(I * 37 % 5000, I);
    Write(Name, Data);
    List += Sha256(I % 7 == 3 ? QByteArray("not it") : Data) + "  " + (I % 11 == 5 ? "gone" + Name : Name) + '\n';
    if (I % 50 == 0) List += "junk\n";
  }
  Write("list", List);
  for (const char* Jobs : {"1", "4", "16"}) ExpectLikeSha256sum({"-c", "--warn", "list"}, {}, Jobs, {"-j", Jobs});
}

// --- what only we do ---------------------------------------------------------------

TEST_F(CliCheckLists, ASizeTheListGivesMustBeTheFilesSize) {
  Write("a.txt", "abc");
  const QByteArray Ed2k = "a448017aaf21d8525fc10ae87aa6729d";  // ED2K("abc"), MD4 below one block
  const struct {
    QByteArray List;
    QByteArray Out;
    int Status;
  } Cases[] = {
      {"ed2k://|file|a.txt|3|" + Ed2k + "|/\n", "a.txt: OK\n", 0},
      {"ed2k://|file|a.txt|4|" + Ed2k + "|/\n",
       "a.txt: FAILED\ndigestor-cli: WARNING: 1 computed checksum did NOT match\n", 1},
  };
  for (const auto& C : Cases) {
    Write("list", C.List);
    const ToolRun R = Ours({"-c", "list"});
    EXPECT_EQ(R.Out, C.Out) << C.List.toStdString();
    EXPECT_EQ(R.Status, C.Status);
  }
}

TEST_F(CliCheckLists, AlgorithmsWeLackAreToldOnceAndAreNoFormatFault) {
  Write("a.txt", "abc");
  const QByteArray Sha3 = QCryptographicHash::hash("abc", QCryptographicHash::Sha3_384).toHex();
  Write("list", "SHA3-384 (a.txt) = " + Sha3 + "\n" + Sha256("abc") + "  a.txt\nSHA3-384 (b) = " + Sha3 + "\n");
  for (const QStringList& O : {QStringList{}, QStringList{"--strict"}}) {
    const ToolRun R = Ours(QStringList{"-c"} + O + QStringList{"list"});
    EXPECT_EQ(R.Out, "digestor-cli: list: 1: SHA3-384 checksums are not supported\na.txt: OK\n");
    EXPECT_EQ(R.Status, 0);
  }
  EXPECT_EQ(Ours({"-c", "--status", "list"}).Out, QByteArray());
}

// The CRC-32 in a name, in brackets or parentheses as rhash reads it; a name without one
// (eight hex digits after an underscore are no CRC: IMG_20240101.jpg) is said so and
// passed over.
TEST_F(CliCheckLists, EmbeddedCrcsAreCheckedLikeRhashChecksThem) {
  MakeFolder("shows");
  const QByteArray Good = Pattern(3000, 1), Bad = Pattern(4000, 2);
  const auto Crc = [&](const QByteArray& Data) {
    Write("probe", Data);
    return RunTool(Dir.path(), QStringLiteral("rhash"), {"--crc32", "--simple", "probe"}).Out.left(8);
  };
  const struct {
    QByteArray Name;
    QByteArray Data;
    bool RhashReadsIt;
  } Files[] = {
      {"shows/good [" + Crc(Good).toUpper() + "].mkv", Good, true},
      {"shows/bad [" + Crc(Good) + "].mkv", Bad, true},
      {"shows/paren (" + Crc(Bad) + ").avi", Bad, true},
      {"shows/under_" + Crc(Bad) + ".avi", Bad, false},
      {"shows/bad_" + Crc(Good) + ".avi", Bad, false},
  };
  for (const auto& F : Files) Write(F.Name, F.Data);
  Write("shows/plain.avi", Good);
  ::unlink((Raw + "/probe").constData());
  const ToolRun Mine = Ours({"--check-embedded", "shows"});
  const ToolRun Theirs = OneStream(QStringLiteral("rhash"), {"--check-embedded", "-r", "shows"});
  for (const auto& F : Files) {
    const bool MineOk = Mine.Out.contains("\n" + F.Name + ": OK\n") || Mine.Out.startsWith(F.Name + ": OK\n");
    const bool MineFailed = Mine.Out.contains(F.Name + ": FAILED\n");
    if (!F.RhashReadsIt) {
      EXPECT_FALSE(MineOk || MineFailed) << F.Name.toStdString();
      EXPECT_TRUE(Mine.Out.contains("digestor-cli: " + F.Name + ": no CRC-32 in the name\n")) << F.Name.toStdString();
      continue;
    }
    EXPECT_NE(MineOk, MineFailed) << F.Name.toStdString() << "\n" << Mine.Out.toStdString();
    EXPECT_EQ(MineOk, F.Data == Good ? F.Name.contains(Crc(Good).toLower()) || F.Name.contains(Crc(Good).toUpper())
                                     : F.Name.contains(Crc(Bad)))
        << F.Name.toStdString();
    const qsizetype At = Theirs.Out.indexOf(F.Name);
    ASSERT_GE(At, 0) << Theirs.Out.toStdString();
    const QByteArray TheirLine = Theirs.Out.mid(At, Theirs.Out.indexOf('\n', At) - At).trimmed();
    EXPECT_EQ(MineOk, TheirLine.endsWith("OK")) << TheirLine.toStdString();
  }
  EXPECT_TRUE(Mine.Out.contains("digestor-cli: shows/plain.avi: no CRC-32 in the name\n")) << Mine.Out.toStdString();
  EXPECT_TRUE(Mine.Out.endsWith("digestor-cli: WARNING: 1 computed checksum did NOT match\n"))
      << Mine.Out.toStdString();
  EXPECT_EQ(Mine.Status, 1);
  EXPECT_EQ(Mine.Status, Theirs.Status);
  EXPECT_EQ(Ours({"--check-embedded", "shows/good [" + QString::fromLatin1(Crc(Good).toUpper()) + "].mkv"}).Status, 0);
  const ToolRun None = Ours({"--check-embedded", "shows/plain.avi"});
  EXPECT_EQ(None.Out,
            "digestor-cli: shows/plain.avi: no CRC-32 in the name\n"
            "digestor-cli: no file with a CRC-32 in its name\n");
  EXPECT_EQ(None.Status, 1);
}

// --- lists that never end ------------------------------------------------------------

// A FIFO no one writes keeps the list's reader waiting; the signal still ends the run.
TEST_F(CliCheckLists, ASignalEndsTheCheckOfAListNoOneWrites) {
  ASSERT_EQ(::mkfifo((Raw + "/fifo").constData(), 0600), 0);
  for (const SignalCase& C : SignalCases) {
    QProcess P;
    P.setWorkingDirectory(Dir.path());
    P.start(Cli, {QStringLiteral("-c"), QStringLiteral("fifo")});
    ASSERT_TRUE(P.waitForStarted());
    QThread::msleep(300);
    ASSERT_EQ(P.state(), QProcess::Running);
    EXPECT_EQ(SignalAndWait(P, C.Signal), C.Exit) << C.Signal;
  }
}

// The peak resident set of a running process, in KiB.
long PeakKiB(qint64 Pid) {
  QFile Status(QStringLiteral("/proc/%1/status").arg(Pid));
  if (!Status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& Line : Status.readAll().split('\n'))
    if (Line.startsWith("VmHWM:")) return Line.mid(6).trimmed().split(' ').front().toLong();
  return -1;
}

// "yes LINE | digestor-cli -c" reads an endless list in bounded memory, under an address
// space limit, and a signal ends it. The lines are entries, all naming one file, and
// junk, so that both the lines in flight and the problems are exercised.
TEST_F(CliCheckLists, AnEndlessListOnStandardInputRunsInBoundedMemory) {
  Write("x", "data\n");
  const QByteArray Lines[] = {Sha256("data\n") + "  x", "y"};
  for (const SignalCase& C : SignalCases)
    for (const QByteArray& Line : Lines) {
      QProcess Yes, P;
      Yes.setStandardOutputProcess(&P);
      P.setWorkingDirectory(Dir.path());
      P.setStandardOutputFile(QProcess::nullDevice());
      // prlimit becomes the check. A sanitizer's shadow memory needs more address space
      // than any limit that would tell.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
      P.start(Cli, {QStringLiteral("-c")});
#else
      // Four jobs: the address space of the workers' threads is the test below's matter,
      // not this one's, and must not depend on the machine's processors.
      P.start(QStringLiteral("prlimit"), {QStringLiteral("--as=1000000000"), Cli, QStringLiteral("-j"),
                                          QStringLiteral("4"), QStringLiteral("-c")});
#endif
      Yes.start(QStringLiteral("yes"), {QString::fromLatin1(Line)});
      ASSERT_TRUE(P.waitForStarted());
      ASSERT_TRUE(Yes.waitForStarted());
      QThread::msleep(1000);
      const long Early = PeakKiB(P.processId());
      QThread::msleep(2000);
      [[maybe_unused]] const long Late = PeakKiB(P.processId());  // compared below, not under ASan
      ASSERT_EQ(P.state(), QProcess::Running) << P.readAllStandardError().toStdString();
      EXPECT_GT(Early, 0);
#if !defined(__SANITIZE_ADDRESS__)  // AddressSanitizer holds freed memory back for a while
      EXPECT_LT(Late - Early, 16 * 1024) << "KiB more after two more seconds of " << Line.toStdString();
#endif
      EXPECT_EQ(SignalAndWait(P, C.Signal), C.Exit) << P.readAllStandardError().toStdString();
      Yes.kill();
      Yes.waitForFinished();
    }
}

// Each job's thread takes address space (its stack, its allocator's arena): on a machine
// with many processors, or with a large --jobs, a limit of address space refuses some of
// them. The list's thread is made first, the jobs the system refuses are left out, and the
// check goes on with the rest; the last resort is one line about memory, never an abort.
TEST_F(CliCheckLists, JobsTheAddressSpaceCannotHoldAreLeftOut) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer's shadow memory needs more address space than the limit";
#endif
  Write("x", "data\n");
  QByteArray List;
  for (int I = 0; I < 1000; ++I) List += Sha256("data\n") + "  x\n";
  Write("list", List);
  for (const char* Jobs : {"32", "64", "256"})
    for (int Run = 0; Run < 3; ++Run) {
      const ToolRun R =
          OneStream(QStringLiteral("prlimit"), {QStringLiteral("--as=1000000000"), Cli, QStringLiteral("-j"),
                                                QLatin1String(Jobs), QStringLiteral("-c"), QStringLiteral("list")});
      SCOPED_TRACE(Jobs);
      ASSERT_TRUE(R.Status == 0 || R.Status == 1) << R.Status << "\n" << R.Out.left(300).toStdString();
      if (R.Status == 0) {
        EXPECT_EQ(R.Out.count("x: OK\n"), 1000);
        // Left-out jobs are said as hashing says them, in one line.
        QByteArray Rest = R.Out;
        Rest.replace("x: OK\n", "");
        if (!Rest.isEmpty()) {
          EXPECT_TRUE(Rest.startsWith("digestor-cli: --jobs lowered from " + QByteArray(Jobs) + " to ") &&
                      Rest.endsWith(": the system made no more threads\n") && Rest.count('\n') == 1)
              << Rest.toStdString();
        }
        if (QByteArray(Jobs) == "256") {
          EXPECT_FALSE(Rest.isEmpty()) << "256 jobs do not fit in the limit";
        }
      } else {
        EXPECT_TRUE(R.Out.endsWith("digestor-cli: memory exhausted\n") && R.Out.count("memory") == 1)
            << R.Out.right(300).toStdString();
      }
    }
}

}  // namespace
