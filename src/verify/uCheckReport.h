// The report of a check in the words of coreutils' "sha256sum -c" (9.1), so that a script
// can swap one for the other: a verdict line per entry on standard output, failures and
// the closing warnings on standard error, the exit status, and the options that change
// them. These texts are an interface for scripts and are not translated.
#pragma once

#include "uChecksumCheck.h"
#include "uChecksumFile.h"

#include <QByteArray>
#include <vector>

// --quiet, --status and --warn: the last one given wins, as in coreutils.
enum TCheckVerbosity : int {
  cbNormal = 0,
  cbQuiet,   // no "OK" lines
  cbStatus,  // no verdict lines and no warnings; only the exit status (and open errors) tell
  cbWarn,    // also a line for every improperly formatted line
};

struct TCheckReportOptions {
  TCheckVerbosity Verbosity = cbNormal;
  bool IgnoreMissing = false;  // a missing file is neither reported nor a failure
  bool Strict = false;         // an improperly formatted line makes the check fail
  QByteArray Program = "digestor-cli";  // the prefix of every standard-error line
};

struct TReportLine {
  bool ToStdErr = false;
  QByteArray Text;  // without the line break
};

// A listed name on standard output: as it is, or, when it holds a line break, with a
// leading "\" and "\\", "\n", "\r" escaped.
QByteArray ReportedName(const QByteArray& Name);
// A name in a standard-error message, quoted for the shell when it needs it: a, 'b c',
// "it's", 'a'$'\n''b' (the quoting of coreutils' messages in a UTF-8 locale).
QByteArray QuotedName(const QByteArray& Name);
// The name coreutils gives a checksum file in messages ("standard input" for "-").
QByteArray ChecksumFileDisplayName(const QByteArray& ChecksumFilePath);

// Every line of the report of one checksum file, in order: for each entry its failure
// on standard error and its verdict; with cbWarn the improperly formatted lines in
// their places; then the closing warnings. A file the reader refused gives its one
// message. Check may be null when the reader failed.
std::vector<TReportLine> ReportChecksumFile(const QByteArray& ChecksumFilePath, const TChecksumFileReader& Reader,
                                            const TChecksumCheck* Check, const TCheckReportOptions& Options);
// True when the file passed: it had entries, none failed or could not be read (missing
// ones aside with IgnoreMissing), at least one matched, and with Strict no line was
// improperly formatted. The exit status is 0 when every checksum file passed, else 1.
bool ChecksumFilePassed(const TChecksumFileReader& Reader, const TChecksumCheck* Check,
                        const TCheckReportOptions& Options);
int CheckExitStatus(bool AllPassed);
