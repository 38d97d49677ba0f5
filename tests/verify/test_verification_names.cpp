// Names that could break a verification file: written as coreutils writes them in sum
// files, left out of SFV files with the reason reported, and files that failed written so
// that md5sum -c, cksfv -f and rhash -c pass over them. Checked against the real tools.
#include "hash_list.h"
#include "native_process.h"
#include "path_codec.h"
#include "streams.h"
#include "verification_file.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>
#include <filesystem>

namespace {

// Both output streams of a tool (cksfv reports on standard error).
struct ToolResult {
  int Exit = -1;
  QByteArray Out;
};

// Standard error is appended after standard output, not interleaved. A byte comparison of Out
// therefore holds only when the tool wrote nothing to standard error.
ToolResult RunTool(const std::vector<QByteArray>& Args, const QByteArray& Folder) {
  const NativeResult R = RunNative(Args, Folder);
  return {R.Exit, R.Out + R.Err};
}

// AddFile and AddFailed fill Log, Writer walks it through Position, and Save leaves the result in
// the same folder, where the real tools run on it.
class HostileNames : public ::testing::Test {
 protected:
  // The body runs before Dir is destroyed, so Root() is still valid here.
  ~HostileNames() override { std::filesystem::remove_all(Root().toStdString()); }
  QByteArray Root() const { return PathToNative(Dir.path()); }
  // A file on disk and its record with MD5 and CRC-32 digests.
  void AddFile(const QByteArray& Name, const QByteArray& Content) {
    const int Fd = ::open((Root() + '/' + Name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A failed ASSERT returns from this helper only: the calling test goes on, without the record.
    ASSERT_GE(Fd, 0);
    ASSERT_EQ(::write(Fd, Content.constData(), static_cast<size_t>(Content.size())), Content.size());
    ::close(Fd);
    auto R = std::make_unique<HashedFile>(Name.toStdString());
    R->hash_list.SetDigest(
        htMD5, (QString::fromLatin1(QCryptographicHash::hash(Content, QCryptographicHash::Md5).toHex())).toStdString());
    // The CRC comes from rhash, and "--" keeps a name that begins with a dash from being read as
    // an option.
    const ToolResult Crc = RunTool({"rhash", "--crc32", "--simple", "--", Name}, Root());
    R->hash_list.SetDigest(htCRC32,
                           (QString::fromLatin1(Crc.Out.left(8))).toStdString());  // rhash --simple: digest first
    Log.Add(std::move(R));
  }
  // Nothing is created on disk and no digest is set, which is how a file that could not be hashed
  // looks to the writer.
  void AddFailed(const QByteArray& Name) { Log.Add(std::make_unique<HashedFile>(Name.toStdString())); }
  VerificationWriter Writer(VerifyFormat Format, HashType Type) {
    VerificationWriter W;
    W.verify_format = Format;
    W.hash_type = Type;
    W.use_full_path = true;
    W.write_header = false;
    W.line_break = "\n";
    // The callback captures the fixture and hands out pointers to records that Log holds, so the
    // writer must not outlive the test or a Log.Clear() during a save.
    W.on_next_file = [this](const HashedFile*& Record) {
      if (Position >= Log.Count()) return false;
      Record = Log.Items(Position++);
      return true;
    };
    return W;
  }
  QByteArray Save(const VerificationWriter& W, const QByteArray& Name, VerificationReport* Report = nullptr) {
    // Without the reset a second Save in one test would start at the end of Log and write no
    // records.
    Position = 0;
    MemoryStream S;
    const VerificationReport R = W.SaveToStream(S);
    if (Report) *Report = R;
    const QString Path = Dir.path() + QLatin1Char('/') + QString::fromLatin1(Name);
    // F goes out of scope on return, before the caller can run a tool on the file.
    FileStream F(PathToNativeString(Path), FileStream::fmCreate);
    F.WriteBuffer(S.Data().data(), static_cast<std::int64_t>(S.Data().size()));
    return QByteArray::fromStdString(S.Data());
  }
  QTemporaryDir Dir;
  HashFileList Log;
  int Position = 0;
};

}  // namespace

TEST_F(HostileNames, SumLinesMatchMd5sumByteForByte) {
  // The last name, written raw, would put 32 hex digits, two spaces and "victim" on a line of
  // their own, which reads as a genuine entry for another file.
  const QByteArray Names[] = {
      "plain.txt", "a\nb",           "c\\d",       "e\rf",
      "g\xe9",     "both\\\n\r.txt", "with space", "x\n0123456789abcdef0123456789abcdef  victim"};
  for (const QByteArray& N : Names) {
    // One record at a time, because md5sum is run on just one name.
    Log.Clear();
    AddFile(N, "content of " + N.toHex());
    const ToolResult Reference = RunTool({"md5sum", "--", N}, Root());
    ASSERT_EQ(Reference.Exit, 0);
    EXPECT_EQ(Save(Writer(vfSUM, htMD5), "out.md5"), Reference.Out) << N.toHex().toStdString();
  }
}

TEST_F(HostileNames, SfvLeavesOutWhatItCannotHoldAndSaysWhy) {
  AddFile("plain.txt", "p");
  AddFile("a\nb", "n");
  AddFile("c\rd", "r");
  AddFile(";comment", "s");
  AddFile("caf\xe9", "e");
  VerificationReport Report;
  const QByteArray Text = Save(Writer(vfSFV, htCRC32), "out.sfv", &Report);
  // Two entries and no header give two line breaks; a name written with its own break would add a
  // third.
  EXPECT_EQ(Text.count('\n'), 2) << Text.toStdString();
  EXPECT_TRUE(Text.startsWith("plain.txt "));
  EXPECT_TRUE(Text.contains("\ncaf\xe9 "));
  EXPECT_EQ(Report.written, 2);
  // Fatal, since the lines below index left_out, which follows the order of Log.
  ASSERT_EQ(Report.left_out.size(), 3u);
  const std::string LineBreak = "An SFV file cannot hold a name with a line break.";
  EXPECT_EQ(Report.left_out[0].path, "a\nb");
  EXPECT_EQ(Report.left_out[0].reason, LineBreak);
  EXPECT_EQ(Report.left_out[1].reason, LineBreak);
  EXPECT_EQ(Report.left_out[2].reason, "An SFV file reads a name that begins with \";\" as a comment.");
  EXPECT_EQ(Report.Messages().at(2), "Left out: \";comment\". " + Report.left_out[2].reason);
  EXPECT_FALSE(Report.Complete());
  const ToolResult Check = RunTool({"cksfv", "-f", "out.sfv"}, Root());
  EXPECT_EQ(Check.Exit, 0) << Check.Out.toStdString();
}

TEST_F(HostileNames, FailedFilesDoNotStopTheCheckers) {
  AddFile("first.txt", "1");
  AddFailed("gone\nbroken.txt");
  AddFile("last.txt", "2");
  AddFile("g\xe9", "3");
  VerificationReport Report;
  const QByteArray Sfv = Save(Writer(vfSFV, htCRC32), "out.sfv", &Report);
  EXPECT_EQ(Report.without_digest, 1);
  // The break in the name appears as a backslash and an "n", so the whole remark stays on one line
  // behind its semicolon.
  EXPECT_TRUE(Sfv.contains("\n; gone\\nbroken.txt: no digest (the file could not be hashed)\nlast.txt "));
  Save(Writer(vfSUM, htMD5), "out.md5");
  const struct {
    std::vector<QByteArray> Command;
    const char* Checks;  // a file the checker must have reached after the failed line
  } Checkers[] = {
      {{"cksfv", "-f", "out.sfv"}, "last.txt"},
      {{"rhash", "-c", "out.sfv"}, "last.txt"},
      {{"md5sum", "--strict", "-c", "out.md5"}, "last.txt: OK"},
      {{"rhash", "-c", "out.md5"}, "last.txt"},
  };
  for (const auto& C : Checkers) {
    const ToolResult R = RunTool(C.Command, Root());
    // With --strict md5sum also fails on malformed lines, so exit 0 covers what was written for
    // the failed file. The message reads Command[2], so each command needs at least three
    // elements.
    EXPECT_EQ(R.Exit, 0) << C.Command[0].toStdString() << " " << C.Command[2].toStdString() << "\n"
                         << R.Out.toStdString();
    // The exit code alone would not show that the checker got past the failed record to last.txt.
    EXPECT_TRUE(R.Out.contains(C.Checks)) << C.Command[0].toStdString() << "\n" << R.Out.toStdString();
  }
}
