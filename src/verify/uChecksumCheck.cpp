#include "uChecksumCheck.h"

#include "uChecksumAlgorithms.h"
#include "uChecksumNames.h"

#include <QHash>

TChecksumCheck::TChecksumCheck(std::vector<TChecksumEntry> Entries, const QByteArray& Folder)
    : FEntries(std::move(Entries)), FOutcomes(FEntries.size()) {
  QHash<QByteArray, int> FileByPath;
  FFileOfEntry.reserve(FEntries.size());
  for (size_t I = 0; I < FEntries.size(); ++I) {
    const QByteArray Path = ResolveListedName(FEntries[I].Name, Folder);
    auto Found = FileByPath.constFind(Path);
    int FileIndex;
    if (Found == FileByPath.cend()) {
      FileIndex = static_cast<int>(FFiles.size());
      FileByPath.insert(Path, FileIndex);
      FFiles.push_back({Path, {}, {}});
    } else {
      FileIndex = *Found;
    }
    TCheckFile& File = FFiles[static_cast<size_t>(FileIndex)];
    File.Types = THashTypes::FromMask(File.Types.Mask() | FEntries[I].Candidates.Mask());
    File.Entries.push_back(static_cast<int>(I));
    FFileOfEntry.push_back(FileIndex);
  }
}

TCheckOutcome JudgeEntry(const TChecksumEntry& Entry, const THashList& Digests, std::int64_t FileSize) {
  if (Entry.Size >= 0 && FileSize >= 0 && Entry.Size != FileSize) return {cvFailed, htNone, {}};
  THashTypes Matched, MatchedAlternate;
  ForEachHashType([&](THashType T) {
    if (!Entry.Candidates.Contains(T) || !Digests.HasDigest(T)) return;
    if (SameDigest(Digests.GetDigest(T).toStdString(), Entry.Digest.toStdString())) {
      Matched.Include(T);
    } else if (const QString Other = Digests.AlternateDigest(T);
               !Other.isEmpty() && SameDigest(Other.toStdString(), Entry.Digest.toStdString())) {
      // ED2K of whole chunks as rhash writes it.
      Matched.Include(T);
      MatchedAlternate.Include(T);
    }
  });
  if (Matched.IsEmpty()) return {cvFailed, htNone, {}};
  const THashType Type = PreferredMatch(Matched);
  return {cvOK, Type, {}, MatchedAlternate.Contains(Type)};
}

void TChecksumCheck::SetDigests(int FileIndex, const THashList& Digests, std::int64_t FileSize) {
  for (int E : FFiles[static_cast<size_t>(FileIndex)].Entries)
    FOutcomes[static_cast<size_t>(E)] = JudgeEntry(FEntries[static_cast<size_t>(E)], Digests, FileSize);
}

void TChecksumCheck::SetFailure(int FileIndex, bool Missing, const QString& Reason) {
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
