/*
 * Turns the outcomes of a checksum check into lines of text, each marked for standard output or
 * standard error. CheckReporter walks a finished check and feeds its entries and the reader's
 * problems, merged by line number, to a CheckTeller. The teller words each line, queues it and
 * keeps the counts, from which End derives the closing warnings and the pass verdict, so End has
 * to come after the last entry. ChecksumFilePassed reaches its verdict from the check's summary
 * instead, without building a line.
 */
#include "check_report.h"

#include "printable_character.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// --- shell quoting of names in messages ---

// Characters that never need quoting.
bool IsSafe(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '%' || c == '+' ||
         c == ',' || c == '-' || c == '.' || c == '/' || c == ':' || c == ']' || c == '_' || c == '@';
}

// The length of the UTF-8 sequence at Text[I] when it is a printable character, 0 when
// it is not (an invalid or unprintable sequence is escaped byte by byte).
int PrintableSequence(std::string_view text, std::size_t i) {
  // Unsigned, as plain char may be signed and bytes from 0x80 up would then compare as negative.
  const auto lead = static_cast<unsigned char>(text[i]);
  int length;
  char32_t code;
  if (lead < 0x80) return (lead >= 0x20 && lead < 0x7F) ? 1 : 0;
  // 0xC0 and 0xC1 could only begin overlong two-byte forms, so they fall through to the final
  // else, and the overlong test below needs to cover only lengths 3 and 4.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before the loop reads its missing bytes.
  if (i + length > text.size()) return 0;
  for (int k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and then 0x20AC.
    code = (code << 6) | (c & 0x3F);
  }
  // A code that a shorter sequence could hold, a UTF-16 surrogate or a value beyond Unicode's last
  // code point is not valid UTF-8, even when its bytes have the right pattern.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return IsPrintableCharacter(code) ? length : 0;
}

// A byte needing the $'...' form: "\n" and its kin by letter, the rest in octal.
std::string EscapeByte(unsigned char c) {
  switch (c) {
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\v': return "\\v";
    default: {
      // Three octal digits in every case, so that a digit following in the name is not taken into
      // the escape: byte 27 gives 0, 3, 3 and is written \033.
      const char octal[] = {'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                            static_cast<char>('0' + (c & 7)), 0};
      return std::string(octal);
    }
  }
}

// Needs outer quotes: the shell's special characters, "#" and "~" in front, a lone brace.
bool NeedsQuotes(std::string_view name, std::size_t i) {
  const auto c = static_cast<unsigned char>(name[i]);
  if (IsSafe(c) || c >= 0x80) return false;
  // These are special to the shell only where a word begins: "#a" is quoted, "a#b" is not.
  if (c == '#' || c == '~') return i == 0;
  if (c == '{' || c == '}') return name.size() == 1;
  return true;
}

// Also fine inside double quotes: such a name with an apostrophe is written "it's".
bool FitsDoubleQuotes(std::string_view name, std::size_t i) {
  const auto c = static_cast<unsigned char>(name[i]);
  if (IsSafe(c) || c == ' ' || c == '\'' || c >= 0x80) return true;
  // Further into the name they rule out the double-quoted form, so it's#1 is written 'it'\''s#1'.
  if (c == '#' || c == '~') return i == 0;
  if (c == '{' || c == '}') return name.size() == 1;
  return false;
}

std::string Plural(int count, const char* one, const char* many) {
  return "WARNING: " + std::to_string(count) + ' ' + (count == 1 ? one : many);
}

}  // namespace

// Works in two passes: the first only finds out which form the name needs, the second builds the
// single-quoted form when neither the bare nor the double-quoted one will do.
std::string QuotedName(std::string_view name) {
  // Without quotes an empty name would vanish from the message.
  if (name.empty()) return "''";
  bool quotes = false, escapes = false, apostrophe = false, double_quotes_fit = true;
  for (std::size_t i = 0; i < name.size();) {
    const int length = PrintableSequence(name, i);
    if (length == 0) {
      escapes = true;
      // Only one byte is skipped, so a valid character right after a stray byte is still
      // recognised.
      ++i;
      continue;
    }
    // The shell's special characters are all ASCII, so longer sequences have no say in the
    // quoting.
    if (length == 1) {
      quotes = quotes || NeedsQuotes(name, i);
      double_quotes_fit = double_quotes_fit && FitsDoubleQuotes(name, i);
      apostrophe = apostrophe || name[i] == '\'';
    }
    i += length;
  }
  if (!quotes && !escapes) return std::string(name);
  if (!escapes && apostrophe && double_quotes_fit) return '"' + std::string(name) + '"';

  // Single quotes throughout; an apostrophe as '\'' and unprintable bytes in $'...' runs.
  std::string result = "'";
  bool in_escapes = false;
  for (std::size_t i = 0; i < name.size();) {
    const int length = PrintableSequence(name, i);
    if (length == 0) {
      // Closes the plain quotes and opens $'...'. A name of a, line break, b grows from 'a to
      // 'a'$'\n and, with the '' added before b, ends as 'a'$'\n''b'.
      if (!in_escapes) result += "'$'";
      in_escapes = true;
      result += EscapeByte(static_cast<unsigned char>(name[i]));
      ++i;
      continue;
    }
    if (name[i] == '\'') {
      // Its first quote closes whichever form is open and its last one reopens plain quotes, so no
      // extra '' is needed after an escape.
      result += "'\\''";
      in_escapes = false;
    } else {
      if (in_escapes) result += "''";
      in_escapes = false;
      result += name.substr(i, static_cast<std::size_t>(length));
    }
    i += length;
  }
  result += '\'';
  return result;
}

std::string ReportedName(std::string_view name) {
  // Only a line break triggers escaping; a name with just a backslash or a carriage return is
  // returned unchanged. The leading backslash tells the two cases apart for whoever parses the
  // line.
  if (name.find('\n') == std::string_view::npos) return std::string(name);
  std::string result = "\\";
  for (char c : name) switch (c) {
      case '\\': result += "\\\\"; break;
      case '\n': result += "\\n"; break;
      case '\r': result += "\\r"; break;
      default: result += c;
    }
  return result;
}

std::string ChecksumFileDisplayName(std::string_view checksum_file_path) {
  return checksum_file_path == "-" ? std::string("standard input") : std::string(checksum_file_path);
}

CheckTeller::CheckTeller(std::string_view checksum_file_path, const CheckReportOptions& options,
                         std::string_view algorithm)
    : options_(options),
      checksum_file_path_(checksum_file_path),
      file_name_(QuotedName(ChecksumFileDisplayName(checksum_file_path))),
      algorithm_(algorithm) {}

void CheckTeller::Err(std::string_view text) {
  std::string line = options_.program;
  line += ": ";
  line += text;
  lines_.push_back({true, std::move(line)});
}

void CheckTeller::Out(std::string text) { lines_.push_back({false, std::move(text)}); }

// Improperly formatted lines are told with --warn, in coreutils' words with the type when
// the option or the list's name tells it; an algorithm Digestor lacks is told once per
// file in any case but --status, since no option of coreutils covers it.
void CheckTeller::Problem(const ChecksumProblem& p) {
  const std::string where = file_name_ + ": " + std::to_string(p.line) + ": ";
  if (p.kind != cpUnsupported) {
    // Nothing is lost from the totals by staying silent here: End gets the number of improper
    // lines from its caller.
    if (options_.verbosity != cbWarn) return;
    // The type named by the problem itself takes precedence over the one known for the whole list.
    const std::string& algorithm = p.algorithm.empty() ? algorithm_ : p.algorithm;
    const std::string type = algorithm.empty() ? std::string() : algorithm + ' ';
    Err(where + "improperly formatted " + type + "checksum line");
    return;
  }
  if (options_.verbosity == cbStatus) return;
  if (std::find(told_algorithms_.begin(), told_algorithms_.end(), p.algorithm) != told_algorithms_.end()) return;
  told_algorithms_.push_back(p.algorithm);
  Err(where + p.algorithm + " checksums are not supported");
}

void CheckTeller::Entry(const ChecksumEntry& entry, const CheckOutcome& o) {
  // Counted before the verdict is looked at, so a list whose files are all missing and ignored
  // still has entries and ends with "no file was verified", not as a list without proper lines.
  ++entries_;
  const bool status = options_.verbosity == cbStatus;
  const std::string name = ReportedName(entry.name);
  switch (o.verdict) {
    case cvMissing:
      // Leaves the other counters untouched, so an ignored file neither fails the check nor helps
      // it pass.
      if (options_.ignore_missing) break;
      [[fallthrough]];
    case cvUnreadable:
    case cvPending:
      ++open_failures_;
      // Told even with cbStatus, which silences just the verdict line that follows.
      Err(QuotedName(entry.name) + ": " + o.reason);
      if (!status) Out(name + ": FAILED open or read");
      break;
    case cvFailed:
      ++mismatched_;
      if (!status) Out(name + ": FAILED");
      break;
    case cvOK:
      ++matched_;
      if (!status && options_.verbosity != cbQuiet) Out(name + ": OK");
      break;
  }
}

void CheckTeller::End(ChecksumFileError error, std::string_view error_message, int improper) {
  // The returns for a list's own error below leave this false.
  passed_ = false;
  // A list read to its end without one entry is no checksum list, as for coreutils.
  if (error == cfNone && entries_ == 0) error = cfNoProperLines;
  switch (error) {
    case cfNone: break;
    case cfCannotOpen: Err(QuotedName(checksum_file_path_) + ": " + std::string(error_message)); return;
    // coreutils' words, without the reason, for a list that opens but cannot be read.
    case cfReadError: Err(file_name_ + ": read error"); return;
    case cfEmpty:
    case cfBinary:
    case cfNoProperLines: Err(file_name_ + ": no properly formatted checksum lines found"); return;
    default: Err(file_name_ + ": " + std::string(error_message)); return;
  }
  // At least one match is required, so a run in which everything was missing and ignored does not
  // pass. Set before the cbStatus return, as Passed() must be right in that mode too.
  passed_ = matched_ > 0 && mismatched_ == 0 && open_failures_ == 0 && (!options_.strict || improper == 0);
  if (options_.verbosity == cbStatus) return;
  if (improper > 0) Err(Plural(improper, "line is improperly formatted", "lines are improperly formatted"));
  if (open_failures_ > 0)
    Err(Plural(open_failures_, "listed file could not be read", "listed files could not be read"));
  if (mismatched_ > 0) Err(Plural(mismatched_, "computed checksum did NOT match", "computed checksums did NOT match"));
  if (options_.ignore_missing && matched_ == 0) Err(file_name_ + ": no file was verified");
}

CheckReporter::CheckReporter(std::string_view checksum_file_path, const ChecksumFileReader& reader,
                             const CheckReportOptions& options)
    : reader_(reader), teller_(checksum_file_path, options) {}

// Relies on the problems being in ascending line order. next_problem_ keeps its place between
// calls, so each problem is told once.
void CheckReporter::TellProblemsBefore(int line) {
  const std::vector<ChecksumProblem>& problems = reader_.Problems();
  while (next_problem_ < problems.size() && problems[next_problem_].line < line)
    teller_.Problem(problems[next_problem_++]);
}

std::vector<ReportLine> CheckReporter::Rest(const ChecksumCheck* check) {
  if (reader_.Error() == cfNone && check)
    for (; next_entry_ < check->EntryCount(); ++next_entry_) {
      TellProblemsBefore(check->Entry(next_entry_).line);
      teller_.Entry(check->Entry(next_entry_), check->Outcome(next_entry_));
    }
  // The problems of a refused list are told when it had any lines at all.
  if (reader_.Error() == cfNone || reader_.Error() == cfNoProperLines || reader_.Error() == cfEmpty)
    TellProblemsBefore(std::numeric_limits<int>::max());
  // With no check and no reader error there are no entries to report, so the list is treated as
  // one without proper lines.
  teller_.End(check || reader_.Error() != cfNone ? reader_.Error() : cfNoProperLines, reader_.ErrorMessage(),
              reader_.ImproperLineCount());
  return teller_.Take();
}

std::vector<ReportLine> ReportChecksumFile(std::string_view checksum_file_path, const ChecksumFileReader& reader,
                                           const ChecksumCheck* check, const CheckReportOptions& options) {
  return CheckReporter(checksum_file_path, reader, options).Rest(check);
}

bool ChecksumFilePassed(const ChecksumFileReader& reader, const ChecksumCheck* check,
                        const CheckReportOptions& options) {
  if (reader.Error() != cfNone || !check || check->EntryCount() == 0) return false;
  const CheckSummary s = check->Summary();
  // A pending entry counts as not read, matching what CheckTeller::Entry does with cvPending.
  const int open_failures = s.unreadable + s.pending + (options.ignore_missing ? 0 : s.missing);
  return s.ok > 0 && s.failed == 0 && open_failures == 0 && (!options.strict || reader.ImproperLineCount() == 0);
}

int CheckExitStatus(bool all_passed) { return all_passed ? 0 : 1; }
