// The checksum file reader: every layout and its quirks, the hash type from tag, file name
// and digest length, and the refusal of input that is no checksum file.
#include "checksum_algorithms.h"
#include "checksum_file.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <sstream>

namespace {

// These are the digests of "abc", but the reader never computes anything. Any digest of the right
// length serves, which is why MD4 and ED2K lines below carry the MD5 one.
const char* const Md5Abc = "900150983cd24fb0d6963f7d28e17f72";
const char* const Sha1Abc = "a9993e364706816aba3e25717850c26c9cd0d89d";
const char* const Sha256Abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// The forced type has to be set before ReadData, which parses the lines with it. An empty FileName
// leaves only the tag and the digest length to tell the type.
ChecksumFileReader Read(const std::string& Data, const std::string& FileName = {}, HashType Forced = htNone) {
  ChecksumFileReader R;
  R.forced_type = Forced;
  R.ReadData(Data, FileName);
  return R;
}

// --- one line of each layout ---

struct LineCase {
  // Becomes the test's name with every character but letters and digits turned into "_", so two
  // layouts must still differ after that.
  const char* Layout;
  std::string Line;
  std::string Name;
  // Lower case is expected whatever the case in the line.
  std::string Digest;
  // All types the line may be; the reader does not choose among them.
  HashTypeSet Candidates;
  // Stays -1 for layouts without a size; of these cases only the ed2k links give one.
  qint64 Size = -1;
};

class ReaderLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReaderLine, GivesNameDigestAndTypes) {
  const LineCase& C = GetParam();
  const ChecksumFileReader R = Read("; header\n" + C.Line + "\n");
  ASSERT_EQ(R.Error(), cfNone) << R.ErrorMessage();
  ASSERT_EQ(R.Entries().size(), 1u);
  EXPECT_EQ(R.ImproperLineCount(), 0);
  const ChecksumEntry& E = R.Entries()[0];
  EXPECT_EQ(E.name, C.Name);
  EXPECT_EQ(E.digest, C.Digest);
  EXPECT_EQ(E.candidates, C.Candidates) << HashTypesToString(E.candidates);
  EXPECT_EQ(E.line, 2);
  EXPECT_EQ(E.size, C.Size);
}

const std::string Md5 = Md5Abc;
const std::string Sha1 = Sha1Abc;
const std::string Sha256 = Sha256Abc;

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Upper(std::string Text) {
  for (char& C : Text)
    if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
  return Text;
}
// The sets below hold the types that share one digest length, here 32 digits or 128 bits. They are
// what a line without a tag gets in a list whose name tells nothing, so a new type of the same
// length must be added here too.
const HashTypeSet Hex32{htMD2, htMD4, htMD5, htRIPEMD128, htED2K, htXXH128};
const HashTypeSet Hex40{htSHA1, htRIPEMD160};
const HashTypeSet Hex64{htSHA256, htSHA3_256, htBLAKE2s, htBLAKE3, htBLAKE2b256};
const HashTypeSet Hex8{htCRC32, htXXH32};
const HashTypeSet Hex16{htXXH3, htXXH64};
const HashTypeSet Hex128{htSHA512, htSHA3_512, htBLAKE2b};

// Some cases fix where a line is split. In "MD5 (f (1) = x) = ..." the last ") = " ends the name,
// as the first would give "f (1". One blank after a digest is enough, so " a b.txt" names "a
// b.txt". Escapes count only after a leading backslash: "n\nl" is decoded there, while
// "dir\sub\a.txt" keeps its backslashes. In the sfv case "cafe" is too short to be a digest, so
// the last word is taken.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ReaderLine,
    ::testing::Values(
        LineCase{"sum", std::string(Sha256Abc) + "  a.txt", "a.txt", Sha256, Hex64},
        LineCase{"sum binary", std::string(Sha256Abc) + " *a.txt", "a.txt", Sha256, Hex64},
        LineCase{"sum one blank", std::string(Sha256Abc) + " a b.txt", "a b.txt", Sha256, Hex64},
        LineCase{"sum tab", std::string(Sha256Abc) + "\ta.txt", "a.txt", Sha256, Hex64},
        LineCase{"sum name with two blanks", std::string(Md5Abc) + "  x  y", "x  y", Md5, Hex32},
        LineCase{"sum upper case", Upper(Sha1Abc) + "  A.TXT", "A.TXT", Sha1, Hex40},
        LineCase{"sum escaped", "\\" + std::string(Md5Abc) + "  n\\nl\\\\b\\rc", "n\nl\\b\rc", Md5, Hex32},
        LineCase{"sum escaped binary", "\\" + std::string(Md5Abc) + " *back\\\\slash", "back\\slash", Md5, Hex32},
        LineCase{"sum Windows path", std::string(Md5Abc) + " *dir\\sub\\a.txt", "dir\\sub\\a.txt", Md5, Hex32},
        LineCase{"sum ./", std::string(Md5Abc) + "  ./a.txt", "./a.txt", Md5, Hex32},
        LineCase{"sum leading blanks", "  " + std::string(Md5Abc) + "  a", "a", Md5, Hex32},
        LineCase{"tagged", "SHA256 (a.txt) = " + std::string(Sha256Abc), "a.txt", Sha256, {htSHA256}},
        LineCase{"tagged padded", "MD4   (a b.txt) = " + std::string(Md5Abc), "a b.txt", Md5, {htMD4}},
        LineCase{"tagged tight", "SHA1(a)= " + std::string(Sha1Abc), "a", Sha1, {htSHA1}},
        LineCase{"tagged lower-case tag", "md5 (a) = " + std::string(Md5Abc), "a", Md5, {htMD5}},
        LineCase{"tagged RMD160", "RMD160 (a) = " + std::string(Sha1Abc), "a", Sha1, {htRIPEMD160}},
        LineCase{"tagged ED2K", "ED2K  (a) = " + std::string(Md5Abc), "a", Md5, {htED2K}},
        LineCase{"tagged CRC32", "CRC32 (a) = 352441c2", "a", std::string("352441c2"), {htCRC32}},
        LineCase{"tagged name with parentheses", "MD5 (f (1) = x) = " + std::string(Md5Abc), "f (1) = x", Md5, {htMD5}},
        LineCase{"tagged escaped", "\\SHA1 (n\\nl) = " + std::string(Sha1Abc), "n\nl", Sha1, {htSHA1}},
        LineCase{"sfv", "a.txt 352441C2", "a.txt", std::string("352441c2"), Hex8},
        LineCase{"sfv name with blanks", "my file (1).bin 352441c2", "my file (1).bin", std::string("352441c2"), Hex8},
        LineCase{"sfv short hex words in the name", "cafe babe.txt 352441c2", "cafe babe.txt", std::string("352441c2"),
                 Hex8},
        LineCase{"sfv leading backslash", "\\dir\\a.txt 352441c2", "\\dir\\a.txt", std::string("352441c2"), Hex8},
        LineCase{"sfv with MD5 (rhash --sfv --md5)", "a.txt " + Upper(Md5Abc), "a.txt", Md5, Hex32},
        LineCase{"ed2k link",
                 "ed2k://|file|a.txt|3|A448017AAF21D8525FC10AE87AA6729D|/",
                 "a.txt",
                 std::string("a448017aaf21d8525fc10ae87aa6729d"),
                 {htED2K},
                 3},
        LineCase{
            "ed2k link with AICH and %-encoding",
            "ed2k://|file|b%20c%0a%7C%ff.txt|5|866437cb7a794bce2b727acc0362ee27|h=vl2mmho4yxukfwv63yhtwsbm3gxksq2n|/",
            "b c\n|\xff.txt",
            std::string("866437cb7a794bce2b727acc0362ee27"),
            {htED2K},
            5},
        LineCase{"non-UTF-8 name", std::string(Md5Abc) + "  \xff\xfe.bin", "\xff\xfe.bin", Md5, Hex32},
        // As coreutils reads it: one carriage return goes, the blanks before it are the name's.
        LineCase{"trailing blanks and CR", std::string(Md5Abc) + "  a.txt \t \r", "a.txt \t ", Md5, Hex32}),
    [](const ::testing::TestParamInfo<LineCase>& Info) {
      std::string Name;
      // Test names may hold only letters, digits and underscores. The cast is needed because
      // isalnum is undefined for negative char values.
      for (const char* P = Info.param.Layout; *P; ++P) Name += std::isalnum(static_cast<unsigned char>(*P)) ? *P : '_';
      return Name;
    });

// --- whole files ---

TEST(ChecksumReader, BomCrLfBlankLinesAndCommentsAreAccepted) {
  const std::string Data =
      "\xEF\xBB\xBF; Generated by Digestor (https://digestor.quarnel.example/) on 21.12.26\r\n"
      "\r\n"
      "a.txt 352441C2\r\n"
      "   \t\r\n"
      "  ; indented comment\r\n"
      "b.txt 3610A686\r\n";
  const ChecksumFileReader R = Read(Data, std::string("x.sfv"));
  ASSERT_EQ(R.Error(), cfNone);
  ASSERT_EQ(R.Entries().size(), 2u);
  EXPECT_EQ(R.Entries()[0].name, "a.txt");
  EXPECT_EQ(R.Entries()[0].line, 3);
  EXPECT_EQ(R.Entries()[1].name, "b.txt");
  EXPECT_EQ(R.Entries()[1].line, 6);
  EXPECT_EQ(R.ImproperLineCount(), 0);
}

// The end of the data ends a line as a line feed does, so b must not be lost.
TEST(ChecksumReader, LastLineWithoutLineBreakIsRead) {
  const ChecksumFileReader R = Read(std::string(Md5Abc) + "  a\n" + Md5Abc + "  b");
  ASSERT_EQ(R.Entries().size(), 2u);
  EXPECT_EQ(R.Entries()[1].name, "b");
}

TEST(ChecksumReader, ImproperLinesAreCountedWithTheirNumbers) {
  const std::string Data = std::string(Md5Abc) +
                           "  a\n"
                           "junk line\n" +
                           "SHA256 (b) = " + Md5Abc + "\n" +  // MD5's length under a SHA256 tag
                           "\\" + Md5Abc + "  bad\\escape\n" + Md5Abc + "  c\n";
  const ChecksumFileReader R = Read(Data);
  ASSERT_EQ(R.Error(), cfNone);
  ASSERT_EQ(R.Entries().size(), 2u);
  EXPECT_EQ(R.Entries()[1].line, 5);
  ASSERT_EQ(R.ImproperLineCount(), 3);
  EXPECT_EQ(R.Problems()[0].line, 2);
  EXPECT_EQ(R.Problems()[0].kind, cpImproper);
  EXPECT_EQ(R.Problems()[1].line, 3);
  EXPECT_EQ(R.Problems()[1].kind, cpWrongLength);
  EXPECT_EQ(R.Problems()[1].message, std::string("The SHA256 digest has 32 hex digits instead of 64"));
  EXPECT_EQ(R.Problems()[2].line, 4);
}

// --- the hash type ---

struct TypeCase {
  // Empty for a list without a name, which leaves the tag and the length.
  const char* FileName;
  std::string Line;
  HashTypeSet Candidates;  // empty: the line is refused
};

class ReaderType : public ::testing::TestWithParam<TypeCase> {};

// The tag decides first. Without one, the file name picks among the types of the line's length,
// and when it picks none, all types of that length remain.
TEST_P(ReaderType, ComesFromTagThenFileNameThenLength) {
  const TypeCase& C = GetParam();
  const ChecksumFileReader R = Read(C.Line + "\n", std::string(C.FileName));
  // No candidates means that the single line was refused, and a list without one proper line is an
  // error as a whole.
  if (C.Candidates.IsEmpty()) {
    EXPECT_TRUE(R.Entries().empty());
    EXPECT_EQ(R.Error(), cfNoProperLines);
    return;
  }
  ASSERT_EQ(R.Entries().size(), 1u) << R.ErrorMessage();
  EXPECT_EQ(R.Entries()[0].candidates, C.Candidates) << HashTypesToString(R.Entries()[0].candidates);
}

// "a" is a hex digit, so this is a well-formed digest of any length a case asks for, odd ones
// included.
const std::string Hex(int Digits) { return std::string(Digits, 'a'); }

// The name never overrules the length. "B2SUMS" gives BLAKE2b with 128 digits and BLAKE2b-256 with
// 64, while "a.sha1" with 32 digits leaves every 32-digit type open. Names are matched in either
// case, as "X.MD4" shows. No supported type has 30 or 48 digits, so those lines are refused.
INSTANTIATE_TEST_SUITE_P(
    Types, ReaderType,
    ::testing::Values(
        TypeCase{"", Hex(8) + "  f", Hex8}, TypeCase{"", Hex(32) + "  f", Hex32}, TypeCase{"", Hex(40) + "  f", Hex40},
        TypeCase{"", Hex(64) + "  f", Hex64}, TypeCase{"", Hex(128) + "  f", Hex128}, TypeCase{"", Hex(48) + "  f", {}},
        TypeCase{"x.md5", Hex(32) + "  f", {htMD5}}, TypeCase{"X.MD4", Hex(32) + "  f", {htMD4}},
        TypeCase{"/d/MD5SUMS", Hex(32) + "  f", {htMD5}}, TypeCase{"SHA1SUMS", Hex(40) + "  f", {htSHA1}},
        TypeCase{"sha256sums.txt", Hex(64) + "  f", {htSHA256}}, TypeCase{"a.sha512", Hex(128) + "  f", {htSHA512}},
        TypeCase{"a.rmd160", Hex(40) + "  f", {htRIPEMD160}}, TypeCase{"a.ed2k", Hex(32) + "  f", {htED2K}},
        TypeCase{"a.sfv", "f " + Hex(8), {htCRC32}}, TypeCase{"a.crc", "f " + Hex(8), {htCRC32}},
        TypeCase{"a.sha1", Hex(32) + "  f", Hex32},            // the line's length, not the name, decides
        TypeCase{"a.md5", "SHA1 (f) = " + Hex(40), {htSHA1}},  // the tag wins
        TypeCase{"a.sfv", Hex(8) + " " + Hex(8), {htCRC32}},   // SFV first in an .sfv
        TypeCase{"a.sfv", "f " + Hex(40), Hex40},              // other digests in an .sfv
        TypeCase{"a.sfv", "f " + Hex(30), {}}, TypeCase{"a.txt", Hex(32) + "  f", Hex32},  // a name that tells nothing
        TypeCase{"md5", Hex(32) + "  f", {htMD5}},                                         // the name holds the word
        TypeCase{"cmd5.txt", Hex(32) + "  f", Hex32},                                      // only as a word of its own
        // The twelve further types: each length computes every type it may be.
        TypeCase{"", Hex(16) + "  f", Hex16}, TypeCase{"", Hex(56) + "  f", {htSHA224}},
        TypeCase{"", Hex(96) + "  f", {htSHA384}}, TypeCase{"", "SHA224 (f) = " + Hex(56), {htSHA224}},
        TypeCase{"", "SHA384 (f) = " + Hex(96), {htSHA384}}, TypeCase{"", "SHA3-256 (f) = " + Hex(64), {htSHA3_256}},
        TypeCase{"", "SHA3-512 (f) = " + Hex(128), {htSHA3_512}},
        TypeCase{"", "BLAKE2b (f) = " + Hex(128), {htBLAKE2b}},
        TypeCase{"", "BLAKE2b-512 (f) = " + Hex(128), {htBLAKE2b}},
        TypeCase{"", "BLAKE2s (f) = " + Hex(64), {htBLAKE2s}}, TypeCase{"", "BLAKE3 (f) = " + Hex(64), {htBLAKE3}},
        TypeCase{"", "XXH3 (f) = " + Hex(16), {htXXH3}}, TypeCase{"", "XXH3_64 (f) = " + Hex(16), {htXXH3}},
        TypeCase{"", "XXH128 (f) = " + Hex(32), {htXXH128}}, TypeCase{"B2SUMS", Hex(128) + "  f", {htBLAKE2b}},
        TypeCase{"a.b2", Hex(128) + "  f", {htBLAKE2b}}, TypeCase{"a.b3", Hex(64) + "  f", {htBLAKE3}},
        TypeCase{"SHA384SUMS", Hex(96) + "  f", {htSHA384}}, TypeCase{"a.sha224", Hex(56) + "  f", {htSHA224}},
        TypeCase{"a.sha3-256", Hex(64) + "  f", {htSHA3_256}}, TypeCase{"a.xxh3", Hex(16) + "  f", {htXXH3}},
        TypeCase{"a.xxh128", Hex(32) + "  f", {htXXH128}}, TypeCase{"", "XXH64 (f) = " + Hex(16), {htXXH64}},
        TypeCase{"", "XXH32 (f) = " + Hex(8), {htXXH32}}, TypeCase{"a.xxh64", Hex(16) + "  f", {htXXH64}},
        TypeCase{"a.xxh32", Hex(8) + "  f", {htXXH32}}, TypeCase{"", "BLAKE2b-256 (f) = " + Hex(64), {htBLAKE2b256}},
        // b2sum reads the tag "BLAKE2b" with any length
        TypeCase{"", "BLAKE2b (f) = " + Hex(64), {htBLAKE2b256}}, TypeCase{"B2SUMS", Hex(64) + "  f", {htBLAKE2b256}},
        TypeCase{"a.b2", Hex(64) + " *f", {htBLAKE2b256}},
        TypeCase{"a.b3", Hex(128) + "  f", Hex128}));  // not the name's length: the length decides

// Both words are eight hex digits, so the line reads as digest and name or as name and CRC. The
// .sfv name selects the second reading: the file is "deadbeef" there and "352441c2" in a list
// without a name.
TEST(ChecksumReader, SfvFileReadsAnAmbiguousLineAsNameAndCrc) {
  const ChecksumFileReader Sfv = Read("deadbeef 352441c2\n", std::string("a.sfv"));
  ASSERT_EQ(Sfv.Entries().size(), 1u);
  EXPECT_EQ(Sfv.Entries()[0].name, "deadbeef");
  const ChecksumFileReader Sum = Read("deadbeef 352441c2\n");
  ASSERT_EQ(Sum.Entries().size(), 1u);
  EXPECT_EQ(Sum.Entries()[0].name, "352441c2");
}

// The forced type beats the file name "x.sha1" and settles the untagged 32-digit line as MD4. It
// does not overrule a tag: the SHA1 line is refused, while the MD4 one agrees and is kept.
TEST(ChecksumReader, ForcedTypeDecidesAndRefusesOtherTags) {
  const ChecksumFileReader R = Read(std::string(Md5Abc) + "  a\nSHA1 (b) = " + Sha1Abc + "\nMD4 (c) = " + Md5Abc + "\n",
                                    std::string("x.sha1"), htMD4);
  ASSERT_EQ(R.Entries().size(), 2u);
  EXPECT_EQ(R.Entries()[0].candidates, HashTypeSet{htMD4});
  EXPECT_EQ(R.Entries()[1].name, "c");
  ASSERT_EQ(R.ImproperLineCount(), 1);
  EXPECT_EQ(R.Problems()[0].message, std::string("The line holds a SHA1 digest, not MD4"));
}

struct UnsupportedCase {
  const char* FileName;
  std::string Line;
  // The reader's own spelling, not the line's: "blake2b-8" is reported as "BLAKE2b-8".
  const char* Algorithm;
};

class ReaderUnsupported : public ::testing::TestWithParam<UnsupportedCase> {};

// The line is recorded as a problem but left out of the improper count. With no entry to show for
// the list, the same text also becomes the error of the whole file.
TEST_P(ReaderUnsupported, NamesTheAlgorithm) {
  const UnsupportedCase& C = GetParam();
  const ChecksumFileReader R = Read(C.Line + "\n", std::string(C.FileName));
  EXPECT_EQ(R.Error(), cfNoProperLines);
  ASSERT_EQ(R.Problems().size(), 1u);
  EXPECT_EQ(R.ImproperLineCount(), 0) << "a line of an algorithm Digestor lacks is not improperly formatted";
  EXPECT_EQ(R.Problems()[0].kind, cpUnsupported);
  EXPECT_EQ(R.Problems()[0].algorithm, std::string(C.Algorithm));
  const std::string Expected = std::string(C.Algorithm) + " checksums are not supported";
  EXPECT_EQ(R.Problems()[0].message, Expected);
  EXPECT_EQ(R.ErrorMessage(), Expected);
}

// Without a tag the name gives the family and the digits give the variant, four bits each: 96
// digits in "B2SUMS" are BLAKE2b-384, and 8 digits in "x.B2" are BLAKE2b-32.
INSTANTIATE_TEST_SUITE_P(Algorithms, ReaderUnsupported,
                         ::testing::Values(UnsupportedCase{"", "SHA3-384 (a) = " + Hex(96), "SHA3-384"},
                                           UnsupportedCase{"", "SHA3-224 (a) = " + Hex(56), "SHA3-224"},
                                           UnsupportedCase{"", "BLAKE2s-128 (a) = " + Hex(32), "BLAKE2s-128"},
                                           UnsupportedCase{"a.sha3-384", Hex(96) + "  a", "SHA3-384"},
                                           // b2sum -l N, tagged and in lists named for BLAKE2b
                                           UnsupportedCase{"", "BLAKE2b-128 (a) = " + Hex(32), "BLAKE2b-128"},
                                           UnsupportedCase{"", "blake2b-8 (a) = " + Hex(2), "BLAKE2b-8"},
                                           UnsupportedCase{"", "BLAKE2b-504 (a) = " + Hex(126), "BLAKE2b-504"},
                                           UnsupportedCase{"B2SUMS", Hex(96) + "  a", "BLAKE2b-384"},
                                           UnsupportedCase{"B2SUMS", Hex(56) + " *a", "BLAKE2b-224"},
                                           UnsupportedCase{"x.b2", Hex(96) + "  a", "BLAKE2b-384"},
                                           UnsupportedCase{"x.B2", Hex(8) + "  a", "BLAKE2b-32"},
                                           UnsupportedCase{"a.blake2s", Hex(32) + "  a", "BLAKE2s-128"}));

// Digests of a length no algorithm of the name or tag has: a wrong length, not a shorter
// algorithm.
struct WrongLengthCase {
  const char* FileName;
  std::string Line;
  const char* Message;
};

class ReaderWrongLength : public ::testing::TestWithParam<WrongLengthCase> {};

// Unlike a line of an unsupported algorithm, a line of wrong length does count as improper.
TEST_P(ReaderWrongLength, SaysTheLength) {
  const WrongLengthCase& C = GetParam();
  const ChecksumFileReader R = Read(C.Line + "\n", std::string(C.FileName));
  EXPECT_EQ(R.Error(), cfNoProperLines);
  ASSERT_EQ(R.ImproperLineCount(), 1);
  EXPECT_EQ(R.Problems()[0].kind, cpWrongLength);
  EXPECT_EQ(R.Problems()[0].message, std::string(C.Message));
}

// 63 digits do not make whole bytes, and 130 digits are 520 bits, more than the 512 that BLAKE2b
// can give, so neither is taken for an unsupported variant. A tag holds even if the length would
// suit another type: SHA256 with 40 digits is not read as SHA1.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ReaderWrongLength,
    ::testing::Values(
        // A tag names one length; a list's name only picks among the types of the line's length.
        WrongLengthCase{"", "SHA256 (a) = " + Hex(40), "The SHA256 digest has 40 hex digits instead of 64"},
        WrongLengthCase{"", "BLAKE3 (a) = " + Hex(32), "The BLAKE3 digest has 32 hex digits instead of 64"},
        WrongLengthCase{"", "BLAKE2b (a) = " + Hex(63), "The BLAKE2b digest has 63 hex digits instead of 128"},
        WrongLengthCase{"B2SUMS", Hex(63) + "  a", "A digest of 63 hex digits fits none of the supported algorithms"},
        WrongLengthCase{"B2SUMS", Hex(130) + "  a",
                        "A digest of 130 hex digits fits none of the supported algorithms"}));

// One proper line is enough for the list to be accepted. The TIGER line stays among the problems,
// so a report can still name it.
TEST(ChecksumReader, MixedRhashListKeepsTheTypesItHas) {
  const ChecksumFileReader R = Read("TIGER (a) = " + Hex(48) + "\nSHA256 (a) = " + Sha256Abc + "\n");
  ASSERT_EQ(R.Error(), cfNone);
  ASSERT_EQ(R.Entries().size(), 1u);
  EXPECT_EQ(R.Problems()[0].algorithm, std::string("TIGER"));
}

// --- input that is no checksum file ---

struct BadCase {
  // Turned into the test's name like the layouts above, so it must stay unique after the
  // replacement.
  const char* What;
  std::string Data;
  ChecksumFileError Error;
  const char* Message;
};

class ReaderBadInput : public ::testing::TestWithParam<BadCase> {};

// ErrorMessage speaks for the whole list, while Problems holds the reasons of single lines.
TEST_P(ReaderBadInput, GetsOneClearMessageAndNoEntries) {
  const BadCase& C = GetParam();
  const ChecksumFileReader R = Read(C.Data);
  EXPECT_EQ(R.Error(), C.Error);
  EXPECT_TRUE(R.Entries().empty());
  EXPECT_EQ(R.ErrorMessage(), std::string(C.Message));
}

// The binary case passes its length, 15, because the string would otherwise end at the first zero
// byte. Its literal is split after \x7F since the "E" of "ELF" would be read as a further hex
// digit. The long line has 34 characters before a name of 64 KiB, so it is over the limit by 34.
// Both TIGER lines lack the same algorithm, which lets the message name it.
INSTANTIATE_TEST_SUITE_P(
    Files, ReaderBadInput,
    ::testing::Values(
        BadCase{"empty", "", cfEmpty, "The checksum file is empty"},
        BadCase{"bom only", "\xEF\xBB\xBF", cfEmpty, "The checksum file is empty"},
        // As coreutils says it: a binary file is a file without one proper line.
        BadCase{"binary",
                std::string("\x7F"
                            "ELF\2\1\1\0\0\0\n\0\0\x3E\0",
                            15),
                cfNoProperLines, "no properly formatted checksum lines found"},
        BadCase{"long line", std::string(Md5Abc) + "  " + std::string(64 * 1024, 'n'), cfNoProperLines,
                "no properly formatted checksum lines found"},
        BadCase{"only lines of an algorithm Digestor lacks", "TIGER (a) = " + Hex(48) + "\nTIGER (b) = " + Hex(48),
                cfNoProperLines, "TIGER checksums are not supported"},
        BadCase{"comments only", "; a\n;b\n\n", cfNoProperLines, "no properly formatted checksum lines found"},
        BadCase{"wrong length", Hex(30) + "  a\n", cfNoProperLines, "no properly formatted checksum lines found"},
        BadCase{"prose", "Hello world,\nthis is a letter.\n", cfNoProperLines,
                "no properly formatted checksum lines found"}),
    [](const ::testing::TestParamInfo<BadCase>& Info) {
      std::string Name = Info.param.What;
      // The same replacement as for the layouts, done in place; a blank such as the one in "bom
      // only" becomes "_".
      for (char& C : Name) C = std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
      return Name;
    });

TEST(ChecksumReader, LineOfExactly64KiBIsStillALine) {
  // 32 digits and two blanks are the 34 characters taken off, so the line has 65536 in all.
  const std::string Line = std::string(Md5Abc) + "  " + std::string(64 * 1024 - 34, 'n');
  ASSERT_EQ(Line.size(), kMaxChecksumLineLength);
  // The line break does not count towards the limit: with CR LF the data is two bytes longer and
  // is still accepted.
  const ChecksumFileReader R = Read(Line + "\r\n");
  EXPECT_EQ(R.Error(), cfNone);
  EXPECT_EQ(R.Entries().size(), 1u);
}

// Line b keeps the list valid, so the exact reason for the first line is found only in Problems.
// When no line is proper, as in the "wrong length" case above, the error is the general one.
TEST(ChecksumReader, UnknownDigestLengthIsNamed) {
  const ChecksumFileReader R = Read(Hex(30) + "  a\n" + Md5Abc + "  b\n");
  ASSERT_EQ(R.ImproperLineCount(), 1);
  EXPECT_EQ(R.Problems()[0].message, std::string("A digest of 30 hex digits fits none of the supported algorithms"));
}

// --- reading from a device and a path ---

TEST(ChecksumReader, OverlongLineIsOneImproperLineAndReadingGoesOn) {
  std::string Data = std::string(Md5Abc) + "  a\n" + std::string(8 << 20, 'x') + "\n" + Md5Abc + "  b\n";
  std::istringstream Input(Data);
  ChecksumFileReader R;
  // A stream has no path of its own, so the list's name is passed beside it.
  R.ReadStream(Input, "x.md5");
  EXPECT_EQ(R.Error(), cfNone);
  ASSERT_EQ(R.Entries().size(), 2u);
  EXPECT_EQ(R.Entries()[1].name, "b");
  EXPECT_EQ(R.Entries()[1].line, 3);
  ASSERT_EQ(R.ImproperLineCount(), 1);
  EXPECT_EQ(R.Problems()[0].line, 2);
  EXPECT_EQ(R.Problems()[0].algorithm, std::string("MD5")) << "the list's name tells coreutils' name of the type";
}

// The digest is an MD5 one, but only its length shows in the line. MD4 can therefore come only
// from the extension, which ReadFile takes from the path.
TEST(ChecksumReader, FileNameFromThePathTellsTheType) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("list.md4"));
  QFile F(Path);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(QByteArray(Md5Abc) + "  a\n");
  // Closing writes out what QFile has buffered; before that the reader could find the file empty.
  F.close();
  ChecksumFileReader R;
  R.ReadFile(Path.toStdString());
  ASSERT_EQ(R.Entries().size(), 1u);
  EXPECT_EQ(R.Entries()[0].candidates, HashTypeSet{htMD4});
  EXPECT_EQ(R.NameType(), htMD4);
}

// The same reader is used twice, so the second read must replace the error and the message of the
// first.
TEST(ChecksumReader, MissingFileAndFolderGiveTheSystemsReason) {
  QTemporaryDir Dir;
  ChecksumFileReader R;
  R.ReadFile(Dir.filePath(QStringLiteral("none.md5")).toStdString());
  EXPECT_EQ(R.Error(), cfCannotOpen);
  EXPECT_EQ(R.ErrorMessage(), std::string("No such file or directory"));
  // Opening a folder for reading succeeds on Linux and the read then fails, hence cfReadError and
  // not cfCannotOpen.
  R.ReadFile(Dir.path().toStdString());
  EXPECT_EQ(R.Error(), cfReadError) << "a folder opens; only reading it fails";
  EXPECT_EQ(R.ErrorMessage(), std::string("Is a directory"));
}

TEST(ChecksumAlgorithms, EveryComputedTypeHasATagAndItsLength) {
  // Runs over the types themselves, so a type added without a tag in this list fails here and
  // cannot go unnoticed.
  ForEachHashType([](HashType T) {
    // Stays null until some tag leads to T, which is what the check after the loop tests.
    const ChecksumAlgorithm* A = nullptr;
    for (const char* Tag : {"CRC32",  "MD2",  "MD4",    "MD5",    "SHA1",     "SHA256",     "SHA512",  "RMD128",
                            "RMD160", "ED2K", "SHA224", "SHA384", "SHA3-256", "SHA3-512",   "BLAKE2b", "BLAKE2s",
                            "BLAKE3", "XXH3", "XXH128", "XXH32",  "XXH64",    "BLAKE2b-256"})
      if (const ChecksumAlgorithm* Found = FindChecksumAlgorithmByTag(Tag); Found && Found->type == T) A = Found;
    EXPECT_NE(A, nullptr) << HashTypeToString(T);
    // The two length functions must agree: the type has to be among those found for its own digest
    // length.
    EXPECT_TRUE(HashTypesOfDigestLength(DigestHexLength(T)).Contains(T));
  });
  // For a file of less than one ED2K chunk both digests are equal, so an untagged line can match
  // both types and a fixed choice is needed.
  EXPECT_EQ(PreferredMatch({htMD4, htED2K}), htED2K);
  EXPECT_EQ(PreferredMatch({htMD2, htMD5, htRIPEMD128}), htMD5);
}

// Every tag and file-name word the reader knew before the computed algorithms' rows moved
// into the algorithm table, written out, with the orders it picks in.
TEST(ChecksumAlgorithms, KnowsEveryTagAndWordItAlwaysKnewInItsOrders) {
  // Written out by hand and not taken from the table, so that a lost or renamed tag shows up as a
  // failure.
  const struct {
    const char* Tags;  // blank-separated
    const char* Name;
    // htNone marks an algorithm that is recognised but not computed, which lets the reader name it
    // instead of calling the line improper.
    HashType Type;
  } Rows[] = {
      {"CRC32 CRC-32", "CRC32", htCRC32},
      {"MD5 MD-5", "MD5", htMD5},
      {"SHA1 SHA-1", "SHA1", htSHA1},
      {"SHA256 SHA-256 SHA2-256", "SHA256", htSHA256},
      {"SHA512 SHA-512 SHA2-512", "SHA512", htSHA512},
      {"ED2K EDONKEY", "ED2K", htED2K},
      {"MD4 MD-4", "MD4", htMD4},
      {"RMD160 RIPEMD160 RIPEMD-160 RMD-160", "RMD160", htRIPEMD160},
      {"RMD128 RIPEMD128 RIPEMD-128 RMD-128", "RMD128", htRIPEMD128},
      {"MD2 MD-2", "MD2", htMD2},
      {"SHA224 SHA-224 SHA2-224", "SHA224", htSHA224},
      {"SHA384 SHA-384 SHA2-384", "SHA384", htSHA384},
      {"SHA3-256 SHA3_256", "SHA3-256", htSHA3_256},
      {"SHA3-512 SHA3_512", "SHA3-512", htSHA3_512},
      {"BLAKE2b BLAKE2b-512 BLAKE2b512 BLAKE2", "BLAKE2b", htBLAKE2b},
      {"BLAKE2s BLAKE2s-256 BLAKE2s256", "BLAKE2s", htBLAKE2s},
      {"BLAKE3", "BLAKE3", htBLAKE3},
      {"BLAKE2b-256 BLAKE2b256", "BLAKE2b-256", htBLAKE2b256},
      {"XXH64 XXH", "XXH64", htXXH64},
      {"XXH3 XXH3_64 XXH3-64", "XXH3", htXXH3},
      {"XXH128 XXH3_128", "XXH128", htXXH128},
      {"XXH32", "XXH32", htXXH32},
      {"SHA3-224 SHA3_224", "SHA3-224", htNone},
      {"GOST94 GOST GOST94-CRYPTOPRO GOST-CRYPTOPRO", "GOST94", htNone},
      {"BLAKE2b-384", "BLAKE2b-384", htNone},
  };
  // Every tag is tried as written, in lower case and in upper case, and all three must lead to the
  // same row.
  for (const auto& R : Rows)
    for (const QByteArray& Tag : QByteArray(R.Tags).split(' '))
      for (const QByteArray& Spelling : {Tag, Tag.toLower(), Tag.toUpper()}) {
        const ChecksumAlgorithm* A = FindChecksumAlgorithmByTag(Spelling.toStdString());
        ASSERT_NE(A, nullptr) << Spelling.toStdString();
        EXPECT_STREQ(A->name, R.Name) << Spelling.toStdString();
        EXPECT_EQ(A->type, R.Type) << Spelling.toStdString();
      }
  // Tags are matched whole, so a cut or lengthened one finds nothing. "B2", "B3" and "md5sum" mean
  // something in a file name only, and "SHA2" names a family without saying which member.
  for (const char* Word : {"CRC-", "SHA2", "B2", "B3", "md5sum", "XXH3-128", "BLAKE2b-512x", ""})
    EXPECT_EQ(FindChecksumAlgorithmByTag(Word), nullptr) << Word;

  const struct {
    const char* Words;  // blank-separated
    const char* Name;   // nullptr: the family alone
    // Groups algorithms that differ in length, such as SHA224 to SHA512 in "SHA2"; empty for an
    // algorithm that stands alone.
    const char* Family;
  } Names[] = {
      {"sfv crc crc32 CRC-32", "CRC32", "CRC"},
      {"md5 md5sum MD5SUMS MD5SUM MD-5", "MD5", ""},
      {"sha1 sha1sum SHA1SUMS SHA1SUM", "SHA1", ""},
      {"sha256 sha256sum SHA256SUMS SHA256SUM SHA2-256", "SHA256", "SHA2"},
      {"sha512 sha512sum SHA512SUMS SHA512SUM", "SHA512", "SHA2"},
      {"ed2k emulecollection edonkey", "ED2K", ""},
      {"md4 md4sum MD4SUMS", "MD4", ""},
      {"rmd160 ripemd160 rmd RMD-160", "RMD160", ""},
      {"rmd128 ripemd128", "RMD128", ""},
      {"md2 MD2SUMS", "MD2", ""},
      {"sha224 sha224sum SHA224SUMS", "SHA224", "SHA2"},
      {"sha384 sha384sum SHA384SUMS", "SHA384", "SHA2"},
      {"sha3-256 sha3_256 SHA3-256SUMS", "SHA3-256", "SHA3"},
      {"sha3-512 sha3_512 SHA3-512SUMS", "SHA3-512", "SHA3"},
      {"b2 blake2b b2sum B2SUMS blake2", "BLAKE2b", "BLAKE2b"},
      {"blake2s", "BLAKE2s", "BLAKE2s"},
      {"b3 blake3 b3sum B3SUMS", "BLAKE3", ""},
      {"blake2b-256 b2-256", "BLAKE2b-256", "BLAKE2b"},
      {"xxh64", "XXH64", "XXH"},
      {"xxh3 xxh3_64", "XXH3", "XXH"},
      {"xxh128", "XXH128", "XXH"},
      {"xxh32", "XXH32", "XXH"},
      {"xxh xxhsum", nullptr, "XXH"},
      {"sha3", nullptr, "SHA3"},
      {"sha2", nullptr, "SHA2"},
      {"gost12", "GOST12-512", "GOST12"},
  };
  for (const auto& N : Names)
    for (const QByteArray& Word : QByteArray(N.Words).split(' ')) {
      // Tries each word as an extension and at the start of a name. Words may hold the separator
      // themselves: "list.sha3-256" has to give SHA3-256 and not stop at "sha3", which is a word
      // of its own.
      for (const QString& File : {QStringLiteral("list.") + QString::fromLatin1(Word),
                                  QString::fromLatin1(Word) + QStringLiteral("-sums.txt")}) {
        const ChecksumNameMatch M = MatchChecksumFileName(File.toStdString());
        // A match on the family alone is still a match, so this holds for "xxhsum" although its
        // algorithm is null.
        ASSERT_TRUE(M) << File.toStdString();
        // EXPECT_STREQ takes two null pointers as equal, which covers the rows that expect a
        // family only.
        EXPECT_STREQ(M.algorithm ? M.algorithm->name : nullptr, N.Name) << File.toStdString();
        EXPECT_EQ(M.family, N.Family) << File.toStdString();
      }
    }

  // The candidates of one file in the order they are named and tried, and the digests of
  // one file of a list that gives several, strongest first.
  const HashType Preferred[] = {htCRC32,    htMD5,       htSHA1,      htSHA256,  htSHA512, htED2K,
                                htMD4,      htRIPEMD160, htRIPEMD128, htMD2,     htSHA224, htSHA384,
                                htSHA3_256, htSHA3_512,  htBLAKE2b,   htBLAKE2s, htBLAKE3, htBLAKE2b256,
                                htXXH64,    htXXH3,      htXXH128,    htXXH32};
  // The two orders answer different questions. Of CRC32 and SHA512, PreferredMatch takes CRC32,
  // which stands first in its list, while StrongestType takes SHA512.
  const HashType Strongest[] = {htSHA512, htSHA3_512, htBLAKE2b, htSHA384,    htSHA3_256,  htSHA256,
                                htBLAKE3, htBLAKE2s,  htSHA224,  htSHA1,      htRIPEMD160, htMD5,
                                htCRC32,  htED2K,     htMD4,     htRIPEMD128, htMD2,       htBLAKE2b256,
                                htXXH64,  htXXH3,     htXXH128,  htXXH32};
  // Starting from all types, each round expects the next one in the list and removes it. This
  // checks every position of the order, not just the first choice.
  HashTypeSet Left = EveryHashType();
  for (HashType T : Preferred) {
    EXPECT_EQ(PreferredMatch(Left), T);
    Left.Exclude(T);
  }
  // The set must be empty now, so a type missing from the list above would be returned here
  // instead of htNone.
  EXPECT_EQ(PreferredMatch(Left), htNone);
  // The first loop has used the set up, so it is filled again for the second order.
  Left = EveryHashType();
  for (HashType T : Strongest) {
    EXPECT_EQ(StrongestType(Left), T);
    Left.Exclude(T);
  }
  EXPECT_EQ(StrongestType(Left), htNone);
}

}  // namespace
