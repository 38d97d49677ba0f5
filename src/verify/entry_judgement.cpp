// The judgement of a listed entry against the digests the worker computed (THashList).
#include "checksum_algorithms.h"
#include "checksum_check.h"
#include "hash_list.h"

namespace {

// The digest of Type in Digests (its other variant when Alternate, THashList::AlternateDigest);
// empty when there is none.
const std::string& DigestOf(const THashList& Digests, THashType Type, bool Alternate) {
  return Alternate ? Digests.AlternateDigest(Type) : Digests.GetDigest(Type);
}

// Expected (lower- or upper-case hex) equals the digest of Type in Digests, or its other
// variant when Alternate.
bool DigestMatches(const THashList& Digests, THashType Type, const std::string& Expected, bool Alternate) {
  const std::string& Digest = DigestOf(Digests, Type, Alternate);
  return !Digest.empty() && SameDigest(Digest, Expected);
}

}  // namespace

CheckOutcome JudgeEntry(const ChecksumEntry& Entry, const THashList& Digests, std::int64_t FileSize) {
  if (Entry.Size >= 0 && FileSize >= 0 && Entry.Size != FileSize) return {cvFailed, htNone, {}};
  THashTypes Matched, MatchedAlternate;
  ForEachHashType([&](THashType T) {
    if (!Entry.Candidates.Contains(T) || !Digests.HasDigest(T)) return;
    if (DigestMatches(Digests, T, Entry.Digest, false)) {
      Matched.Include(T);
    } else if (DigestMatches(Digests, T, Entry.Digest, true)) {
      // ED2K of whole chunks as rhash writes it.
      Matched.Include(T);
      MatchedAlternate.Include(T);
    }
  });
  if (Matched.IsEmpty()) return {cvFailed, htNone, {}};
  const THashType Type = PreferredMatch(Matched);
  return {cvOK, Type, {}, MatchedAlternate.Contains(Type)};
}

void ChecksumCheck::SetDigests(int FileIndex, const THashList& Digests, std::int64_t FileSize) {
  for (int E : files_[static_cast<size_t>(FileIndex)].Entries)
    outcomes_[static_cast<size_t>(E)] = JudgeEntry(entries_[static_cast<size_t>(E)], Digests, FileSize);
}
