/*
 * Creates digestors by hash type and runs a chosen set of them over the same data. TDigestorList
 * builds one digestor per type up front; Init selects the types for a message, and Update,
 * UpdateString, Final and GetDigests then pass over the others. The calls must come in that order,
 * with GetDigests after Final.
 */
#include "uDigestor.h"

#include "Blake2bDigestor.h"
#include "uDigestorBLAKE3.h"
#include "uDigestorBlockHash.h"
#include "uDigestorCRC32.h"
#include "uDigestorED2K.h"
#include "uDigestorMD.h"
#include "uDigestorOpenSSL.h"
#include "uDigestorSHA1.h"
#include "uDigestorXXHash.h"
#include "uHashList.h"

void RegisterDigestorStrings() {
  RegisterResourceStrings({&snotsupportedhashtype, &sincorrectdigestsize, &sfailedtoreadfileproperties,
                           &sed2kovertheblocksize, &sed2knodigestblocks});
}

// Empty text is skipped, so Update is not called with a zero count from here.
void TDigestor::UpdateString(const QByteArray& Text) {
  if (!Text.isEmpty()) Update(Text.constData(), static_cast<std::uint32_t>(Text.size()));
}

std::unique_ptr<TDigestor> TDigestor::CreateDigestor(THashType HashType) {
// Makes one case per row of DIGESTOR_ALGORITHMS and ignores the further columns. A type without a
// row falls through to the exception, which reports its number.
#define DIGESTOR_ALGORITHM_FACTORY(Type, Class, ...) \
  case Type: return std::make_unique<Class>();
  switch (HashType) {
    DIGESTOR_ALGORITHMS(DIGESTOR_ALGORITHM_FACTORY)
    default: break;
  }
#undef DIGESTOR_ALGORITHM_FACTORY
  throw EDigestorError(FormatText(ResStr(snotsupportedhashtype), {QString::number(static_cast<int>(HashType))}));
}

TDigestorList::TDigestorList() {
  // An exception from CreateDigestor leaves this constructor, so a list exists only with all its
  // digestors.
  ForEachHashType([this](THashType T) { Digestors[T] = TDigestor::CreateDigestor(T); });
}

TDigestorList::~TDigestorList() = default;

void TDigestorList::Init(THashTypes Types) {
  // Kept for the later calls, so that they reach just the digestors initialised here; the others
  // keep their old state.
  FHashTypes = Types;
  ForEachHashType([&](THashType T) {
    if (Types.Contains(T)) Digestors[T]->Init();
  });
}

void TDigestorList::Update(const void* Buffer, std::uint32_t Count) {
  ForEachHashType([&](THashType T) {
    if (FHashTypes.Contains(T)) Digestors[T]->Update(Buffer, Count);
  });
}

void TDigestorList::UpdateString(const QByteArray& Text) {
  ForEachHashType([&](THashType T) {
    if (FHashTypes.Contains(T)) Digestors[T]->UpdateString(Text);
  });
}

void TDigestorList::Final() {
  ForEachHashType([&](THashType T) {
    if (FHashTypes.Contains(T)) Digestors[T]->Final();
  });
}

void TDigestorList::GetDigests(THashList& Target) const {
  ForEachHashType([&](THashType T) {
    if (!FHashTypes.Contains(T)) return;
    Target.SetDigest(T, Digestors[T]->GetDigest());
    // Most messages have no second digest. ED2K gives one for a message of exactly 9,728,000
    // bytes, for example, since that is a whole chunk.
    if (const QString Other = Digestors[T]->GetAlternateDigest(); !Other.isEmpty()) Target.SetAlternateDigest(T, Other);
  });
}
