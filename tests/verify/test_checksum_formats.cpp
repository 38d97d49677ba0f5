// The lists people publish, read as their own checker reads them: coreutils' line rules
// (comments, blanks around names, one blank or two, NUL bytes, overlong lines, an OpenPGP
// clear-signed list) against sha256sum itself; the lists of rhash, xxhsum, hashdeep,
// md5deep, cksum -a and b2sum -l made by those tools at run time; a list's name and the
// digest's length; the streaming reader and its bounded memory.
#include "checksum_algorithms.h"
#include "checksum_file.h"
#include "checksum_stream.h"
#include "checksum_tools.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

// Both overloads sit at global scope, outside the anonymous namespace. googletest finds PrintTo by
// argument-dependent lookup, which searches the namespace of the Qt types, so a declaration inside
// the anonymous namespace would not be found for them.
void PrintTo(const QByteArray& Bytes, std::ostream* Out);
void PrintTo(const QString& Text, std::ostream* Out);

namespace {

// The SHA-256 of the three bytes "abc", the content that the fixtures write into their files. A
// list line with this digest and the name of such a file therefore verifies as OK.
const QByteArray Sha256Abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Gives a word of the wanted length whose value does not matter. The default 'a' is a hex digit,
// so the word can pass as a digest; a letter such as 'x' makes filler that cannot.
QByteArray Hex(int Digits, char C = 'a') { return QByteArray(Digits, C); }

bool HaveTool(const char* Name) { return !QStandardPaths::findExecutable(QLatin1String(Name)).isEmpty(); }

// Parses a list held in memory. forced_type is set before ReadData, so it is in place when the
// lines are read. toStdString keeps the array's length, so NUL bytes in Data reach the reader.
ChecksumFileReader Read(const QByteArray& Data, const QString& FileName = {}, HashType Forced = htNone) {
  ChecksumFileReader R;
  R.forced_type = Forced;
  R.ReadData(Data.toStdString(), FileName.toStdString());
  return R;
}

// Line numbers, from 1, of the problems that count as improper formatting. Lines of an algorithm
// that is recognised but lacking (cpUnsupported) are left out, so that the result matches the
// meaning of ImproperLineCount and can be compared with sha256sum's own warnings.
std::vector<int> ImproperLines(const ChecksumFileReader& R) {
  std::vector<int> Lines;
  for (const ChecksumProblem& P : R.Problems())
    if (P.kind != cpUnsupported) Lines.push_back(P.line);
  return Lines;
}

// Entry names in list order, as byte arrays, so that they compare directly with the names taken
// from sha256sum's output.
std::vector<QByteArray> Names(const ChecksumFileReader& R) {
  std::vector<QByteArray> Result;
  for (const ChecksumEntry& E : R.Entries()) Result.push_back(QByteArray::fromStdString(E.name));
  return Result;
}

// --- coreutils' own reading, sha256sum --warn -c as the oracle ---

// The names sha256sum -c checks (from "NAME: OK" and "NAME: FAILED open or read") and the
// lines it calls improperly formatted.
struct CoreutilsReading {
  std::vector<QByteArray> Names;
  std::vector<int> Improper;
};

// Runs sha256sum inside Folder, so the relative names in the list resolve to the fixture's files.
// Verdicts come on standard output and, because of --warn, one message per improper line on
// standard error. The exit status is not looked at: a list with bad lines or missing files may
// well end in failure, and that is part of what is compared.
CoreutilsReading CoreutilsReads(const QString& Folder, const QString& ListName) {
  const ToolRun R =
      RunTool(Folder, QStringLiteral("sha256sum"), {QStringLiteral("--warn"), QStringLiteral("-c"), ListName});
  CoreutilsReading Result;
  // The greedy group runs to the last ": " that still leaves a verdict at the end, so "x: OK: OK"
  // gives the name "x: OK". The anchor at the end makes the match fall through to the longer
  // "FAILED open or read" where plain "FAILED" does not reach the end of the line.
  static const QRegularExpression Verdict(QStringLiteral("^(.*): (OK|FAILED|FAILED open or read)$"));
  for (const QByteArray& Line : R.Out.split('\n')) {
    const QRegularExpressionMatch M = Verdict.match(QString::fromUtf8(Line));
    if (M.hasMatch()) Result.Names.push_back(M.captured(1).toUtf8());
  }
  // Needs the number directly between two colons. "sha256sum: list: 3: improperly formatted ..."
  // gives 3, while the closing summary, "WARNING: 1 line is improperly formatted", does not match
  // and adds no false line number.
  static const QRegularExpression Improper(QStringLiteral(": (\\d+): improperly formatted"));
  for (const QByteArray& Line : R.Err.split('\n')) {
    const QRegularExpressionMatch M = Improper.match(QString::fromUtf8(Line));
    if (M.hasMatch()) Result.Improper.push_back(M.captured(1).toInt());
  }
  return Result;
}

// List is a QByteArray rather than a C string because some cases hold NUL bytes. Label also
// becomes the test's name, so two labels must still differ after their punctuation and blanks are
// replaced by underscores.
struct CoreutilsCase {
  const char* Label;
  QByteArray List;
};

// Without this overload googletest would print a case as a dump of the object's bytes.
void PrintTo(const CoreutilsCase& C, std::ostream* Out) { *Out << C.Label; }

// Serves the TEST_P below and also a plain TEST_F. The latter has no parameter, so code shared
// through this fixture must not call GetParam.
class ReaderAsCoreutils : public ::testing::TestWithParam<CoreutilsCase> {
 protected:
  // A skip here also skips the test body. The file names are the different readings one line can
  // have: depending on which blanks are taken as separators, the same line may mean "a", " a" or
  // "*a". A name that has no file is still compared, since sha256sum reports it as "FAILED open or
  // read".
  void SetUp() override {
    if (!HaveTool("sha256sum")) GTEST_SKIP() << "sha256sum is not installed";
    ASSERT_TRUE(Dir.isValid());
    for (const char* Name : {"a", " a", "*a", " ", "a ", "a\t", "b"})
      WriteRaw(QFile::encodeName(Dir.filePath(QString::fromUtf8(Name))), "abc");
  }
  QTemporaryDir Dir;
};

// Both readers get the same bytes from the same file, and names and line numbers must agree in
// order as well as in content. The count is checked on its own because ImproperLineCount is a
// separate answer from the list of problems. The list's plain name gives the reader no hint of a
// type.
TEST_P(ReaderAsCoreutils, ReadsTheSameNamesAndImproperLines) {
  const CoreutilsCase& C = GetParam();
  WriteRaw(QFile::encodeName(Dir.filePath(QStringLiteral("list"))), C.List);
  const CoreutilsReading Expected = CoreutilsReads(Dir.path(), QStringLiteral("list"));
  ChecksumFileReader R;
  R.ReadFile(Dir.filePath(QStringLiteral("list")).toStdString());
  EXPECT_EQ(Names(R), Expected.Names);
  EXPECT_EQ(ImproperLines(R), Expected.Improper);
  EXPECT_EQ(R.ImproperLineCount(), static_cast<int>(Expected.Improper.size()));
}

// Short form of Sha256Abc for the table below. It must stay after Sha256Abc in the file:
// initialization at namespace scope runs from top to bottom, and a copy made earlier would be
// empty.
const QByteArray H = Sha256Abc;

// The first digest line settles how blanks are read. After "H a", the line "H  a" names the file "
// a" and "H *a" names "*a"; after "H  a", a line with one blank is improper. Hence the same lines
// in a different order are separate cases. Pieces with a NUL byte are built with an explicit
// length, since a QByteArray made from a bare literal would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReaderAsCoreutils,
    ::testing::Values(
        CoreutilsCase{"comments", "# made by hand\n" + H + "  a\n#" + H + "  b\n"},
        CoreutilsCase{"an indented hash is no comment", "  # x\n" + H + "  a\n"},
        CoreutilsCase{"two blanks decide the list", H + "  a\n" + H + " b\n" + H + " *a\n"},
        CoreutilsCase{"one blank decides the list", H + " a\n" + H + "  a\n" + H + " *a\n" + H + "\tb\n"},
        CoreutilsCase{"a name that is one blank", H + "  \n"},
        CoreutilsCase{"trailing blanks belong to the name", H + "  a \n" + H + "  a\t\n" + H + "  a\r\n"},
        CoreutilsCase{"a tab separates", H + "\ta\n" + H + "\t a\n"},
        CoreutilsCase{"the line ends at a NUL byte", H + "  a" + QByteArray("\0b\n", 3) + QByteArray("\0\n", 2) +
                                                         QByteArray("\0", 1) + H + "  b\n" + H.left(10) +
                                                         QByteArray("\0", 1) + H.mid(10) + "  b\n"},
        CoreutilsCase{"an overlong line is one improper line", Hex(70000, 'x') + "\n" + H + "  a\n" + H + "  b\n"},
        CoreutilsCase{"a tag no algorithm has", "SHA2-512/256(a)= " + H + "\nFOO (a) = " + H + "\n" + H + "  b\n"},
        CoreutilsCase{"Fedora's CHECKSUM",
                      "# a: 3 bytes\nSHA256 (a) = " + H + "\n# b: 3 bytes\nSHA256 (b) = " + H + "\n"},
        CoreutilsCase{"an escaped name", "\\" + H + "  a\\\\b\n\\" + H + "  a\\qb\n" + H + "  b\n"},
        CoreutilsCase{"a bad escape still decides the blanks", "\\" + H + " a\\qb\n" + H + "  a\n"}),
    [](const ::testing::TestParamInfo<CoreutilsCase>& Info) {
      // googletest accepts only letters, digits and underscores in these names and refuses
      // duplicates: "Fedora's CHECKSUM" becomes "Fedora_s_CHECKSUM". The cast matters because
      // isalnum is undefined for negative char values.
      std::string Name = Info.param.Label;
      for (char& C : Name) C = std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
      return Name;
    });

// A clear-signed list as download pages publish it (SHA256SUMS.asc): the armour's lines
// are improperly formatted lines exactly where sha256sum finds them.
TEST_F(ReaderAsCoreutils, ClearSignedListCountsTheArmourAsCoreutilsDoes) {
  if (!HaveTool("gpg")) GTEST_SKIP() << "gpg is not installed";
  // A home of its own inside the temporary folder keeps the test key out of the user's keyring,
  // and it goes away with the folder. Mode 0700 is set because gpg warns about a home that others
  // can access.
  const QString Home = Dir.filePath(QStringLiteral("gnupg"));
  ASSERT_TRUE(QDir().mkpath(Home));
  ::chmod(QFile::encodeName(Home).constData(), 0700);
  // Batch mode with loopback pinentry makes gpg take the passphrase from its arguments. Without
  // them it could wait for a prompt that nobody answers during a test run.
  const QStringList Gpg{QStringLiteral("--homedir"),    Home,      QStringLiteral("--batch"),
                        QStringLiteral("--passphrase"), QString(), QStringLiteral("--pinentry-mode"),
                        QStringLiteral("loopback")};
  ASSERT_EQ(RunTool(Dir.path(), QStringLiteral("gpg"),
                    Gpg + QStringList{QStringLiteral("--quick-gen-key"), QStringLiteral("Test <test@example.org>"),
                                      QStringLiteral("ed25519"), QStringLiteral("sign"), QStringLiteral("never")})
                .Status,
            0);
  // A line that begins with "-" is dash-escaped inside the signed text.
  WriteRaw(QFile::encodeName(Dir.filePath(QStringLiteral("SHA256SUMS"))),
           H + "  a\n" + H + "  b\n-not a line\n" + H + "   a\n");
  // The text line "-not a line" comes out as "- -not a line", so the list has an improper line
  // inside the signed text as well as those of the armour around it.
  const ToolRun Sign = RunTool(Dir.path(), QStringLiteral("gpg"),
                               Gpg + QStringList{QStringLiteral("--clearsign"), QStringLiteral("--output"),
                                                 QStringLiteral("SHA256SUMS.asc"), QStringLiteral("SHA256SUMS")});
  ASSERT_EQ(Sign.Status, 0) << Sign.Err.constData();
  const CoreutilsReading Expected = CoreutilsReads(Dir.path(), QStringLiteral("SHA256SUMS.asc"));
  // Guards against an empty comparison: if signing or sha256sum gave nothing useful, both sides
  // could agree on no improper lines at all. The BEGIN and END lines, the dash-escaped line and
  // the base64 lines of the signature make up at least six.
  ASSERT_GE(Expected.Improper.size(), 6u);
  ChecksumFileReader R;
  R.ReadFile(Dir.filePath(QStringLiteral("SHA256SUMS.asc")).toStdString());
  EXPECT_EQ(Names(R), Expected.Names);
  EXPECT_EQ(ImproperLines(R), Expected.Improper);
  EXPECT_EQ(R.NameType(), htSHA256) << "the name of a signed list still tells its type";
  // Must be an ASSERT, since the next line indexes the first problem. That problem is a line of
  // armour which names no algorithm by itself, so the "SHA256" expected there comes from the
  // list's name.
  ASSERT_FALSE(R.Problems().empty());
  EXPECT_EQ(R.Problems()[0].algorithm, "SHA256");
}

// --- a list's name and the digest's length ---

struct NameCase {
  const char* FileName;
  int Digits;
  HashTypeSet Candidates;
  HashType Likely;
};

void PrintTo(const NameCase& C, std::ostream* Out) { *Out << C.FileName << " " << C.Digits; }

class ReaderNameAndLength : public ::testing::TestWithParam<NameCase> {};

// The digest is a run of 'a', so nothing but its length and the list's name can influence the
// result.
TEST_P(ReaderNameAndLength, GiveCandidatesAndTheOneToTryFirst) {
  const NameCase& C = GetParam();
  const ChecksumFileReader R = Read(Hex(C.Digits) + "  f\n", QString::fromLatin1(C.FileName));
  ASSERT_EQ(R.Entries().size(), 1u) << R.ErrorMessage();
  EXPECT_EQ(R.Entries()[0].candidates, C.Candidates) << HashTypesToString(R.Entries()[0].candidates);
  EXPECT_EQ(R.Entries()[0].likely, C.Likely);
}

// "md5sums-sha256.txt" holds two type words and the longer one wins. "SHA256SUMS" with 128 digits
// moves to SHA512 within the family, while with 40 digits no member fits and the types of that
// length come back, as if the list had no name. "tiger-photos.txt" gives the same five types as an
// unnamed list of 64 digits. No name generator is given, so googletest numbers these tests and
// PrintTo tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Names, ReaderNameAndLength,
    ::testing::Values(
        // The most likely type of each length when nothing else tells.
        NameCase{"", 8, {htCRC32, htXXH32}, htCRC32}, NameCase{"", 16, {htXXH64, htXXH3}, htXXH64},
        NameCase{"", 32, {htMD2, htMD4, htMD5, htRIPEMD128, htED2K, htXXH128}, htMD5},
        NameCase{"", 40, {htSHA1, htRIPEMD160}, htSHA1},
        NameCase{"", 64, {htSHA256, htSHA3_256, htBLAKE2s, htBLAKE3, htBLAKE2b256}, htSHA256},
        NameCase{"", 128, {htSHA512, htSHA3_512, htBLAKE2b}, htSHA512},
        // The name tells the type wherever it holds a type's word, the longest word first.
        NameCase{"big.SHA256SUMS", 64, {htSHA256}, htSHA256}, NameCase{"x.iso.sha256", 64, {htSHA256}, htSHA256},
        NameCase{"sums-sha512.txt", 128, {htSHA512}, htSHA512}, NameCase{"SHA256SUMS.asc", 64, {htSHA256}, htSHA256},
        NameCase{"a.sha384", 96, {htSHA384}, htSHA384}, NameCase{"a.SHA3-256", 64, {htSHA3_256}, htSHA3_256},
        NameCase{"sha1sums.txt", 40, {htSHA1}, htSHA1}, NameCase{"md5sums-sha256.txt", 64, {htSHA256}, htSHA256},
        NameCase{"list.b3sum", 64, {htBLAKE3}, htBLAKE3},
        // The length decides within the name's family, and outside it when none fits.
        NameCase{"x.sha3", 128, {htSHA3_512}, htSHA3_512}, NameCase{"x.sha3", 64, {htSHA3_256}, htSHA3_256},
        NameCase{"SHA256SUMS", 128, {htSHA512}, htSHA512}, NameCase{"x.xxh", 32, {htXXH128}, htXXH128},
        NameCase{"x.xxh", 16, {htXXH64, htXXH3}, htXXH64}, NameCase{"x.xxh", 8, {htXXH32}, htXXH32},
        NameCase{"x.xxh3", 16, {htXXH3}, htXXH3}, NameCase{"B2SUMS", 64, {htBLAKE2b256}, htBLAKE2b256},
        NameCase{"x.sfv", 8, {htCRC32}, htCRC32}, NameCase{"SHA256SUMS", 40, {htSHA1, htRIPEMD160}, htSHA1},
        NameCase{"tiger-photos.txt", 64, {htSHA256, htSHA3_256, htBLAKE2s, htBLAKE3, htBLAKE2b256}, htSHA256},
        NameCase{"notes.txt", 32, {htMD2, htMD4, htMD5, htRIPEMD128, htED2K, htXXH128}, htMD5}));

// The forced type outweighs the list's name: "x.sfv" would suggest CRC-32, yet the junk line is
// reported under SHA256. With neither a forced type nor a telling name, the algorithm stays empty
// instead of being guessed from the digest on the following line.
TEST(ChecksumReader, ForcedTypeNamesTheTypeOfImproperLines) {
  const ChecksumFileReader R = Read("junk\n" + Sha256Abc + "  a\n", QStringLiteral("x.sfv"), htSHA256);
  ASSERT_EQ(R.Problems().size(), 1u);
  EXPECT_EQ(R.Problems()[0].algorithm, "SHA256");
  const ChecksumFileReader Unnamed = Read("junk\n" + Sha256Abc + "  a\n");
  ASSERT_EQ(Unnamed.Problems().size(), 1u);
  EXPECT_EQ(Unnamed.Problems()[0].algorithm, "");
}

// --- layouts of other tools ---

struct LayoutCase {
  const char* Label;
  QByteArray Line;
  const char* ListName;
  QByteArray Name;  // empty: the line is not an entry
  QByteArray Digest;
  HashTypeSet Candidates;
  // -1 stands for a line that states no size, which keeps it apart from a real size of 0.
  qint64 Size = -1;
};

void PrintTo(const LayoutCase& C, std::ostream* Out) { *Out << C.Label; }

class ReaderLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ReaderLayout, GivesTheEntry) {
  const LayoutCase& C = GetParam();
  const ChecksumFileReader R = Read(C.Line + "\n", QString::fromLatin1(C.ListName));
  // A line that is not an entry must also be counted as improper, exactly once; merely vanishing
  // would be wrong. The message after EXPECT_TRUE is evaluated only when the check fails, so
  // Entries()[0] exists whenever it is read.
  if (C.Name.isEmpty()) {
    EXPECT_TRUE(R.Entries().empty()) << R.Entries()[0].name;
    EXPECT_EQ(R.ImproperLineCount(), 1);
    return;
  }
  ASSERT_EQ(R.Entries().size(), 1u) << R.ErrorMessage();
  const ChecksumEntry& E = R.Entries()[0];
  EXPECT_EQ(QByteArray::fromStdString(E.name), C.Name);
  EXPECT_EQ(E.digest, C.Digest.toStdString());
  EXPECT_EQ(E.candidates, C.Candidates) << HashTypesToString(E.candidates);
  EXPECT_EQ(E.size, C.Size);
}

// The MD5 and SHA-1 of "abc", like Sha256Abc above, here for layouts that carry shorter digests.
const QByteArray Md5Abc = "900150983cd24fb0d6963f7d28e17f72";
const QByteArray Sha1Abc = "a9993e364706816aba3e25717850c26c9cd0d89d";

// A lone digest takes its file name from the list's name without the extension: "x.iso.sha256"
// gives "x.iso", while "SHA256SUMS" has no extension to remove and gives no entry. In a magnet
// link, xl is the size and dn the percent-encoded name, so "a%20b%2bc%25.txt" reads "a b+c%.txt".
// Its SHA-1 is base32: 32 characters of 5 bits make the 160 bits of 40 hex digits, and the first
// two, "vg", are 10101 00110, which begins with the byte a9.
INSTANTIATE_TEST_SUITE_P(
    Tools, ReaderLayout,
    ::testing::Values(
        LayoutCase{"digest alone", Sha256Abc, "x.iso.sha256", "x.iso", Sha256Abc, {htSHA256}},
        LayoutCase{"digest alone with CR", Sha256Abc + " \r", "x.iso.SHA256", "x.iso", Sha256Abc, {htSHA256}},
        LayoutCase{"digest alone of another length", Sha1Abc, "x.iso.sha256", "", "", {}},
        LayoutCase{"digest alone in a list without extension", Sha256Abc, "SHA256SUMS", "", "", {}},
        LayoutCase{
            "digest and name in NAME.sha256", Sha256Abc + " *x.iso", "x.iso.sha256", "x.iso", Sha256Abc, {htSHA256}},
        // A 32-digit word after an 8-digit one may be SNEFRU-128 after CRC32C: the types we have of it.
        LayoutCase{"rhash --simple, blanks in the name",
                   "my   file  352441c2  " + Md5Abc,
                   "",
                   "my   file",
                   Md5Abc,
                   {htMD4, htMD5, htED2K}},
        LayoutCase{"xxhsum 0.8.2 XXH3", "XXH3_78af5f94892f3950  a", "", "a", "78af5f94892f3950", {htXXH3}},
        LayoutCase{"xxhsum XXH3 tag", "XXH3 (a) = 78af5f94892f3950", "x.xxh", "a", "78af5f94892f3950", {htXXH3}},
        LayoutCase{"md5deep -z",
                   "         3  " + Md5Abc + "  /tmp/a b",
                   "",
                   "/tmp/a b",
                   Md5Abc,
                   {htMD2, htMD4, htMD5, htRIPEMD128, htED2K, htXXH128},
                   3},
        LayoutCase{"magnet with base32 SHA1",
                   "magnet:?xl=3&dn=a%20b&xt=urn:crc32:352441c2&xt=urn:sha1:vgmt4nsha2awvor6evyxqugcnsonbwe5&xt=urn:"
                   "tree:tiger:asd4ujseh5m47pdyb46kbtsqtsgdklbhyxomuia",
                   "",
                   "a b",
                   Sha1Abc,
                   {htSHA1},
                   3},
        LayoutCase{"magnet with ED2K only of ours",
                   "magnet:?xl=3&dn=a&xt=urn:tree:tiger:asd4ujseh5m47pdyb46kbtsqtsgdklbhyxomuia&xt=urn:ed2k:"
                   "a448017aaf21d8525fc10ae87aa6729d&xt=urn:aich:vgmt4nsha2awvor6evyxqugcnsonbwe5",
                   "",
                   "a",
                   "a448017aaf21d8525fc10ae87aa6729d",
                   {htED2K},
                   3},
        LayoutCase{"magnet name as rhash encodes it",
                   "magnet:?xl=1&dn=a%20b%2bc%25.txt&xt=urn:md5:9dd4e461268c8034f5c8564e155c67a6",
                   "",
                   "a b+c%.txt",
                   "9dd4e461268c8034f5c8564e155c67a6",
                   {htMD5},
                   1},
        LayoutCase{"magnet without a name", "magnet:?xl=3&xt=urn:md5:" + Md5Abc, "", "", "", {}},
        LayoutCase{
            "sfv blanks around the crc", "my file.bin \t  352441C2 \t", "x.sfv", "my file.bin", "352441c2", {htCRC32}},
        LayoutCase{"openssl's tag of an algorithm no list names", "SHA2-512/256(a.iso)= " + Sha256Abc, "", "", "", {}},
        LayoutCase{"unknown tag with blanks", "WHATEVER (a.iso) = " + Sha256Abc, "", "", "", {}},
        LayoutCase{"name with parentheses in an sfv", "photo (1).jpg 352441c2", "", "photo (1).jpg", "352441c2",
                   (HashTypeSet{htCRC32, htXXH32})}),
    [](const ::testing::TestParamInfo<LayoutCase>& Info) {
      // "xxhsum 0.8.2 XXH3" becomes "xxhsum_0_8_2_XXH3", so a single layout can be picked by name
      // with a test filter.
      std::string Name = Info.param.Label;
      for (char& C : Name) C = std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
      return Name;
    });

// The lists the tools write, made at run time.
class ReaderOfTools : public ::testing::Test {
 protected:
  // The second name holds a comma and a blank on purpose. hashdeep separates its columns by commas
  // and other tools use blanks, so a reader that split the line naively would cut this name. The
  // contents differ in length, 3 and 5 bytes, which lets the tests tell the sizes apart.
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    WriteRaw(QFile::encodeName(Dir.filePath(QStringLiteral("a"))), "abc");
    WriteRaw(QFile::encodeName(Dir.filePath(QStringLiteral("b, c.txt"))), "hello");
  }
  // Runs the shell command in the folder; its standard output is the list.
  QByteArray Make(const QString& Command) {
    // Going through the shell allows quoted names and several commands joined by ";", whose
    // outputs then form one list. The status checked next is that of the last command in such a
    // chain. The check is an EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    const ToolRun R = RunTool(Dir.path(), QStringLiteral("sh"), {QStringLiteral("-c"), Command});
    EXPECT_EQ(R.Status, 0) << R.Err.constData();
    return R.Out;
  }
  // Qt computes the expected digest from the file's content, so the reader's answer is compared
  // with a value that does not come from the tool under test. toHex gives lowercase, as the reader
  // does.
  static QByteArray Digest(const QByteArray& Data, QCryptographicHash::Algorithm A) {
    return QCryptographicHash::hash(Data, A).toHex();
  }
  QTemporaryDir Dir;
};

TEST_F(ReaderOfTools, HashdeepGivesItsStrongestColumnAndTheSize) {
  if (!HaveTool("hashdeep")) GTEST_SKIP() << "hashdeep is not installed";
  // "list.txt" tells no type, so the single candidate expected below can come only from the column
  // names in hashdeep's own header.
  const ChecksumFileReader R = Read(Make(QStringLiteral("hashdeep -l a 'b, c.txt'")), QStringLiteral("list.txt"));
  ASSERT_EQ(R.Error(), cfNone) << R.ErrorMessage();
  EXPECT_EQ(R.Problems().size(), 0u);
  ASSERT_EQ(R.Entries().size(), 2u);
  for (const ChecksumEntry& E : R.Entries()) {
    // Any name other than "a" is taken to be the second file; the check on the next line catches a
    // third name.
    const QByteArray Data = E.name == "a" ? "abc" : "hello";
    EXPECT_TRUE(E.name == "a" || E.name == "b, c.txt") << E.name;
    EXPECT_EQ(E.candidates, HashTypeSet{htSHA256});
    EXPECT_EQ(QByteArray::fromStdString(E.digest), Digest(Data, QCryptographicHash::Sha256));
    EXPECT_EQ(E.size, Data.size());
  }
  // Without SHA256 the strongest column Digestor computes is SHA1; tiger and whirlpool it lacks.
  const ChecksumFileReader Other =
      Read(Make(QStringLiteral("hashdeep -c md5,sha1,tiger,whirlpool -l a")), QStringLiteral("list.txt"));
  ASSERT_EQ(Other.Entries().size(), 1u);
  EXPECT_EQ(Other.Entries()[0].candidates, HashTypeSet{htSHA1});
  EXPECT_EQ(QByteArray::fromStdString(Other.Entries()[0].digest), Digest("abc", QCryptographicHash::Sha1));
  // With tiger as the sole column no line can become an entry. The list then fails as a whole, and
  // the message names the lacking algorithm instead of calling the lines malformed.
  const ChecksumFileReader Lacking = Read(Make(QStringLiteral("hashdeep -c tiger -l a")), QStringLiteral("list.txt"));
  EXPECT_EQ(Lacking.Error(), cfNoProperLines);
  EXPECT_EQ(Lacking.ErrorMessage(), "TIGER checksums are not supported");
}

TEST_F(ReaderOfTools, Md5deepSizedLinesGiveTheSize) {
  if (!HaveTool("md5deep")) GTEST_SKIP() << "md5deep is not installed";
  // Three outputs in one list: two with a leading size and one without, and digests of 32 and 64
  // digits side by side. Size and type therefore have to be settled line by line.
  const ChecksumFileReader R = Read(Make(QStringLiteral("md5deep -z a; sha256deep -z a; md5deep a")));
  ASSERT_EQ(R.Entries().size(), 3u) << R.ErrorMessage();
  EXPECT_EQ(R.Entries()[0].size, 3);
  EXPECT_EQ(R.Entries()[0].likely, htMD5);
  EXPECT_EQ(R.Entries()[1].likely, htSHA256);
  // Without -l these tools print full paths, hence the comparison with the path in the temporary
  // folder rather than with "a".
  EXPECT_EQ(R.Entries()[1].name, QFile::encodeName(Dir.filePath(QStringLiteral("a"))).toStdString());
  EXPECT_EQ(R.Entries()[2].size, -1);
}

TEST_F(ReaderOfTools, RhashMagnetAndSimpleGiveTheStrongestDigestWeHave) {
  if (!HaveTool("rhash")) GTEST_SKIP() << "rhash is not installed";
  // Candidates may hold several types, since a --simple line names no algorithm, while Algorithm
  // says which digest on the line has to be picked. The test thus separates choosing the right
  // word from knowing its type.
  struct {
    const char* Options;
    HashTypeSet Candidates;
    QCryptographicHash::Algorithm Algorithm;
  } Cases[] = {
      {"--magnet -a", {htSHA512}, QCryptographicHash::Sha512},
      {"--magnet --sha1 --md5", {htSHA1}, QCryptographicHash::Sha1},
      {"--simple -a", {htSHA512}, QCryptographicHash::Sha512},
      // A 40-digit word after an MD5 may be BTIH or HAS-160 too; the 32-digit one is MD4, MD5 or ED2K.
      {"--simple --md5 --sha1", {htMD4, htMD5, htED2K}, QCryptographicHash::Md5},
      // Neither word is sure of its algorithm (GOST94, HAS-160, ...): the stronger one's types we have.
      {"--simple --sha256 --sha1", {htSHA256, htSHA3_256, htBLAKE2s}, QCryptographicHash::Sha256},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Options);
    const ChecksumFileReader R = Read(Make(QStringLiteral("rhash %1 a 'b, c.txt'").arg(QLatin1String(C.Options))));
    ASSERT_EQ(R.Entries().size(), 2u) << R.ErrorMessage();
    EXPECT_EQ(R.Problems().size(), 0u);
    EXPECT_EQ(R.Entries()[0].name, "a");
    EXPECT_EQ(R.Entries()[1].name, "b, c.txt");
    EXPECT_EQ(R.Entries()[0].candidates, C.Candidates) << HashTypesToString(R.Entries()[0].candidates);
    EXPECT_EQ(QByteArray::fromStdString(R.Entries()[0].digest), Digest("abc", C.Algorithm));
    EXPECT_EQ(QByteArray::fromStdString(R.Entries()[1].digest), Digest("hello", C.Algorithm));
    // A magnet link states the size; the --simple lines do not. 5 is the length of "hello".
    if (QByteArray(C.Options).startsWith("--magnet")) {
      EXPECT_EQ(R.Entries()[1].size, 5);
    }
  }
  // The one digest here is of an algorithm that is lacking. It must be reported as unsupported
  // under its name, although the list as a whole still ends in cfNoProperLines.
  const ChecksumFileReader Lacking = Read(Make(QStringLiteral("rhash --magnet --tth a")));
  EXPECT_EQ(Lacking.Error(), cfNoProperLines);
  ASSERT_EQ(Lacking.Problems().size(), 1u);
  EXPECT_EQ(Lacking.Problems()[0].kind, cpUnsupported);
  EXPECT_EQ(Lacking.Problems()[0].algorithm, "TTH");
}

// --type picks the digest of its type from a line that has several.
TEST_F(ReaderOfTools, ForcedTypeTakesItsOwnDigestOfSeveral) {
  if (!HaveTool("rhash") || !HaveTool("hashdeep")) GTEST_SKIP() << "rhash or hashdeep is not installed";
  // Each command puts an MD5 beside stronger digests. Unforced, the reader takes the strongest one
  // it supports, so getting MD5 here shows that the forced type is applied before that choice.
  for (const char* Command : {"rhash --magnet -a a", "rhash --simple -a a", "hashdeep -c md5,sha1,sha256 -l a"}) {
    SCOPED_TRACE(Command);
    const ChecksumFileReader R = Read(Make(QLatin1String(Command)), QString(), htMD5);
    ASSERT_EQ(R.Entries().size(), 1u) << R.ErrorMessage();
    EXPECT_EQ(R.Entries()[0].candidates, HashTypeSet{htMD5});
    EXPECT_EQ(QByteArray::fromStdString(R.Entries()[0].digest), Digest("abc", QCryptographicHash::Md5));
  }
  // No MD5 column at all: the reader must give no entry rather than fall back to a digest of
  // another type.
  const ChecksumFileReader None = Read(Make(QStringLiteral("hashdeep -c sha1,sha256 -l a")), QString(), htMD5);
  EXPECT_EQ(None.Error(), cfNoProperLines);
}

// rhash --bsd -a, cksum -a sm3, cksum -a blake2b -l 384 and b2sum -l 128 in a B2SUMS
// list: the algorithms Digestor lacks are named once a line, and never counted as
// improperly formatted.
TEST_F(ReaderOfTools, LinesOfAlgorithmsWeLackAreUnsupportedNotImproper) {
  // Unsupported lists the names in the order of the lines, and a name stands twice where two lines
  // carry it, as GOST94 does. For rhash, 17 such names and 14 entries account for 31 lines. In the
  // b2sum row the list's name decides: 128 digits are a full BLAKE2b, while the 32 digits of -l
  // 128 are reported as BLAKE2b-128 and not taken for an MD5.
  struct {
    const char* Tool;
    const char* Command;
    const char* ListName;
    std::vector<const char*> Unsupported;
    size_t Entries;
  } Cases[] = {
      {"rhash",
       "rhash --bsd -a a",
       "",
       {"TIGER", "TTH", "BTIH", "AICH", "WHIRLPOOL", "GOST94", "GOST94", "HAS-160", "GOST12-256", "GOST12-512",
        "EDON-R256", "EDON-R512", "SHA3-224", "SHA3-384", "CRC32C", "SNEFRU-128", "SNEFRU-256"},
       14},
      {"cksum", "cksum -a sm3 a; cksum -a blake2b -l 384 a; cksum -a sha256 a", "", {"SM3", "BLAKE2b-384"}, 1},
      {"b2sum", "b2sum a; b2sum -l 128 a", "B2SUMS", {"BLAKE2b-128"}, 1},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Command);
    // A missing tool leaves out its own row and the remaining rows still run, which GTEST_SKIP
    // would prevent.
    if (!HaveTool(C.Tool)) continue;
    const ChecksumFileReader R = Read(Make(QLatin1String(C.Command)), QLatin1String(C.ListName));
    EXPECT_EQ(R.Entries().size(), C.Entries);
    EXPECT_EQ(R.ImproperLineCount(), 0);
    std::vector<std::string> Unsupported;
    for (const ChecksumProblem& P : R.Problems())
      if (P.kind == cpUnsupported) Unsupported.push_back(P.algorithm);
    // Copied into std::string so that the comparison is between texts; const char* elements would
    // be compared as pointers.
    std::vector<std::string> Expected;
    for (const char* A : C.Unsupported) Expected.push_back(A);
    EXPECT_EQ(Unsupported, Expected);
  }
}

TEST_F(ReaderOfTools, XxhsumListsOfEachVariant) {
  if (!HaveTool("xxhsum")) GTEST_SKIP() << "xxhsum is not installed";
  const ChecksumFileReader R128 = Read(Make(QStringLiteral("xxhsum -H2 a")), QStringLiteral("sums.xxh"));
  ASSERT_EQ(R128.Entries().size(), 1u) << R128.ErrorMessage();
  EXPECT_EQ(R128.Entries()[0].candidates, HashTypeSet{htXXH128}) << "a .xxh list of 32 digits is XXH128";
  // Both commands go into one list, so the length has to decide for each line: 8 digits are XXH32,
  // and 16 digits may be XXH64 or XXH3, which look alike without a tag.
  const ChecksumFileReader Each = Read(Make(QStringLiteral("xxhsum -H0 a; xxhsum -H1 a")), QStringLiteral("sums.xxh"));
  ASSERT_EQ(Each.Entries().size(), 2u) << Each.ErrorMessage();
  EXPECT_EQ(Each.Entries()[0].candidates, HashTypeSet{htXXH32});
  EXPECT_EQ(Each.Entries()[1].candidates, (HashTypeSet{htXXH64, htXXH3}));
  EXPECT_EQ(Each.Entries()[1].likely, htXXH64) << "xxhsum's default first";
  // With tags the ambiguity is gone: the -H1 and -H3 lines both have 16 digits, yet each must come
  // back with a single candidate.
  const ChecksumFileReader Tags =
      Read(Make(QStringLiteral("xxhsum --tag -H0 a; xxhsum --tag -H1 a; xxhsum --tag -H2 a; xxhsum --tag -H3 a")));
  ASSERT_EQ(Tags.Entries().size(), 4u);
  EXPECT_EQ(Tags.Entries()[0].candidates, HashTypeSet{htXXH32});
  EXPECT_EQ(Tags.Entries()[1].candidates, HashTypeSet{htXXH64});
  EXPECT_EQ(Tags.Entries()[2].candidates, HashTypeSet{htXXH128});
  EXPECT_EQ(Tags.Entries()[3].candidates, HashTypeSet{htXXH3});
}

// --- the CRC-32 in a file's name ---

// rhash --check-embedded as the oracle: every file holds "abc" (CRC-32 352441c2), so rhash
// says OK where the name's CRC is that one, ERR where it is another, and that the name holds
// none otherwise.
TEST(EmbeddedCrc32, IsReadAsRhashReadsIt) {
  // The names vary one thing at a time: the kind of bracket, a missing or mismatched closing one,
  // 7 or 9 digits instead of 8, letters that are not hex, two CRCs in one name, and a CRC in the
  // folder's part of the path. No expected result is written beside them because rhash supplies
  // it.
  const char* const Names[] = {"S - 01 [352441C2].mkv",
                               "S - 01 (352441c2).mkv",
                               "S[352441C2].mkv",
                               "S [352441C2]x.mkv",
                               "S [11111111] [352441C2].mkv",
                               "S [352441C2] [11111111].mkv",
                               "[Group] S [1080p][352441C2].mkv",
                               "d [352441C2]/x.mkv",
                               "d [11111111]/x [352441C2].mkv",
                               "S_352441C2.mkv",
                               "IMG_20240101.jpg",
                               "S 352441C2.mkv",
                               "S [352441C2.mkv",
                               "S [ABCDEFGH].mkv",
                               "S [352441C2)].mkv",
                               "S [352441C].mkv",
                               "S [352441C22].mkv",
                               "plain.mkv"};
  QTemporaryDir Dir;
  const QByteArray Root = QFile::encodeName(Dir.path());
  QStringList Arguments{QStringLiteral("--check-embedded")};
  for (const char* Name : Names) {
    const QByteArray Path = Root + '/' + Name;
    // For a plain name the last slash is the one right after Root, at index Root.size(), and no
    // folder is made. "d [352441C2]/x.mkv" has a later slash, so its parent is created first. One
    // level is enough for these names.
    if (const qsizetype Slash = Path.lastIndexOf('/'); Slash > Root.size()) ::mkdir(Path.left(Slash).constData(), 0755);
    WriteRaw(Path, "abc");
    Arguments.push_back(QString::fromUtf8(Name));
  }
  if (!HaveTool("rhash")) GTEST_SKIP() << "rhash is not installed";
  const ToolRun R = RunTool(Dir.path(), QStringLiteral("rhash"), Arguments);
  for (const char* Name : Names) {
    SCOPED_TRACE(Name);
    // The text before the name and the newline after it force a match on the whole name, so a name
    // that is merely part of another one cannot be mistaken for it.
    const bool NoCrc = R.Err.contains(QByteArray("doesn't contain a CRC32: ") + Name + '\n');
    const std::optional<std::string> Crc = EmbeddedCrc32(Name);
    EXPECT_EQ(Crc.has_value(), !NoCrc) << (Crc ? Crc->c_str() : "none");
    // Without a CRC on either side there is no verdict to compare. If the two sides disagree, the
    // check above has already reported it.
    if (!Crc || NoCrc) continue;
    const qsizetype At = R.Out.indexOf(QByteArray(Name) + ' ');
    ASSERT_GE(At, 0) << R.Out.constData();
    // Cuts out what stands between the name and the end of its line. With a 20-byte name found at
    // 100 and the newline at 160, it takes 160 - 100 - 20 = 40 bytes from 120, and trimming
    // removes the padding.
    const QByteArray Verdict = R.Out.mid(At + qstrlen(Name), R.Out.indexOf('\n', At) - At - qstrlen(Name)).trimmed();
    // Compares two yes-or-no answers: whether the CRC we read is that of "abc", and whether rhash
    // accepted it. The literal is lowercase although most names use capitals, so EmbeddedCrc32 has
    // to return lowercase digits.
    EXPECT_EQ(*Crc == "352441c2", Verdict == "OK") << Verdict.constData() << " " << Crc->c_str();
  }
}

// --- the streaming reader ---

TEST(ChecksumStream, GivesEntriesAndProblemsInLineOrderFromAPipe) {
  int Pipe[2];
  ASSERT_EQ(::pipe(Pipe), 0);
  const QByteArray List = "\xEF\xBB\xBF" + Sha256Abc + "  a\njunk\nTIGER (t) = " + Hex(48) + "\n\n" + Sha256Abc + "  b";
  // Writes from a second thread while the test reads. Closing the write end is what lets the
  // reader see the end of the list; without it the last Next would wait forever.
  std::thread Writer([&] {
    // In pieces, so that lines cross the reads.
    for (qsizetype I = 0; I < List.size(); I += 7)
      (void)!::write(Pipe[1], List.constData() + I, std::min<qsizetype>(7, List.size() - I));
    ::close(Pipe[1]);
  });
  ChecksumStream S;
  ASSERT_TRUE(S.OpenHandle(Pipe[0], "x.sha256"));
  std::vector<std::pair<int, bool>> Items;
  ChecksumItem Item;
  while (S.Next(Item)) Items.emplace_back(Item.is_problem ? Item.problem.line : Item.entry.line, Item.is_problem);
  // Joined before the read end is closed, because a write to a pipe that has no reader raises
  // SIGPIPE and would end the whole test program.
  Writer.join();
  ::close(Pipe[0]);
  const std::vector<std::pair<int, bool>> Expected{{1, false}, {2, true}, {3, true}, {5, false}};
  EXPECT_EQ(Items, Expected);
  EXPECT_EQ(S.Error(), cfNone);
  // Two problems came out but just the junk line is improper; the TIGER line is unsupported and
  // not counted.
  EXPECT_EQ(S.ImproperLineCount(), 1);
  EXPECT_EQ(S.NameType(), htSHA256);
  // Calling Next again after the end must keep answering false.
  EXPECT_FALSE(S.Next(Item));
}

TEST(ChecksumStream, ErrorsAreSetWhenTheEndComes) {
  QTemporaryDir Dir;
  ChecksumStream Missing;
  EXPECT_FALSE(Missing.Open(Dir.filePath(QStringLiteral("none")).toStdString()));
  EXPECT_EQ(Missing.Error(), cfCannotOpen);
  ChecksumItem Item;
  EXPECT_FALSE(Missing.Next(Item));

  // A folder can be opened for reading on Linux, and it is the read that fails. Open by path has
  // to notice this at once and report it as a read error, not as a file that cannot be opened.
  ChecksumStream Folder;
  EXPECT_FALSE(Folder.Open(Dir.path().toStdString()));
  EXPECT_EQ(Folder.Error(), cfReadError);
  EXPECT_EQ(Folder.ErrorMessage(), "Is a directory");

  const int Handle = ::open(QFile::encodeName(Dir.path()).constData(), O_RDONLY);
  // With a handle from the caller the same error shows up later: OpenHandle accepts it and the
  // first Next fails. Callers therefore have to look at Error() after the loop, not just at the
  // result of opening.
  ChecksumStream ByHandle;
  ASSERT_TRUE(ByHandle.OpenHandle(Handle, {}));
  EXPECT_FALSE(ByHandle.Next(Item));
  EXPECT_EQ(ByHandle.Error(), cfReadError);
  EXPECT_EQ(ByHandle.ErrorMessage(), "Is a directory");
  ::close(Handle);

  // A byte order mark alone is no content, so this list is empty rather than one without proper
  // lines.
  ChecksumStream Empty;
  ASSERT_TRUE(Empty.OpenData("\xEF\xBB\xBF", {}));
  EXPECT_FALSE(Empty.Next(Item));
  EXPECT_EQ(Empty.Error(), cfEmpty);

  // The problem is handed out first while Error() is still cfNone, since a proper line could yet
  // follow. The verdict is given by the Next that finds the end.
  ChecksumStream Junk;
  ASSERT_TRUE(Junk.OpenData("junk\n", {}));
  ASSERT_TRUE(Junk.Next(Item));
  EXPECT_EQ(Junk.Error(), cfNone) << "the list is judged at its end";
  EXPECT_FALSE(Junk.Next(Item));
  EXPECT_EQ(Junk.Error(), cfNoProperLines);
}

// AddressSanitizer keeps freed memory in quarantine and maps shadow memory: there the peak
// says nothing about the reader, and only the reading itself is checked.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool PeakTellsTheReader = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
// Clang reports its sanitizers through __has_feature. The test sits in a nested #if because a
// preprocessor that lacks __has_feature could not parse it, even behind a defined() in the same
// condition.
constexpr bool PeakTellsTheReader = false;
#else
constexpr bool PeakTellsTheReader = true;
#endif
#else
constexpr bool PeakTellsTheReader = true;
#endif

// Reads the process's peak resident memory from Linux's procfs. In a line such as "VmHWM:    1234
// kB", substr(6) drops the label, and stoll skips the blanks and stops before the unit, giving
// 1234. -1 means that no such line was found.
std::int64_t PeakResidentKiB() {
  std::ifstream Status("/proc/self/status");
  std::string Line;
  while (std::getline(Status, Line))
    if (Line.rfind("VmHWM:", 0) == 0) return std::stoll(Line.substr(6));
  return -1;
}

// 200 MB of improper lines, one of them 100 MB long, through a pipe: the reader holds
// one line at a time. Measured in a child process, whose peak is its own.
TEST(ChecksumStream, MemoryStaysBoundedWhateverTheInput) {
  // Carries three numbers from the child to the parent: the peak before, the peak after and the
  // count of problems. A googletest failure recorded in the child would be lost to the parent, so
  // the child reports by these values and its exit status.
  int Result[2];
  ASSERT_EQ(::pipe(Result), 0);
  const pid_t Child = ::fork();
  ASSERT_GE(Child, 0);
  // The child leaves through _exit on each path, so it does not run the parent's exit handlers or
  // go on with the remaining tests. The status tells the step: 2 for no pipe, 3 for a failed
  // write, 4 for an unexpected final error.
  if (Child == 0) {
    ::close(Result[0]);
    int Pipe[2];
    if (::pipe(Pipe) != 0) ::_exit(2);
    std::thread Writer([&] {
      auto Put = [&](const QByteArray& Part) {
        // write may take less than it was offered, so the loop goes on from where it stopped. The
        // pieces are larger than a pipe's usual buffer, which makes write block until the reader
        // catches up; that is why writing needs its own thread.
        for (qsizetype Off = 0; Off < Part.size();) {
          const ssize_t N = ::write(Pipe[1], Part.constData() + Off, static_cast<size_t>(Part.size() - Off));
          if (N <= 0) ::_exit(3);
          Off += N;
        }
      };
      QByteArray Lines;
      // 1024 lines of 1000 bytes each, newline included, are 1,024,000 bytes, and 50 such blocks
      // make about 51 MB. Neither 'y' nor 'z' is a hex digit, so none of the lines can pass for a
      // digest.
      for (int I = 0; I < 1024; ++I) Lines += QByteArray(999, 'y') + '\n';
      const QByteArray Piece(1 << 20, 'z');
      // 50 MB of lines, one line of 100 MB, 50 MB of lines.
      for (int I = 0; I < 50; ++I) Put(Lines);
      // The pieces have no newline, so 100 of them join into a single line of 104,857,600 bytes,
      // which the "\n" put afterwards ends.
      for (int I = 0; I < 100; ++I) Put(Piece);
      Put("\n");
      for (int I = 0; I < 50; ++I) Put(Lines);
      ::close(Pipe[1]);
    });
    // Writing 5 to clear_refs resets the peak to the memory in use now. The stream is a temporary,
    // so it is flushed and closed at the end of this statement, before the first measurement.
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak so far is the parent's
    const std::int64_t Before = PeakResidentKiB();
    ChecksumStream S;
    S.OpenHandle(Pipe[0], {});
    ChecksumItem Item;
    std::int64_t Problems = 0;
    while (S.Next(Item)) ++Problems;
    Writer.join();
    // The second peak is read after the loop and the join, so it covers the whole input, the long
    // line included.
    const std::int64_t Values[3] = {Before, PeakResidentKiB(), Problems};
    (void)!::write(Result[1], Values, sizeof Values);
    ::_exit(S.Error() == cfNoProperLines ? 0 : 4);
  }
  ::close(Result[1]);
  std::int64_t Values[3] = {};
  // The parent has closed its own write end, so if the child dies early this read returns 0 and
  // the test fails instead of hanging. The 24 bytes are written at once and are few enough for a
  // pipe to pass them in one piece.
  ASSERT_EQ(::read(Result[0], Values, sizeof Values), static_cast<ssize_t>(sizeof Values));
  ::close(Result[0]);
  int Status = 0;
  ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
  ASSERT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 0);
  // 50 blocks of 1024 lines before the long line and 50 after it, plus the long line itself:
  // 102,401 problems. A lower count would mean that lines were lost, and a higher one that the
  // long line was reported in pieces.
  EXPECT_EQ(Values[2], 2 * 50 * 1024 + 1);  // every line was read
  if (PeakTellsTheReader) {
    // The bound is 64 MiB, in KiB. It lies below the 100 MiB of the long line, so a reader that
    // kept this line whole, or gathered all problems in memory, would go past it.
    EXPECT_LT(Values[1] - Values[0], 64 * 1024) << "peak KiB before " << Values[0] << ", after " << Values[1];
  }
}

}  // namespace
