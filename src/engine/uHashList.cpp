/*
 * Keeps the digest texts of one file by hash type, compares two such lists, and holds the file
 * records in order. The texts sit in one list: ordinary digests are addressed by Rank, and
 * FHashTypes says which are present. At most one alternate digest follows them as the last
 * element, marked by FAlternateType, so the list and both markers must change together.
 */
#include "uHashList.h"

#include "uDigestor.h"

void THashList::Clear() {
  FHashTypes = {};
  FAlternateType = htNone;
  FDigests.clear();
}

QString THashList::GetDigest(THashType HashType) const {
  return HasDigest(HashType) ? FDigests[Rank(HashType)] : QString();
}

void THashList::SetDigest(THashType HashType, const QString& Text) {
  if (HashType < htNone || HashType > LastHashType) return;
  // A type is not kept in both roles: its alternate text is dropped before the ordinary one is
  // stored.
  if (HashType == FAlternateType) SetAlternateDigest(HashType, QString());
  if (HasDigest(HashType)) {
    FDigests[Rank(HashType)] = Text;
    return;
  }
  FDigests.insert(Rank(HashType), Text);
  FHashTypes.Include(HashType);
}

void THashList::SetAlternateDigest(THashType HashType, const QString& Text) {
  if (HashType <= htNone || HashType > LastHashType) return;
  // The old alternate goes first, whatever its type, so an empty Text simply removes it.
  if (FAlternateType != htNone) {
    FDigests.removeLast();
    FAlternateType = htNone;
  }
  if (Text.isEmpty()) return;
  FDigests.append(Text);
  FAlternateType = HashType;
}

QString THashList::AlternateDigest(THashType HashType) const {
  return HashType != htNone && HashType == FAlternateType ? FDigests.last() : QString();
}

QString THashList::GetFirstDigest() const {
  for (int T = FirstHashType; T <= LastHashType; ++T)
    if (HasDigest(static_cast<THashType>(T))) return GetDigest(static_cast<THashType>(T));
  return {};
}

THashType THashList::FindDigest(const QString& Text) const {
  for (int T = FirstHashType; T <= LastHashType; ++T)
    if (HasDigest(static_cast<THashType>(T)) &&
        SameDigest(GetDigest(static_cast<THashType>(T)).toStdString(), Text.toStdString()))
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
    if (SameDigest(GetDigest(T).toStdString(), Other.GetDigest(T).toStdString())) {
      Matched.Include(T);
    } else {
      Mismatched.Include(T);
      Differs = true;
    }
  });
  // Types held by one side only are ignored, but with no type in common the result is false, not a
  // match.
  return Any && !Differs;
}

void THashFile::ReadProperties() {
  if (!GetFileProperties(FilePath, Properties)) throw EDigestorError(ResStr(sfailedtoreadfileproperties).toStdString());
}

int THashFileList::Add(std::unique_ptr<THashFile> Item) {
  FItems.push_back(std::move(Item));
  return Count() - 1;
}

THashFile* THashFileList::GetPrevious(const THashFile* Item) const {
  // Searched from the end: the caller nearly always asks about the newest record.
  for (size_t I = FItems.size(); I-- > 0;)
    if (FItems[I].get() == Item) return I > 0 ? FItems[I - 1].get() : nullptr;
  return nullptr;
}
