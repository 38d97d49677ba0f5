// The coreutils-style report: names as sha256sum -c prints them, the verdict lines and
// closing warnings for each option, and the exit status.
#include "check_report.h"
#include "hash_list.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Single quotes are the usual form. A name whose only trouble is an apostrophe gets double quotes,
// but with "$" beside it the apostrophe becomes '\'' instead. Control bytes and bytes that are not
// UTF-8 go into $'...', the latter in octal: 0xff gives \377. "#" and "~" need quoting only in
// front, so "x#" stays bare.
TEST(ReportNames, QuotedAsCoreutilsQuotesThemInMessages) {
  const struct {
    std::string Name;
    std::string Quoted;
  } Cases[] = {
      {"a.txt", "a.txt"},
      {"", "''"},
      {"sp ace", "'sp ace'"},
      {"qu'ote", "\"qu'ote\""},
      {"it's $5", "'it'\\''s $5'"},
      {"b\\s", "'b\\s'"},
      {"n\nl", "'n'$'\\n''l'"},
      {"t\tx", "'t'$'\\t''x'"},
      {"\xff\xfe", "''$'\\377\\376'"},
      {"a\\b\nc", "'a\\b'$'\\n''c'"},
      {"#x", "'#x'"},
      {"x#", "x#"},
      {"~x", "'~x'"},
      {"{", "'{'"},
      {"{}", "{}"},
      {"a=b", "'a=b'"},
      {"f@x:1,2+3%]", "f@x:1,2+3%]"},
      {"gr\xc3\xbc\xc3\x9f", "gr\xc3\xbc\xc3\x9f"},
      {"gr\xc3\xbc\xc3\x9f 2", "'gr\xc3\xbc\xc3\x9f 2'"},
      {"standard input", "'standard input'"},
  };
  for (const auto& C : Cases) EXPECT_EQ(QuotedName(C.Name), C.Quoted) << C.Name.c_str();
}

// The line feed alone switches escaping on. Then a backslash leads the name, and each backslash,
// line feed and carriage return in it is escaped; without a line feed even "c\rr" passes through
// unchanged.
TEST(ReportNames, EscapedOnStandardOutputOnlyWithALineBreak) {
  EXPECT_EQ(ReportedName("b\\s"), "b\\s");
  EXPECT_EQ(ReportedName("c\rr"), "c\rr");
  EXPECT_EQ(ReportedName("n\nl"), "\\n\\nl");
  EXPECT_EQ(ReportedName("a\\b\nc\r"), "\\a\\\\b\\nc\\r");
}

// A check of five lines and one improperly formatted line, as the reader and the worker
// would leave it: a OK, b FAILED, c missing, d OK, e unreadable.
class Report : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string Sum = "900150983cd24fb0d6963f7d28e17f72  ";
    Reader.ReadData(Sum + "a\n" + Sum + "b\n" + Sum + "c\njunk\n" + Sum + "d\n" + Sum + "e\n", "S.md5");
    ASSERT_EQ(Reader.Entries().size(), 5u);
    // The folder need not exist: the outcomes are set by hand below instead of by hashing.
    Check = std::make_unique<ChecksumCheck>(Reader.Entries(), std::string("/nowhere"));
    DigestList Abc;
    // Every line lists this digest, so a file given Abc is OK and one given Other is FAILED.
    Abc.SetDigest(htMD5, "900150983cd24fb0d6963f7d28e17f72");
    DigestList Other;
    Other.SetDigest(htMD5, "00000000000000000000000000000000");
    Check->SetDigests(0, Abc);
    Check->SetDigests(1, Other);
    Check->SetFailure(2, true, "No such file or directory");
    Check->SetDigests(3, Abc);
    Check->SetFailure(4, false, "Is a directory");
  }
  // Marks each line with its stream, so that a single comparison covers the text, the stream and
  // the order of lines across both streams.
  std::string Text(const CheckReportOptions& O) const {
    std::string T;
    for (const ReportLine& L : ReportChecksumFile("S.md5", Reader, Check.get(), O))
      T += (L.to_stderr ? "2> " : "1> ") + L.text + '\n';
    return T;
  }
  ChecksumFileReader Reader;
  std::unique_ptr<ChecksumCheck> Check;
};

// One options object is changed step by step, so each setting stays in force for the later
// comparisons. The last one runs with cbWarn, ignore_missing and the other program name together.
TEST_F(Report, EachOptionAsSha256sum) {
  CheckReportOptions O;
  EXPECT_EQ(Text(O),
            "1> a: OK\n1> b: FAILED\n2> digestor-cli: c: No such file or directory\n1> c: FAILED open or read\n"
            "1> d: OK\n2> digestor-cli: e: Is a directory\n1> e: FAILED open or read\n"
            "2> digestor-cli: WARNING: 1 line is improperly formatted\n"
            "2> digestor-cli: WARNING: 2 listed files could not be read\n"
            "2> digestor-cli: WARNING: 1 computed checksum did NOT match\n");
  // Quiet drops the OK lines only; failures and closing warnings stay.
  O.verbosity = cbQuiet;
  EXPECT_EQ(Text(O),
            "1> b: FAILED\n2> digestor-cli: c: No such file or directory\n1> c: FAILED open or read\n"
            "2> digestor-cli: e: Is a directory\n1> e: FAILED open or read\n"
            "2> digestor-cli: WARNING: 1 line is improperly formatted\n"
            "2> digestor-cli: WARNING: 2 listed files could not be read\n"
            "2> digestor-cli: WARNING: 1 computed checksum did NOT match\n");
  // Status drops the verdicts and the warnings, yet the system's reasons for c and e still go to
  // standard error.
  O.verbosity = cbStatus;
  EXPECT_EQ(Text(O), "2> digestor-cli: c: No such file or directory\n2> digestor-cli: e: Is a directory\n");
  O.verbosity = cbWarn;
  O.ignore_missing = true;
  O.program = "sha256sum";
  EXPECT_EQ(Text(O),
            "1> a: OK\n1> b: FAILED\n2> sha256sum: S.md5: 4: improperly formatted MD5 checksum line\n1> d: OK\n"
            "2> sha256sum: e: Is a directory\n1> e: FAILED open or read\n"
            "2> sha256sum: WARNING: 1 line is improperly formatted\n"
            "2> sha256sum: WARNING: 1 listed file could not be read\n"
            "2> sha256sum: WARNING: 1 computed checksum did NOT match\n");
}

// The problems are taken away one at a time, so each expectation rests on the one cause that is
// left.
TEST_F(Report, ExitStatusFollowsTheOptions) {
  CheckReportOptions O;
  EXPECT_FALSE(ChecksumFilePassed(Reader, Check.get(), O));
  DigestList Abc;
  Abc.SetDigest(htMD5, "900150983cd24fb0d6963f7d28e17f72");
  // New digests replace the earlier outcomes: b was FAILED and e unreadable, and both become OK.
  Check->SetDigests(1, Abc);
  Check->SetDigests(4, Abc);
  EXPECT_FALSE(ChecksumFilePassed(Reader, Check.get(), O));  // c is missing
  O.ignore_missing = true;
  EXPECT_TRUE(ChecksumFilePassed(Reader, Check.get(), O));
  EXPECT_EQ(CheckExitStatus(true), 0);
  O.strict = true;  // the "junk" line
  EXPECT_FALSE(ChecksumFilePassed(Reader, Check.get(), O));
  EXPECT_EQ(CheckExitStatus(false), 1);
}

// The only listed file is missing and ignored, so nothing failed, but nothing was checked either.
// That must not pass.
TEST(ReportFile, NothingVerifiedWithIgnoreMissingIsAFailure) {
  ChecksumFileReader Reader;
  Reader.ReadData("900150983cd24fb0d6963f7d28e17f72  gone\n");
  ChecksumCheck Check(Reader.Entries(), "");
  Check.SetFailure(0, true, "No such file or directory");
  CheckReportOptions O;
  O.ignore_missing = true;
  // "-" is reported as standard input, in quotes because of the blank.
  const std::vector<ReportLine> Lines = ReportChecksumFile("-", Reader, &Check, O);
  ASSERT_EQ(Lines.size(), 1u);
  EXPECT_EQ(Lines[0].text, "digestor-cli: 'standard input': no file was verified");
  EXPECT_FALSE(ChecksumFilePassed(Reader, &Check, O));
}

// The closing message appears even with cbStatus, while cbWarn adds a message for each improper
// line. Two SHA3-384 lines give one "not supported" message, not two.
TEST(ReportFile, RefusedFileGivesItsOneMessage) {
  const struct {
    std::string Data;
    CheckVerbosity Verbosity;
    std::vector<std::string> Lines;
  } Cases[] = {
      {"", cbNormal, {"digestor-cli: 'my sums': no properly formatted checksum lines found"}},
      {"junk\n", cbStatus, {"digestor-cli: 'my sums': no properly formatted checksum lines found"}},
      {"junk\n",
       cbWarn,
       {"digestor-cli: 'my sums': 1: improperly formatted checksum line",
        "digestor-cli: 'my sums': no properly formatted checksum lines found"}},
      {"SHA3-384 (a) = " + std::string(96, 'a') + "\nSHA3-384 (b) = " + std::string(96, 'a') + "\n",
       cbNormal,
       {"digestor-cli: 'my sums': 1: SHA3-384 checksums are not supported",
        "digestor-cli: 'my sums': no properly formatted checksum lines found"}},
      // A binary list, in coreutils' words.
      {std::string("a\0b", 3), cbNormal, {"digestor-cli: 'my sums': no properly formatted checksum lines found"}},
  };
  for (const auto& C : Cases) {
    ChecksumFileReader Reader;
    Reader.ReadData(C.Data);
    CheckReportOptions O;
    O.verbosity = C.Verbosity;
    std::vector<std::string> Lines;
    // A refused file has no entries to plan, so the report and the pass test must both accept a
    // null check.
    for (const ReportLine& L : ReportChecksumFile("my sums", Reader, nullptr, O)) {
      EXPECT_TRUE(L.to_stderr);
      Lines.push_back(L.text);
    }
    EXPECT_EQ(Lines, C.Lines) << C.Data.c_str();
    EXPECT_FALSE(ChecksumFilePassed(Reader, nullptr, O));
  }
}

// The system's reason stands alone: no second message about missing checksum lines follows it.
TEST(ReportFile, UnopenableChecksumFileGivesTheSystemsReason) {
  ChecksumFileReader Reader;
  Reader.ReadFile("/nonexistent/dir/SHA1SUMS");
  const std::vector<ReportLine> Lines = ReportChecksumFile("/nonexistent/dir/SHA1SUMS", Reader, nullptr, {});
  ASSERT_EQ(Lines.size(), 1u);
  EXPECT_EQ(Lines[0].text, "digestor-cli: /nonexistent/dir/SHA1SUMS: No such file or directory");
}

}  // namespace
