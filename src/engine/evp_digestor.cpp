#include "evp_digestor.h"

#include "lib_crypto.h"

DigestorEVP::DigestorEVP(const EVP_MD* Algorithm, THashType Type)
    : Digestor(Type),
      crypto_(LibCrypto()),
      algorithm_(Algorithm),
      digest_size_(static_cast<std::size_t>(HashTypeDigestSizes[Type])) {
  if (crypto_) context_ = crypto_->MD_CTX_new();
  if (!algorithm_ || !context_ || crypto_->MD_get_size(algorithm_) != static_cast<int>(digest_size_)) {
    if (context_) crypto_->MD_CTX_free(context_);
    throw UnsupportedHashType(Type);
  }
}

DigestorEVP::~DigestorEVP() { crypto_->MD_CTX_free(context_); }

void DigestorEVP::Init() { crypto_->DigestInit_ex2(context_, algorithm_, nullptr); }

void DigestorEVP::Update(const void* Buffer, std::size_t Count) { crypto_->DigestUpdate(context_, Buffer, Count); }

void DigestorEVP::Final() {
  unsigned int Size = 0;
  crypto_->DigestFinal_ex(context_, digest_.data(), &Size);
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

DigestorSHA3_256::DigestorSHA3_256() : DigestorEVP(Algorithm<SHA3_256Name>(), htSHA3_256) {}
DigestorSHA3_512::DigestorSHA3_512() : DigestorEVP(Algorithm<SHA3_512Name>(), htSHA3_512) {}
DigestorBLAKE2b::DigestorBLAKE2b() : DigestorEVP(Algorithm<BLAKE2bName>(), htBLAKE2b) {}
DigestorBLAKE2s::DigestorBLAKE2s() : DigestorEVP(Algorithm<BLAKE2sName>(), htBLAKE2s) {}
