/*
 * Groups a list's lines by the file they name, so that one reading serves them all, and spreads a
 * file's failure back over its lines.
 */
#include "checksum_check.h"

#include "checksum_algorithms.h"
#include "checksum_names.h"

#include <unordered_map>

// outcomes_ is sized from entries_, so entries_ must stay declared before it.
ChecksumCheck::ChecksumCheck(std::vector<ChecksumEntry> entries, std::string_view folder)
    : entries_(std::move(entries)), outcomes_(entries_.size()) {
  std::unordered_map<std::string, int> file_by_path;
  file_of_entry_.reserve(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    std::string path = ResolveListedName(entries_[i].name, folder);
    // The index is the place the new file is about to take; a path seen before keeps its first
    // one. Lines naming a, b, a get files 0, 1, 0.
    const auto [found, added] = file_by_path.try_emplace(path, static_cast<int>(files_.size()));
    const int file_index = found->second;
    if (added) files_.push_back({std::move(path), {}, {}});
    CheckFile& file = files_[static_cast<size_t>(file_index)];
    file.types = HashTypeSet::FromMask(file.types.Mask() | entries_[i].candidates.Mask());
    file.entries.push_back(static_cast<int>(i));
    file_of_entry_.push_back(file_index);
  }
}

void ChecksumCheck::SetFailure(int file_index, bool missing, const std::string& reason) {
  for (int e : files_[static_cast<size_t>(file_index)].entries)
    outcomes_[static_cast<size_t>(e)] = {missing ? cvMissing : cvUnreadable, htNone, reason};
}

// Counted afresh on each call, so it can be asked midway, with unreported lines under pending.
CheckSummary ChecksumCheck::Summary() const {
  CheckSummary s;
  s.entries = EntryCount();
  for (const CheckOutcome& o : outcomes_) switch (o.verdict) {
      case cvPending: ++s.pending; break;
      case cvOK: ++s.ok; break;
      case cvFailed: ++s.failed; break;
      case cvMissing: ++s.missing; break;
      case cvUnreadable: ++s.unreadable; break;
    }
  return s;
}
