/*
 * Checks how command line arguments become a CliOptions, and what hangs on the result: usage
 * errors, the writer's layout and the settings of a checksum check. Most tests are tables in which
 * a row holds the arguments and the fields or error text expected; a loop parses the row into a
 * fresh CliOptions and compares. The arguments go through Parse without a program name, and Joined
 * turns them into the label that tells which row failed. A few tests parse several times into the
 * same object instead, and so also require that nothing of the earlier parse is left behind. No
 * file is read or hashed here; paths are only compared as text.
 */
#include "cli_options.h"
#include "hash_list.h"

#include <gtest/gtest.h>
#include <QDir>

#include <cctype>
#include <string>
#include <vector>

namespace {
using Arguments = std::vector<std::string>;
// The first element is already a real argument, not the program's name: {"file"} must come out as
// the one path "file". The result says whether the arguments were accepted, and E is compared only
// after a refusal.
bool Parse(const Arguments& Args, CliOptions& O, std::string& E) { return ParseCliOptions(Args, O, E); }
// A space goes in only once Text holds something, so an empty list gives "" and an empty argument
// in the middle shows as two spaces: {"--compute", "", "x"} becomes "--compute  x".
std::string Joined(const Arguments& Args) {
  std::string Text;
  for (const std::string& A : Args) Text += (Text.empty() ? "" : " ") + A;
  return Text;
}
}  // namespace

TEST(CliOptions, DefaultsAreSha256AloneInSumFormatAsSha256sumWritesIt) {
  CliOptions O;
  std::string E;
  ASSERT_TRUE(Parse({"file"}, O, E));
  EXPECT_EQ(O.written_type, htSHA256);
  EXPECT_EQ(O.computed_types, HashTypeSet{htSHA256});
  EXPECT_EQ(O.format, vfSUM);
  // The flags are joined in one expression, so a failure tells that one of them is on by default
  // but not which.
  EXPECT_FALSE(O.upper_case || O.full_path || O.bare_names || O.header || O.crlf || O.help || O.version);
  EXPECT_EQ(O.paths, Arguments{"file"});
}

// What is written and what is computed, from --type, --compute and --format: each type
// computed is one the line needs, unless --compute asks for more.
TEST(CliOptions, TheWrittenTypeAndTheComputedSetFollowTypeComputeAndFormat) {
  // Written is htNone when the choice is left to Auto. The format's own type counts only when
  // neither --type nor --compute is given: "--format sfv" alone writes CRC32, but with "--compute
  // sha512" the written type is Auto and SHA512 alone is computed.
  const struct {
    Arguments Args;
    HashType Written;
    HashTypeSet Computed;
  } Cases[] = {
      {{"x"}, htSHA256, {htSHA256}},
      {{"--format", "sfv", "x"}, htCRC32, {htCRC32}},  // SFV's own type, as cksfv reads it
      {{"--format=SUM", "x"}, htSHA256, {htSHA256}},
      {{"--type", "Auto", "x"}, htNone, {htCRC32}},  // the line Auto always wrote, alone
      {{"--type=auto", "--format", "sfv", "x"}, htNone, {htCRC32}},
      {{"--compute", "md5,sha1", "x"}, htNone, {htMD5, htSHA1}},  // --compute alone: Auto over the list
      {{"--compute", "all", "x"}, htNone, AllHashTypes()},
      {{"--compute", "sha512", "--format", "sfv", "x"}, htNone, {htSHA512}},
      {{"--type", "md5", "x"}, htMD5, {htMD5}},
      {{"--type", "SHA1", "--format", "sfv", "x"}, htSHA1, {htSHA1}},
      {{"--type", "sha256", "--compute", "every", "x"}, htSHA256, EveryHashType()},
  };
  for (const auto& C : Cases) {
    // Declared inside the loop so that a value set by one row can't make a later row pass.
    CliOptions O;
    std::string E;
    const std::string Label = Joined(C.Args);
    // A refused row ends the whole test, since the fields compared below mean nothing after a
    // failed parse; the rows after it are then not tried.
    ASSERT_TRUE(Parse(C.Args, O, E)) << Label << ": " << E;
    EXPECT_EQ(O.written_type, C.Written) << Label;
    EXPECT_EQ(O.computed_types, C.Computed) << Label;
  }
}

TEST(CliOptions, TypeAloneIsAlsoTheComputedSet) {
  CliOptions O;
  std::string E;
  ASSERT_TRUE(Parse({"--type", "RipeMD160", "--format", "sfv", "--upper", "--full-path", "a", "b"}, O, E));
  EXPECT_EQ(O.written_type, htRIPEMD160);
  EXPECT_EQ(O.computed_types, HashTypeSet{htRIPEMD160});
  EXPECT_EQ(O.format, vfSFV);
  EXPECT_TRUE(O.upper_case && O.full_path);
  // The extra parentheses are needed: the preprocessor would take the comma inside the braces as
  // one between macro arguments. A list of one element does without them.
  EXPECT_EQ(O.paths, (Arguments{"a", "b"}));
  // O still holds the paths "a" and "b" from the parse above. Getting "--odd-name" alone shows
  // that a parse starts from a clean list instead of adding to it, and that "--" turns what
  // follows into paths.
  ASSERT_TRUE(Parse({"--compute", "MD5,SHA1", "--", "--odd-name"}, O, E));
  EXPECT_EQ(O.computed_types, (HashTypeSet{htMD5, htSHA1}));
  EXPECT_EQ(O.paths, Arguments{"--odd-name"});
  ASSERT_TRUE(Parse({"--compute", "all", "--type", "ED2K", "x"}, O, E));
  EXPECT_EQ(O.computed_types, AllHashTypes());
  // The counts fix the difference between "all" (10 types) and "every" (22). A type added to
  // either set has to be counted here too.
  EXPECT_EQ(CountHashTypes(O.computed_types), 10);
  ASSERT_TRUE(Parse({"--compute", "every", "--type", "BLAKE3", "x"}, O, E));
  EXPECT_EQ(O.computed_types, EveryHashType());
  EXPECT_EQ(CountHashTypes(O.computed_types), 22);
  // Only the comma divides the list; the hyphen in "sha3-256" belongs to the name. Aliases such as
  // "b2" work here as they do for --type.
  ASSERT_TRUE(Parse({"--compute", "b2,xxh3,sha3-256", "x"}, O, E));
  EXPECT_EQ(O.computed_types, (HashTypeSet{htBLAKE2b, htXXH3, htSHA3_256}));
}

TEST(CliOptions, TypeNamesIgnoreCaseAndTakeTheUsualAliases) {
  // A row with htNone holds a name that must be refused, either unknown or too vague to pick one
  // type, such as "sha" or "sha3".
  const struct {
    const char* Name;
    HashType Type;
  } Cases[] = {
      {"md5", htMD5},
      {"MD5", htMD5},
      {"sha256", htSHA256},
      {"SHA-256", htSHA256},
      {"sha_512", htSHA512},
      {"SHA1", htSHA1},
      {"sha-1", htSHA1},
      {"RMD160", htRIPEMD160},
      {"ripemd160", htRIPEMD160},
      {"RIPEMD-128", htRIPEMD128},
      {"rmd128", htRIPEMD128},
      {"crc32", htCRC32},
      {"CRC-32", htCRC32},
      {"crc", htCRC32},
      {"ed2k", htED2K},
      {"md2", htMD2},
      {"MD4", htMD4},
      {"sha", htNone},
      {"md6", htNone},
      {"", htNone},
      {"sha224", htSHA224},
      {"SHA-224", htSHA224},
      {"sha-384", htSHA384},
      {"SHA384", htSHA384},
      {"sha3-256", htSHA3_256},
      {"sha3_256", htSHA3_256},
      {"SHA3-512", htSHA3_512},
      {"b2", htBLAKE2b},
      {"blake2b", htBLAKE2b},
      {"blake2b512", htBLAKE2b},
      {"blake2b-512", htBLAKE2b},
      {"BLAKE2s", htBLAKE2s},
      {"blake2s256", htBLAKE2s},
      {"b3", htBLAKE3},
      {"BLAKE3", htBLAKE3},
      {"xxh3", htXXH3},
      {"XXH3_64", htXXH3},
      {"xxh128", htXXH128},
      {"xxh64", htXXH64},
      {"XXH32", htXXH32},
      {"xxh", htNone},
      {"blake2b256", htBLAKE2b256},
      {"BLAKE2b-256", htBLAKE2b256},
      {"b2-256", htBLAKE2b256},
      {"blake2b-384", htNone},
      {"sha3", htNone},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(CliHashType(C.Name), C.Type) << C.Name;
    CliOptions O;
    std::string E;
    // One comparison serves both kinds of row: parsing must succeed exactly when the name has a
    // type. "auto" can't be a row, because it is accepted and yet leaves written_type at htNone.
    // The row with the empty name becomes "--type=", so an empty value is refused as well.
    EXPECT_EQ(Parse({std::string("--type=") + C.Name, "x"}, O, E), C.Type != htNone) << C.Name;
    if (C.Type != htNone) {
      EXPECT_EQ(O.written_type, C.Type);
    }
  }
  CliOptions O;
  std::string E;
  // The list names SHA1 before MD5 and the set below is written the other way round: the order in
  // --compute carries no meaning.
  ASSERT_TRUE(Parse({"--type=auto", "--compute=sha-1,md5", "--format=SFV", "x"}, O, E)) << E;
  EXPECT_EQ(O.written_type, htNone);
  EXPECT_EQ(O.computed_types, (HashTypeSet{htMD5, htSHA1}));
  EXPECT_EQ(O.format, vfSFV);
}

TEST(CliOptions, LayoutOptionsAndStandardInput) {
  // The "-" for standard input is kept among the paths like any other, in its place, before or
  // after "--". In the last row "--header" is a path, so Header stays false.
  const struct {
    Arguments Args;
    bool Header, CrLf, Bare, Full;
    Arguments Paths;
  } Cases[] = {
      {{"a"}, false, false, false, false, {"a"}},
      {{"--header", "--crlf", "a"}, true, true, false, false, {"a"}},
      {{"a", "--bare-names"}, false, false, true, false, {"a"}},  // options may follow paths
      {{"--full-path", "-", "b"}, false, false, false, true, {"-", "b"}},
      {{"--", "--header", "-"}, false, false, false, false, {"--header", "-"}},
  };
  for (const auto& C : Cases) {
    CliOptions O;
    std::string E;
    ASSERT_TRUE(Parse(C.Args, O, E)) << Joined(C.Args) << ": " << E;
    EXPECT_EQ(O.header, C.Header);
    EXPECT_EQ(O.crlf, C.CrLf);
    EXPECT_EQ(O.bare_names, C.Bare);
    EXPECT_EQ(O.full_path, C.Full);
    EXPECT_EQ(O.paths, C.Paths);
  }
}

TEST(CliOptions, HelpAndVersionOnlyBeforeTheEndOfOptions) {
  const struct {
    Arguments Args;
    bool Help, Version;
    Arguments Paths;
  } Cases[] = {
      {{"-h"}, true, false, {}},
      {{"x", "--help", "--bogus"}, true, false, {}},  // help is answered before anything else is checked
      {{"--version"}, false, true, {}},
      {{"--type", "MD5", "--", "-h", "--help", "--version"}, false, false, {"-h", "--help", "--version"}},
  };
  for (const auto& C : Cases) {
    CliOptions O;
    std::string E;
    ASSERT_TRUE(Parse(C.Args, O, E)) << Joined(C.Args);
    EXPECT_EQ(O.help, C.Help);
    EXPECT_EQ(O.version, C.Version);
    // When help or the version is asked for, the paths have no promised value, so the empty lists
    // in those rows are fillers and are not compared.
    if (!C.Help && !C.Version) {
      EXPECT_EQ(O.paths, C.Paths);
    }
  }
  // Only the beginning of each text is fixed, which leaves the rest free to change without
  // touching this test.
  EXPECT_TRUE(CliUsageText().starts_with("Usage: digestor-cli"));
  EXPECT_TRUE(CliVersionText().starts_with("digestor-cli (Digestor) 4."));
}

TEST(CliOptions, BadUsageSaysWhatIsWrongInOneLine) {
  // The error must match to the letter. The row "--header --check" shows that a conflict is found
  // whichever option comes first, and "--help=1" that a value given to --help is an error and not
  // a request for help. An empty command line is refused here, though --check alone is accepted
  // and reads standard input.
  const struct {
    Arguments Args;
    const char* Error;
  } Cases[] = {
      {{}, "no path given"},
      {{"--type", "md6", "x"}, "unknown hash type \"md6\""},
      {{"--type"}, "option \"--type\" needs a value"},
      {{"--compute", "MD5,nope", "x"}, "bad list of hash types \"MD5,nope\""},
      {{"--compute", "", "x"}, "bad list of hash types \"\""},
      {{"--format", "csv", "x"}, "unknown format \"csv\" (sum or sfv)"},
      {{"--type", "SHA1", "--compute", "MD5", "x"}, "--type SHA1 is not among the computed types"},
      {{"--verbose", "x"}, "unknown option \"--verbose\""},
      {{"-v", "x"}, "unknown option \"-v\""},
      {{"x", "-rf"}, "unknown option \"-rf\""},
      {{"--upper=yes", "x"}, "option \"--upper\" takes no value"},
      {{"--help=1"}, "option \"--help\" takes no value"},
      {{"--bare-names", "--full-path", "x"}, "--bare-names and --full-path exclude each other"},
      {{"-c", "--format", "sfv", "x"}, "option \"--format\" does not work with --check"},
      {{"--header", "--check"}, "option \"--header\" does not work with --check"},
      {{"--strict", "x"}, "option \"--strict\" only works with --check"},
      {{"--check", "--type", "sha3000"}, "unknown hash type \"sha3000\""},
      {{"--check", "--type", "whirlpool"}, "WHIRLPOOL checksums are not supported"},
      {{"--check", "--type", "SM3"}, "SM3 checksums are not supported"},
  };
  for (const auto& C : Cases) {
    CliOptions O;
    std::string E;
    EXPECT_FALSE(Parse(C.Args, O, E)) << Joined(C.Args);
    EXPECT_EQ(E, C.Error) << Joined(C.Args);
    // The parser's message is bare; the program's name and the hint at --help are added here, with
    // no line break in the result.
    const std::string Line = CliUsageErrorLine(E);
    EXPECT_EQ(Line, "digestor-cli: " + E + " (see \"digestor-cli --help\")");
    EXPECT_EQ(Line.find('\n'), std::string::npos);
  }
}

TEST(CliOptions, WriterFollowsTheLayoutOptions) {
  CliOptions O;
  std::string E;
  ASSERT_TRUE(Parse({"--type", "md5", "x"}, O, E));
  // The same writer is set up three times, so SetUpWriter has to assign each of these settings,
  // also when its option is absent. If full paths stayed on after the second call, the last check
  // would not get the bare "a.txt".
  VerificationWriter W;
  SetUpWriter(O, W);
  EXPECT_FALSE(W.write_header);
  EXPECT_EQ(W.line_break, "\n");
  // use_full_path is on although --full-path was not given: by default the name is written as the
  // path was typed, neither cut down to "a.txt" nor completed with the working directory.
  EXPECT_TRUE(W.use_full_path && !W.absolute_path && W.omit_failed);
  HashedFile Record("dir/sub/a.txt");
  EXPECT_EQ(W.GetFileEntryName(Record), "dir/sub/a.txt");
  ASSERT_TRUE(Parse({"--full-path", "--header", "--crlf", "x"}, O, E));
  SetUpWriter(O, W);
  EXPECT_TRUE(W.write_header);
  EXPECT_EQ(W.line_break, "\r\n");
  // The expected name is built from the working directory because a relative path is completed
  // from there, and the test may be started anywhere.
  EXPECT_EQ(W.GetFileEntryName(Record), (QDir::currentPath() + QStringLiteral("/dir/sub/a.txt")).toStdString());
  ASSERT_TRUE(Parse({"--bare-names", "x"}, O, E));
  SetUpWriter(O, W);
  EXPECT_EQ(W.GetFileEntryName(Record), "a.txt");
}

TEST(CliOptions, CheckTakesTheOptionsOfSha256sumDashC) {
  // With --check the type from --type is read from check_type, not written_type; htNone there is
  // what both "auto" and no --type give. Verbosity is a single value, which is why --quiet, --warn
  // and --status replace one another, while IgnoreMissing and Strict are independent of it.
  const struct {
    Arguments Args;
    CheckVerbosity Verbosity;
    bool IgnoreMissing, Strict;
    HashType Type;
    Arguments Paths;
  } Cases[] = {
      {{"-c"}, cbNormal, false, false, htNone, {}},  // no list: standard input, as sha256sum -c
      {{"--check", "SHA256SUMS", "-"}, cbNormal, false, false, htNone, {"SHA256SUMS", "-"}},
      {{"-c", "--quiet", "--ignore-missing", "a"}, cbQuiet, true, false, htNone, {"a"}},
      {{"a", "--warn", "--status", "-c"}, cbStatus, false, false, htNone, {"a"}},  // the last one wins
      {{"-c", "--status", "--warn", "--strict", "a"}, cbWarn, false, true, htNone, {"a"}},
      {{"-c", "--type", "rmd160", "a"}, cbNormal, false, false, htRIPEMD160, {"a"}},
      {{"-c", "--type=SHA-512", "--", "--quiet"}, cbNormal, false, false, htSHA512, {"--quiet"}},
      {{"-c", "--type", "auto", "a"}, cbNormal, false, false, htNone, {"a"}},
  };
  for (const auto& C : Cases) {
    CliOptions O;
    std::string E;
    const std::string Label = Joined(C.Args);
    ASSERT_TRUE(Parse(C.Args, O, E)) << Label << ": " << E;
    EXPECT_TRUE(O.check) << Label;
    EXPECT_EQ(O.check_report.verbosity, C.Verbosity) << Label;
    EXPECT_EQ(O.check_report.ignore_missing, C.IgnoreMissing) << Label;
    EXPECT_EQ(O.check_report.strict, C.Strict) << Label;
    EXPECT_EQ(O.check_type, C.Type) << Label;
    EXPECT_EQ(O.paths, C.Paths) << Label;
  }
}

// The problems are joined into one text so that a failure prints them all; with none the text is
// empty.
TEST(CliOptions, EveryOptionIsDeclaredOnceAndExplainedInTheUsage) { EXPECT_EQ(Joined(CliOptionTableProblems()), ""); }

// Every spelling --type took before the facts of the algorithms were gathered in one table,
// written out here rather than read from that table: the stored names, the aliases, and
// with --check the tags a checksum file may carry. "-", "_", spaces and letter case are
// ignored in a --type name, so each spelling is also tried dressed up.
TEST(CliOptions, TypeTakesEverySpellingItEverTook) {
  const struct {
    const char* Name;
    HashType Type;
  } Cases[] = {
      // The stored names.
      {"CRC32", htCRC32},
      {"MD2", htMD2},
      {"MD4", htMD4},
      {"MD5", htMD5},
      {"SHA1", htSHA1},
      {"SHA256", htSHA256},
      {"SHA512", htSHA512},
      {"RipeMD128", htRIPEMD128},
      {"RipeMD160", htRIPEMD160},
      {"ED2K", htED2K},
      {"SHA224", htSHA224},
      {"SHA384", htSHA384},
      {"SHA3-256", htSHA3_256},
      {"SHA3-512", htSHA3_512},
      {"BLAKE2b", htBLAKE2b},
      {"BLAKE2s", htBLAKE2s},
      {"BLAKE3", htBLAKE3},
      {"XXH3", htXXH3},
      {"XXH128", htXXH128},
      {"XXH32", htXXH32},
      {"XXH64", htXXH64},
      {"BLAKE2b-256", htBLAKE2b256},
      // The aliases.
      {"crc", htCRC32},
      {"rmd128", htRIPEMD128},
      {"rmd160", htRIPEMD160},
      {"sha160", htSHA1},
      {"edonkey", htED2K},
      {"sha2256", htSHA256},
      {"sha2512", htSHA512},
      {"sha2224", htSHA224},
      {"sha2384", htSHA384},
      {"b2", htBLAKE2b},
      {"blake2b512", htBLAKE2b},
      {"blake2s256", htBLAKE2s},
      {"b3", htBLAKE3},
      {"xxh364", htXXH3},
      {"xxh3128", htXXH128},
      {"b2256", htBLAKE2b256},
      // The tags of a tagged line, which --type also takes.
      {"CRC-32", htCRC32},
      {"MD-5", htMD5},
      {"SHA-1", htSHA1},
      {"SHA-256", htSHA256},
      {"SHA2-256", htSHA256},
      {"SHA-512", htSHA512},
      {"SHA2-512", htSHA512},
      {"EDONKEY", htED2K},
      {"MD-4", htMD4},
      {"RMD160", htRIPEMD160},
      {"RIPEMD160", htRIPEMD160},
      {"RIPEMD-160", htRIPEMD160},
      {"RMD-160", htRIPEMD160},
      {"RMD128", htRIPEMD128},
      {"RIPEMD128", htRIPEMD128},
      {"RIPEMD-128", htRIPEMD128},
      {"RMD-128", htRIPEMD128},
      {"MD-2", htMD2},
      {"SHA-224", htSHA224},
      {"SHA2-224", htSHA224},
      {"SHA-384", htSHA384},
      {"SHA2-384", htSHA384},
      {"SHA3_256", htSHA3_256},
      {"SHA3_512", htSHA3_512},
      {"BLAKE2b-512", htBLAKE2b},
      {"BLAKE2b512", htBLAKE2b},
      {"BLAKE2s-256", htBLAKE2s},
      {"BLAKE2s256", htBLAKE2s},
      {"BLAKE2b256", htBLAKE2b256},
      {"XXH3_64", htXXH3},
      {"XXH3-64", htXXH3},
      {"XXH3_128", htXXH128},
      {"b2-256", htBLAKE2b256},
  };
  for (const auto& C : Cases) {
    const std::string Plain = C.Name;
    std::string Lower, Upper;
    std::string Dressed;  // "-S_h a-2-5_6-": every character between separators, cases swapped
    for (const char Ch : Plain) {
      // The character functions of the C library take an int that must be in the range of unsigned
      // char, so a plain char that is negative must not be passed directly.
      const auto U = static_cast<unsigned char>(Ch);
      Lower += static_cast<char>(std::tolower(U));
      Upper += static_cast<char>(std::toupper(U));
      // Dressed is empty only on the first pass and then has 2, 5, 8 characters, so "-" opens the
      // name and "_ " goes before each later character. "MD5" grows as "-m", "-m_ d", "-m_ d_ 5".
      Dressed += (Dressed.size() % 3 == 0 ? "-" : "_ ");
      // Digits and hyphens have no case and come through toupper unchanged.
      Dressed += static_cast<char>(std::isupper(U) ? std::tolower(U) : std::toupper(U));
    }
    // The "-" added to Dressed tries a separator at the very end as well. Some rows repeat a
    // spelling, as Plain and Lower are the same for "crc"; that only runs the checks twice.
    for (const std::string& Name : {Plain, Lower, Upper, Dressed + '-'}) {
      EXPECT_EQ(CliHashType(Name), C.Type) << Name;
      CliOptions O;
      std::string E;
      ASSERT_TRUE(Parse({"--type=" + Name, "x"}, O, E)) << Name << ": " << E;
      EXPECT_EQ(O.written_type, C.Type) << Name;
      // In the rows for MD5 the list names it twice, as in "md5,MD5". That must be accepted, and
      // the set holds it once.
      ASSERT_TRUE(Parse({"--compute=md5," + Name, "x"}, O, E)) << Name;
      EXPECT_EQ(O.computed_types, (HashTypeSet{htMD5, C.Type})) << Name;
      // No path is given, which --check allows. The loose spelling has to work here too, although
      // --check also knows names that plain hashing refuses.
      ASSERT_TRUE(Parse({"--check", "--type=" + Name}, O, E)) << Name;
      EXPECT_EQ(O.check_type, C.Type) << Name;
    }
  }

  // Words a tagged line may carry that are too vague for hashing; --check --type takes them
  // as the reader does, exactly and ignoring case only.
  const struct {
    const char* Name;
    HashType Type;  // htNone: --check --type refuses it as not supported
    // Compared only when Type is htNone. A known algorithm is reported under its own name whatever
    // the spelling, so "has160" gives "HAS-160" and "TIGER2" gives "TIGER"; an unknown word is
    // quoted as typed.
    const char* Error;
  } CheckOnly[] = {
      {"BLAKE2", htBLAKE2b, ""},
      {"blake2", htBLAKE2b, ""},
      {"XXH", htXXH64, ""},
      {"xxh", htXXH64, ""},
      {"SHA3-224", htNone, "SHA3-224 checksums are not supported"},
      {"sha3_384", htNone, "SHA3-384 checksums are not supported"},
      {"TIGER2", htNone, "TIGER checksums are not supported"},
      {"GOST-CRYPTOPRO", htNone, "GOST94 checksums are not supported"},
      {"has160", htNone, "HAS-160 checksums are not supported"},
      {"SNEFRU256", htNone, "SNEFRU-256 checksums are not supported"},
      {"EDON-R512", htNone, "EDON-R512 checksums are not supported"},
      {"CRC32C", htNone, "CRC32C checksums are not supported"},
      {"BLAKE2b-384", htNone, "BLAKE2b-384 checksums are not supported"},
      {"blake2s-128", htNone, "BLAKE2s-128 checksums are not supported"},
      {"B-LAKE2", htNone, "unknown hash type \"B-LAKE2\""},
      {"x-x-h", htNone, "unknown hash type \"x-x-h\""},
  };
  for (const auto& C : CheckOnly) {
    const std::string Name = C.Name;
    // This holds even for the names --check accepts, so "BLAKE2" and "XXH" can't be added as
    // ordinary aliases: hashing would then take them too.
    EXPECT_EQ(CliHashType(Name), htNone) << C.Name;
    CliOptions O;
    std::string E;
    EXPECT_FALSE(Parse({"--type=" + Name, "x"}, O, E)) << C.Name;
    // E still holds the refusal from the parse without --check. The second parse has to replace
    // it, as the text compared below is the one for --check.
    EXPECT_EQ(Parse({"--check", "--type=" + Name}, O, E), C.Type != htNone) << C.Name;
    if (C.Type != htNone) {
      EXPECT_EQ(O.check_type, C.Type) << C.Name;
    } else {
      EXPECT_EQ(E, C.Error) << C.Name;
    }
  }
}
