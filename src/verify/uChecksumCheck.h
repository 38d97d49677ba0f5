// The check of one checksum file: which files to read (each once, with every type its
// lines need) and, once their digests or failures are known, the verdict of each line.
#pragma once

#include "uChecksumFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class THashList;  // the digests the worker computed for a file

enum TCheckVerdict : int {
  cvPending = 0,  // its file has not been reported yet
  cvOK,
  cvFailed,      // the digest differs
  cvMissing,     // the file is not there
  cvUnreadable,  // there, but could not be read (Reason says why)
};

// One file to read.
struct TCheckFile {
  std::string Path;          // resolved, the system's bytes
  THashTypes Types;          // every candidate type of every line naming the file
  std::vector<int> Entries;  // indexes of the lines that name it, in file order
};

// The outcome of one line.
struct TCheckOutcome {
  TCheckVerdict Verdict = cvPending;
  THashType Matched = htNone;  // cvOK: the type whose digest matched
  std::string Reason;          // cvMissing, cvUnreadable: the system's reason
  bool Alternate = false;      // cvOK: Matched's other variant matched (THashList::AlternateDigest)
};

struct TCheckSummary {
  int Entries = 0;
  int OK = 0;
  int Failed = 0;
  int Missing = 0;
  int Unreadable = 0;
  int Pending = 0;
};

class TChecksumCheck {
 public:
  // Entries as the reader gave them; Folder is the checksum file's (ChecksumFileFolder).
  TChecksumCheck(std::vector<TChecksumEntry> Entries, std::string_view Folder);

  const std::vector<TCheckFile>& Files() const { return FFiles; }
  int EntryCount() const { return static_cast<int>(FEntries.size()); }
  const TChecksumEntry& Entry(int Index) const { return FEntries[static_cast<size_t>(Index)]; }
  const TCheckOutcome& Outcome(int Index) const { return FOutcomes[static_cast<size_t>(Index)]; }
  // The index in Files() of the file an entry names.
  int FileOf(int EntryIndex) const { return FFileOfEntry[static_cast<size_t>(EntryIndex)]; }

  // The file at FileIndex was read: every line naming it gets its verdict. FileSize: the
  // size read (-1 unknown), compared with the size a line gives.
  void SetDigests(int FileIndex, const THashList& Digests, std::int64_t FileSize = -1);
  // The file at FileIndex could not be read; Missing when it is not there at all.
  void SetFailure(int FileIndex, bool Missing, const std::string& Reason);

  TCheckSummary Summary() const;

 private:
  std::vector<TChecksumEntry> FEntries;
  std::vector<TCheckOutcome> FOutcomes;
  std::vector<TCheckFile> FFiles;
  std::vector<int> FFileOfEntry;
};

// The verdict of one line against the digests of its file: OK with the matching type
// (the preferred one when several candidates match), or FAILED. A line that gives the
// file's size (hashdeep, magnet, ED2K links) fails when FileSize is known and differs.
TCheckOutcome JudgeEntry(const TChecksumEntry& Entry, const THashList& Digests, std::int64_t FileSize = -1);
