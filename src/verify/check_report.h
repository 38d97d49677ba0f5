// The report of a check in the words of coreutils' "sha256sum -c" (9.1), so that a script
// can swap one for the other: a verdict line per entry on standard output, failures and
// the closing warnings on standard error, the exit status, and the options that change
// them. These texts are an interface for scripts and are not translated.
#pragma once

#include "checksum_check.h"
#include "checksum_file.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// --quiet, --status and --warn: the last one given wins, as in coreutils.
enum CheckVerbosity : int {
  cbNormal = 0,
  cbQuiet,   // no "OK" lines
  cbStatus,  // no verdict lines and no warnings; only the exit status (and open errors) tell
  cbWarn,    // also a line for every improperly formatted line
};

struct CheckReportOptions {
  CheckVerbosity verbosity = cbNormal;
  bool ignore_missing = false;           // a missing file is neither reported nor a failure
  bool strict = false;                   // an improperly formatted line makes the check fail
  std::string program = "digestor-cli";  // the prefix of every standard-error line
};

struct ReportLine {
  bool to_stderr = false;
  std::string text;  // without the line break
};

// A listed name on standard output: as it is, or, when it holds a line break, with a
// leading "\" and "\\", "\n", "\r" escaped.
std::string ReportedName(std::string_view name);
// A name in a standard-error message, quoted for the shell when it needs it: a, 'b c',
// "it's", 'a'$'\n''b' (the quoting of coreutils' messages in a UTF-8 locale).
std::string QuotedName(std::string_view name);
// The name coreutils gives a checksum file in messages ("standard input" for "-").
std::string ChecksumFileDisplayName(std::string_view checksum_file_path);

// The report of one checksum file, told line by line in the list's order as the lines
// are decided: a problem line when it comes (the improperly formatted ones with cbWarn,
// each algorithm Digestor lacks once), each entry with its outcome, and at the end the
// list's own error or the closing warnings. It holds counts only, whatever the length.
class CheckTeller {
 public:
  // Options must outlive the teller. Algorithm: the type every line of the list is of,
  // when --type or the list's name tells it, named in its improperly formatted lines.
  CheckTeller(std::string_view checksum_file_path, const CheckReportOptions& options, std::string_view algorithm = {});
  void Problem(const ChecksumProblem& problem);
  void Entry(const ChecksumEntry& entry, const CheckOutcome& outcome);
  // The list could not be read (cfNone: it was read to its end); ImproperLines as the
  // reader counted them. Entries: whether any line was an entry.
  void End(ChecksumFileError error, std::string_view error_message, int improper_lines);
  // The lines told since the previous call.
  std::vector<ReportLine> Take() { return std::exchange(lines_, {}); }
  // The same, appended to Into; the teller keeps its storage for the next lines.
  void TakeInto(std::vector<ReportLine>& into) {
    for (ReportLine& l : lines_) into.push_back(std::move(l));
    lines_.clear();
  }
  // After End: the list had entries, none failed or could not be read (missing ones aside
  // with IgnoreMissing), at least one matched, and with Strict no line was improperly
  // formatted.
  bool Passed() const { return passed_; }
  int EntryCount() const { return entries_; }

 private:
  void Err(std::string_view text);
  void Out(std::string text);

  const CheckReportOptions& options_;
  const std::string checksum_file_path_;
  const std::string file_name_;  // as messages name it
  const std::string algorithm_;
  std::vector<ReportLine> lines_;
  std::vector<std::string> told_algorithms_;
  int entries_ = 0, mismatched_ = 0, open_failures_ = 0, matched_ = 0;
  bool passed_ = false;
};

// The report of a whole checksum file read with ChecksumFileReader, in line order as
// coreutils reports: each entry with the problem lines before it, then the closing
// warnings (ReportChecksumFile below).
class CheckReporter {
 public:
  // Reader and Options must outlive the reporter.
  CheckReporter(std::string_view checksum_file_path, const ChecksumFileReader& reader,
                const CheckReportOptions& options);
  // Everything not told yet: the remaining entries (a pending one as not read) and the
  // closing warnings; the reader's one message when it refused the file.
  std::vector<ReportLine> Rest(const ChecksumCheck* check);

 private:
  void TellProblemsBefore(int line);

  const ChecksumFileReader& reader_;
  CheckTeller teller_;
  int next_entry_ = 0;
  size_t next_problem_ = 0;
};

// Every line of the report of one checksum file, in order: for each entry its failure
// on standard error and its verdict; with cbWarn the improperly formatted lines in
// their places; then the closing warnings. A file the reader refused gives its one
// message. Check may be null when the reader failed.
std::vector<ReportLine> ReportChecksumFile(std::string_view checksum_file_path, const ChecksumFileReader& reader,
                                           const ChecksumCheck* check, const CheckReportOptions& options);
// True when the file passed: it had entries, none failed or could not be read (missing
// ones aside with IgnoreMissing), at least one matched, and with Strict no line was
// improperly formatted. The exit status is 0 when every checksum file passed, else 1.
bool ChecksumFilePassed(const ChecksumFileReader& reader, const ChecksumCheck* check,
                        const CheckReportOptions& options);
int CheckExitStatus(bool all_passed);
