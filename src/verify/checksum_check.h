// The check of one checksum file: which files to read (each once, with every type its
// lines need) and, once their digests or failures are known, the verdict of each line.
#pragma once

#include "checksum_file.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DigestList;  // the digests the worker computed for a file

enum CheckVerdict : int {
  cvPending = 0,  // its file has not been reported yet
  cvOK,
  cvFailed,      // the digest differs
  cvMissing,     // the file is not there
  cvUnreadable,  // there, but could not be read (Reason says why)
};

// One file to read.
struct CheckFile {
  std::string path;          // resolved, the system's bytes
  HashTypeSet types;         // every candidate type of every line naming the file
  std::vector<int> entries;  // indexes of the lines that name it, in file order
};

// The outcome of one line.
struct CheckOutcome {
  CheckVerdict verdict = cvPending;
  HashType matched = htNone;  // cvOK: the type whose digest matched
  std::string reason;         // cvMissing, cvUnreadable: the system's reason
  bool alternate = false;     // cvOK: Matched's other variant matched (DigestList::AlternateDigest)
};

struct CheckSummary {
  int entries = 0;
  int ok = 0;
  int failed = 0;
  int missing = 0;
  int unreadable = 0;
  int pending = 0;
};

class ChecksumCheck {
 public:
  // Entries as the reader gave them; Folder is the checksum file's (ChecksumFileFolder).
  ChecksumCheck(std::vector<ChecksumEntry> entries, std::string_view folder);

  const std::vector<CheckFile>& Files() const { return files_; }
  int EntryCount() const { return static_cast<int>(entries_.size()); }
  const ChecksumEntry& Entry(int index) const { return entries_[static_cast<size_t>(index)]; }
  const CheckOutcome& Outcome(int index) const { return outcomes_[static_cast<size_t>(index)]; }
  // The index in Files() of the file an entry names.
  int FileOf(int entry_index) const { return file_of_entry_[static_cast<size_t>(entry_index)]; }

  // The file at FileIndex was read: every line naming it gets its verdict. FileSize: the
  // size read (-1 unknown), compared with the size a line gives.
  void SetDigests(int file_index, const DigestList& digests, std::int64_t file_size = -1);
  // The file at FileIndex could not be read; Missing when it is not there at all.
  void SetFailure(int file_index, bool missing, const std::string& reason);

  CheckSummary Summary() const;

 private:
  std::vector<ChecksumEntry> entries_;
  std::vector<CheckOutcome> outcomes_;
  std::vector<CheckFile> files_;
  std::vector<int> file_of_entry_;
};

// The verdict of one line against the digests of its file: OK with the matching type
// (the preferred one when several candidates match), or FAILED. A line that gives the
// file's size (hashdeep, magnet, ED2K links) fails when FileSize is known and differs.
CheckOutcome JudgeEntry(const ChecksumEntry& entry, const DigestList& digests, std::int64_t file_size = -1);
