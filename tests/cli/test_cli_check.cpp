// digestor-cli --check as a script meets it, end to end through the built program: lists
// written at run time by md5sum and its family, cksfv, rhash and digestor-cli itself, over
// a folder with a corrupted and a deleted file, give the report of the tool that wrote
// them (coreutils: the same standard output, standard error and exit status, with each
// option; cksfv and rhash: the same verdicts); the quirks of lists from elsewhere; the
// list on standard input; several lists in one run; each file read once; signals.
#include "checksum_algorithms.h"
#include "checksum_tools.h"
#include "native_process.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

namespace {

const QString Cli = QStringLiteral(DIGESTOR_CLI);

// The tool's standard error in our words: our program's name at the start of each line,
// and, unless the list's name tells it (TypeKnown), no type in "improperly formatted"
// (coreutils names the one type it checks; a list may hold several here).
QByteArray AsOurErrors(const QByteArray& Err, const char* Tool, bool TypeKnown = false) {
  QByteArray Result;
  for (const QByteArray& Line : Err.split('\n')) {
    if (Line.isEmpty()) continue;
    QByteArray Ours = Line.startsWith(QByteArray(Tool) + ": ") ? "digestor-cli" + Line.mid(qstrlen(Tool)) : Line;
    QString Text = QString::fromUtf8(Ours);
    if (!TypeKnown)
      Text.replace(QRegularExpression(QStringLiteral("improperly formatted \\S+ checksum line")),
                   QStringLiteral("improperly formatted checksum line"));
    Result += Text.toUtf8() + '\n';
  }
  return Result;
}

// Our verdict per entry from the report: "NAME: OK", "NAME: FAILED", and for "FAILED open
// or read" the reason on standard error, which comes in the same order.
std::vector<CheckVerdict> OurVerdicts(const ToolRun& R) {
  std::vector<QByteArray> Reasons;
  for (const QByteArray& Line : R.Err.split('\n'))
    if (Line.startsWith("digestor-cli: ") && !Line.contains(": WARNING: ")) Reasons.push_back(Line);
  size_t NextReason = 0;
  std::vector<CheckVerdict> Result;
  for (const QByteArray& Line : R.Out.split('\n')) {
    if (Line.endsWith(": OK")) {
      Result.push_back(cvOK);
    } else if (Line.endsWith(": FAILED open or read")) {
      const bool Missing = NextReason < Reasons.size() && Reasons[NextReason++].endsWith(": No such file or directory");
      Result.push_back(Missing ? cvMissing : cvUnreadable);
    } else if (Line.endsWith(": FAILED")) {
      Result.push_back(cvFailed);
    }
  }
  return Result;
}

// The list written by the case's tool, checked by that tool (or by the one that reads
// its layout) and by digestor-cli --check.
class CliToolCheck : public ToolFolder {
 protected:
  // Coreutils' tools are run by their bare name, so that their messages begin with it.
  ToolRun RunCoreutils(const char* Tool, const QStringList& Arguments, const QByteArray& Input = {}) {
    return RunTool(
        Folder, QStringLiteral("sh"),
        QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\""), QLatin1String(Tool)} + Arguments,
        Input);
  }
  ToolRun RunCheck(const QStringList& Arguments, const QByteArray& Input = {}) {
    return RunTool(Folder, Cli, QStringList{QStringLiteral("--check")} + Arguments, Input);
  }

  void ExpectCoreutilsReport(const char* Checker, const QString& ListName) {
    const QStringList Options[] = {
        {},
        {QStringLiteral("--quiet")},
        {QStringLiteral("--status")},
        {QStringLiteral("--warn")},
        {QStringLiteral("--ignore-missing")},
        {QStringLiteral("--strict")},
        {QStringLiteral("--ignore-missing"), QStringLiteral("--quiet")},
        {QStringLiteral("--status"), QStringLiteral("--warn")},  // the last one wins
    };
    for (const QStringList& O : Options) {
      const ToolRun Theirs = RunCoreutils(Checker, QStringList{QStringLiteral("-c")} + O + QStringList{ListName});
      const ToolRun Mine = RunCheck(O + QStringList{ListName});
      const std::string Label = O.join(QLatin1Char(' ')).toStdString();
      EXPECT_EQ(Mine.Out.toStdString(), Theirs.Out.toStdString()) << Label;
      const bool TypeKnown = FindChecksumAlgorithmByFileName(ListName.toStdString()) != nullptr;
      EXPECT_EQ(Mine.Err.toStdString(), AsOurErrors(Theirs.Err, Checker, TypeKnown).toStdString()) << Label;
      EXPECT_EQ(Mine.Status, Theirs.Status) << Label;
    }
  }

  void ExpectToolVerdicts(const QString& Tool, const QStringList& CheckArguments, const QString& ListName) {
    const ToolRun Theirs = RunTool(Folder, Tool, CheckArguments + QStringList{ListName});
    const ToolRun Mine = RunCheck({ListName});
    const std::vector<CheckVerdict> Expected = ParseToolVerdicts(Theirs.Out + Theirs.Err);
    EXPECT_EQ(OurVerdicts(Mine), Expected) << Mine.Out.toStdString() << Mine.Err.toStdString();
    EXPECT_GT(std::count(Expected.begin(), Expected.end(), cvOK), 0);
    EXPECT_GT(std::count(Expected.begin(), Expected.end(), cvFailed), 0);
    EXPECT_GT(std::count(Expected.begin(), Expected.end(), cvMissing), 0);
    EXPECT_EQ(Mine.Status, Theirs.Status);
  }
};

TEST_P(CliToolCheck, SpeaksLikeTheToolThatWroteTheList) {
  const ToolCase& C = GetParam();
  const QString Tool = QStandardPaths::findExecutable(QLatin1String(C.Tool));
  if (Tool.isEmpty()) GTEST_SKIP() << C.Tool << " is not installed";
  WriteListWithJunk(C);
  const QString ListName = QLatin1String(C.ListName);
  if (C.Checker == ckCoreutils) {
    ExpectCoreutilsReport(C.Tool, ListName);
  } else if (C.Checker == ckNamed) {
    const ToolRun Theirs = RunTool(Folder, Tool, {QStringLiteral("-c"), ListName});
    const ToolRun Mine = RunCheck({ListName});
    const auto Expected = ParseNamedVerdicts(Theirs.Out, Theirs.Err);
    EXPECT_EQ(ParseNamedVerdicts(Mine.Out, Mine.Err), Expected) << Mine.Out.toStdString() << Mine.Err.toStdString();
    EXPECT_EQ(Expected.size(), Kept.size() + 2);
    EXPECT_EQ(Mine.Status, Theirs.Status);
  } else {
    ExpectToolVerdicts(Tool, {QLatin1String(C.Checker == ckCksfv ? "-f" : "-c")}, ListName);
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, CliToolCheck, ::testing::ValuesIn(ToolCases()), ToolCaseName);

// Lists digestor-cli writes itself, read by md5sum -c and cksfv -f, and by its own check.
class CliOwnCheck : public CliToolCheck {};

TEST_P(CliOwnCheck, SpeaksLikeTheToolThatReadsTheLayout) {
  const ToolCase& C = GetParam();
  const QString Checker = QStandardPaths::findExecutable(QLatin1String(C.Tool));
  if (Checker.isEmpty()) GTEST_SKIP() << C.Tool << " is not installed";
  const QString Script = QStringLiteral("find . -type f -exec '%1' %2 {} + > ../list.tmp && mv ../list.tmp '%3'")
                             .arg(Cli, QLatin1String(C.WriteArgs), QLatin1String(C.ListName));
  const ToolRun R = RunTool(Folder, QStringLiteral("sh"), {QStringLiteral("-c"), Script});
  ASSERT_EQ(R.Status, 0) << R.Err.constData();
  Damage();
  if (C.Checker == ckCoreutils)
    ExpectCoreutilsReport(C.Tool, QLatin1String(C.ListName));
  else
    ExpectToolVerdicts(Checker, {QStringLiteral("-f")}, QLatin1String(C.ListName));
}

// Here Tool is the program that checks the list digestor-cli writes with WriteArgs.
INSTANTIATE_TEST_SUITE_P(Digestor, CliOwnCheck,
                         ::testing::Values(ToolCase{"sum", "md5sum", "--type MD5", "log.md5", ckCoreutils, true},
                                           ToolCase{"sum_sha256", "sha256sum", "--type SHA256", "list", ckCoreutils},
                                           ToolCase{"sfv", "cksfv", "--type CRC32 --format sfv --upper --header",
                                                    "log.sfv", ckCksfv}),
                         ToolCaseName);

// --- lists from elsewhere ---------------------------------------------------------

QByteArray Hex(const QByteArray& Data, QCryptographicHash::Algorithm A) {
  return QCryptographicHash::hash(Data, A).toHex();
}

class CliCheckQuirks : public ::testing::Test {
 protected:
  // QTemporaryDir cannot remove a name that is not UTF-8.
  ~CliCheckQuirks() override { std::filesystem::remove_all(Raw.toStdString()); }
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Raw = QFile::encodeName(Dir.path());
    ASSERT_EQ(::mkdir((Raw + "/sub").constData(), 0755), 0);
    WriteRaw(Raw + "/a.txt", "abc");
    WriteRaw(Raw + "/sub/d.txt", "deeper");
    WriteRaw(Raw + "/\xff\xfe.bin", "not UTF-8");
  }
  ToolRun Check(const QByteArray& List, const QStringList& Options = {}) {
    WriteRaw(Raw + "/list", List);
    return RunTool(Dir.path(), Cli, QStringList{QStringLiteral("-c")} + Options + QStringList{QStringLiteral("list")});
  }
  QTemporaryDir Dir;
  QByteArray Raw;
};

TEST_F(CliCheckQuirks, ListsFromOtherSystemsAndToolsPass) {
  const QByteArray A = Hex("abc", QCryptographicHash::Sha256);
  const QByteArray D = Hex("deeper", QCryptographicHash::Sha256);
  const QByteArray Odd = Hex("not UTF-8", QCryptographicHash::Sha256);
  const struct {
    const char* Label;
    QByteArray List;
    QByteArray Out;
  } Cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF" + A + "  a.txt\n", "a.txt: OK\n"},
      {"CR LF line ends", A + "  a.txt\r\n" + D + " *sub/d.txt\r\n", "a.txt: OK\nsub/d.txt: OK\n"},
      {"./ in front", A + "  ./a.txt\n" + D + "  ./sub/d.txt\n", "./a.txt: OK\n./sub/d.txt: OK\n"},
      {"upper case", A.toUpper() + "  a.txt\nSHA256 (sub/d.txt) = " + D.toUpper() + "\n", "a.txt: OK\nsub/d.txt: OK\n"},
      {"comments and blank lines", "; made by hand\n\n" + A + "  a.txt\n  \n; end\n", "a.txt: OK\n"},
      {"trailing blanks after a tagged line's digest", "SHA256 (a.txt) = " + A + " \t\n", "a.txt: OK\n"},
      {"a name that is not UTF-8", Odd + "  \xff\xfe.bin\n", "\xff\xfe.bin: OK\n"},
      {"no line end at the end", A + "  a.txt", "a.txt: OK\n"},
  };
  for (const auto& C : Cases) {
    // --strict: not one of these lines counts as improperly formatted.
    const ToolRun R = Check(C.List, {QStringLiteral("--strict")});
    EXPECT_EQ(R.Out, C.Out) << C.Label;
    EXPECT_EQ(R.Err, QByteArray()) << C.Label;
    EXPECT_EQ(R.Status, 0) << C.Label;
  }
}

// A name is the file of exactly that name, as for sha256sum: "sub\\d.txt" from a list
// written on Windows is not sub/d.txt here.
TEST_F(CliCheckQuirks, BackslashIsPartOfTheName) {
  const ToolRun R = Check(Hex("deeper", QCryptographicHash::Sha256) + "  sub\\d.txt\n");
  EXPECT_EQ(R.Out, "sub\\d.txt: FAILED open or read\n");
  EXPECT_EQ(R.Err,
            "digestor-cli: 'sub\\d.txt': No such file or directory\n"
            "digestor-cli: WARNING: 1 listed file could not be read\n");
  EXPECT_EQ(R.Status, 1);
}

TEST_F(CliCheckQuirks, ListWhosePathIsNotUtf8) {
  ASSERT_EQ(::mkdir((Raw + "/d\xe9").constData(), 0755), 0);
  WriteRaw(Raw + "/d\xe9/a\xff", "abc");
  WriteRaw(Raw + "/d\xe9/l\xe9st", Hex("abc", QCryptographicHash::Md5) + "  a\xff\n");
  const NativeResult R = RunNative({QFile::encodeName(Cli), "-c", "--relative-to-list", "d\xe9/l\xe9st"}, Raw);
  EXPECT_EQ(R.Exit, 0) << R.Err.toStdString();
  EXPECT_EQ(R.Out, QByteArray("a\xff: OK\n"));
  const NativeResult Missing = RunNative({QFile::encodeName(Cli), "-c", "d\xe9/n\xe9"}, Raw);
  EXPECT_EQ(Missing.Exit, 1);
  EXPECT_EQ(Missing.Err, QByteArray("digestor-cli: 'd'$'\\351''/n'$'\\351': No such file or directory\n"));
}

TEST_F(CliCheckQuirks, TypeIsTakenFromTheOptionTagNameOrLength) {
  const QByteArray Md4 = "a448017aaf21d8525fc10ae87aa6729d";  // MD4("abc")
  const struct {
    const char* Label;
    QStringList Options;
    QByteArray List;
    int Status;
  } Cases[] = {
      {"every type of the length is tried", {}, Md4 + "  a.txt\n", 0},
      {"forced to the right one", {"--type", "md4"}, Md4 + "  a.txt\n", 0},
      {"forced to another one of that length", {"--type", "MD5"}, Md4 + "  a.txt\n", 1},
      {"forced by an alias", {"--type", "RMD160"}, "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc  a.txt\n", 0},
  };
  for (const auto& C : Cases) {
    const ToolRun R = Check(C.List, C.Options);
    EXPECT_EQ(R.Status, C.Status) << C.Label << R.Out.toStdString() << R.Err.toStdString();
    EXPECT_EQ(R.Out, C.Status == 0 ? QByteArray("a.txt: OK\n") : QByteArray("a.txt: FAILED\n")) << C.Label;
  }
}

TEST_F(CliCheckQuirks, BadUsageExitsWithTwo) {
  const struct {
    QStringList Arguments;
    QByteArray Err;
  } Cases[] = {
      {{"-c", "--upper", "list"}, "digestor-cli: option \"--upper\" does not work with --check"},
      {{"--quiet", "list"}, "digestor-cli: option \"--quiet\" only works with --check"},
      {{"-c", "--type", "md6", "list"}, "digestor-cli: unknown hash type \"md6\""},
      {{"-c", "--type", "SHA3-384", "list"}, "digestor-cli: SHA3-384 checksums are not supported"},
      {{"--check=yes", "list"}, "digestor-cli: option \"--check\" takes no value"},
      {{"--relative-to-list", "list"}, "digestor-cli: option \"--relative-to-list\" only works with --check"},
      {{"--check-embedded", "--type", "MD5", "x"},
       "digestor-cli: option \"--type\" does not work with --check-embedded"},
      {{"--check-embedded", "--relative-to-list", "x"},
       "digestor-cli: option \"--relative-to-list\" does not work with --check-embedded"},
      {{"--check-embedded"}, "digestor-cli: no path given"},
      {{"-c", "-j", "0", "list"}, "digestor-cli: bad number of jobs \"0\""},
  };
  for (const auto& C : Cases) {
    const ToolRun R = RunTool(Dir.path(), Cli, C.Arguments);
    EXPECT_EQ(R.Status, 2) << C.Err.toStdString();
    EXPECT_EQ(R.Err, C.Err + " (see \"digestor-cli --help\")\n");
    EXPECT_TRUE(R.Out.isEmpty());
  }
}

// --- standard input, several lists, one read per file -----------------------------

class CliCheckRuns : public CliCheckQuirks {
 protected:
  void SetUp() override {
    CliCheckQuirks::SetUp();
    WriteRaw(Raw + "/bad.txt", "will change");
    WriteRaw(Raw + "/gone.txt", "will go");
    const ToolRun R = RunTool(Dir.path(), QStringLiteral("sha256sum"),
                              {QStringLiteral("a.txt"), QStringLiteral("bad.txt"), QStringLiteral("gone.txt")});
    ASSERT_EQ(R.Status, 0);
    List = R.Out;
    WriteRaw(Raw + "/bad.txt", "changed");
    ASSERT_EQ(::unlink((Raw + "/gone.txt").constData()), 0);
  }
  // sha256sum started by its bare name, so that its messages begin with it.
  ToolRun Reference(const QStringList& Arguments, const QByteArray& Input = {}) {
    return RunTool(
        Dir.path(), QStringLiteral("sh"),
        QStringList{QStringLiteral("-c"), QStringLiteral("exec sha256sum \"$@\""), QStringLiteral("sh")} + Arguments,
        Input);
  }
  void ExpectSameReport(const QStringList& Arguments, const QByteArray& Input = {}) {
    const ToolRun Theirs = Reference(Arguments, Input);
    const ToolRun Mine = RunTool(Dir.path(), Cli, Arguments, Input);
    const std::string Label = Arguments.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(Mine.Out.toStdString(), Theirs.Out.toStdString()) << Label;
    EXPECT_EQ(Mine.Err.toStdString(), AsOurErrors(Theirs.Err, "sha256sum").toStdString()) << Label;
    EXPECT_EQ(Mine.Status, Theirs.Status) << Label;
  }
  QByteArray List;
};

TEST_F(CliCheckRuns, ListOnStandardInput) {
  ExpectSameReport({QStringLiteral("-c"), QStringLiteral("-")}, List);
  ExpectSameReport({QStringLiteral("-c")}, List);  // no list named: standard input
  ExpectSameReport({QStringLiteral("-c"), QStringLiteral("--quiet")}, List);
  ExpectSameReport({QStringLiteral("-c"), QStringLiteral("-")}, "not a checksum line\n");
  ExpectSameReport({QStringLiteral("-c"), QStringLiteral("-")}, {});
}

TEST_F(CliCheckRuns, SeveralListsEachReportedInTurn) {
  WriteRaw(Raw + "/one", List);
  WriteRaw(Raw + "/good", List.left(List.indexOf('\n') + 1));
  WriteRaw(Raw + "/junk", "junk\n");
  const QStringList Lists = {"one", "good", "absent", "sub", "junk", "one"};
  ExpectSameReport(QStringList{QStringLiteral("-c")} + Lists);
  ExpectSameReport(QStringList{QStringLiteral("-c"), QStringLiteral("--status")} + Lists);
  ExpectSameReport({QStringLiteral("-c"), QStringLiteral("good"), QStringLiteral("good")});
}

// Counts the opens of a file while the check of a list runs, through inotify.
int OpensDuringCheck(const QString& Folder, const QByteArray& File, const QStringList& Arguments, ToolRun& R) {
  const int Watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  EXPECT_GE(Watch, 0);
  // Closes are watched too: inotify merges an event with an equal one just before it.
  EXPECT_GE(::inotify_add_watch(Watch, File.constData(), IN_OPEN | IN_CLOSE), 0);
  R = RunTool(Folder, Cli, Arguments);
  int Opens = 0;
  alignas(inotify_event) char Buffer[4096];
  for (ssize_t N; (N = ::read(Watch, Buffer, sizeof Buffer)) > 0;)
    for (ssize_t At = 0; At < N;) {
      const auto* Event = reinterpret_cast<const inotify_event*>(Buffer + At);
      Opens += (Event->mask & IN_OPEN) != 0;
      At += static_cast<ssize_t>(sizeof(inotify_event) + Event->len);
    }
  ::close(Watch);
  return Opens;
}

// A file named by several lines at once is read once for all, with every type they need;
// a digest whose length several types share is tried as its most likely type, and only a
// line that fails it has its file read again, with the other candidates.
TEST_F(CliCheckRuns, EachFileIsReadOnceForTheLinesInFlightAndAgainOnlyForOtherCandidates) {
  const QByteArray Data = "abc";
  const QByteArray Tagged = "MD5 (a.txt) = " + Hex(Data, QCryptographicHash::Md5) +
                            "\nSHA1 (a.txt) = " + Hex(Data, QCryptographicHash::Sha1) +
                            "\nSHA256 (./a.txt) = " + Hex(Data, QCryptographicHash::Sha256) +
                            "\nSHA512 (a.txt) = " + Hex(Data, QCryptographicHash::Sha512) + "\n" +
                            Hex(Data, QCryptographicHash::Md5) + "  a.txt\n";
  const struct {
    const char* Label;
    QByteArray List;
    QByteArray Out;
    int Opens;
  } Cases[] = {
      {"tagged and likely", Tagged, "a.txt: OK\na.txt: OK\n./a.txt: OK\na.txt: OK\na.txt: OK\n", 1},
      {"MD4 without a tag: MD5 first, then the rest", Hex(Data, QCryptographicHash::Md4) + "  a.txt\n", "a.txt: OK\n",
       2},
      {"matches none of its candidates", QByteArray(32, '0') + "  a.txt\n", "a.txt: FAILED\n", 2},
  };
  for (const auto& C : Cases) {
    WriteRaw(Raw + "/tagged", C.List);
    ToolRun R;
    const int Opens = OpensDuringCheck(Dir.path(), Raw + "/a.txt", {QStringLiteral("-c"), QStringLiteral("tagged")}, R);
    EXPECT_EQ(R.Out, C.Out) << C.Label << R.Err.toStdString();
    EXPECT_EQ(Opens, C.Opens) << C.Label;
  }
}

// Many files, each line of its own type, spread over the jobs: every file is read with
// the type its own line needs, whichever job's worker reads it.
TEST_F(CliCheckRuns, EachFileOfManyIsReadWithItsOwnLinesType) {
  const QCryptographicHash::Algorithm Types[] = {QCryptographicHash::Md5, QCryptographicHash::Sha1,
                                                 QCryptographicHash::Sha256, QCryptographicHash::Sha512};
  const char* Tags[] = {"MD5", "SHA1", "SHA256", "SHA512"};
  QByteArray Many, Expected;
  for (int I = 0; I < 600; ++I) {
    const QByteArray Name = "many" + QByteArray::number(I);
    const QByteArray Data = "file " + QByteArray::number(I * 7919);
    WriteRaw(Raw + "/" + Name, Data);
    Many += QByteArray(Tags[I % 4]) + " (" + Name + ") = " + Hex(Data, Types[I % 4]) + "\n";
    Expected += Name + ": OK\n";
  }
  WriteRaw(Raw + "/many", Many);
  for (const char* Jobs : {"1", "3", "16"}) {
    const ToolRun R =
        RunTool(Dir.path(), Cli, {QStringLiteral("-c"), QStringLiteral("-j"), Jobs, QStringLiteral("many")});
    EXPECT_EQ(R.Out, Expected) << "-j " << Jobs << R.Err.toStdString();
    EXPECT_EQ(R.Status, 0) << "-j " << Jobs;
  }
}

TEST_F(CliCheckRuns, SignalsEndTheCheckWithTheLinesDecidedSoFar) {
  // A large sparse file and the slowest digest keep the check busy long enough.
  {
    QFile Big(Dir.filePath(QStringLiteral("big.bin")));
    ASSERT_TRUE(Big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(Big.resize(qint64(4) << 30));
  }
  WriteRaw(Raw + "/slow", "da853b0d3f88d99b30283a69e6ded6bb  a.txt\n00000000000000000000000000000000  big.bin\n");
  for (const SignalCase& C : SignalCases) {
    QProcess P;
    P.setWorkingDirectory(Dir.path());
    P.start(Cli, {QStringLiteral("-c"), QStringLiteral("--type"), QStringLiteral("MD2"), QStringLiteral("slow")});
    ASSERT_TRUE(P.waitForStarted());
    QByteArray Out;
    while (!Out.contains('\n') && P.waitForReadyRead(30000)) Out += P.readAllStandardOutput();
    EXPECT_EQ(Out, QByteArray("a.txt: OK\n")) << "the first line comes while the second file is read";
    ASSERT_EQ(P.state(), QProcess::Running);
    EXPECT_EQ(SignalAndWait(P, C.Signal), C.Exit) << C.Signal;
    EXPECT_EQ(P.readAllStandardOutput(), QByteArray()) << "no verdict for the file cut short";
  }
}

}  // namespace
