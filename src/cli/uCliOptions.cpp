#include "uCliOptions.h"

namespace {

bool ParseTypeList(const QString& Text, THashTypes& Types) {
  if (Text == QLatin1String("all")) {
    Types = AllHashTypes();
    return true;
  }
  Types = {};
  for (const QString& Name : Text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const THashType T = StringToHashType(Name);
    if (T == htNone) return false;
    Types.Include(T);
  }
  return !Types.IsEmpty();
}

}  // namespace

QString CliUsageText() {
  return QStringLiteral(
      "Usage: digestor-cli [--type NAME|Auto] [--compute LIST|all] [--format sfv|sum]\n"
      "                    [--upper] [--full-path] PATH...\n"
      "\n"
      "Hashes files and folders (searched recursively) and writes a verification file\n"
      "to standard output.\n"
      "\n"
      "  --type NAME     digest written on each line; Auto (the default) writes the first\n"
      "                  computed type of each file\n"
      "  --compute LIST  comma-separated types to compute, or all (default: the --type,\n"
      "                  or all ten for Auto)\n"
      "  --format F      sum (md5sum style, the default) or sfv\n"
      "  --upper         upper-case digests\n"
      "  --full-path     write each file's path as given instead of its bare name\n"
      "\n"
      "Type names: CRC32 MD2 MD4 MD5 SHA1 SHA256 SHA512 RipeMD128 RipeMD160 ED2K\n"
      "Exit status: 0 every file hashed, 1 a file failed or was not found, 2 bad usage.\n");
}

bool ParseCliOptions(const QStringList& Arguments, TCliOptions& Options, QString& Error) {
  Options = TCliOptions{};
  bool ComputeGiven = false, OptionsEnded = false;
  for (qsizetype I = 0; I < Arguments.size(); ++I) {
    const QString& A = Arguments[I];
    if (OptionsEnded || !A.startsWith(QLatin1String("--"))) {
      Options.Paths.append(A);
      continue;
    }
    if (A == QLatin1String("--")) {
      OptionsEnded = true;
      continue;
    }
    auto Value = [&](QString& Out) {
      if (I + 1 >= Arguments.size()) {
        Error = A + QStringLiteral(" needs a value");
        return false;
      }
      Out = Arguments[++I];
      return true;
    };
    QString V;
    if (A == QLatin1String("--type")) {
      if (!Value(V)) return false;
      Options.WrittenType = V == QLatin1String("Auto") ? htNone : StringToHashType(V);
      if (V != QLatin1String("Auto") && Options.WrittenType == htNone) {
        Error = QStringLiteral("unknown hash type: ") + V;
        return false;
      }
    } else if (A == QLatin1String("--compute")) {
      if (!Value(V)) return false;
      ComputeGiven = true;
      if (!ParseTypeList(V, Options.ComputedTypes)) {
        Error = QStringLiteral("bad list of hash types: ") + V;
        return false;
      }
    } else if (A == QLatin1String("--format")) {
      if (!Value(V)) return false;
      if (V == QLatin1String("sfv")) Options.Format = vfSFV;
      else if (V == QLatin1String("sum")) Options.Format = vfSUM;
      else {
        Error = QStringLiteral("unknown format: ") + V;
        return false;
      }
    } else if (A == QLatin1String("--upper")) {
      Options.UpperCase = true;
    } else if (A == QLatin1String("--full-path")) {
      Options.FullPath = true;
    } else {
      Error = QStringLiteral("unknown option: ") + A;
      return false;
    }
  }
  if (!ComputeGiven) {
    Options.ComputedTypes = Options.WrittenType == htNone ? AllHashTypes() : THashTypes{Options.WrittenType};
  } else if (Options.WrittenType != htNone && !Options.ComputedTypes.Contains(Options.WrittenType)) {
    Error = QStringLiteral("--type ") + HashTypeToString(Options.WrittenType) +
            QStringLiteral(" is not among the computed types");
    return false;
  }
  if (Options.Paths.isEmpty()) {
    Error = QStringLiteral("no path given");
    return false;
  }
  return true;
}
