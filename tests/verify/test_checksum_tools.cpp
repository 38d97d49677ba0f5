// The check against the tools that wrote the checksum files: md5sum, sha1sum, sha256sum and
// sha512sum (plain, --tag, -b), cksfv, rhash (--sfv, --bsd, --simple, --ed2k-link) and
// Digestor's own writer. Each case makes its files at run time, lets the tool list them,
// corrupts one file and deletes another, and expects the reader and the check plan to give
// the tool's own verdicts per entry; for the coreutils tools also the very same report
// lines and exit status for each option of "-c". A case whose tool is missing is skipped.
#include "CheckRunner.h"
#include "uCheckReport.h"
#include "uChecksumNames.h"
#include "uStreams.h"
#include "uVerificationFile.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <ostream>
#include <unistd.h>

void PrintTo(const QByteArray& Bytes, std::ostream* Out);

namespace {

struct TRun {
  QByteArray Out, Err;
  int Status = -1;
};

TRun RunTool(const QString& Folder, const QString& Program, const QStringList& Arguments) {
  QProcess P;
  P.setWorkingDirectory(Folder);
  P.start(Program, Arguments);
  P.closeWriteChannel();
  EXPECT_TRUE(P.waitForFinished(120000)) << Program.toStdString();
  return {P.readAllStandardOutput(), P.readAllStandardError(), P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1};
}

void WriteRaw(const QByteArray& Path, const QByteArray& Bytes) {
  const int Fd = ::open(Path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(Fd, 0) << Path.constData();
  ASSERT_EQ(::write(Fd, Bytes.constData(), static_cast<size_t>(Bytes.size())), Bytes.size());
  ::close(Fd);
}

QByteArray Pattern(qsizetype Size, int Seed) {
  QByteArray B(Size, Qt::Uninitialized);
  std::uint32_t X = 2463534242u + static_cast<std::uint32_t>(Seed);
  for (char& C : B) {
    X ^= X << 13;
    X ^= X >> 17;
    X ^= X << 5;
    C = static_cast<char>(X);
  }
  return B;
}

enum TChecker { ckCoreutils, ckCksfv, ckRhash };

struct TToolCase {
  const char* Label;
  const char* Tool;        // the program that writes the list
  const char* WriteArgs;   // its options, blank-separated
  const char* ListName;    // the checksum file's name (it may tell the type)
  TChecker Checker;
  bool OddNames = false;   // also list names with blanks, quotes, line breaks, non-UTF-8 bytes
};

void PrintTo(const TToolCase& C, std::ostream* Out) { *Out << C.Label; }

// The files of a case: some kept, one to corrupt, one to delete, and one over the
// 9,500 KiB ED2K block so that ED2K and MD4 differ.
class ToolCheck : public ::testing::TestWithParam<TToolCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Root.isValid());
    Folder = Root.filePath(QStringLiteral("d"));
    ASSERT_TRUE(QDir().mkpath(Folder + QStringLiteral("/sub")));
    Raw = QFile::encodeName(Folder);
    Kept = {"a.txt", "b c.txt", "sub/d.txt", "big.bin"};
    Write("a.txt", "abc");
    Write("b c.txt", "hello");
    Write("sub/d.txt", Pattern(70000, 1));
    Write("big.bin", Pattern(9728000 + 1234, 2));
    Write("bad.bin", Pattern(1000, 3));
    Write("gone.bin", "gone");
    if (GetParam().OddNames)
      for (const char* Name : {"qu'ote", "n\nl.txt", "back\\slash", "t\tab", "\xff\xfe.bin", "gr\xc3\xbc\xc3\x9f.txt",
                               "c\rr"})
        Write(Name, Name);
  }
  void TearDown() override { RunTool(Root.path(), QStringLiteral("rm"), {QStringLiteral("-rf"), Folder}); }

  void Write(const QByteArray& Name, const QByteArray& Bytes) { WriteRaw(Raw + '/' + Name, Bytes); }

  // Lets the tool list every file (as "./NAME", from find) into the list; the corrupted
  // and the deleted file come after.
  void WriteList(const TToolCase& C) {
    const QString Script = QStringLiteral("find . -type f -exec %1 %2 {} + > ../list.tmp && mv ../list.tmp '%3'")
                               .arg(QLatin1String(C.Tool), QLatin1String(C.WriteArgs), QLatin1String(C.ListName));
    const TRun R = RunTool(Folder, QStringLiteral("sh"), {QStringLiteral("-c"), Script});
    ASSERT_EQ(R.Status, 0) << R.Err.constData();
    Damage();
  }
  void Damage() {
    Write("bad.bin", Pattern(1000, 4));
    ASSERT_EQ(::unlink((Raw + "/gone.bin").constData()), 0);
    if (!GetParam().OddNames) return;
    for (const char* Name : {"qu'ote", "n\nl.txt", "\xff\xfe.bin"}) ASSERT_EQ(::unlink((Raw + '/' + Name).constData()), 0);
  }

  // The reader, the check plan and the worker's part, as digestor-cli --check runs them.
  void CheckOurselves(const QString& ListName) {
    Reader.ReadFile(Folder + QLatin1Char('/') + ListName);
    ASSERT_EQ(Reader.Error(), cfNone) << qPrintable(Reader.ErrorMessage());
    Check = std::make_unique<TChecksumCheck>(Reader.Entries(), ChecksumFileFolder(Folder + QLatin1Char('/') + ListName));
    RunCheck(*Check);
  }

  TRun Report(const QByteArray& ListName, const TCheckReportOptions& Options) const {
    TRun R;
    for (const TReportLine& L : ReportChecksumFile(ListName, Reader, Check.get(), Options))
      (L.ToStdErr ? R.Err : R.Out) += L.Text + '\n';
    R.Status = CheckExitStatus(ChecksumFilePassed(Reader, Check.get(), Options));
    return R;
  }

  // The verdicts a cksfv or rhash check printed, one per entry: "NAME   OK", "ERR",
  // "different CRC", "No such file or directory".
  static std::vector<TCheckVerdict> ParseVerdicts(const QByteArray& Output) {
    static const QRegularExpression Line(QStringLiteral("^(.*\\S)\\s{2,}(\\S.*?)\\s*$"));
    std::vector<TCheckVerdict> Result;
    for (const QByteArray& Raw : Output.split('\n')) {
      const QString Text = QString::fromUtf8(Raw);
      if (Text.startsWith(QLatin1String("--")) || Text.startsWith(QLatin1String("cksfv:")) ||
          Text.startsWith(QLatin1String("Errors")) || Text.startsWith(QLatin1String("Everything")))
        continue;
      const QRegularExpressionMatch M = Line.match(Text);
      if (!M.hasMatch()) continue;
      const QString V = M.captured(2);
      Result.push_back(V == QLatin1String("OK")                                                   ? cvOK
                       : V == QLatin1String("ERR") || V == QLatin1String("different CRC")         ? cvFailed
                       : V == QLatin1String("No such file or directory")                          ? cvMissing
                                                                                                  : cvUnreadable);
    }
    return Result;
  }

  void ExpectVerdicts(const std::vector<TCheckVerdict>& Expected) const {
    ASSERT_EQ(static_cast<int>(Expected.size()), Check->EntryCount());
    for (int E = 0; E < Check->EntryCount(); ++E)
      EXPECT_EQ(Check->Outcome(E).Verdict, Expected[static_cast<size_t>(E)]) << Check->Entry(E).Name.constData();
  }

  QTemporaryDir Root;
  QString Folder;
  QByteArray Raw;
  std::vector<QByteArray> Kept;
  TChecksumFileReader Reader;
  std::unique_ptr<TChecksumCheck> Check;
};

TEST_P(ToolCheck, GivesTheToolsVerdicts) {
  const TToolCase& C = GetParam();
  const QString Tool = QStandardPaths::findExecutable(QLatin1String(C.Tool));
  if (Tool.isEmpty()) GTEST_SKIP() << C.Tool << " is not installed";
  WriteList(C);
  const QString ListName = QLatin1String(C.ListName);
  if (C.Checker == ckCoreutils) {
    QFile List(Folder + QLatin1Char('/') + ListName);
    ASSERT_TRUE(List.open(QIODevice::Append));
    List.write("junk line\n");
  }
  CheckOurselves(ListName);

  // Each listed file is read once, whatever number of lines name it.
  std::set<QByteArray> Paths;
  for (const TCheckFile& F : Check->Files()) EXPECT_TRUE(Paths.insert(F.Path).second) << F.Path.constData();

  if (C.Checker == ckCoreutils) {
    struct TOptionCase {
      QStringList Arguments;
      TCheckReportOptions Options;
    };
    auto With = [](TCheckVerbosity V, bool IgnoreMissing, bool Strict) {
      TCheckReportOptions O;
      O.Verbosity = V;
      O.IgnoreMissing = IgnoreMissing;
      O.Strict = Strict;
      return O;
    };
    const TOptionCase Options[] = {
        {{}, With(cbNormal, false, false)},
        {{QStringLiteral("--quiet")}, With(cbQuiet, false, false)},
        {{QStringLiteral("--status")}, With(cbStatus, false, false)},
        {{QStringLiteral("--warn")}, With(cbWarn, false, false)},
        {{QStringLiteral("--ignore-missing")}, With(cbNormal, true, false)},
        {{QStringLiteral("--strict")}, With(cbNormal, false, true)},
        {{QStringLiteral("--ignore-missing"), QStringLiteral("--quiet")}, With(cbQuiet, true, false)},
    };
    for (const TOptionCase& O : Options) {
      TCheckReportOptions Ours = O.Options;
      Ours.Program = C.Tool;
      // Started by its bare name, so that its messages begin with it as ours do.
      const TRun Theirs = RunTool(Folder, QStringLiteral("sh"),
                                  QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\""),
                                              QLatin1String(C.Tool), QStringLiteral("-c")} +
                                      O.Arguments + QStringList{ListName});
      const TRun Mine = Report(C.ListName, Ours);
      const std::string Label = O.Arguments.join(QLatin1Char(' ')).toStdString();
      EXPECT_EQ(Mine.Out.toStdString(), Theirs.Out.toStdString()) << Label;
      // coreutils names the one type it checks in --warn lines; the reader, which may
      // have detected several, does not.
      QString Err = QString::fromUtf8(Theirs.Err);
      Err.replace(QRegularExpression(QStringLiteral("improperly formatted \\S+ checksum line")),
                  QStringLiteral("improperly formatted checksum line"));
      EXPECT_EQ(Mine.Err.toStdString(), Err.toStdString()) << Label;
      EXPECT_EQ(Mine.Status, Theirs.Status) << Label;
    }
  } else {
    const QStringList CheckArgs = C.Checker == ckCksfv ? QStringList{QStringLiteral("-f"), ListName}
                                                       : QStringList{QStringLiteral("-c"), ListName};
    const TRun Theirs = RunTool(Folder, Tool, CheckArgs);
    ExpectVerdicts(ParseVerdicts(Theirs.Out + Theirs.Err));
    EXPECT_EQ(CheckExitStatus(ChecksumFilePassed(Reader, Check.get(), {})), Theirs.Status);
  }
  const TCheckSummary S = Check->Summary();
  EXPECT_GT(S.OK, 0);
  EXPECT_GT(S.Failed, 0);
  EXPECT_GT(S.Missing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolCheck,
    ::testing::Values(TToolCase{"md5sum", "md5sum", "", "MD5SUMS", ckCoreutils, true},
                      TToolCase{"md5sum_tag", "md5sum", "--tag", "tagged", ckCoreutils, true},
                      TToolCase{"md5sum_binary_by_length", "md5sum", "-b", "list.txt", ckCoreutils},
                      TToolCase{"sha1sum", "sha1sum", "", "SHA1SUMS", ckCoreutils},
                      TToolCase{"sha1sum_tag", "sha1sum", "--tag", "list.sha1", ckCoreutils, true},
                      TToolCase{"sha1sum_binary", "sha1sum", "-b", "list", ckCoreutils},
                      TToolCase{"sha256sum", "sha256sum", "", "SHA256SUMS", ckCoreutils, true},
                      TToolCase{"sha256sum_tag", "sha256sum", "--tag", "list", ckCoreutils},
                      TToolCase{"sha256sum_binary", "sha256sum", "-b", "x.sha256", ckCoreutils},
                      TToolCase{"sha512sum", "sha512sum", "", "SHA512SUMS", ckCoreutils},
                      TToolCase{"sha512sum_tag", "sha512sum", "--tag", "list", ckCoreutils, true},
                      TToolCase{"sha512sum_binary", "sha512sum", "-b", "files.sha512", ckCoreutils},
                      TToolCase{"cksfv", "cksfv", "", "files.sfv", ckCksfv},
                      TToolCase{"rhash_sfv", "rhash", "--sfv", "files.sfv", ckRhash},
                      TToolCase{"rhash_bsd", "rhash", "--bsd --md5 --sha1 --crc32 --ed2k --md4 --sha256 --sha512 --ripemd160",
                                "list.txt", ckRhash},
                      TToolCase{"rhash_simple", "rhash", "--simple", "list.txt", ckRhash},
                      TToolCase{"rhash_simple_sha1", "rhash", "--simple --sha1", "list", ckRhash},
                      TToolCase{"rhash_ed2k_link", "rhash", "--ed2k-link", "links.txt", ckRhash}),
    [](const ::testing::TestParamInfo<TToolCase>& Info) { return std::string(Info.param.Label); });

// Digestor's own verification files, checked by the tools that read their layout.
class OwnFiles : public ToolCheck {};

TEST_P(OwnFiles, GiveTheVerdictsOfMd5sumAndCksfv) {
  const bool Sfv = GetParam().Checker == ckCksfv;
  const QString Tool = QStandardPaths::findExecutable(QLatin1String(GetParam().Tool));
  if (Tool.isEmpty()) GTEST_SKIP() << GetParam().Tool << " is not installed";
  THashFileList Log;
  for (const char* Name : {"a.txt", "b c.txt", "big.bin", "bad.bin", "gone.bin"}) {
    auto Record = std::make_unique<THashFile>(Folder + QLatin1Char('/') + QLatin1String(Name));
    bool Missing = false;
    QString Reason;
    ASSERT_TRUE(HashPath(Raw + '/' + Name, AllHashTypes(), Record->HashList, Missing, Reason));
    Log.Add(std::move(Record));
  }
  TVerificationWriter Writer;
  Writer.VerifyFormat = Sfv ? vfSFV : vfSUM;
  Writer.HashType = Sfv ? htCRC32 : htMD5;
  Writer.UpperCaseHash = Sfv;
  int Next = 0;
  Writer.OnNextFile = [&](const THashFile*& Record) {
    if (Next >= Log.Count()) return false;
    Record = Log.Items(Next++);
    return true;
  };
  const QString ListName = QLatin1String(GetParam().ListName);
  Writer.SaveToFile(Folder + QLatin1Char('/') + ListName);
  Damage();
  CheckOurselves(ListName);
  const TRun Theirs = RunTool(Folder, Tool, {QLatin1String(Sfv ? "-f" : "-c"), ListName});
  if (Sfv) {
    ExpectVerdicts(ParseVerdicts(Theirs.Out + Theirs.Err));
  } else {
    TCheckReportOptions O;
    O.Program = "md5sum";
    EXPECT_EQ(Report(GetParam().ListName, O).Out.toStdString(), Theirs.Out.toStdString());
  }
  EXPECT_EQ(CheckExitStatus(ChecksumFilePassed(Reader, Check.get(), {})), Theirs.Status);
}

INSTANTIATE_TEST_SUITE_P(Digestor, OwnFiles,
                         ::testing::Values(TToolCase{"sum", "md5sum", "", "log.md5", ckCoreutils},
                                           TToolCase{"sfv", "cksfv", "", "log.sfv", ckCksfv}),
                         [](const ::testing::TestParamInfo<TToolCase>& Info) { return std::string(Info.param.Label); });

}  // namespace
