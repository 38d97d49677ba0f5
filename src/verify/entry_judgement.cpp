// The judgement of a listed entry against the digests the worker computed (DigestList).
#include "checksum_algorithms.h"
#include "checksum_check.h"
#include "hash_list.h"

namespace {

// The digest of Type in Digests (its other variant when Alternate, DigestList::AlternateDigest);
// empty when there is none.
const std::string& DigestOf(const DigestList& digests, HashType type, bool alternate) {
  return alternate ? digests.AlternateDigest(type) : digests.GetDigest(type);
}

// Expected (lower- or upper-case hex) equals the digest of Type in Digests, or its other
// variant when Alternate.
bool DigestMatches(const DigestList& digests, HashType type, const std::string& expected, bool alternate) {
  const std::string& digest = DigestOf(digests, type, alternate);
  return !digest.empty() && SameDigest(digest, expected);
}

}  // namespace

CheckOutcome JudgeEntry(const ChecksumEntry& entry, const DigestList& digests, std::int64_t file_size) {
  if (entry.size >= 0 && file_size >= 0 && entry.size != file_size) return {cvFailed, htNone, {}};
  HashTypeSet matched, matched_alternate;
  ForEachHashType([&](HashType t) {
    if (!entry.candidates.Contains(t) || !digests.HasDigest(t)) return;
    if (DigestMatches(digests, t, entry.digest, false)) {
      matched.Include(t);
    } else if (DigestMatches(digests, t, entry.digest, true)) {
      // ED2K of whole chunks as rhash writes it.
      matched.Include(t);
      matched_alternate.Include(t);
    }
  });
  if (matched.IsEmpty()) return {cvFailed, htNone, {}};
  const HashType type = PreferredMatch(matched);
  return {cvOK, type, {}, matched_alternate.Contains(type)};
}

void ChecksumCheck::SetDigests(int file_index, const DigestList& digests, std::int64_t file_size) {
  for (int e : files_[static_cast<size_t>(file_index)].entries)
    outcomes_[static_cast<size_t>(e)] = JudgeEntry(entries_[static_cast<size_t>(e)], digests, file_size);
}
