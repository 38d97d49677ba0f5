// One checksum file verified in the main window: the files it lists, each queued once with
// every type its lines need, and the verdict of each file as the window's log reports it
// done. Plain logic, driven by the window and by tests without one.
//
// The window's queue also carries whatever the user adds meanwhile, so a finished record
// is matched to a listed file by its path, and only when it holds every digest the file
// needs (the same file hashed earlier with fewer types is not taken).
#pragma once

#include "uChecksumCheck.h"
#include "uChecksumFile.h"
#include "uHashList.h"
#include "uResourceStrings.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

DIGESTOR_RESOURCESTRING(sverifyingfile, "uVerifyRun", "Verifying \"%s\": %d files");
DIGESTOR_RESOURCESTRING(sverifyentryfailed, "uVerifyRun", "FAILED: %s");
DIGESTOR_RESOURCESTRING(sverifyentrymissing, "uVerifyRun", "MISSING: %s");
DIGESTOR_RESOURCESTRING(sverifyentryunreadable, "uVerifyRun", "UNREADABLE: %s (%s)");
DIGESTOR_RESOURCESTRING(sverifysummary, "uVerifyRun", "Verified %d files: %d OK, %d failed, %d missing");
DIGESTOR_RESOURCESTRING(sverifynotchecked, "uVerifyRun", "Not checked (cancelled): %d files");
DIGESTOR_RESOURCESTRING(sverifyimproperlines, "uVerifyRun", "Lines of the checksum file that could not be read: %d");
DIGESTOR_RESOURCESTRING(sverifycannotread, "uVerifyRun", "Cannot verify \"%s\". %s");

void RegisterVerifyRunStrings();

// The tally of a check by listed file. A file is OK when every line naming it matched,
// failed when a line did not match or the file could not be read (it is there, so it is
// not missing: the message names the reason), missing when it is not there.
struct TVerifyTally {
  int Files = 0;
  int OK = 0;
  int Failed = 0;
  int Missing = 0;
  int NotChecked = 0;  // still pending: skipped or cancelled
  int Verified() const { return OK + Failed + Missing; }
  bool Passed() const { return Files > 0 && OK == Files; }
};

// What became of one listed file.
struct TVerifyFileResult {
  int FileIndex = -1;
  TCheckVerdict Verdict = cvPending;
  QString Name;    // the first listed name, readable (see PathForDisplay)
  QString Reason;  // cvMissing, cvUnreadable: the system's reason
};

// Why a file the worker could not read failed: Missing when nothing is there, else the
// system's reason (a permission, a folder) or the worker's text without its class name.
struct TListedFailure {
  bool Missing = false;
  QString Reason;
};
TListedFailure DescribeListedFailure(const QString& Path, const QString& WorkerText);

class TVerifyRun {
 public:
  // Reads the checksum file at Path (a carried name); a file the reader refuses leaves
  // the run without files and its message in ErrorMessage.
  explicit TVerifyRun(const QString& Path);

  const QString& Path() const { return FPath; }
  bool Refused() const { return FReader.Error() != cfNone; }
  // The reader's message, naming the checksum file.
  QString ErrorMessage() const;
  int ImproperLineCount() const { return FReader.ImproperLineCount(); }
  const TChecksumCheck& Check() const { return FCheck; }

  // The carried paths to queue, each listed file once, in the checksum file's order.
  QStringList PathsToQueue() const;
  // Every type the lines need.
  THashTypes Types() const { return FTypes; }

  // A listed file that has not got its verdict yet has this path.
  bool Awaits(const QString& Path) const { return FPending.contains(Path); }
  // The record is done: hashed (with its digests) or failed (WorkerText is the worker's
  // error). True with Result filled when the record decides one of the files still
  // awaited; a cancelled record (no digests, no error) decides nothing.
  bool TakeRecord(const THashFile& Record, const QString& WorkerText, TVerifyFileResult& Result);
  bool Complete() const { return FPending.isEmpty(); }

  TVerifyTally Tally() const;
  // The closing line: "Verified N files: X OK, Y failed, Z missing".
  QString SummaryText() const;

 private:
  TVerifyFileResult Decide(int FileIndex) const;

  QString FPath;
  TChecksumFileReader FReader;
  TChecksumCheck FCheck;
  THashTypes FTypes;
  QHash<QString, int> FPending;  // carried path -> index in Check().Files()
  std::vector<TCheckVerdict> FFileVerdicts;
};
