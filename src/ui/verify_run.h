// One checksum file verified in the main window: the list read on a thread of its own (a
// FIFO or a slow pipe never holds up the window), the files it lists, each queued once
// with only the types its lines need, and the verdict of each file as the window's log
// reports it done. Plain logic, driven by the window and by tests without one.
//
// A line whose digest length fits several types (32 digits: MD5, MD4, RIPEMD-128, ...)
// is tried with its likely type first; only a file that fails it is read again with the
// other candidates, so an MD5 list never costs an MD2 pass over every file.
//
// The window's queue also carries whatever the user adds meanwhile, so a finished record
// is matched to a listed file by its path, and only when it holds every digest the file
// needs (the same file hashed earlier with fewer types is not taken).
#pragma once

#include "checksum_check.h"
#include "checksum_file.h"
#include "hash_list.h"
#include "resource_strings.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

DIGESTOR_RESOURCESTRING(sverifyingfile, "uVerifyRun", "Verifying \"%s\": %d files");
DIGESTOR_RESOURCESTRING(sverifyentryfailed, "uVerifyRun", "FAILED: %s");
DIGESTOR_RESOURCESTRING(sverifyentrymissing, "uVerifyRun", "MISSING: %s");
DIGESTOR_RESOURCESTRING(sverifyentryunreadable, "uVerifyRun", "UNREADABLE: %s (%s)");
DIGESTOR_RESOURCESTRING(sverifysummary, "uVerifyRun", "Verified %d files: %d OK, %d failed, %d missing");
DIGESTOR_RESOURCESTRING(sverifynotchecked, "uVerifyRun", "Not checked (cancelled): %d files");
DIGESTOR_RESOURCESTRING(sverifyimproperlines, "uVerifyRun", "Lines of the checksum file that could not be read: %d");
DIGESTOR_RESOURCESTRING(sverifycannotread, "uVerifyRun", "Cannot verify \"%s\". %s");
DIGESTOR_RESOURCESTRING(sverifyreading, "uVerifyRun", "Reading the checksum file \"%s\"...");
DIGESTOR_RESOURCESTRING(sverifyrelativeto, "uVerifyRun", "Names are relative to \"%s\"");
DIGESTOR_RESOURCESTRING(sverifyreadingcancelled, "uVerifyRun", "Cancelled while reading the checksum file \"%s\"");
DIGESTOR_RESOURCESTRING(scrcnamescaption, "uVerifyRun", "CRC-32 in the file names");
DIGESTOR_RESOURCESTRING(scrcnameschecking, "uVerifyRun", "Checking the CRC-32 in the names of %d files");
DIGESTOR_RESOURCESTRING(scrcnamesnone, "uVerifyRun", "No CRC-32 in the name: %s");
DIGESTOR_RESOURCESTRING(sverifyunlisted, "uVerifyRun",
                        "%d more files did not pass; the log viewer lists them all (Show Files That Did Not Pass)");
DIGESTOR_RESOURCESTRING(schoosercrcnames, "uVerifyRun", "Check the CRC-32 in file names");

void RegisterVerifyRunStrings();

// The tally of a check by listed file. A file is OK when every line naming it matched,
// failed when a line did not match or the file could not be read (it is there, so it is
// not missing: the message names the reason), missing when it is not there.
struct VerifyTally {
  int files = 0;
  int ok = 0;
  int failed = 0;
  int missing = 0;
  int not_checked = 0;  // still pending: skipped or cancelled
  int Verified() const { return ok + failed + missing; }
  bool Passed() const { return files > 0 && ok == files; }
};

// What became of one listed file.
struct VerifyFileResult {
  int file_index = -1;
  CheckVerdict verdict = cvPending;
  QString name;    // the first listed name, readable (see PathForDisplay)
  QString reason;  // cvMissing, cvUnreadable: the system's reason
  // cvPending: the file failed its likely types and is to be read again with these.
  HashTypeSet retry_types;
};

// Why a file the worker could not read failed: Missing when nothing is there, else the
// system's reason (a permission, a folder) or the worker's text without its class name.
struct ListedFailure {
  bool missing = false;
  QString reason;
};
ListedFailure DescribeListedFailure(const QString& path, const QString& worker_text);

// The listed files to queue next: consecutive ones that need the same types.
struct VerifyBatch {
  QStringList paths;  // carried names
  HashTypeSet types;
};

// The type a line is tried with first: the reader's likely type (the tag's or the list
// name's, else the most common of its length: MD5 for 32 digits, SHA-256 for 64, ...).
HashType LikelyChecksumType(const ChecksumEntry& entry);

// Reading threads of checksum lists still running, in the whole process.
int VerifyReadingsRunning();

class VerifyRun {
 public:
  // Reads the checksum file at Path (a carried name) at once; a file the reader refuses
  // leaves the run without files and its message in ErrorMessage.
  explicit VerifyRun(const QString& path);
  // A run over entries made by the program (the CRC-32 in file names): absolute names,
  // nothing to read. Title stands in for the checksum file's name.
  VerifyRun(const QString& title, std::vector<ChecksumEntry> entries);
  // With Deferred, nothing is read until StartReading.
  enum DeferredStart { Deferred };
  VerifyRun(const QString& path, DeferredStart);
  // Abandons a reading still under way.
  ~VerifyRun();
  VerifyRun(const VerifyRun&) = delete;
  VerifyRun& operator=(const VerifyRun&) = delete;

  // Reads the list on a thread of its own; Ready tells when it is done.
  void StartReading();
  // The list is read and resolved: from then on the run is complete in itself.
  bool Ready();
  // Stops a reading that is still under way: the thread gives up at its next line, and a
  // FIFO still waiting for a writer is given an empty one. The run stays not Ready.
  void AbandonReading();

  const QString& Path() const { return path_; }
  // Made from the CRC-32 in file names, not read from a checksum file.
  bool FromNames() const { return from_names_; }
  bool Refused() const { return error_ != cfNone; }
  // The reader's message, naming the checksum file.
  QString ErrorMessage() const;
  int ImproperLineCount() const { return improper_; }
  const ChecksumCheck& Check() const { return *check_; }
  // The folder relative names were resolved against; empty when every name is absolute.
  QString RelativeTo() const { return relative_to_; }

  // The carried paths to queue, each listed file once, in the checksum file's order.
  QStringList PathsToQueue() const;
  // Every type the lines may need.
  HashTypeSet Types() const { return types_; }
  // The types a listed file is read with first: the likely type of each of its lines.
  HashTypeSet FirstTypes(int file_index) const { return first_types_[static_cast<size_t>(file_index)]; }
  // The next files to queue, at most MaxCount, consecutive ones with the same first types;
  // false when every file has been handed out.
  bool NextBatch(int max_count, VerifyBatch& batch);
  bool AllQueued() const { return next_to_queue_ >= first_types_.size(); }
  // Nothing more is handed out (the check was cancelled).
  void StopQueueing() { next_to_queue_ = first_types_.size(); }

  // A listed file that has not got its verdict yet has this path.
  bool Awaits(const QString& path) const { return pending_.contains(path); }
  // The record is done: hashed (with its digests) or failed (WorkerText is the worker's
  // error). True with Result filled when the record decides one of the files still
  // awaited, or sends it to be read again (cvPending with RetryTypes); a cancelled record
  // (no digests, no error) decides nothing.
  bool TakeRecord(const HashedFile& record, const QString& worker_text, VerifyFileResult& result);
  bool Complete() const { return pending_.isEmpty(); }

  VerifyTally Tally() const;
  // The closing line: "Verified N files: X OK, Y failed, Z missing".
  QString SummaryText() const;

  struct Reading;  // the state shared with the reading thread

  // The window's marks: the check was announced in the messages; the reading was said to
  // take a while.
  bool announced = false;
  bool reading_told = false;
  int listed_lines = 0;    // verdict lines in the messages
  int unlisted_lines = 0;  // files that did not pass beyond those
  QElapsedTimer since;     // from the start of the reading

 private:
  void Take(Reading& taken);
  VerifyFileResult Decide(int file_index) const;

  QString path_;
  bool from_names_ = false;
  std::shared_ptr<Reading> reading_;
  bool ready_ = false;
  ChecksumFileError error_ = cfNone;
  QString error_message_;
  int improper_ = 0;
  QString relative_to_;
  std::unique_ptr<ChecksumCheck> check_;
  HashTypeSet types_;
  std::vector<HashTypeSet> first_types_;
  std::size_t next_to_queue_ = 0;
  QHash<QString, int> pending_;           // carried path -> index in Check().Files()
  QHash<int, DigestList> first_digests_;  // files read again: the digests of the first reading
  QHash<int, HashTypeSet> retrying_;      // files read again: with these types
  std::vector<CheckVerdict> file_verdicts_;
};
