// Names on disk and the check plan: where a listed name is looked for, each file read
// once with the union of its lines' types, and the verdict of every line.
#include "check_runner.h"
#include "checksum_check.h"
#include "checksum_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <ostream>

namespace {

// Writes Bytes to the file at the raw path Path.
void WriteRaw(const std::string& Path, const std::string& Bytes) {
  const int Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(Fd, 0) << Path.c_str();
  ASSERT_EQ(::write(Fd, Bytes.c_str(), static_cast<size_t>(Bytes.size())), Bytes.size());
  ::close(Fd);
}

class ListedNames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Folder = QFile::encodeName(Dir.path()).toStdString();
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("win/sub")));
    WriteRaw(Folder + "/a.txt", "abc");
    WriteRaw(Folder + "/win/sub/b.txt", "b");
    WriteRaw(Folder + "/back\\slash", "c");
    WriteRaw(Folder + "/\xff\xfe.bin", "d");
  }
  // QTemporaryDir removes by QString names, which cannot spell a name that is not UTF-8.
  void TearDown() override { ::unlink((Folder + "/\xff\xfe.bin").c_str()); }
  QTemporaryDir Dir;
  std::string Folder;
};

TEST_F(ListedNames, ResolveUnderTheChecksumFilesFolder) {
  const struct {
    std::string Name;
    std::string Expected;  // relative to Folder, or absolute when it starts with "/"
  } Cases[] = {
      {"a.txt", "a.txt"},
      {"./a.txt", "a.txt"},
      {"././a.txt", "a.txt"},
      {"win/sub/b.txt", "win/sub/b.txt"},
      // "\" is part of a name here, as for sha256sum -c: no other spelling is tried.
      {"win\\sub\\b.txt", "win\\sub\\b.txt"},
      {"\\win\\sub\\b.txt", "\\win\\sub\\b.txt"},
      {"back\\slash", "back\\slash"},
      {"\xff\xfe.bin", "\xff\xfe.bin"},    // not UTF-8: byte for byte
      {"/etc/hostname", "/etc/hostname"},  // absolute stays absolute
  };
  for (const auto& C : Cases) {
    const std::string Expected = C.Expected.starts_with('/') ? C.Expected : Folder + '/' + C.Expected;
    EXPECT_EQ(ResolveListedName(C.Name, Folder), Expected) << C.Name.c_str();
  }
}

// Only the namesake without the extra characters exists: the path of the listed name is
// never it, so the check cannot call the listed file good.
TEST_F(ListedNames, ANamesakeWithoutTheListedCharactersIsNeverTheOneOpened) {
  const std::string Names[] = {
      "a.txt ",  " a.txt",  "a.txt\t", "\ta.txt", "*a.txt",          "a.txt*",   "a.txt\n",  "\na.txt",
      "a.txt\r", "\ra.txt", "a.txt\\", "\\a.txt", "win\\sub\\b.txt", ". /a.txt", "./ a.txt",
  };
  for (const std::string& Name : Names)
    for (const std::string& Base : {Folder, std::string()}) {
      const std::string Path = ResolveListedName(Name, Base);
      const std::string Full = Base.empty() ? Folder + '/' + Path : Path;
      struct stat Info;
      EXPECT_NE(::lstat(Full.c_str(), &Info), 0) << "'" << Name.c_str() << "' maps to " << Path.c_str();
      EXPECT_TRUE(Path.ends_with(Name.substr(Name.starts_with("./") ? 2 : 0))) << Name.c_str();
    }
}

TEST_F(ListedNames, NonUtf8NameIsFoundAndHashed) {
  DigestList Digests;
  bool Missing = false;
  std::string Reason;
  EXPECT_TRUE(HashPath(ResolveListedName("\xff\xfe.bin", Folder), {htCRC32}, Digests, Missing, Reason));
}

TEST_F(ListedNames, FailuresTellMissingFromUnreadableWithTheSystemsReason) {
  ASSERT_EQ(::mkfifo((Folder + "/fifo").c_str(), 0600), 0);
  const struct {
    std::string Name;
    bool Missing;
    const char* Reason;
  } Cases[] = {
      {"gone.txt", true, "No such file or directory"},
      {"gone/deeper.txt", true, "No such file or directory"},
      {"a.txt/under", false, "Not a directory"},  // there is something, just not a folder
      {"win", false, "Is a directory"},
      // It opens: the worker's own words, without its exception's name.
      {"fifo", false, "Cannot open file \"fifo\". Not a regular file"},
  };
  const std::string WorkerText = "Cannot open file \"fifo\". Not a regular file";
  for (const auto& C : Cases) {
    const ListedFileFailure F = DescribeListedFileFailure(Folder + '/' + C.Name, WorkerText);
    EXPECT_EQ(F.missing, C.Missing) << C.Name.c_str();
    EXPECT_EQ(F.reason, std::string(C.Reason)) << C.Name.c_str();
  }
}

TEST(ChecksumFileFolder, IsTheFilesFolderOrTheCurrentOne) {
  EXPECT_EQ(ChecksumFileFolder("/data/iso/SHA256SUMS"), "/data/iso");
  EXPECT_EQ(ChecksumFileFolder("/SHA256SUMS"), "/");
  EXPECT_EQ(ChecksumFileFolder("sub/x.sfv"), "sub");
  EXPECT_EQ(ChecksumFileFolder("x.sfv"), "");
  EXPECT_EQ(ChecksumFileFolder("-"), "");
  EXPECT_EQ(ResolveListedName("a", ""), "a");
  EXPECT_EQ(ResolveListedName("a", "/"), "/a");
}

// --- the plan ---

ChecksumEntry Entry(const char* Name, const char* Digest, HashTypeSet Types, int Line) {
  return {Name, Digest, Types, Line, -1};
}

const char* const Md5Abc = "900150983cd24fb0d6963f7d28e17f72";
const char* const Md4Abc = "a448017aaf21d8525fc10ae87aa6729d";
const char* const Sha1Abc = "a9993e364706816aba3e25717850c26c9cd0d89d";
const HashTypeSet Hex32{htMD2, htMD4, htMD5, htRIPEMD128, htED2K};

TEST(CheckPlan, ReadsEachFileOnceWithTheUnionOfItsTypes) {
  // rhash --bsd lists one line per algorithm; "./a" and "a" are the same file.
  ChecksumCheck Check({Entry("a", Md5Abc, {htMD5}, 1), Entry("b", Sha1Abc, {htSHA1}, 2),
                       Entry("./a", Sha1Abc, {htSHA1, htRIPEMD160}, 3), Entry("a", "352441c2", {htCRC32}, 4)},
                      "/d");
  ASSERT_EQ(Check.Files().size(), 2u);
  EXPECT_EQ(Check.Files()[0].path, "/d/a");
  EXPECT_EQ(Check.Files()[0].types, (HashTypeSet{htMD5, htSHA1, htRIPEMD160, htCRC32}));
  EXPECT_EQ(Check.Files()[0].entries, (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(Check.Files()[1].types, HashTypeSet{htSHA1});
  EXPECT_EQ(Check.FileOf(2), 0);
  EXPECT_EQ(Check.FileOf(1), 1);
  EXPECT_EQ(Check.Summary().pending, 4);
}

DigestList AbcDigests() {
  DigestList L;
  L.SetDigest(htCRC32, "352441C2");
  L.SetDigest(htMD2, "DA853B0D3F88D99B30283A69E6DED6BB");
  L.SetDigest(htMD4, (QString::fromLatin1(Md4Abc).toUpper()).toStdString());
  L.SetDigest(htMD5, (QString::fromLatin1(Md5Abc).toUpper()).toStdString());
  L.SetDigest(htRIPEMD128, "C14A12199C66E4BA84636B0F69144C77");
  L.SetDigest(htED2K, (QString::fromLatin1(Md4Abc).toUpper()).toStdString());
  L.SetDigest(htSHA1, (QString::fromLatin1(Sha1Abc).toUpper()).toStdString());
  return L;
}

TEST(CheckPlan, VerdictPerEntryNamesTheMatchingType) {
  const struct {
    ChecksumEntry Entry;
    CheckVerdict Verdict;
    HashType Matched;
  } Cases[] = {
      {Entry("a", Md5Abc, {htMD5}, 1), cvOK, htMD5},
      {Entry("a", Md5Abc, Hex32, 1), cvOK, htMD5},  // ambiguous: MD5 matched
      {Entry("a", "da853b0d3f88d99b30283a69e6ded6bb", Hex32, 1), cvOK, htMD2},
      {Entry("a", Md4Abc, Hex32, 1), cvOK, htED2K},  // MD4 = ED2K below 9,500 KiB
      {Entry("a", Md4Abc, {htMD4}, 1), cvOK, htMD4},
      {Entry("a", "c14a12199c66e4ba84636b0f69144c77", Hex32, 1), cvOK, htRIPEMD128},
      {Entry("a", Md5Abc, {htMD4}, 1), cvFailed, htNone},  // an MD5 digest is no MD4 one
      {Entry("a", "00000000000000000000000000000000", Hex32, 1), cvFailed, htNone},
      {Entry("a", Sha1Abc, {htSHA1, htRIPEMD160}, 1), cvOK, htSHA1},
      {Entry("a", Sha1Abc, {htSHA256}, 1), cvFailed, htNone},  // type not computed
  };
  for (const auto& C : Cases) {
    const CheckOutcome O = JudgeEntry(C.Entry, AbcDigests());
    EXPECT_EQ(O.verdict, C.Verdict) << C.Entry.digest;
    EXPECT_EQ(O.matched, C.Matched) << C.Entry.digest;
  }
}

// A file of whole ED2K chunks has two ED2K digests in use; either passes, and the outcome
// tells which. The other variant counts for ED2K only.
TEST(CheckPlan, EitherED2KVariantOfWholeChunksPasses) {
  const char* const Ours = "d7def262a127cd79096a108e7a9fc138";
  const char* const Theirs = "fc21d9af828f92a8df64beac3357425d";
  DigestList Digests;
  Digests.SetDigest(htMD4, (QString::fromLatin1(Ours)).toStdString());
  Digests.SetDigest(htED2K, (QString::fromLatin1(Ours)).toStdString());
  Digests.SetAlternateDigest(htED2K, (QString::fromLatin1(Theirs)).toStdString());
  const struct {
    ChecksumEntry Entry;
    CheckVerdict Verdict;
    HashType Matched;
    bool Alternate;
  } Cases[] = {
      {Entry("a", Ours, {htED2K}, 1), cvOK, htED2K, false},
      {Entry("a", Theirs, {htED2K}, 1), cvOK, htED2K, true},
      {Entry("a", "FC21D9AF828F92A8DF64BEAC3357425D", {htED2K}, 1), cvOK, htED2K, true},
      {Entry("a", Theirs, Hex32, 1), cvOK, htED2K, true},
      {Entry("a", Ours, Hex32, 1), cvOK, htED2K, false},  // MD4 matched too; ED2K is preferred
      {Entry("a", Theirs, {htMD4}, 1), cvFailed, htNone, false},
      {Entry("a", "00000000000000000000000000000000", {htED2K}, 1), cvFailed, htNone, false},
  };
  for (const auto& C : Cases) {
    const CheckOutcome O = JudgeEntry(C.Entry, Digests);
    EXPECT_EQ(O.verdict, C.Verdict) << C.Entry.digest;
    EXPECT_EQ(O.matched, C.Matched) << C.Entry.digest;
    EXPECT_EQ(O.alternate, C.Alternate) << C.Entry.digest;
  }
}

TEST(CheckPlan, FailuresReachEveryLineOfTheFileAndTheSummaryCountsThem) {
  ChecksumCheck Check(
      {Entry("a", Md5Abc, {htMD5}, 1), Entry("gone", Md5Abc, {htMD5}, 2), Entry("a", "352441c2", {htCRC32}, 3),
       Entry("dir", Md5Abc, {htMD5}, 4), Entry("gone", "352441c2", {htCRC32}, 5), Entry("a", Sha1Abc, {htSHA1}, 6)},
      "");
  ASSERT_EQ(Check.Files().size(), 3u);
  DigestList Corrupt = AbcDigests();
  Corrupt.SetDigest(htSHA1, "0000000000000000000000000000000000000000");
  Check.SetDigests(0, Corrupt);
  Check.SetFailure(1, true, "No such file or directory");
  Check.SetFailure(2, false, "Is a directory");
  EXPECT_EQ(Check.Outcome(4).verdict, cvMissing);
  EXPECT_EQ(Check.Outcome(4).reason, "No such file or directory");
  EXPECT_EQ(Check.Outcome(3).verdict, cvUnreadable);
  EXPECT_EQ(Check.Outcome(5).verdict, cvFailed);
  const CheckSummary S = Check.Summary();
  EXPECT_EQ(S.entries, 6);
  EXPECT_EQ(S.ok, 2);
  EXPECT_EQ(S.failed, 1);
  EXPECT_EQ(S.missing, 2);
  EXPECT_EQ(S.unreadable, 1);
  EXPECT_EQ(S.pending, 0);
}

TEST_F(ListedNames, RunOnDiskGivesMissingAndUnreadable) {
  ChecksumCheck Check(
      {Entry("a.txt", Md5Abc, Hex32, 1), Entry("none", Md5Abc, {htMD5}, 2), Entry("win", Md5Abc, {htMD5}, 3)}, Folder);
  RunCheck(Check);
  EXPECT_EQ(Check.Outcome(0).verdict, cvOK);
  EXPECT_EQ(Check.Outcome(1).verdict, cvMissing);
  EXPECT_EQ(Check.Outcome(2).verdict, cvUnreadable);
  EXPECT_EQ(Check.Outcome(2).reason, "Is a directory");
}

// A list with every quirk at once, read from disk and checked: a byte-order mark, CR LF,
// comments and blank lines, "./", a binary marker, upper case, an escaped name, a name
// that is not UTF-8 and an ED2K link with a %-encoded name all pass.
TEST_F(ListedNames, ListWithEveryQuirkPasses) {
  auto Digest = [&](const std::string& Name, HashType Type) {
    DigestList L;
    bool Missing = false;
    std::string Reason;
    EXPECT_TRUE(HashPath(Folder + '/' + Name, HashTypeSet{Type}, L, Missing, Reason)) << Name.c_str();
    return L.GetDigest(Type);
  };
  auto Upper = [](std::string Text) {
    for (char& C : Text)
      if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
    return Text;
  };
  const std::string List =
      "\xEF\xBB\xBF; Generated by Digestor\r\n\r\n"
      "; a comment\r\n" +
      Upper(Digest("a.txt", htMD5)) + "  ./a.txt\r\n" + Digest("win/sub/b.txt", htSHA1) + " *win/sub/b.txt\r\n" + "\\" +
      Digest("back\\slash", htSHA256) + "  back\\\\slash\r\n" +
      "MD4   (\xff\xfe.bin) = " + Digest("\xff\xfe.bin", htMD4) + "\r\n" + "ed2k://|file|%61.txt|3|" +
      Digest("a.txt", htED2K) + "|/\r\n";
  WriteRaw(Folder + "/list", List);
  ChecksumFileReader Reader;
  Reader.ReadFile(Folder + "/list");
  ASSERT_EQ(Reader.Error(), cfNone) << Reader.ErrorMessage();
  EXPECT_EQ(Reader.ImproperLineCount(), 0);
  ChecksumCheck Check(Reader.Entries(), ChecksumFileFolder(Folder + "/list"));
  ASSERT_EQ(Check.EntryCount(), 5);
  EXPECT_EQ(Check.Files().size(), 4u);  // "./a.txt" and the link's "a.txt" are one file
  RunCheck(Check);
  for (int E = 0; E < Check.EntryCount(); ++E) EXPECT_EQ(Check.Outcome(E).verdict, cvOK) << Check.Entry(E).name.c_str();
  EXPECT_EQ(Check.Outcome(0).matched, htMD5);
  EXPECT_EQ(Check.Outcome(1).matched, htSHA1);
}

}  // namespace
