#include "uDigestorBlockHash.h"

#include "DCPripemd128.h"
#include "DCPripemd160.h"
#include "DCPsha256.h"
#include "DCPsha512.h"

TDigestorBlockHash::TDigestorBlockHash(std::unique_ptr<TDCP_hash> Hash, int DigestSize, const char* ClassName,
                                       THashTextCase TextCase)
    : HashObject(std::move(Hash)), FDigestSize(DigestSize), FClassName(ClassName), FTextCase(TextCase) {}

QString TDigestorBlockHash::GetDigest() const {
  return FTextCase == hcLower ? BytesToLowerHex(DigestBytes.data(), FDigestSize)
                              : BytesToHex(DigestBytes.data(), FDigestSize);
}

void TDigestorBlockHash::Init() { HashObject->Init(); }

void TDigestorBlockHash::Update(const void* Buffer, std::uint32_t Count) { HashObject->Update(Buffer, Count); }

void TDigestorBlockHash::Final() {
  if (HashObject->GetHashSize() != FDigestSize * 8)
    throw EDigestorError(FormatText(ResStr(sincorrectdigestsize), {QString::fromLatin1(FClassName)}));
  HashObject->Final(DigestBytes.data());
}

TDigestorSHA256::TDigestorSHA256() : TDigestorSHA256(std::make_unique<TDCP_sha256>()) {}
TDigestorSHA256::TDigestorSHA256(std::unique_ptr<TDCP_hash> Hash)
    : TDigestorBlockHash(std::move(Hash), 32, "TDigestorSHA256") {}

TDigestorSHA512::TDigestorSHA512() : TDigestorSHA512(std::make_unique<TDCP_sha512>()) {}
TDigestorSHA512::TDigestorSHA512(std::unique_ptr<TDCP_hash> Hash)
    : TDigestorBlockHash(std::move(Hash), 64, "TDigestorSHA512") {}

TDigestorSHA224::TDigestorSHA224()
    : TDigestorBlockHash(std::make_unique<TDCP_sha224>(), 28, "TDigestorSHA224", hcLower) {}
TDigestorSHA384::TDigestorSHA384()
    : TDigestorBlockHash(std::make_unique<TDCP_sha384>(), 48, "TDigestorSHA384", hcLower) {}

TDigestorRIPEMD128::TDigestorRIPEMD128() : TDigestorRIPEMD128(std::make_unique<TDCP_ripemd128>()) {}
TDigestorRIPEMD128::TDigestorRIPEMD128(std::unique_ptr<TDCP_hash> Hash)
    : TDigestorBlockHash(std::move(Hash), 16, "TDigestorRIPEMD128") {}

TDigestorRIPEMD160::TDigestorRIPEMD160() : TDigestorRIPEMD160(std::make_unique<TDCP_ripemd160>()) {}
TDigestorRIPEMD160::TDigestorRIPEMD160(std::unique_ptr<TDCP_hash> Hash)
    : TDigestorBlockHash(std::move(Hash), 20, "TDigestorRIPEMD160") {}
