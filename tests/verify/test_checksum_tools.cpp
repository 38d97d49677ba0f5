// The check against the tools that wrote the checksum files: md5sum, sha1sum, sha256sum and
// sha512sum (plain, --tag, -b), cksfv, rhash (--sfv, --bsd, --simple, --ed2k-link) and
// Digestor's own writer. Each case makes its files at run time, lets the tool list them,
// corrupts one file and deletes another, and expects the reader and the check plan to give
// the tool's own verdicts per entry; for the coreutils tools also the very same report
// lines and exit status for each option of "-c". A case whose tool is missing is skipped.
#include "check_report.h"
#include "check_runner.h"
#include "checksum_names.h"
#include "checksum_tools.h"
#include "hash_list.h"
#include "path_codec.h"
#include "streams.h"
#include "verification_file.h"

#include <fcntl.h>
#include "checksum_algorithms.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <ostream>

void PrintTo(const QByteArray& Bytes, std::ostream* Out);

namespace {

class ToolCheck : public ToolFolder {
 protected:
  // The reader, the check plan and the worker's part, as digestor-cli --check runs them.
  void CheckOurselves(const QString& ListName) {
    const std::string Path = QFile::encodeName(Folder + QLatin1Char('/') + ListName).toStdString();
    Reader.ReadFile(Path);
    ASSERT_EQ(Reader.Error(), cfNone) << Reader.ErrorMessage();
    Check = std::make_unique<ChecksumCheck>(Reader.Entries(), ChecksumFileFolder(Path));
    RunCheck(*Check);
  }

  ToolRun Report(const QByteArray& ListName, const CheckReportOptions& Options) const {
    ToolRun R;
    for (const ReportLine& L : ReportChecksumFile(ListName.toStdString(), Reader, Check.get(), Options))
      (L.to_stderr ? R.Err : R.Out) += QByteArray::fromStdString(L.text) + '\n';
    R.Status = CheckExitStatus(ChecksumFilePassed(Reader, Check.get(), Options));
    return R;
  }

  void ExpectVerdicts(const std::vector<CheckVerdict>& Expected) const {
    ASSERT_EQ(static_cast<int>(Expected.size()), Check->EntryCount());
    for (int E = 0; E < Check->EntryCount(); ++E)
      EXPECT_EQ(Check->Outcome(E).verdict, Expected[static_cast<size_t>(E)]) << Check->Entry(E).name;
  }

  ChecksumFileReader Reader;
  std::unique_ptr<ChecksumCheck> Check;
};

TEST_P(ToolCheck, GivesTheToolsVerdicts) {
  const ToolCase& C = GetParam();
  const QString Tool = QStandardPaths::findExecutable(QLatin1String(C.Tool));
  if (Tool.isEmpty()) GTEST_SKIP() << C.Tool << " is not installed";
  WriteListWithJunk(C);
  const QString ListName = QLatin1String(C.ListName);
  CheckOurselves(ListName);

  // Each listed file is read once, whatever number of lines name it.
  std::set<std::string> Paths;
  for (const CheckFile& F : Check->Files()) EXPECT_TRUE(Paths.insert(F.path).second) << F.path;

  if (C.Checker == ckCoreutils) {
    struct OptionCase {
      QStringList Arguments;
      CheckReportOptions Options;
    };
    auto With = [](CheckVerbosity V, bool IgnoreMissing, bool Strict) {
      CheckReportOptions O;
      O.verbosity = V;
      O.ignore_missing = IgnoreMissing;
      O.strict = Strict;
      return O;
    };
    const OptionCase Options[] = {
        {{}, With(cbNormal, false, false)},
        {{QStringLiteral("--quiet")}, With(cbQuiet, false, false)},
        {{QStringLiteral("--status")}, With(cbStatus, false, false)},
        {{QStringLiteral("--warn")}, With(cbWarn, false, false)},
        {{QStringLiteral("--ignore-missing")}, With(cbNormal, true, false)},
        {{QStringLiteral("--strict")}, With(cbNormal, false, true)},
        {{QStringLiteral("--ignore-missing"), QStringLiteral("--quiet")}, With(cbQuiet, true, false)},
    };
    for (const OptionCase& O : Options) {
      CheckReportOptions Ours = O.Options;
      Ours.program = C.Tool;
      // Started by its bare name, so that its messages begin with it as ours do.
      const ToolRun Theirs = RunTool(Folder, QStringLiteral("sh"),
                                     QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\""),
                                                 QLatin1String(C.Tool), QStringLiteral("-c")} +
                                         O.Arguments + QStringList{ListName});
      const ToolRun Mine = Report(C.ListName, Ours);
      const std::string Label = O.Arguments.join(QLatin1Char(' ')).toStdString();
      EXPECT_EQ(Mine.Out.toStdString(), Theirs.Out.toStdString()) << Label;
      // coreutils names the one type it checks in --warn lines; we name it where the
      // list's name tells it.
      QString Err = QString::fromUtf8(Theirs.Err);
      if (!FindChecksumAlgorithmByFileName(ListName.toStdString()))
        Err.replace(QRegularExpression(QStringLiteral("improperly formatted \\S+ checksum line")),
                    QStringLiteral("improperly formatted checksum line"));
      EXPECT_EQ(Mine.Err.toStdString(), Err.toStdString()) << Label;
      EXPECT_EQ(Mine.Status, Theirs.Status) << Label;
    }
  } else if (C.Checker == ckNamed) {
    const ToolRun Theirs = RunTool(Folder, Tool, {QStringLiteral("-c"), ListName});
    const auto Expected = ParseNamedVerdicts(Theirs.Out, Theirs.Err);
    ASSERT_EQ(static_cast<int>(Expected.size()), Check->EntryCount());
    for (int E = 0; E < Check->EntryCount(); ++E) {
      const auto It = Expected.find(QByteArray::fromStdString(Check->Entry(E).name));
      ASSERT_NE(It, Expected.end()) << Check->Entry(E).name;
      EXPECT_EQ(Check->Outcome(E).verdict, It->second) << Check->Entry(E).name;
    }
    EXPECT_EQ(CheckExitStatus(ChecksumFilePassed(Reader, Check.get(), {})), Theirs.Status);
  } else {
    const QStringList CheckArgs = C.Checker == ckCksfv ? QStringList{QStringLiteral("-f"), ListName}
                                                       : QStringList{QStringLiteral("-c"), ListName};
    const ToolRun Theirs = RunTool(Folder, Tool, CheckArgs);
    ExpectVerdicts(ParseToolVerdicts(Theirs.Out + Theirs.Err));
    EXPECT_EQ(CheckExitStatus(ChecksumFilePassed(Reader, Check.get(), {})), Theirs.Status);
  }
  const CheckSummary S = Check->Summary();
  EXPECT_GT(S.ok, 0);
  EXPECT_GT(S.failed, 0);
  EXPECT_GT(S.missing, 0);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolCheck, ::testing::ValuesIn(ToolCases()), ToolCaseName);

// Digestor's own verification files, checked by the tools that read their layout.
class OwnFiles : public ToolCheck {};

TEST_P(OwnFiles, GiveTheVerdictsOfMd5sumAndCksfv) {
  const bool Sfv = GetParam().Checker == ckCksfv;
  const QString Tool = QStandardPaths::findExecutable(QLatin1String(GetParam().Tool));
  if (Tool.isEmpty()) GTEST_SKIP() << GetParam().Tool << " is not installed";
  HashFileList Log;
  for (const char* Name : {"a.txt", "b c.txt", "big.bin", "bad.bin", "gone.bin"}) {
    auto Record = std::make_unique<HashedFile>(PathToNativeString(Folder + QLatin1Char('/') + QLatin1String(Name)));
    bool Missing = false;
    std::string Reason;
    ASSERT_TRUE(HashPath((Raw + '/' + Name).toStdString(), AllHashTypes(), Record->hash_list, Missing, Reason));
    Log.Add(std::move(Record));
  }
  VerificationWriter Writer;
  Writer.verify_format = Sfv ? vfSFV : vfSUM;
  Writer.hash_type = Sfv ? htCRC32 : htMD5;
  Writer.upper_case_hash = Sfv;
  int Next = 0;
  Writer.on_next_file = [&](const HashedFile*& Record) {
    if (Next >= Log.Count()) return false;
    Record = Log.Items(Next++);
    return true;
  };
  const QString ListName = QLatin1String(GetParam().ListName);
  Writer.SaveToFile(PathToNativeString(Folder + QLatin1Char('/') + ListName));
  Damage();
  CheckOurselves(ListName);
  const ToolRun Theirs = RunTool(Folder, Tool, {QLatin1String(Sfv ? "-f" : "-c"), ListName});
  if (Sfv) {
    ExpectVerdicts(ParseToolVerdicts(Theirs.Out + Theirs.Err));
  } else {
    CheckReportOptions O;
    O.program = "md5sum";
    EXPECT_EQ(Report(GetParam().ListName, O).Out.toStdString(), Theirs.Out.toStdString());
  }
  EXPECT_EQ(CheckExitStatus(ChecksumFilePassed(Reader, Check.get(), {})), Theirs.Status);
}

INSTANTIATE_TEST_SUITE_P(Digestor, OwnFiles,
                         ::testing::Values(ToolCase{"sum", "md5sum", "", "log.md5", ckCoreutils},
                                           ToolCase{"sfv", "cksfv", "", "log.sfv", ckCksfv}),
                         ToolCaseName);

// b2sum -l N lists: b2sum checks them, Digestor computes BLAKE2b-512 and BLAKE2b-256 only
// (the latter is among the tool cases) and refuses a list of any other length by the
// algorithm's true name, tagged or not, instead of as lines of a wrong length.
class ShortenedBlake2List : public ToolCheck {};

TEST_P(ShortenedBlake2List, IsRefusedAsTheAlgorithmItIs) {
  const ToolCase& C = GetParam();
  if (QStandardPaths::findExecutable(QLatin1String(C.Tool)).isEmpty()) GTEST_SKIP() << C.Tool << " is not installed";
  WriteList(C);
  const ToolRun Theirs = RunTool(Folder, QLatin1String(C.Tool), {QStringLiteral("-c"), QLatin1String(C.ListName)});
  ASSERT_TRUE(Theirs.Out.contains(": OK\n")) << Theirs.Out.constData() << Theirs.Err.constData();
  Reader.ReadFile(QFile::encodeName(Folder + QLatin1Char('/') + QLatin1String(C.ListName)).toStdString());
  EXPECT_EQ(Reader.Error(), cfNoProperLines);
  EXPECT_TRUE(Reader.Entries().empty());
  const QString Bits = QRegularExpression(QStringLiteral("-l (\\d+)")).match(QLatin1String(C.WriteArgs)).captured(1);
  EXPECT_EQ(QString::fromStdString(Reader.ErrorMessage()),
            QStringLiteral("BLAKE2b-%1 checksums are not supported").arg(Bits));
}

INSTANTIATE_TEST_SUITE_P(Lengths, ShortenedBlake2List,
                         ::testing::Values(ToolCase{"l384", "b2sum", "-l 384", "B2SUMS", ckCoreutils, true},
                                           ToolCase{"l224_tag", "b2sum", "-l 224 --tag", "list", ckCoreutils},
                                           ToolCase{"l128", "b2sum", "-l 128", "x.b2", ckCoreutils},
                                           ToolCase{"l504_tag", "b2sum", "-l 504 --tag", "x.b2", ckCoreutils},
                                           ToolCase{"l8_tag", "b2sum", "-l 8 --tag", "list", ckCoreutils}),
                         ToolCaseName);

// rhash ends the ED2K of a file of whole 9,728,000-byte chunks with an empty chunk's
// digest, Digestor does not: rhash's links and sum lines of such files pass, in rhash's
// variant, and a damaged file of whole chunks fails in both.
TEST(ED2KVariants, RHashListsOfWholeChunksPass) {
  if (QStandardPaths::findExecutable(QStringLiteral("rhash")).isEmpty()) GTEST_SKIP() << "rhash is not installed";
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QByteArray Raw = QFile::encodeName(Dir.path());
  const struct {
    const char* Name;
    qsizetype Size;
    bool WholeChunks;
  } Files[] = {{"one.bin", 9728000, true}, {"two.bin", 19456000, true}, {"more.bin", 9728001, false}};
  for (const auto& F : Files) WriteRaw(Raw + '/' + F.Name, Pattern(F.Size, static_cast<int>(F.Size % 97)));
  WriteRaw(Raw + "/bad.bin", Pattern(9728000, 5));
  for (const char* Options : {"--ed2k-link", "--simple --ed2k"}) {
    SCOPED_TRACE(Options);
    const ToolRun R = RunTool(
        Dir.path(), QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("rhash %1 one.bin two.bin more.bin bad.bin > list").arg(Options)});
    ASSERT_EQ(R.Status, 0) << R.Err.constData();
    WriteRaw(Raw + "/bad.bin", Pattern(9728000, 6));
    ChecksumFileReader Reader;
    Reader.ReadFile(Dir.filePath(QStringLiteral("list")).toStdString());
    ASSERT_EQ(Reader.Error(), cfNone) << Reader.ErrorMessage();
    ChecksumCheck Check(Reader.Entries(), ChecksumFileFolder(Dir.filePath(QStringLiteral("list")).toStdString()));
    RunCheck(Check);
    ASSERT_EQ(Check.EntryCount(), 4);
    for (int E = 0; E < 3; ++E) {
      SCOPED_TRACE(Files[E].Name);
      EXPECT_EQ(Check.Entry(E).name, std::string(Files[E].Name));
      EXPECT_EQ(Check.Outcome(E).verdict, cvOK);
      EXPECT_EQ(Check.Outcome(E).matched, htED2K);
      EXPECT_EQ(Check.Outcome(E).alternate, Files[E].WholeChunks);
    }
    EXPECT_EQ(Check.Outcome(3).verdict, cvFailed);
    WriteRaw(Raw + "/bad.bin", Pattern(9728000, 5));
  }
}

// Digestor's sum files of the XXH family, checked by xxhsum itself: it reads a bare line
// of 16 digits as XXH64, so XXH3 lines carry their tag; with or without the header line,
// in Auto as with the type chosen, xxhsum and the reader give the same verdicts.
struct XXHashListCase {
  HashType Type;
  HashTypeSet Computed;  // Auto writes the first of them
  bool Auto;
};

class OwnXXHashLists : public ::testing::TestWithParam<XXHashListCase> {};

TEST_P(OwnXXHashLists, XxhsumChecksThem) {
  const XXHashListCase& C = GetParam();
  if (QStandardPaths::findExecutable(QStringLiteral("xxhsum")).isEmpty()) GTEST_SKIP() << "xxhsum is not installed";
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QByteArray Raw = QFile::encodeName(Dir.path());
  const char* const Names[] = {"a.txt", "b c.txt", "big.bin", "bad.bin", "gone.bin"};
  const qsizetype Sizes[] = {3, 0, 300001, 1000, 4};
  HashFileList Log;
  for (int I = 0; I < 5; ++I) {
    WriteRaw(Raw + '/' + Names[I], Pattern(Sizes[I], I));
    auto Record = std::make_unique<HashedFile>(PathToNativeString(Dir.filePath(QLatin1String(Names[I]))));
    bool Missing = false;
    std::string Reason;
    ASSERT_TRUE(HashPath((Raw + '/' + Names[I]).toStdString(), C.Computed, Record->hash_list, Missing, Reason));
    Log.Add(std::move(Record));
  }
  for (const bool Header : {false, true}) {
    SCOPED_TRACE(Header ? "with header" : "without header");
    VerificationWriter Writer;
    Writer.verify_format = vfSUM;
    Writer.hash_type = C.Auto ? htNone : C.Type;
    Writer.line_break = "\n";
    Writer.write_header = Header;
    int Next = 0;
    Writer.on_next_file = [&](const HashedFile*& Record) {
      if (Next >= Log.Count()) return false;
      Record = Log.Items(Next++);
      return true;
    };
    Writer.SaveToFile(PathToNativeString(Dir.filePath(QStringLiteral("list"))));
    WriteRaw(Raw + "/bad.bin", Pattern(1000, 9));
    ::unlink((Raw + "/gone.bin").constData());

    const ToolRun Theirs =
        RunTool(Dir.path(), QStringLiteral("xxhsum"), {QStringLiteral("-c"), QStringLiteral("list")});
    const std::map<QByteArray, CheckVerdict> Expected{
        {"a.txt", cvOK}, {"b c.txt", cvOK}, {"big.bin", cvOK}, {"bad.bin", cvFailed}, {"gone.bin", cvMissing}};
    EXPECT_EQ(ParseNamedVerdicts(Theirs.Out, Theirs.Err), Expected) << Theirs.Out.constData() << Theirs.Err.constData();
    EXPECT_EQ(Theirs.Status, 1);

    ChecksumFileReader Reader;
    Reader.ReadFile(Dir.filePath(QStringLiteral("list")).toStdString());
    ASSERT_EQ(Reader.Error(), cfNone) << Reader.ErrorMessage();
    ChecksumCheck Check(Reader.Entries(), ChecksumFileFolder(Dir.filePath(QStringLiteral("list")).toStdString()));
    RunCheck(Check);
    ASSERT_EQ(Check.EntryCount(), 5);
    for (int E = 0; E < 5; ++E) {
      EXPECT_EQ(Check.Outcome(E).verdict, Expected.at(QByteArray::fromStdString(Check.Entry(E).name)))
          << Check.Entry(E).name;
      if (Check.Outcome(E).verdict == cvOK) {
        EXPECT_EQ(Check.Outcome(E).matched, C.Type);
      }
    }
    WriteRaw(Raw + "/bad.bin", Pattern(1000, 3));
    WriteRaw(Raw + "/gone.bin", Pattern(4, 4));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Types, OwnXXHashLists,
    ::testing::Values(XXHashListCase{htXXH3, {htXXH3}, false}, XXHashListCase{htXXH3, {htXXH3, htXXH128}, true},
                      XXHashListCase{htXXH64, {htXXH64}, false}, XXHashListCase{htXXH32, {htXXH32}, false},
                      XXHashListCase{htXXH128, {htXXH128}, false}, XXHashListCase{htXXH32, {htXXH64, htXXH32}, true}),
    [](const auto& Info) { return HashTypeToString(Info.param.Type) + (Info.param.Auto ? "_Auto" : ""); });

}  // namespace
