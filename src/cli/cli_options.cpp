#include "cli_options.h"

#include "ascii.h"
#include "checksum_algorithms.h"
#include "checksum_file.h"
#include "checksum_file_texts.h"
#include "cli_texts.h"
#include "option_table.h"
#include "resource_text.h"
#include "version_info.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

namespace {
bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Lower case without "-", "_" and spaces: "SHA-256", "sha_256" and "Sha256" are one name.
std::string TypeKey(std::string_view name) {
  std::string key;
  for (const char c : name)
    if (c != '-' && c != '_' && c != ' ') key += AsciiLower(c);
  return key;
}

// A decimal number, blanks around it and a sign allowed ("+4", " 4"); nothing else.
std::optional<int> ParseInt(std::string_view text) {
  text = Trimmed(text);
  if (text.starts_with('+') && text.size() > 1 && text[1] != '-') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

bool ParseTypeList(const std::string& text, HashTypeSet& types) {
  // "all" keeps its meaning from before the further types: the ten classic ones, the
  // window's default, so that scripts get the lines they always got; "every" is all of them.
  if (TypeKey(text) == "all") {
    types = AllHashTypes();
    return true;
  }
  if (TypeKey(text) == "every") {
    types = EveryHashType();
    return true;
  }
  types = {};
  for (size_t begin = 0; begin <= text.size();) {
    const size_t end = std::min(text.find(',', begin), text.size());
    const std::string_view name(text.data() + begin, end - begin);
    begin = end + 1;
    if (name.empty()) continue;
    const HashType t = CliHashType(Trimmed(name));
    if (t == htNone) return false;
    types.Include(t);
  }
  return !types.IsEmpty();
}

// --type with --check: a type's name or alias, or any tag a checksum file may carry; an
// algorithm Digestor lacks is named as such.
bool ParseCheckType(const std::optional<std::string>& name, HashType& type, std::string& error) {
  type = htNone;
  if (!name || TypeKey(*name) == "auto") return true;
  type = CliHashType(*name);
  if (type != htNone) return true;
  if (const ChecksumAlgorithm* a = FindChecksumAlgorithmByTag(*name)) {
    type = a->type;
    if (type != htNone) return true;
    error = FillPlaceholders(Translated(sunsupportedchecksumtype), {a->name});
    return false;
  }
  error = FillPlaceholders(Translated(scliunknowntype), {*name});
  return false;
}

}  // namespace

HashType CliHashType(std::string_view name) {
  // The names and aliases of the algorithm table; XXH64 and XXH32 are other hashes than
  // XXH3, each a type of its own.
  return FindHashTypeByTypeName(TypeKey(name)).value_or(htNone);
}

namespace {

// The sections of the usage text, in their order.
enum UsageSection { kHashingSection, kCheckingSection, kGeneralSection, kSectionCount };

// What the options' actions gather while the command line is read; resolved into the
// options once all of it is read.
struct CliParseState {
  CliOptions options;
  std::optional<std::string> type_name;  // none: no --type
  bool compute_given = false;
  // The options of one mode, named as given, so that the other mode can refuse them.
  std::vector<std::string> hashing_only, checking_only;
};

OptionVerdict Refuse(std::string& error, const ResourceText& text, const std::string& value) {
  error = FillPlaceholders(Translated(text), {value});
  return OptionVerdict::kRefused;
}

// An option of one mode only: its name as given is kept for the other mode to refuse.
CommandLineOption::Action OnlyIn(std::vector<std::string>& mode_options, CommandLineOption::Action action) {
  return [&mode_options, action = std::move(action)](const std::string& name, const std::string& value,
                                                     std::string& error) {
    const OptionVerdict verdict = action(name, value, error);
    if (verdict == OptionVerdict::kContinue) mode_options.push_back(name);
    return verdict;
  };
}

CommandLineOption::Action SetFlag(bool& flag) {
  return [&flag](const std::string&, const std::string&, std::string&) {
    flag = true;
    return OptionVerdict::kContinue;
  };
}

// Every option of digestor-cli, in the order of the usage text's sections (each section
// lists its options in this order). The actions store into State.
OptionTable CliOptionTable(CliParseState& state) {
  CliOptions& options = state.options;
  const auto hashing = [&state](CommandLineOption::Action action) {
    return OnlyIn(state.hashing_only, std::move(action));
  };
  const auto checking = [&state](CommandLineOption::Action action) {
    return OnlyIn(state.checking_only, std::move(action));
  };
  // --quiet, --status and --warn: the last one given wins, as in coreutils.
  const auto verbosity = [&options](CheckVerbosity level) -> CommandLineOption::Action {
    return [&options, level](const std::string&, const std::string&, std::string&) {
      options.check_report.verbosity = level;
      return OptionVerdict::kContinue;
    };
  };
  const auto answer = [](bool& flag) -> CommandLineOption::Action {
    return [&flag](const std::string&, const std::string&, std::string&) {
      flag = true;
      return OptionVerdict::kStop;  // nothing else matters
    };
  };
  return {
      {.long_name = "--type",
       .value_name = "NAME",
       .help = {{kHashingSection, std::string("digest written on each line (default: SHA256, CRC32 with\n"
                                              "--format sfv); Auto writes the first computed type of each\n"
                                              "file (the default when --compute is given)")},
                {kCheckingSection, "take every listed digest to be of this type"}},
       .action =
           [&state](const std::string&, const std::string& value, std::string&) {
             state.type_name = value;
             return OptionVerdict::kContinue;
           }},
      {.long_name = "--compute",
       .value_name = "LIST",
       .help = {{kHashingSection, std::string("comma-separated types to compute, all (the ten classic ones) or\n"
                                              "every (all twenty-two) (default: the --type; CRC32 for Auto)")}},
       .action = hashing([&state](const std::string&, const std::string& value, std::string& error) {
         state.compute_given = true;
         if (!ParseTypeList(value, state.options.computed_types)) return Refuse(error, sclibadtypelist, value);
         return OptionVerdict::kContinue;
       })},
      {.long_name = "--format",
       .value_name = "F",
       .help = {{kHashingSection, "sum (md5sum style, the default) or sfv"}},
       .action = hashing([&options](const std::string&, const std::string& value, std::string& error) {
         const std::string format = AsciiLowered(value);
         if (format == "sfv")
           options.format = vfSFV;
         else if (format == "sum")
           options.format = vfSUM;
         else
           return Refuse(error, scliunknownformat, value);
         return OptionVerdict::kContinue;
       })},
      {.long_name = "--upper",
       .help = {{kHashingSection, "upper-case digests"}},
       .action = hashing(SetFlag(options.upper_case))},
      {.long_name = "--header",
       .help = {{kHashingSection, "begin with a \"# Generated by\" comment line (\";\" in SFV)"}},
       .action = hashing(SetFlag(options.header))},
      {.long_name = "--crlf",
       .help = {{kHashingSection, "end lines with CR LF instead of LF"}},
       .action = hashing(SetFlag(options.crlf))},
      {.long_name = "--bare-names",
       .help = {{kHashingSection, "write each file's name without its folders"}},
       .action = hashing(SetFlag(options.bare_names))},
      {.long_name = "--full-path",
       .help = {{kHashingSection, "write each file's absolute path"}},
       .action = hashing(SetFlag(options.full_path))},
      {.long_name = "--relative-to-list",
       .help = {{kCheckingSection, "find the listed names from each list's own folder"}},
       .action = checking(SetFlag(options.relative_to_list))},
      {.long_name = "--jobs",
       .short_name = "-j",
       .value_name = "N",
       .help = {{kHashingSection, std::string("hash up to N files at once (default: one on a rotating disk,\n"
                                              "else one per core); the lines keep the order of the paths")},
                {kCheckingSection, "check up to N files at once (default as for hashing)"}},
       .action =
           [&options](const std::string&, const std::string& value, std::string& error) {
             const std::optional<int> jobs = ParseInt(value);
             if (!jobs || *jobs < 1 || *jobs > 1024) return Refuse(error, sclibadjobs, value);
             options.jobs = *jobs;
             return OptionVerdict::kContinue;
           }},
      {.long_name = "--check",
       .short_name = "-c",
       .help = {{kHashingSection, std::string("read the checksum files (SFV, GNU and BSD sum files, ED2K links;\n"
                                              "\"-\" or none: standard input) and check the files they list,\n"
                                              "as sha256sum -c does; names are found from the current folder")}},
       .action = SetFlag(options.check)},
      {.long_name = "--check-embedded",
       .help = {{kHashingSection, std::string("check the CRC-32 in each file's name (\"name [ABCD1234].mkv\")\n"
                                              "for the files and folders given, as rhash --check-embedded does")}},
       .action =
           [&options](const std::string&, const std::string&, std::string&) {
             options.check_embedded = options.check = true;
             return OptionVerdict::kContinue;
           }},
      {.long_name = "--quiet",
       .help = {{kCheckingSection, "no line for files that pass"}},
       .action = checking(verbosity(cbQuiet))},
      {.long_name = "--status",
       .help = {{kCheckingSection, "no output at all; the exit status tells"}},
       .action = checking(verbosity(cbStatus))},
      {.long_name = "--ignore-missing",
       .help = {{kCheckingSection, "say nothing of listed files that are not there"}},
       .action = checking(SetFlag(options.check_report.ignore_missing))},
      {.long_name = "--strict",
       .help = {{kCheckingSection, "fail on improperly formatted lines"}},
       .action = checking(SetFlag(options.check_report.strict))},
      {.long_name = "--warn",
       .help = {{kCheckingSection, "warn about each improperly formatted line"}},
       .action = checking(verbosity(cbWarn))},
      {.long_name = "--help",
       .short_name = "-h",
       .help = {{kGeneralSection, "show this text and end"}},
       .action = answer(options.help)},
      {.long_name = "--version",
       .help = {{kGeneralSection, "show the version and end"}},
       .action = answer(options.version)},
  };
}

// The headings of the usage's sections, by UsageSection.
std::vector<std::string> UsageSectionHeadings() { return {"", "With --check:\n", "\n"}; }

// Resolves what the options gathered into State.options: the mode's own options, the
// written type and the computed set. False with Error set on bad usage.
bool ResolveCliOptions(CliParseState& state, std::string& error) {
  CliOptions& options = state.options;
  const auto fail = [&error](const ResourceText& text, const std::string& value) {
    error = FillPlaceholders(Translated(text), {value});
    return false;
  };
  if (options.check) {
    if (!state.hashing_only.empty()) return fail(sclinotwithcheck, state.hashing_only.front());
    if (options.check_embedded) {
      // The digest is in the name: CRC-32 always, and there is no list to be relative to.
      if (state.type_name) return fail(sclinotwithembedded, "--type");
      if (options.relative_to_list) return fail(sclinotwithembedded, "--relative-to-list");
      if (options.paths.empty()) return fail(sclinopath, {});
      options.check_type = htCRC32;
      return true;
    }
    return ParseCheckType(state.type_name, options.check_type, error);
  }
  if (!state.checking_only.empty()) return fail(sclionlywithcheck, state.checking_only.front());
  const bool auto_type = state.type_name && TypeKey(*state.type_name) == "auto";
  if (state.type_name && !auto_type) {
    options.written_type = CliHashType(*state.type_name);
    if (options.written_type == htNone) return fail(scliunknowntype, *state.type_name);
  } else if (!state.type_name && !state.compute_given) {
    // The type sha256sum -c checks; in SFV, CRC32, the one type cksfv reads there.
    options.written_type = options.format == vfSFV ? htCRC32 : htSHA256;
  }
  if (options.full_path && options.bare_names) return fail(sclinamesclash, {});
  if (!state.compute_given) {
    // Auto computes only what it writes: the first of the classic ten, the line it wrote
    // when it computed them all.
    options.computed_types = HashTypeSet{options.written_type == htNone ? kFirstHashType : options.written_type};
  } else if (options.written_type != htNone && !options.computed_types.Contains(options.written_type)) {
    return fail(sclinotcomputed, HashTypeToString(options.written_type));
  }
  if (options.paths.empty()) return fail(sclinopath, {});
  return true;
}

}  // namespace

std::vector<std::string> CliOptionTableProblems() {
  CliParseState unused;
  return OptionTableProblems(CliOptionTable(unused), kSectionCount);
}

std::string CliUsageText() {
  CliParseState unused;
  return std::string(
             "Usage: digestor-cli [OPTION]... [--] PATH...\n"
             "  or:  digestor-cli --check [CHECK OPTION]... [--] [CHECKSUM FILE]...\n"
             "\n"
             "Hashes files and folders (searched recursively; \"-\" is standard input) and writes\n"
             "a verification file to standard output, as md5sum (or an SFV tool) writes it.\n"
             "\n") +
         OptionUsage(CliOptionTable(unused), UsageSectionHeadings()) +
         std::string(
             "\n"
             "Values may also be given as --type=NAME. Options end at \"--\".\n"
             "Names are written as given or as found below the given folder (dir/sub/a.txt).\n"
             "Type names (any case; SHA-256, RMD160, b2, b3 and the like also work):\n"
             "  CRC32 MD2 MD4 MD5 SHA1 SHA256 SHA512 RipeMD128 RipeMD160 ED2K\n"
             "  SHA224 SHA384 SHA3-256 SHA3-512 BLAKE2b BLAKE2s BLAKE3 XXH3 XXH128\n"
             "  XXH32 XXH64 BLAKE2b-256\n"
             "Exit status: 0 every file hashed (with --check: every entry OK), 1 a file or folder\n"
             "failed (an entry did not pass) or the output could not be written, 2 bad usage,\n"
             "130 / 143 ended by SIGINT / SIGTERM.\n");
}
std::string CliVersionText() { return "digestor-cli (Digestor) " + VersionText() + '\n'; }

std::string CliUsageErrorLine(const std::string& error) {
  return FillPlaceholders(Translated(scliusageerror), {error});
}

bool ParseCliOptions(const std::vector<std::string>& arguments, CliOptions& options, std::string& error) {
  CliParseState state;
  // The actions hold on to the state: the table lives no longer than this parse.
  const OptionParse parse = ParseOptions(CliOptionTable(state), arguments);
  state.options.paths = parse.operands;
  bool ok = false;
  switch (parse.error) {
    case OptionError::kNone: ok = parse.stopped || ResolveCliOptions(state, error); break;
    case OptionError::kUnknownOption: error = FillPlaceholders(Translated(scliunknownoption), {parse.detail}); break;
    case OptionError::kMissingValue: error = FillPlaceholders(Translated(sclineedsvalue), {parse.detail}); break;
    case OptionError::kUnexpectedValue: error = FillPlaceholders(Translated(sclitakesnovalue), {parse.detail}); break;
    case OptionError::kRefused: error = parse.detail; break;
  }
  options = std::move(state.options);
  return ok;
}

void SetUpWriter(const CliOptions& options, VerificationWriter& writer) {
  writer.upper_case_hash = options.upper_case;
  writer.hash_type = options.written_type;
  writer.verify_format = options.format;
  writer.use_full_path = !options.bare_names;
  writer.absolute_path = options.full_path;
  writer.write_header = options.header;
  writer.line_break = options.crlf ? "\r\n" : "\n";
  // A failed file's reason is on standard error; a line without digest would stop cksfv.
  writer.omit_failed = true;
}
