#include "checksum_check.h"

#include "checksum_algorithms.h"
#include "checksum_names.h"

#include <unordered_map>

ChecksumCheck::ChecksumCheck(std::vector<ChecksumEntry> Entries, std::string_view Folder)
    : entries_(std::move(Entries)), outcomes_(entries_.size()) {
  std::unordered_map<std::string, int> file_by_path;
  file_of_entry_.reserve(entries_.size());
  for (size_t I = 0; I < entries_.size(); ++I) {
    std::string Path = ResolveListedName(entries_[I].Name, Folder);
    const auto [Found, Added] = file_by_path.try_emplace(Path, static_cast<int>(files_.size()));
    const int FileIndex = Found->second;
    if (Added) files_.push_back({std::move(Path), {}, {}});
    CheckFile& File = files_[static_cast<size_t>(FileIndex)];
    File.Types = THashTypes::FromMask(File.Types.Mask() | entries_[I].Candidates.Mask());
    File.Entries.push_back(static_cast<int>(I));
    file_of_entry_.push_back(FileIndex);
  }
}

void ChecksumCheck::SetFailure(int FileIndex, bool Missing, const std::string& Reason) {
  for (int E : files_[static_cast<size_t>(FileIndex)].Entries)
    outcomes_[static_cast<size_t>(E)] = {Missing ? cvMissing : cvUnreadable, htNone, Reason};
}

CheckSummary ChecksumCheck::Summary() const {
  CheckSummary S;
  S.Entries = EntryCount();
  for (const CheckOutcome& O : outcomes_) switch (O.Verdict) {
      case cvPending: ++S.Pending; break;
      case cvOK: ++S.OK; break;
      case cvFailed: ++S.Failed; break;
      case cvMissing: ++S.Missing; break;
      case cvUnreadable: ++S.Unreadable; break;
    }
  return S;
}
