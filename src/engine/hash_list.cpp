/*
 * Keeps digest texts packed in one vector, where the set of present types gives each text its
 * place, and keeps hashed files in a log that owns them. SetDigest and SetAlternateDigest write
 * through Own, which first parts this list from copies sharing the vector. An alternate digest
 * sits last, after the ranked texts.
 */
#include "hash_list.h"

#include "digestor_errors.h"

#include <atomic>

namespace {
const std::string kNoDigest;
}  // namespace

void DigestList::Clear() {
  hash_types_ = {};
  alternate_type_ = htNone;
  digests_.reset();
}

DigestList::Digests& DigestList::Own() {
  if (!digests_) {
    digests_ = std::make_shared<Digests>();
  } else if (digests_.use_count() != 1) {
    digests_ = std::make_shared<Digests>(*digests_);
  } else {
    // The last other owner let go on another thread: what it read of the digests comes
    // before what this one writes.
    std::atomic_thread_fence(std::memory_order_acquire);
  }
  return *digests_;
}

const std::string& DigestList::GetDigest(HashType hash_type) const {
  return HasDigest(hash_type) ? (*digests_)[Rank(hash_type)] : kNoDigest;
}

void DigestList::SetDigest(HashType hash_type, std::string text) {
  if (hash_type < htNone || hash_type > kLastHashType) return;
  // The alternate belongs to the digest being replaced; the empty text makes this call remove it
  // and add nothing.
  if (hash_type == alternate_type_) SetAlternateDigest(hash_type, {});
  Digests& items = Own();
  if (HasDigest(hash_type)) {
    items[Rank(hash_type)] = std::move(text);
    return;
  }
  // With types 1 and 5 present, type 3 has rank 1 and goes between them. Rank never exceeds the
  // number of types present, so an alternate stays last.
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(Rank(hash_type)), std::move(text));
  hash_types_.Include(hash_type);
}

void DigestList::SetAlternateDigest(HashType hash_type, std::string text) {
  if (hash_type <= htNone || hash_type > kLastHashType) return;
  if (alternate_type_ != htNone) {
    Own().pop_back();
    alternate_type_ = htNone;
  }
  if (text.empty()) return;
  Own().push_back(std::move(text));
  alternate_type_ = hash_type;
}

const std::string& DigestList::AlternateDigest(HashType hash_type) const {
  // A matching alternate_type_ implies a non-empty vector, as the type is set only after the text
  // is pushed, so back() needs no check.
  return hash_type != htNone && hash_type == alternate_type_ ? digests_->back() : kNoDigest;
}

const std::string& DigestList::GetFirstDigest() const {
  for (int t = kFirstHashType; t <= kLastHashType; ++t)
    if (HasDigest(static_cast<HashType>(t))) return GetDigest(static_cast<HashType>(t));
  return kNoDigest;
}

HashType DigestList::FindDigest(const std::string& text) const {
  for (int t = kFirstHashType; t <= kLastHashType; ++t)
    if (HasDigest(static_cast<HashType>(t)) && SameDigest(GetDigest(static_cast<HashType>(t)), text))
      return static_cast<HashType>(t);
  return htNone;
}

// A type held by only one list lands in neither set. If both hold types 1 and 5 and only 5
// differs, Matched gets 1, mismatched gets 5 and the result is false.
bool DigestList::Compare(const DigestList& Other, HashTypeSet& Matched, HashTypeSet& mismatched) const {
  Matched = {};
  mismatched = {};
  bool Any = false, Differs = false;
  ForEachHashType([&](HashType t) {
    if (!HasDigest(t) || !Other.HasDigest(t)) return;
    Any = true;
    if (SameDigest(GetDigest(t), Other.GetDigest(t))) {
      Matched.Include(t);
    } else {
      mismatched.Include(t);
      Differs = true;
    }
  });
  return Any && !Differs;
}

void HashedFile::ReadProperties() {
  if (!GetFileProperties(file_path, properties)) throw DigestorError(Translated(sfailedtoreadfileproperties));
}

int HashFileList::Add(std::unique_ptr<HashedFile> item) {
  items_.push_back(std::move(item));
  return Count() - 1;
}

HashedFile* HashFileList::GetPrevious(const HashedFile* item) const {
  // Searched from the end: the caller nearly always asks about the newest record.
  for (size_t i = items_.size(); i-- > 0;)
    if (items_[i].get() == item) return i > 0 ? items_[i - 1].get() : nullptr;
  return nullptr;
}
