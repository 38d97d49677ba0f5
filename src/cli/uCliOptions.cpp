#include "uCliOptions.h"

#include "uChecksumAlgorithms.h"
#include "uChecksumFile.h"
#include "uResourceStrings.h"
#include "uVersionInfo.h"

#include <utility>

DIGESTOR_RESOURCESTRING(scliunknownoption, "uCliOptions", "unknown option \"%s\"");
DIGESTOR_RESOURCESTRING(sclineedsvalue, "uCliOptions", "option \"%s\" needs a value");
DIGESTOR_RESOURCESTRING(sclitakesnovalue, "uCliOptions", "option \"%s\" takes no value");
DIGESTOR_RESOURCESTRING(scliunknowntype, "uCliOptions", "unknown hash type \"%s\"");
DIGESTOR_RESOURCESTRING(sclibadtypelist, "uCliOptions", "bad list of hash types \"%s\"");
DIGESTOR_RESOURCESTRING(scliunknownformat, "uCliOptions", "unknown format \"%s\" (sum or sfv)");
DIGESTOR_RESOURCESTRING(sclinotcomputed, "uCliOptions", "--type %s is not among the computed types");
DIGESTOR_RESOURCESTRING(sclinopath, "uCliOptions", "no path given");
DIGESTOR_RESOURCESTRING(sclinamesclash, "uCliOptions", "--bare-names and --full-path exclude each other");
DIGESTOR_RESOURCESTRING(sclionlywithcheck, "uCliOptions", "option \"%s\" only works with --check");
DIGESTOR_RESOURCESTRING(sclinotwithcheck, "uCliOptions", "option \"%s\" does not work with --check");
DIGESTOR_RESOURCESTRING(sclinotwithembedded, "uCliOptions", "option \"%s\" does not work with --check-embedded");
DIGESTOR_RESOURCESTRING(sclibadjobs, "uCliOptions", "bad number of jobs \"%s\"");
DIGESTOR_RESOURCESTRING(scliusageerror, "uCliOptions", "digestor-cli: %s (see \"digestor-cli --help\")");

namespace {
const bool Registered =
    (RegisterResourceStrings({&scliunknownoption, &sclineedsvalue, &sclitakesnovalue, &scliunknowntype,
                              &sclibadtypelist, &scliunknownformat, &sclinotcomputed, &sclinopath, &sclinamesclash,
                              &sclionlywithcheck, &sclinotwithcheck, &sclinotwithembedded, &sclibadjobs,
                              &scliusageerror}),
     true);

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
  if (const TChecksumAlgorithm* A = FindChecksumAlgorithmByTag(Name.toLatin1())) {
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
  const QString Key = TypeKey(Name);
  if (Key.isEmpty()) return htNone;
  for (int T = htNone + 1; T < HashTypeCount; ++T)
    if (Key == TypeKey(QString::fromLatin1(HashTypeNames[static_cast<size_t>(T)]))) return static_cast<THashType>(T);
  static const std::pair<const char*, THashType> Aliases[] = {
      {"crc", htCRC32},      {"rmd128", htRIPEMD128}, {"rmd160", htRIPEMD160},   {"sha160", htSHA1},
      {"edonkey", htED2K},   {"sha2256", htSHA256},   {"sha2512", htSHA512},     {"sha2224", htSHA224},
      {"sha2384", htSHA384}, {"b2", htBLAKE2b},       {"blake2b512", htBLAKE2b}, {"blake2s256", htBLAKE2s},
      {"b3", htBLAKE3},      {"xxh364", htXXH3},      {"xxh3128", htXXH128},     {"b2256", htBLAKE2b256}};
  // XXH64 and XXH32 are other hashes than XXH3: each is a type of its own.
  for (const auto& [Alias, Type] : Aliases)
    if (Key == QLatin1String(Alias)) return Type;
  return htNone;
}

QString CliUsageText() {
  return QStringLiteral(
      "Usage: digestor-cli [OPTION]... [--] PATH...\n"
      "  or:  digestor-cli --check [CHECK OPTION]... [--] [CHECKSUM FILE]...\n"
      "\n"
      "Hashes files and folders (searched recursively; \"-\" is standard input) and writes\n"
      "a verification file to standard output, as md5sum (or an SFV tool) writes it.\n"
      "\n"
      "  --type NAME     digest written on each line; Auto (the default) writes the first\n"
      "                  computed type of each file\n"
      "  --compute LIST  comma-separated types to compute, all (the ten classic ones) or\n"
      "                  every (all twenty-two) (default: the --type, or all for Auto)\n"
      "  --format F      sum (md5sum style, the default) or sfv\n"
      "  --upper         upper-case digests\n"
      "  --header        begin with a \"# Generated by\" comment line (\";\" in SFV)\n"
      "  --crlf          end lines with CR LF instead of LF\n"
      "  --bare-names    write each file's name without its folders\n"
      "  --full-path     write each file's absolute path\n"
      "  -j, --jobs N    hash up to N files at once (default: one on a rotating disk,\n"
      "                  else one per core); the lines keep the order of the paths\n"
      "  -c, --check     read the checksum files (SFV, GNU and BSD sum files, ED2K links;\n"
      "                  \"-\" or none: standard input) and check the files they list,\n"
      "                  as sha256sum -c does; names are found from the current folder\n"
      "  --check-embedded  check the CRC-32 in each file's name (\"name [ABCD1234].mkv\")\n"
      "                  for the files and folders given, as rhash --check-embedded does\n"
      "With --check:\n"
      "  --type NAME     take every listed digest to be of this type\n"
      "  --relative-to-list  find the listed names from each list's own folder\n"
      "  -j, --jobs N    check up to N files at once (default as for hashing)\n"
      "  --quiet         no line for files that pass\n"
      "  --status        no output at all; the exit status tells\n"
      "  --ignore-missing  say nothing of listed files that are not there\n"
      "  --strict        fail on improperly formatted lines\n"
      "  --warn          warn about each improperly formatted line\n"
      "\n"
      "  -h, --help      show this text and end\n"
      "  --version       show the version and end\n"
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

QString CliVersionText() { return QStringLiteral("digestor-cli (Digestor) ") + VersionText() + QLatin1Char('\n'); }

QString CliUsageErrorLine(const QString& Error) { return FormatText(ResStr(scliusageerror), {Error}); }

bool ParseCliOptions(const QStringList& Arguments, TCliOptions& Options, QString& Error) {
  Options = TCliOptions{};
  bool ComputeGiven = false, OptionsEnded = false;
  QString TypeName;
  // The options of one mode, named as given, so that the other mode can refuse them.
  QStringList CheckOnly, HashOnly;
  const auto Fail = [&Error](const TResourceString& Text, const QString& Value) {
    Error = FormatText(ResStr(Text), {Value});
    return false;
  };
  for (qsizetype I = 0; I < Arguments.size(); ++I) {
    const QString& A = Arguments[I];
    if (OptionsEnded || !A.startsWith(QLatin1Char('-')) || A == QLatin1String("-")) {
      Options.Paths.append(A);
      continue;
    }
    if (A == QLatin1String("--")) {
      OptionsEnded = true;
      continue;
    }
    // "--name=value" or "--name value".
    const qsizetype Equals = A.startsWith(QLatin1String("--")) ? A.indexOf(QLatin1Char('=')) : -1;
    const QString Name = Equals < 0 ? A : A.left(Equals);
    const bool Inline = Equals >= 0;
    QString V = Inline ? A.mid(Equals + 1) : QString();
    const auto Value = [&]() {
      if (Inline) return true;
      if (I + 1 >= Arguments.size()) return Fail(sclineedsvalue, Name);
      V = Arguments[++I];
      return true;
    };
    const auto Flag = [&](bool& Out) {
      if (Inline) return Fail(sclitakesnovalue, Name);
      Out = true;
      return true;
    };
    bool Ok = true;
    if (Name == QLatin1String("-h") || Name == QLatin1String("--help")) {
      Ok = Flag(Options.Help);
      if (Ok) return true;  // nothing else matters
    } else if (Name == QLatin1String("--version")) {
      Ok = Flag(Options.Version);
      if (Ok) return true;
    } else if (Name == QLatin1String("--type")) {
      Ok = Value();
      TypeName = V;
    } else if (Name == QLatin1String("-c") || Name == QLatin1String("--check")) {
      Ok = Flag(Options.Check);
    } else if (Name == QLatin1String("--check-embedded")) {
      Ok = Flag(Options.CheckEmbedded);
      Options.Check = Options.Check || Ok;
    } else if (Name == QLatin1String("--relative-to-list")) {
      Ok = Flag(Options.RelativeToList);
      CheckOnly.append(Name);
    } else if (Name == QLatin1String("--quiet") || Name == QLatin1String("--status") ||
               Name == QLatin1String("--warn")) {
      // The last one given wins, as in coreutils.
      bool Given = false;
      Ok = Flag(Given);
      Options.CheckReport.Verbosity = Name == QLatin1String("--quiet")    ? cbQuiet
                                      : Name == QLatin1String("--status") ? cbStatus
                                                                          : cbWarn;
      CheckOnly.append(Name);
    } else if (Name == QLatin1String("--ignore-missing")) {
      Ok = Flag(Options.CheckReport.IgnoreMissing);
      CheckOnly.append(Name);
    } else if (Name == QLatin1String("--strict")) {
      Ok = Flag(Options.CheckReport.Strict);
      CheckOnly.append(Name);
    } else if (Name == QLatin1String("--compute")) {
      Ok = Value();
      ComputeGiven = true;
      if (Ok && !ParseTypeList(V, Options.ComputedTypes)) return Fail(sclibadtypelist, V);
    } else if (Name == QLatin1String("--format")) {
      Ok = Value();
      if (Ok) {
        const QString F = V.toLower();
        if (F == QLatin1String("sfv"))
          Options.Format = vfSFV;
        else if (F == QLatin1String("sum"))
          Options.Format = vfSUM;
        else
          return Fail(scliunknownformat, V);
      }
    } else if (Name == QLatin1String("--upper")) {
      Ok = Flag(Options.UpperCase);
    } else if (Name == QLatin1String("--full-path")) {
      Ok = Flag(Options.FullPath);
    } else if (Name == QLatin1String("--bare-names")) {
      Ok = Flag(Options.BareNames);
    } else if (Name == QLatin1String("--header")) {
      Ok = Flag(Options.Header);
    } else if (Name == QLatin1String("--crlf")) {
      Ok = Flag(Options.CrLf);
    } else if (Name == QLatin1String("-j") || Name == QLatin1String("--jobs")) {
      if (!Value()) return false;
      const int Jobs = V.toInt(&Ok);
      if (!Ok || Jobs < 1 || Jobs > 1024) return Fail(sclibadjobs, V);
      Options.Jobs = Jobs;
    } else {
      return Fail(scliunknownoption, A);
    }
    if (!Ok) return false;
    const bool Shared = Name == QLatin1String("--type") || Name == QLatin1String("-c") ||
                        Name == QLatin1String("--check") || Name == QLatin1String("--check-embedded") ||
                        Name == QLatin1String("-j") || Name == QLatin1String("--jobs");
    if (!Shared && !CheckOnly.contains(Name)) HashOnly.append(Name);
  }
  if (Options.Check) {
    if (!HashOnly.isEmpty()) return Fail(sclinotwithcheck, HashOnly.first());
    if (Options.CheckEmbedded) {
      // The digest is in the name: CRC-32 always, and there is no list to be relative to.
      if (!TypeName.isNull()) return Fail(sclinotwithembedded, QStringLiteral("--type"));
      if (Options.RelativeToList) return Fail(sclinotwithembedded, QStringLiteral("--relative-to-list"));
      if (Options.Paths.isEmpty()) return Fail(sclinopath, QString());
      Options.CheckType = htCRC32;
      return true;
    }
    return ParseCheckType(TypeName, Options.CheckType, Error);
  }
  if (!CheckOnly.isEmpty()) return Fail(sclionlywithcheck, CheckOnly.first());
  if (!TypeName.isNull()) {
    Options.WrittenType = TypeKey(TypeName) == QLatin1String("auto") ? htNone : CliHashType(TypeName);
    if (TypeKey(TypeName) != QLatin1String("auto") && Options.WrittenType == htNone)
      return Fail(scliunknowntype, TypeName);
  }
  if (Options.FullPath && Options.BareNames) return Fail(sclinamesclash, QString());
  if (!ComputeGiven) {
    Options.ComputedTypes = Options.WrittenType == htNone ? AllHashTypes() : THashTypes{Options.WrittenType};
  } else if (Options.WrittenType != htNone && !Options.ComputedTypes.Contains(Options.WrittenType)) {
    return Fail(sclinotcomputed, HashTypeToString(Options.WrittenType));
  }
  if (Options.Paths.isEmpty()) return Fail(sclinopath, QString());
  return true;
}

void SetUpWriter(const TCliOptions& Options, TVerificationWriter& Writer) {
  Writer.UpperCaseHash = Options.UpperCase;
  Writer.HashType = Options.WrittenType;
  Writer.VerifyFormat = Options.Format;
  Writer.UseFullPath = !Options.BareNames;
  Writer.AbsolutePath = Options.FullPath;
  Writer.WriteHeader = Options.Header;
  Writer.LineBreak = Options.CrLf ? QByteArray("\r\n") : QByteArray("\n");
  // A failed file's reason is on standard error; a line without digest would stop cksfv.
  Writer.OmitFailed = true;
}
