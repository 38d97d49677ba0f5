/*
 * Groups the entries of one checksum file by resolved path, so that a file listed twice is read
 * once, then hands a file's failure to its entries and counts the verdicts.
 */
#include "uChecksumCheck.h"

#include "uChecksumAlgorithms.h"
#include "uChecksumNames.h"

#include <unordered_map>

// FEntries is declared before FOutcomes, so it is already filled when its size sets the number of
// outcomes, all pending at first.
TChecksumCheck::TChecksumCheck(std::vector<TChecksumEntry> Entries, std::string_view Folder)
    : FEntries(std::move(Entries)), FOutcomes(FEntries.size()) {
  std::unordered_map<std::string, int> file_by_path;
  FFileOfEntry.reserve(FEntries.size());
  for (size_t I = 0; I < FEntries.size(); ++I) {
    std::string Path = ResolveListedName(FEntries[I].Name, Folder);
    // A path seen before keeps its first index: names a, b, a give files 0, 1, 0. The map copies
    // Path, which leaves it free to be moved below.
    const auto [Found, Added] = file_by_path.try_emplace(Path, static_cast<int>(FFiles.size()));
    const int FileIndex = Found->second;
    if (Added) FFiles.push_back({std::move(Path), {}, {}});
    TCheckFile& File = FFiles[static_cast<size_t>(FileIndex)];
    File.Types = THashTypes::FromMask(File.Types.Mask() | FEntries[I].Candidates.Mask());
    File.Entries.push_back(static_cast<int>(I));
    FFileOfEntry.push_back(FileIndex);
  }
}

// FileIndex must be a valid index into Files(), as it is not checked.
void TChecksumCheck::SetFailure(int FileIndex, bool Missing, const std::string& Reason) {
  for (int E : FFiles[static_cast<size_t>(FileIndex)].Entries)
    FOutcomes[static_cast<size_t>(E)] = {Missing ? cvMissing : cvUnreadable, htNone, Reason};
}

TCheckSummary TChecksumCheck::Summary() const {
  TCheckSummary S;
  S.Entries = EntryCount();
  for (const TCheckOutcome& O : FOutcomes) switch (O.Verdict) {
      case cvPending: ++S.Pending; break;
      case cvOK: ++S.OK; break;
      case cvFailed: ++S.Failed; break;
      case cvMissing: ++S.Missing; break;
      case cvUnreadable: ++S.Unreadable; break;
    }
  return S;
}
