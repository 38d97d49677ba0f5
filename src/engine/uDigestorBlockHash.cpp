/*
 * Adapts the block-hash algorithm objects to the digestor interface. The base class owns the
 * object, forwards Init, Update and Final to it and keeps the digest bytes for GetDigest to
 * format; the subclasses supply only the object, the hash type and a name for error reports.
 */
#include "uDigestorBlockHash.h"

#include "DCPripemd128.h"
#include "DCPripemd160.h"
#include "DCPsha256.h"
#include "DCPsha512.h"

// ClassName is stored as a pointer, not copied, so it must outlive the digestor; the subclasses
// pass string literals.
TDigestorBlockHash::TDigestorBlockHash(std::unique_ptr<TDCP_hash> Hash, THashType Type, const char* ClassName)
    : HashObject(std::move(Hash)),
      FDigestSize(HashTypeInfo(Type).digest_size),
      FClassName(ClassName),
      FTextCase(HashTypeInfo(Type).text_case) {}

// Formats only the first FDigestSize bytes, as the 64-byte buffer is sized for SHA-512 and shorter
// digests leave its tail unused.
QString TDigestorBlockHash::GetDigest() const {
  return QString::fromStdString(FTextCase == hcLower ? BytesToLowerHex(DigestBytes.data(), FDigestSize)
                                                     : BytesToHex(DigestBytes.data(), FDigestSize));
}

void TDigestorBlockHash::Init() { HashObject->Init(); }

void TDigestorBlockHash::Update(const void* Buffer, std::uint32_t Count) { HashObject->Update(Buffer, Count); }

void TDigestorBlockHash::Final() {
  // GetHashSize counts bits: a 32-byte digest needs 256. The check comes before the object writes,
  // so a mismatch leaves DigestBytes untouched.
  if (HashObject->GetHashSize() != FDigestSize * 8)
    throw EDigestorError(FormatText(ResStr(sincorrectdigestsize), {QString::fromLatin1(FClassName)}));
  HashObject->Final(DigestBytes.data());
}

// Delegates to the constructor below, so a default object and a given one take the same path.
TDigestorSHA256::TDigestorSHA256() : TDigestorSHA256(std::make_unique<TDCP_sha256>()) {}
TDigestorSHA256::TDigestorSHA256(std::unique_ptr<TDCP_hash> Hash)
    : TDigestorBlockHash(std::move(Hash), htSHA256, "TDigestorSHA256") {}

TDigestorSHA512::TDigestorSHA512() : TDigestorSHA512(std::make_unique<TDCP_sha512>()) {}
TDigestorSHA512::TDigestorSHA512(std::unique_ptr<TDCP_hash> Hash)
    : TDigestorBlockHash(std::move(Hash), htSHA512, "TDigestorSHA512") {}

TDigestorSHA224::TDigestorSHA224() : TDigestorBlockHash(std::make_unique<TDCP_sha224>(), htSHA224, "TDigestorSHA224") {}
TDigestorSHA384::TDigestorSHA384() : TDigestorBlockHash(std::make_unique<TDCP_sha384>(), htSHA384, "TDigestorSHA384") {}

TDigestorRIPEMD128::TDigestorRIPEMD128() : TDigestorRIPEMD128(std::make_unique<TDCP_ripemd128>()) {}
TDigestorRIPEMD128::TDigestorRIPEMD128(std::unique_ptr<TDCP_hash> Hash)
    : TDigestorBlockHash(std::move(Hash), htRIPEMD128, "TDigestorRIPEMD128") {}

TDigestorRIPEMD160::TDigestorRIPEMD160() : TDigestorRIPEMD160(std::make_unique<TDCP_ripemd160>()) {}
TDigestorRIPEMD160::TDigestorRIPEMD160(std::unique_ptr<TDCP_hash> Hash)
    : TDigestorBlockHash(std::move(Hash), htRIPEMD160, "TDigestorRIPEMD160") {}
