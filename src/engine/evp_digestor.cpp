#include "evp_digestor.h"

#include "uLibCrypto.h"

TDigestorEVP::TDigestorEVP(const EVP_MD* Algorithm, THashType Type)
    : Digestor(Type),
      FCrypto(LibCrypto()),
      FAlgorithm(Algorithm),
      FDigestSize(static_cast<std::size_t>(HashTypeDigestSizes[Type])) {
  if (FCrypto) FContext = FCrypto->MD_CTX_new();
  if (!FAlgorithm || !FContext || FCrypto->MD_get_size(FAlgorithm) != static_cast<int>(FDigestSize)) {
    if (FContext) FCrypto->MD_CTX_free(FContext);
    throw UnsupportedHashType(Type);
  }
}

TDigestorEVP::~TDigestorEVP() { FCrypto->MD_CTX_free(FContext); }

void TDigestorEVP::Init() { FCrypto->DigestInit_ex2(FContext, FAlgorithm, nullptr); }

void TDigestorEVP::Update(const void* Buffer, std::size_t Count) { FCrypto->DigestUpdate(FContext, Buffer, Count); }

void TDigestorEVP::Final() {
  unsigned int Size = 0;
  FCrypto->DigestFinal_ex(FContext, FDigest.data(), &Size);
}

namespace {
template <const char* Name>
const EVP_MD* Algorithm() {
  static const EVP_MD* const MD = LibCrypto() ? LibCrypto()->MD_fetch(nullptr, Name, nullptr) : nullptr;
  return MD;
}
constexpr char SHA3_256Name[] = "SHA3-256";
constexpr char SHA3_512Name[] = "SHA3-512";
constexpr char BLAKE2bName[] = "BLAKE2B-512";
constexpr char BLAKE2sName[] = "BLAKE2S-256";
}  // namespace

TDigestorSHA3_256::TDigestorSHA3_256() : TDigestorEVP(Algorithm<SHA3_256Name>(), htSHA3_256) {}
TDigestorSHA3_512::TDigestorSHA3_512() : TDigestorEVP(Algorithm<SHA3_512Name>(), htSHA3_512) {}
TDigestorBLAKE2b::TDigestorBLAKE2b() : TDigestorEVP(Algorithm<BLAKE2bName>(), htBLAKE2b) {}
TDigestorBLAKE2s::TDigestorBLAKE2s() : TDigestorEVP(Algorithm<BLAKE2sName>(), htBLAKE2s) {}
