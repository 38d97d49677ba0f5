#include "uCliOptions.h"

#include "checksum_file_texts.h"
#include "cli_texts.h"
#include "option_table.h"
#include "uChecksumAlgorithms.h"
#include "uChecksumFile.h"
#include "uResourceStrings.h"
#include "version_info.h"

#include <utility>

namespace {
// Lower case without "-", "_" and spaces: "SHA-256", "sha_256" and "Sha256" are one name.
QString TypeKey(const QString& Name) {
  QString Key;
  for (const QChar C : Name)
    if (C != QLatin1Char('-') && C != QLatin1Char('_') && C != QLatin1Char(' ')) Key += C.toLower();
  return Key;
}

bool ParseTypeList(const QString& Text, THashTypes& Types) {
  // "all" keeps its meaning from before the further types: the ten classic ones, the
  // window's default, so that scripts get the lines they always got; "every" is all of them.
  if (TypeKey(Text) == QLatin1String("all")) {
    Types = AllHashTypes();
    return true;
  }
  if (TypeKey(Text) == QLatin1String("every")) {
    Types = EveryHashType();
    return true;
  }
  Types = {};
  for (const QString& Name : Text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const THashType T = CliHashType(Name.trimmed());
    if (T == htNone) return false;
    Types.Include(T);
  }
  return !Types.IsEmpty();
}

// --type with --check: a type's name or alias, or any tag a checksum file may carry; an
// algorithm Digestor lacks is named as such.
bool ParseCheckType(const QString& Name, THashType& Type, QString& Error) {
  Type = htNone;
  if (Name.isNull() || TypeKey(Name) == QLatin1String("auto")) return true;
  Type = CliHashType(Name);
  if (Type != htNone) return true;
  if (const TChecksumAlgorithm* A = FindChecksumAlgorithmByTag(Name.toLatin1().toStdString())) {
    Type = A->Type;
    if (Type != htNone) return true;
    Error = FormatText(ResStr(sunsupportedchecksumtype), {QString::fromLatin1(A->Name)});
    return false;
  }
  Error = FormatText(ResStr(scliunknowntype), {Name});
  return false;
}

}  // namespace

THashType CliHashType(const QString& Name) {
  // The names and aliases of the algorithm table; XXH64 and XXH32 are other hashes than
  // XXH3, each a type of its own.
  return FindHashTypeByTypeName(TypeKey(Name).toStdString()).value_or(htNone);
}

namespace {

// The sections of the usage text, in their order.
enum UsageSection { kHashingSection, kCheckingSection, kGeneralSection, kSectionCount };

// What the options' actions gather while the command line is read; resolved into the
// options once all of it is read.
struct CliParseState {
  TCliOptions options;
  QString type_name;  // null: no --type
  bool compute_given = false;
  // The options of one mode, named as given, so that the other mode can refuse them.
  QStringList hashing_only, checking_only;
};

OptionVerdict Refuse(QString& error, const TResourceString& text, const QString& value) {
  error = FormatText(ResStr(text), {value});
  return OptionVerdict::kRefused;
}

// An option of one mode only: its name as given is kept for the other mode to refuse.
CommandLineOption::Action OnlyIn(QStringList& mode_options, CommandLineOption::Action action) {
  return [&mode_options, action = std::move(action)](const QString& name, const QString& value, QString& error) {
    const OptionVerdict verdict = action(name, value, error);
    if (verdict == OptionVerdict::kContinue) mode_options.append(name);
    return verdict;
  };
}

CommandLineOption::Action SetFlag(bool& flag) {
  return [&flag](const QString&, const QString&, QString&) {
    flag = true;
    return OptionVerdict::kContinue;
  };
}

// Every option of digestor-cli, in the order of the usage text's sections (each section
// lists its options in this order). The actions store into State.
OptionTable CliOptionTable(CliParseState& state) {
  TCliOptions& options = state.options;
  const auto hashing = [&state](CommandLineOption::Action action) {
    return OnlyIn(state.hashing_only, std::move(action));
  };
  const auto checking = [&state](CommandLineOption::Action action) {
    return OnlyIn(state.checking_only, std::move(action));
  };
  // --quiet, --status and --warn: the last one given wins, as in coreutils.
  const auto verbosity = [&options](TCheckVerbosity level) -> CommandLineOption::Action {
    return [&options, level](const QString&, const QString&, QString&) {
      options.CheckReport.Verbosity = level;
      return OptionVerdict::kContinue;
    };
  };
  const auto answer = [](bool& flag) -> CommandLineOption::Action {
    return [&flag](const QString&, const QString&, QString&) {
      flag = true;
      return OptionVerdict::kStop;  // nothing else matters
    };
  };
  return {
      {.long_name = QStringLiteral("--type"),
       .value_name = QStringLiteral("NAME"),
       .help = {{kHashingSection, QStringLiteral("digest written on each line (default: SHA256, CRC32 with\n"
                                                 "--format sfv); Auto writes the first computed type of each\n"
                                                 "file (the default when --compute is given)")},
                {kCheckingSection, QStringLiteral("take every listed digest to be of this type")}},
       .action =
           [&state](const QString&, const QString& value, QString&) {
             state.type_name = value;
             return OptionVerdict::kContinue;
           }},
      {.long_name = QStringLiteral("--compute"),
       .value_name = QStringLiteral("LIST"),
       .help = {{kHashingSection, QStringLiteral("comma-separated types to compute, all (the ten classic ones) or\n"
                                                 "every (all twenty-two) (default: the --type; CRC32 for Auto)")}},
       .action = hashing([&state](const QString&, const QString& value, QString& error) {
         state.compute_given = true;
         if (!ParseTypeList(value, state.options.ComputedTypes)) return Refuse(error, sclibadtypelist, value);
         return OptionVerdict::kContinue;
       })},
      {.long_name = QStringLiteral("--format"),
       .value_name = QStringLiteral("F"),
       .help = {{kHashingSection, QStringLiteral("sum (md5sum style, the default) or sfv")}},
       .action = hashing([&options](const QString&, const QString& value, QString& error) {
         const QString format = value.toLower();
         if (format == QLatin1String("sfv"))
           options.Format = vfSFV;
         else if (format == QLatin1String("sum"))
           options.Format = vfSUM;
         else
           return Refuse(error, scliunknownformat, value);
         return OptionVerdict::kContinue;
       })},
      {.long_name = QStringLiteral("--upper"),
       .help = {{kHashingSection, QStringLiteral("upper-case digests")}},
       .action = hashing(SetFlag(options.UpperCase))},
      {.long_name = QStringLiteral("--header"),
       .help = {{kHashingSection, QStringLiteral("begin with a \"# Generated by\" comment line (\";\" in SFV)")}},
       .action = hashing(SetFlag(options.Header))},
      {.long_name = QStringLiteral("--crlf"),
       .help = {{kHashingSection, QStringLiteral("end lines with CR LF instead of LF")}},
       .action = hashing(SetFlag(options.CrLf))},
      {.long_name = QStringLiteral("--bare-names"),
       .help = {{kHashingSection, QStringLiteral("write each file's name without its folders")}},
       .action = hashing(SetFlag(options.BareNames))},
      {.long_name = QStringLiteral("--full-path"),
       .help = {{kHashingSection, QStringLiteral("write each file's absolute path")}},
       .action = hashing(SetFlag(options.FullPath))},
      {.long_name = QStringLiteral("--relative-to-list"),
       .help = {{kCheckingSection, QStringLiteral("find the listed names from each list's own folder")}},
       .action = checking(SetFlag(options.RelativeToList))},
      {.long_name = QStringLiteral("--jobs"),
       .short_name = QStringLiteral("-j"),
       .value_name = QStringLiteral("N"),
       .help = {{kHashingSection, QStringLiteral("hash up to N files at once (default: one on a rotating disk,\n"
                                                 "else one per core); the lines keep the order of the paths")},
                {kCheckingSection, QStringLiteral("check up to N files at once (default as for hashing)")}},
       .action =
           [&options](const QString&, const QString& value, QString& error) {
             bool ok = false;
             const int jobs = value.toInt(&ok);
             if (!ok || jobs < 1 || jobs > 1024) return Refuse(error, sclibadjobs, value);
             options.Jobs = jobs;
             return OptionVerdict::kContinue;
           }},
      {.long_name = QStringLiteral("--check"),
       .short_name = QStringLiteral("-c"),
       .help = {{kHashingSection, QStringLiteral("read the checksum files (SFV, GNU and BSD sum files, ED2K links;\n"
                                                 "\"-\" or none: standard input) and check the files they list,\n"
                                                 "as sha256sum -c does; names are found from the current folder")}},
       .action = SetFlag(options.Check)},
      {.long_name = QStringLiteral("--check-embedded"),
       .help = {{kHashingSection, QStringLiteral("check the CRC-32 in each file's name (\"name [ABCD1234].mkv\")\n"
                                                 "for the files and folders given, as rhash --check-embedded does")}},
       .action =
           [&options](const QString&, const QString&, QString&) {
             options.CheckEmbedded = options.Check = true;
             return OptionVerdict::kContinue;
           }},
      {.long_name = QStringLiteral("--quiet"),
       .help = {{kCheckingSection, QStringLiteral("no line for files that pass")}},
       .action = checking(verbosity(cbQuiet))},
      {.long_name = QStringLiteral("--status"),
       .help = {{kCheckingSection, QStringLiteral("no output at all; the exit status tells")}},
       .action = checking(verbosity(cbStatus))},
      {.long_name = QStringLiteral("--ignore-missing"),
       .help = {{kCheckingSection, QStringLiteral("say nothing of listed files that are not there")}},
       .action = checking(SetFlag(options.CheckReport.IgnoreMissing))},
      {.long_name = QStringLiteral("--strict"),
       .help = {{kCheckingSection, QStringLiteral("fail on improperly formatted lines")}},
       .action = checking(SetFlag(options.CheckReport.Strict))},
      {.long_name = QStringLiteral("--warn"),
       .help = {{kCheckingSection, QStringLiteral("warn about each improperly formatted line")}},
       .action = checking(verbosity(cbWarn))},
      {.long_name = QStringLiteral("--help"),
       .short_name = QStringLiteral("-h"),
       .help = {{kGeneralSection, QStringLiteral("show this text and end")}},
       .action = answer(options.Help)},
      {.long_name = QStringLiteral("--version"),
       .help = {{kGeneralSection, QStringLiteral("show the version and end")}},
       .action = answer(options.Version)},
  };
}

// The headings of the usage's sections, by UsageSection.
QStringList UsageSectionHeadings() { return {QString(), QStringLiteral("With --check:\n"), QStringLiteral("\n")}; }

// Resolves what the options gathered into State.options: the mode's own options, the
// written type and the computed set. False with Error set on bad usage.
bool ResolveCliOptions(CliParseState& state, QString& error) {
  TCliOptions& options = state.options;
  const auto fail = [&error](const TResourceString& text, const QString& value) {
    error = FormatText(ResStr(text), {value});
    return false;
  };
  if (options.Check) {
    if (!state.hashing_only.isEmpty()) return fail(sclinotwithcheck, state.hashing_only.first());
    if (options.CheckEmbedded) {
      // The digest is in the name: CRC-32 always, and there is no list to be relative to.
      if (!state.type_name.isNull()) return fail(sclinotwithembedded, QStringLiteral("--type"));
      if (options.RelativeToList) return fail(sclinotwithembedded, QStringLiteral("--relative-to-list"));
      if (options.Paths.isEmpty()) return fail(sclinopath, QString());
      options.CheckType = htCRC32;
      return true;
    }
    return ParseCheckType(state.type_name, options.CheckType, error);
  }
  if (!state.checking_only.isEmpty()) return fail(sclionlywithcheck, state.checking_only.first());
  const bool auto_type = !state.type_name.isNull() && TypeKey(state.type_name) == QLatin1String("auto");
  if (!state.type_name.isNull() && !auto_type) {
    options.WrittenType = CliHashType(state.type_name);
    if (options.WrittenType == htNone) return fail(scliunknowntype, state.type_name);
  } else if (state.type_name.isNull() && !state.compute_given) {
    // The type sha256sum -c checks; in SFV, CRC32, the one type cksfv reads there.
    options.WrittenType = options.Format == vfSFV ? htCRC32 : htSHA256;
  }
  if (options.FullPath && options.BareNames) return fail(sclinamesclash, QString());
  if (!state.compute_given) {
    // Auto computes only what it writes: the first of the classic ten, the line it wrote
    // when it computed them all.
    options.ComputedTypes = THashTypes{options.WrittenType == htNone ? FirstHashType : options.WrittenType};
  } else if (options.WrittenType != htNone && !options.ComputedTypes.Contains(options.WrittenType)) {
    return fail(sclinotcomputed, QString::fromStdString(HashTypeToString(options.WrittenType)));
  }
  if (options.Paths.isEmpty()) return fail(sclinopath, QString());
  return true;
}

}  // namespace

QStringList CliOptionTableProblems() {
  CliParseState unused;
  return OptionTableProblems(CliOptionTable(unused), kSectionCount);
}

QString CliUsageText() {
  CliParseState unused;
  return QStringLiteral(
             "Usage: digestor-cli [OPTION]... [--] PATH...\n"
             "  or:  digestor-cli --check [CHECK OPTION]... [--] [CHECKSUM FILE]...\n"
             "\n"
             "Hashes files and folders (searched recursively; \"-\" is standard input) and writes\n"
             "a verification file to standard output, as md5sum (or an SFV tool) writes it.\n"
             "\n") +
         OptionUsage(CliOptionTable(unused), UsageSectionHeadings()) +
         QStringLiteral(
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
QString CliVersionText() { return QString::fromStdString("digestor-cli (Digestor) " + VersionText() + "\n"); }

QString CliUsageErrorLine(const QString& Error) { return FormatText(ResStr(scliusageerror), {Error}); }

bool ParseCliOptions(const QStringList& Arguments, TCliOptions& Options, QString& Error) {
  CliParseState state;
  // The actions hold on to the state: the table lives no longer than this parse.
  const OptionParse parse = ParseOptions(CliOptionTable(state), Arguments);
  state.options.Paths = parse.operands;
  bool ok = false;
  switch (parse.error) {
    case OptionError::kNone: ok = parse.stopped || ResolveCliOptions(state, Error); break;
    case OptionError::kUnknownOption: Error = FormatText(ResStr(scliunknownoption), {parse.detail}); break;
    case OptionError::kMissingValue: Error = FormatText(ResStr(sclineedsvalue), {parse.detail}); break;
    case OptionError::kUnexpectedValue: Error = FormatText(ResStr(sclitakesnovalue), {parse.detail}); break;
    case OptionError::kRefused: Error = parse.detail; break;
  }
  Options = std::move(state.options);
  return ok;
}

void SetUpWriter(const TCliOptions& Options, TVerificationWriter& Writer) {
  Writer.UpperCaseHash = Options.UpperCase;
  Writer.HashType = Options.WrittenType;
  Writer.VerifyFormat = Options.Format;
  Writer.UseFullPath = !Options.BareNames;
  Writer.AbsolutePath = Options.FullPath;
  Writer.WriteHeader = Options.Header;
  Writer.LineBreak = Options.CrLf ? "\r\n" : "\n";
  // A failed file's reason is on standard error; a line without digest would stop cksfv.
  Writer.OmitFailed = true;
}
