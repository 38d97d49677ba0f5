#include "checksum_check.h"

#include "checksum_algorithms.h"
#include "checksum_names.h"

#include <unordered_map>

ChecksumCheck::ChecksumCheck(std::vector<ChecksumEntry> entries, std::string_view folder)
    : entries_(std::move(entries)), outcomes_(entries_.size()) {
  std::unordered_map<std::string, int> file_by_path;
  file_of_entry_.reserve(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    std::string path = ResolveListedName(entries_[i].Name, folder);
    const auto [Found, Added] = file_by_path.try_emplace(path, static_cast<int>(files_.size()));
    const int file_index = Found->second;
    if (Added) files_.push_back({std::move(path), {}, {}});
    CheckFile& file = files_[static_cast<size_t>(file_index)];
    file.Types = THashTypes::FromMask(file.Types.Mask() | entries_[i].Candidates.Mask());
    file.Entries.push_back(static_cast<int>(i));
    file_of_entry_.push_back(file_index);
  }
}

void ChecksumCheck::SetFailure(int file_index, bool missing, const std::string& reason) {
  for (int e : files_[static_cast<size_t>(file_index)].Entries)
    outcomes_[static_cast<size_t>(e)] = {missing ? cvMissing : cvUnreadable, htNone, reason};
}

CheckSummary ChecksumCheck::Summary() const {
  CheckSummary s;
  s.Entries = EntryCount();
  for (const CheckOutcome& o : outcomes_) switch (o.Verdict) {
      case cvPending: ++s.Pending; break;
      case cvOK: ++s.OK; break;
      case cvFailed: ++s.Failed; break;
      case cvMissing: ++s.Missing; break;
      case cvUnreadable: ++s.Unreadable; break;
    }
  return s;
}
