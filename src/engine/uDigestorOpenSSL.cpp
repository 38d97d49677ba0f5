/*
 * Computes the SHA-3 and BLAKE2 digests through OpenSSL's EVP interface. Each subclass passes its
 * fetched algorithm to TDigestorEVP, which owns one context and reuses it for each message.
 */
#include "uDigestorOpenSSL.h"

#include <openssl/evp.h>

TDigestorEVP::TDigestorEVP(const EVP_MD* Algorithm, THashType Type)
    : FAlgorithm(Algorithm), FContext(EVP_MD_CTX_new()), FDigestSize(HashTypeDigestSizes[Type]) {
  // The null tests come first because the size query needs an algorithm. The context is freed by
  // hand, as the destructor does not run when a constructor throws.
  if (!FAlgorithm || !FContext || EVP_MD_get_size(FAlgorithm) != FDigestSize) {
    EVP_MD_CTX_free(FContext);
    throw EDigestorError(FormatText(ResStr(snotsupportedhashtype), {HashTypeToString(Type)}));
  }
}

TDigestorEVP::~TDigestorEVP() { EVP_MD_CTX_free(FContext); }

QString TDigestorEVP::GetDigest() const { return BytesToLowerHex(FDigest.data(), FDigestSize); }

void TDigestorEVP::Init() { EVP_DigestInit_ex2(FContext, FAlgorithm, nullptr); }

void TDigestorEVP::Update(const void* Buffer, std::uint32_t Count) { EVP_DigestUpdate(FContext, Buffer, Count); }

void TDigestorEVP::Final() {
  unsigned int Size = 0;
  EVP_DigestFinal_ex(FContext, FDigest.data(), &Size);
}

namespace {
// Each name gets its own instantiation and so its own static: the fetch happens once per process,
// and a failed one stays null. The names are arrays because a string literal cannot be a template
// argument.
template <const char* Name>
const EVP_MD* Algorithm() {
  static const EVP_MD* const MD = EVP_MD_fetch(nullptr, Name, nullptr);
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
