#include "check_report.h"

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
  if (Lead < 0x80) return (Lead >= 0x20 && Lead < 0x7F) ? 1 : 0;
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
  if (I + Length > Text.size()) return 0;
  for (int K = 1; K < Length; ++K) {
    const auto C = static_cast<unsigned char>(Text[I + K]);
    if ((C & 0xC0) != 0x80) return 0;
    Code = (Code << 6) | (C & 0x3F);
  }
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
      if (!InEscapes) Result += "'$'";
      InEscapes = true;
      Result += EscapeByte(static_cast<unsigned char>(Name[I]));
      ++I;
      continue;
    }
    if (Name[I] == '\'') {
      Result += "'\\''";
      InEscapes = false;
    } else {
      if (InEscapes) Result += "''";
      InEscapes = false;
      Result += Name.substr(I, static_cast<std::size_t>(Length));
    }
    I += Length;
  }
  Result += '\'';
  return Result;
}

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

CheckTeller::CheckTeller(std::string_view ChecksumFilePath, const CheckReportOptions& Options,
                         std::string_view Algorithm)
    : options_(Options),
      checksum_file_path_(ChecksumFilePath),
      file_name_(QuotedName(ChecksumFileDisplayName(ChecksumFilePath))),
      algorithm_(Algorithm) {}

void CheckTeller::Err(std::string_view Text) {
  std::string Line = options_.Program;
  Line += ": ";
  Line += Text;
  lines_.push_back({true, std::move(Line)});
}

void CheckTeller::Out(std::string Text) { lines_.push_back({false, std::move(Text)}); }

// Improperly formatted lines are told with --warn, in coreutils' words with the type when
// the option or the list's name tells it; an algorithm Digestor lacks is told once per
// file in any case but --status, since no option of coreutils covers it.
void CheckTeller::Problem(const ChecksumProblem& P) {
  const std::string Where = file_name_ + ": " + std::to_string(P.Line) + ": ";
  if (P.Kind != cpUnsupported) {
    if (options_.Verbosity != cbWarn) return;
    const std::string& Algorithm = P.Algorithm.empty() ? algorithm_ : P.Algorithm;
    const std::string Type = Algorithm.empty() ? std::string() : Algorithm + ' ';
    Err(Where + "improperly formatted " + Type + "checksum line");
    return;
  }
  if (options_.Verbosity == cbStatus) return;
  if (std::find(told_algorithms_.begin(), told_algorithms_.end(), P.Algorithm) != told_algorithms_.end()) return;
  told_algorithms_.push_back(P.Algorithm);
  Err(Where + P.Algorithm + " checksums are not supported");
}

void CheckTeller::Entry(const ChecksumEntry& Entry, const CheckOutcome& O) {
  ++entries_;
  const bool Status = options_.Verbosity == cbStatus;
  const std::string Name = ReportedName(Entry.Name);
  switch (O.Verdict) {
    case cvMissing:
      if (options_.IgnoreMissing) break;
      [[fallthrough]];
    case cvUnreadable:
    case cvPending:
      ++open_failures_;
      Err(QuotedName(Entry.Name) + ": " + O.Reason);
      if (!Status) Out(Name + ": FAILED open or read");
      break;
    case cvFailed:
      ++mismatched_;
      if (!Status) Out(Name + ": FAILED");
      break;
    case cvOK:
      ++matched_;
      if (!Status && options_.Verbosity != cbQuiet) Out(Name + ": OK");
      break;
  }
}

void CheckTeller::End(ChecksumFileError Error, std::string_view ErrorMessage, int Improper) {
  passed_ = false;
  // A list read to its end without one entry is no checksum list, as for coreutils.
  if (Error == cfNone && entries_ == 0) Error = cfNoProperLines;
  switch (Error) {
    case cfNone: break;
    case cfCannotOpen: Err(QuotedName(checksum_file_path_) + ": " + std::string(ErrorMessage)); return;
    // coreutils' words, without the reason, for a list that opens but cannot be read.
    case cfReadError: Err(file_name_ + ": read error"); return;
    case cfEmpty:
    case cfBinary:
    case cfNoProperLines: Err(file_name_ + ": no properly formatted checksum lines found"); return;
    default: Err(file_name_ + ": " + std::string(ErrorMessage)); return;
  }
  passed_ = matched_ > 0 && mismatched_ == 0 && open_failures_ == 0 && (!options_.Strict || Improper == 0);
  if (options_.Verbosity == cbStatus) return;
  if (Improper > 0) Err(Plural(Improper, "line is improperly formatted", "lines are improperly formatted"));
  if (open_failures_ > 0)
    Err(Plural(open_failures_, "listed file could not be read", "listed files could not be read"));
  if (mismatched_ > 0) Err(Plural(mismatched_, "computed checksum did NOT match", "computed checksums did NOT match"));
  if (options_.IgnoreMissing && matched_ == 0) Err(file_name_ + ": no file was verified");
}

CheckReporter::CheckReporter(std::string_view ChecksumFilePath, const ChecksumFileReader& Reader,
                             const CheckReportOptions& Options)
    : reader_(Reader), teller_(ChecksumFilePath, Options) {}

void CheckReporter::TellProblemsBefore(int Line) {
  const std::vector<ChecksumProblem>& Problems = reader_.Problems();
  while (next_problem_ < Problems.size() && Problems[next_problem_].Line < Line)
    teller_.Problem(Problems[next_problem_++]);
}

std::vector<ReportLine> CheckReporter::Rest(const ChecksumCheck* Check) {
  if (reader_.Error() == cfNone && Check)
    for (; next_entry_ < Check->EntryCount(); ++next_entry_) {
      TellProblemsBefore(Check->Entry(next_entry_).Line);
      teller_.Entry(Check->Entry(next_entry_), Check->Outcome(next_entry_));
    }
  // The problems of a refused list are told when it had any lines at all.
  if (reader_.Error() == cfNone || reader_.Error() == cfNoProperLines || reader_.Error() == cfEmpty)
    TellProblemsBefore(std::numeric_limits<int>::max());
  teller_.End(Check || reader_.Error() != cfNone ? reader_.Error() : cfNoProperLines, reader_.ErrorMessage(),
              reader_.ImproperLineCount());
  return teller_.Take();
}

std::vector<ReportLine> ReportChecksumFile(std::string_view ChecksumFilePath, const ChecksumFileReader& Reader,
                                           const ChecksumCheck* Check, const CheckReportOptions& Options) {
  return CheckReporter(ChecksumFilePath, Reader, Options).Rest(Check);
}

bool ChecksumFilePassed(const ChecksumFileReader& Reader, const ChecksumCheck* Check,
                        const CheckReportOptions& Options) {
  if (Reader.Error() != cfNone || !Check || Check->EntryCount() == 0) return false;
  const CheckSummary S = Check->Summary();
  const int OpenFailures = S.Unreadable + S.Pending + (Options.IgnoreMissing ? 0 : S.Missing);
  return S.OK > 0 && S.Failed == 0 && OpenFailures == 0 && (!Options.Strict || Reader.ImproperLineCount() == 0);
}

int CheckExitStatus(bool AllPassed) { return AllPassed ? 0 : 1; }
