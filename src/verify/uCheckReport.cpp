/*
 * Turns the outcome of checking a checksum list into the lines a command-line check prints, and
 * into a pass or fail verdict. TCheckReporter merges the reader's problems with the checked
 * entries in line order and feeds them to TCheckTeller, which words each one, applies the
 * verbosity options and keeps the counts. End must come last, because the closing warnings and the
 * verdict rest on those counts. Names are quoted for a shell in messages, but have only line
 * breaks and the like escaped in result lines.
 */
#include "uCheckReport.h"

#include "printable_character.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// --- shell quoting of names in messages ---

// Characters that never need quoting.
bool IsSafe(unsigned char C) {
  return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '%' || C == '+' ||
         C == ',' || C == '-' || C == '.' || C == '/' || C == ':' || C == ']' || C == '_' || C == '@';
}

// The length of the UTF-8 sequence at Text[I] when it is a printable character, 0 when
// it is not (an invalid or unprintable sequence is escaped byte by byte).
int PrintableSequence(std::string_view Text, std::size_t I) {
  const auto Lead = static_cast<unsigned char>(Text[I]);
  int Length;
  char32_t Code;
  // Of the ASCII range, the control characters and DEL are unprintable.
  if (Lead < 0x80) return (Lead >= 0x20 && Lead < 0x7F) ? 1 : 0;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII. That is why
  // the overlong test below needs no case for two bytes.
  if (Lead >= 0xC2 && Lead <= 0xDF) {
    Length = 2;
    Code = Lead & 0x1F;
  } else if (Lead >= 0xE0 && Lead <= 0xEF) {
    Length = 3;
    Code = Lead & 0x0F;
  } else if (Lead >= 0xF0 && Lead <= 0xF4) {
    Length = 4;
    Code = Lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the name is refused before its missing bytes would be read.
  if (I + Length > Text.size()) return 0;
  for (int K = 1; K < Length; ++K) {
    const auto C = static_cast<unsigned char>(Text[I + K]);
    if ((C & 0xC0) != 0x80) return 0;
    Code = (Code << 6) | (C & 0x3F);
  }
  // Overlong forms, surrogates and values above U+10FFFF are not valid UTF-8, though their bytes
  // have the right shape.
  const bool Overlong = (Length == 3 && Code < 0x800) || (Length == 4 && Code < 0x10000);
  if (Overlong || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) return 0;
  return IsPrintableCharacter(Code) ? Length : 0;
}

// A byte needing the $'...' form: "\n" and its kin by letter, the rest in octal.
std::string EscapeByte(unsigned char C) {
  switch (C) {
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\v': return "\\v";
    default: {
      // Three octal digits in every case, so that a digit following in the name is not read as
      // part of the escape: byte 0x1B gives \033.
      const char Octal[] = {'\\', static_cast<char>('0' + (C >> 6)), static_cast<char>('0' + ((C >> 3) & 7)),
                            static_cast<char>('0' + (C & 7)), 0};
      return std::string(Octal);
    }
  }
}

// Needs outer quotes: the shell's special characters, "#" and "~" in front, a lone brace.
bool NeedsQuotes(std::string_view Name, std::size_t I) {
  const auto C = static_cast<unsigned char>(Name[I]);
  if (IsSafe(C) || C >= 0x80) return false;
  if (C == '#' || C == '~') return I == 0;
  if (C == '{' || C == '}') return Name.size() == 1;
  return true;
}

// Also fine inside double quotes: such a name with an apostrophe is written "it's".
bool FitsDoubleQuotes(std::string_view Name, std::size_t I) {
  const auto C = static_cast<unsigned char>(Name[I]);
  if (IsSafe(C) || C == ' ' || C == '\'' || C >= 0x80) return true;
  if (C == '#' || C == '~') return I == 0;
  if (C == '{' || C == '}') return Name.size() == 1;
  return false;
}

std::string Plural(int Count, const char* One, const char* Many) {
  return "WARNING: " + std::to_string(Count) + ' ' + (Count == 1 ? One : Many);
}

}  // namespace

// Chooses the lightest form that a shell reads back as the same name. The first pass finds what
// the name needs, the second writes it. A plain name is returned as it is, a name with a space
// goes in single quotes, and one with an apostrophe in double quotes if nothing else in it forbids
// them. A newline between a and b gives 'a'$'\n''b'.
std::string QuotedName(std::string_view Name) {
  if (Name.empty()) return "''";
  bool Quotes = false, Escapes = false, Apostrophe = false, DoubleQuotesFit = true;
  for (std::size_t I = 0; I < Name.size();) {
    const int Length = PrintableSequence(Name, I);
    if (Length == 0) {
      Escapes = true;
      ++I;
      continue;
    }
    if (Length == 1) {
      Quotes = Quotes || NeedsQuotes(Name, I);
      DoubleQuotesFit = DoubleQuotesFit && FitsDoubleQuotes(Name, I);
      Apostrophe = Apostrophe || Name[I] == '\'';
    }
    I += Length;
  }
  if (!Quotes && !Escapes) return std::string(Name);
  if (!Escapes && Apostrophe && DoubleQuotesFit) return '"' + std::string(Name) + '"';

  // Single quotes throughout; an apostrophe as '\'' and unprintable bytes in $'...' runs.
  std::string Result = "'";
  bool InEscapes = false;
  for (std::size_t I = 0; I < Name.size();) {
    const int Length = PrintableSequence(Name, I);
    if (Length == 0) {
      // Closes the open quotation and starts a $'...' one; further bytes to escape join the same
      // run.
      if (!InEscapes) Result += "'$'";
      InEscapes = true;
      Result += EscapeByte(static_cast<unsigned char>(Name[I]));
      ++I;
      continue;
    }
    if (Name[I] == '\'') {
      // The first mark closes whichever quotation is open, plain or $'...', and the last opens a
      // plain one, so no extra pair is needed after an escape run.
      Result += "'\\''";
      InEscapes = false;
    } else {
      // Ends the $'...' run and reopens plain quotes, in which a backslash is an ordinary
      // character.
      if (InEscapes) Result += "''";
      InEscapes = false;
      Result += Name.substr(I, static_cast<std::size_t>(Length));
    }
    I += Length;
  }
  Result += '\'';
  return Result;
}

// A newline would split a result line in two. Only a name that has one is escaped, and a backslash
// in front of the line marks it; a name with just a backslash or a carriage return stays
// unchanged.
std::string ReportedName(std::string_view Name) {
  if (Name.find('\n') == std::string_view::npos) return std::string(Name);
  std::string Result = "\\";
  for (char C : Name) switch (C) {
      case '\\': Result += "\\\\"; break;
      case '\n': Result += "\\n"; break;
      case '\r': Result += "\\r"; break;
      default: Result += C;
    }
  return Result;
}

std::string ChecksumFileDisplayName(std::string_view ChecksumFilePath) {
  return ChecksumFilePath == "-" ? std::string("standard input") : std::string(ChecksumFilePath);
}

TCheckTeller::TCheckTeller(std::string_view ChecksumFilePath, const TCheckReportOptions& Options,
                           std::string_view Algorithm)
    : FOptions(Options),
      FChecksumFilePath(ChecksumFilePath),
      FFileName(QuotedName(ChecksumFileDisplayName(ChecksumFilePath))),
      FAlgorithm(Algorithm) {}

// Err and Out share one list, with a flag that tells them apart, so messages and results keep the
// order in which they were told.
void TCheckTeller::Err(std::string_view Text) {
  std::string Line = FOptions.Program;
  Line += ": ";
  Line += Text;
  FLines.push_back({true, std::move(Line)});
}

void TCheckTeller::Out(std::string Text) { FLines.push_back({false, std::move(Text)}); }

// Improperly formatted lines are told with --warn, in coreutils' words with the type when
// the option or the list's name tells it; an algorithm Digestor lacks is told once per
// file in any case but --status, since no option of coreutils covers it.
void TCheckTeller::Problem(const TChecksumProblem& P) {
  const std::string Where = FFileName + ": " + std::to_string(P.Line) + ": ";
  if (P.Kind != cpUnsupported) {
    if (FOptions.Verbosity != cbWarn) return;
    // The problem's own algorithm takes precedence over the one given for the whole list.
    const std::string& Algorithm = P.Algorithm.empty() ? FAlgorithm : P.Algorithm;
    const std::string Type = Algorithm.empty() ? std::string() : Algorithm + ' ';
    Err(Where + "improperly formatted " + Type + "checksum line");
    return;
  }
  if (FOptions.Verbosity == cbStatus) return;
  if (std::find(FToldAlgorithms.begin(), FToldAlgorithms.end(), P.Algorithm) != FToldAlgorithms.end()) return;
  FToldAlgorithms.push_back(P.Algorithm);
  Err(Where + P.Algorithm + " checksums are not supported");
}

// The counts are kept at every verbosity, since End bases its verdict on them.
void TCheckTeller::Entry(const TChecksumEntry& Entry, const TCheckOutcome& O) {
  ++FEntries;
  const bool Status = FOptions.Verbosity == cbStatus;
  const std::string Name = ReportedName(Entry.Name);
  switch (O.Verdict) {
    case cvMissing:
      // An ignored missing file still counts as an entry, so a list of nothing but missing files
      // is not mistaken for one without proper lines.
      if (FOptions.IgnoreMissing) break;
      [[fallthrough]];
    case cvUnreadable:
    case cvPending:
      ++FOpenFailures;
      Err(QuotedName(Entry.Name) + ": " + O.Reason);
      if (!Status) Out(Name + ": FAILED open or read");
      break;
    case cvFailed:
      ++FMismatched;
      if (!Status) Out(Name + ": FAILED");
      break;
    case cvOK:
      ++FMatched;
      if (!Status && FOptions.Verbosity != cbQuiet) Out(Name + ": OK");
      break;
  }
}

void TCheckTeller::End(TChecksumFileError Error, std::string_view ErrorMessage, int Improper) {
  FPassed = false;
  // A list read to its end without one entry is no checksum list, as for coreutils.
  if (Error == cfNone && FEntries == 0) Error = cfNoProperLines;
  switch (Error) {
    case cfNone: break;
    case cfCannotOpen: Err(QuotedName(FChecksumFilePath) + ": " + std::string(ErrorMessage)); return;
    // coreutils' words, without the reason, for a list that opens but cannot be read.
    case cfReadError: Err(FFileName + ": read error"); return;
    case cfEmpty:
    case cfBinary:
    case cfNoProperLines: Err(FFileName + ": no properly formatted checksum lines found"); return;
    default: Err(FFileName + ": " + std::string(ErrorMessage)); return;
  }
  // Set before the silent return below, so the verdict holds with cbStatus too. At least one match
  // is required, so a list whose files were all ignored as missing does not pass.
  FPassed = FMatched > 0 && FMismatched == 0 && FOpenFailures == 0 && (!FOptions.Strict || Improper == 0);
  if (FOptions.Verbosity == cbStatus) return;
  if (Improper > 0) Err(Plural(Improper, "line is improperly formatted", "lines are improperly formatted"));
  if (FOpenFailures > 0) Err(Plural(FOpenFailures, "listed file could not be read", "listed files could not be read"));
  if (FMismatched > 0) Err(Plural(FMismatched, "computed checksum did NOT match", "computed checksums did NOT match"));
  if (FOptions.IgnoreMissing && FMatched == 0) Err(FFileName + ": no file was verified");
}

TCheckReporter::TCheckReporter(std::string_view ChecksumFilePath, const TChecksumFileReader& Reader,
                               const TCheckReportOptions& Options)
    : FReader(Reader), FTeller(ChecksumFilePath, Options) {}

void TCheckReporter::TellProblemsBefore(int Line) {
  const std::vector<TChecksumProblem>& Problems = FReader.Problems();
  while (FNextProblem < Problems.size() && Problems[FNextProblem].Line < Line)
    FTeller.Problem(Problems[FNextProblem++]);
}

std::vector<TReportLine> TCheckReporter::Rest(const TChecksumCheck* Check) {
  if (FReader.Error() == cfNone && Check)
    for (; FNextEntry < Check->EntryCount(); ++FNextEntry) {
      TellProblemsBefore(Check->Entry(FNextEntry).Line);
      FTeller.Entry(Check->Entry(FNextEntry), Check->Outcome(FNextEntry));
    }
  // The problems of a refused list are told when it had any lines at all.
  if (FReader.Error() == cfNone || FReader.Error() == cfNoProperLines || FReader.Error() == cfEmpty)
    TellProblemsBefore(std::numeric_limits<int>::max());
  // Without a check to report and without a reader error, the list is told as having no proper
  // lines.
  FTeller.End(Check || FReader.Error() != cfNone ? FReader.Error() : cfNoProperLines, FReader.ErrorMessage(),
              FReader.ImproperLineCount());
  return FTeller.Take();
}

std::vector<TReportLine> ReportChecksumFile(std::string_view ChecksumFilePath, const TChecksumFileReader& Reader,
                                            const TChecksumCheck* Check, const TCheckReportOptions& Options) {
  return TCheckReporter(ChecksumFilePath, Reader, Options).Rest(Check);
}

// The same verdict as TCheckTeller::End, drawn from the summary without composing any lines. A
// change to the rule in one must be made in the other.
bool ChecksumFilePassed(const TChecksumFileReader& Reader, const TChecksumCheck* Check,
                        const TCheckReportOptions& Options) {
  if (Reader.Error() != cfNone || !Check || Check->EntryCount() == 0) return false;
  const TCheckSummary S = Check->Summary();
  // Files still pending count as failures to open, as they do in TCheckTeller::Entry.
  const int OpenFailures = S.Unreadable + S.Pending + (Options.IgnoreMissing ? 0 : S.Missing);
  return S.OK > 0 && S.Failed == 0 && OpenFailures == 0 && (!Options.Strict || Reader.ImproperLineCount() == 0);
}

int CheckExitStatus(bool AllPassed) { return AllPassed ? 0 : 1; }
