#include "hash_list.h"

#include "digestor_errors.h"

#include <atomic>

namespace {
const std::string kNoDigest;
}  // namespace

void THashList::Clear() {
  hash_types_ = {};
  alternate_type_ = htNone;
  digests_.reset();
}

THashList::Digests& THashList::Own() {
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

const std::string& THashList::GetDigest(THashType HashType) const {
  return HasDigest(HashType) ? (*digests_)[Rank(HashType)] : kNoDigest;
}

void THashList::SetDigest(THashType HashType, std::string Text) {
  if (HashType < htNone || HashType > LastHashType) return;
  if (HashType == alternate_type_) SetAlternateDigest(HashType, {});
  Digests& Items = Own();
  if (HasDigest(HashType)) {
    Items[Rank(HashType)] = std::move(Text);
    return;
  }
  Items.insert(Items.begin() + static_cast<std::ptrdiff_t>(Rank(HashType)), std::move(Text));
  hash_types_.Include(HashType);
}

void THashList::SetAlternateDigest(THashType HashType, std::string Text) {
  if (HashType <= htNone || HashType > LastHashType) return;
  if (alternate_type_ != htNone) {
    Own().pop_back();
    alternate_type_ = htNone;
  }
  if (Text.empty()) return;
  Own().push_back(std::move(Text));
  alternate_type_ = HashType;
}

const std::string& THashList::AlternateDigest(THashType HashType) const {
  return HashType != htNone && HashType == alternate_type_ ? digests_->back() : kNoDigest;
}

const std::string& THashList::GetFirstDigest() const {
  for (int T = FirstHashType; T <= LastHashType; ++T)
    if (HasDigest(static_cast<THashType>(T))) return GetDigest(static_cast<THashType>(T));
  return kNoDigest;
}

THashType THashList::FindDigest(const std::string& Text) const {
  for (int T = FirstHashType; T <= LastHashType; ++T)
    if (HasDigest(static_cast<THashType>(T)) && SameDigest(GetDigest(static_cast<THashType>(T)), Text))
      return static_cast<THashType>(T);
  return htNone;
}

bool THashList::Compare(const THashList& Other, THashTypes& Matched, THashTypes& Mismatched) const {
  Matched = {};
  Mismatched = {};
  bool Any = false, Differs = false;
  ForEachHashType([&](THashType T) {
    if (!HasDigest(T) || !Other.HasDigest(T)) return;
    Any = true;
    if (SameDigest(GetDigest(T), Other.GetDigest(T))) {
      Matched.Include(T);
    } else {
      Mismatched.Include(T);
      Differs = true;
    }
  });
  return Any && !Differs;
}

void THashFile::ReadProperties() {
  if (!GetFileProperties(FilePath, Properties)) throw DigestorError(Translated(sfailedtoreadfileproperties));
}

int HashFileList::Add(std::unique_ptr<THashFile> Item) {
  items_.push_back(std::move(Item));
  return Count() - 1;
}

THashFile* HashFileList::GetPrevious(const THashFile* Item) const {
  // Searched from the end: the caller nearly always asks about the newest record.
  for (size_t I = items_.size(); I-- > 0;)
    if (items_[I].get() == Item) return I > 0 ? items_[I - 1].get() : nullptr;
  return nullptr;
}
