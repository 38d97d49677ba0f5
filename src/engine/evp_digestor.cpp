/*
 * Computes digests through libcrypto's EVP calls, with one context per object, created in the
 * constructor and freed in the destructor. A subclass supplies the fetched algorithm and its type,
 * and the constructor throws unless both fit, so the other methods use crypto_ and context_
 * without null checks. Init must run before the first Update, and Final before Digest is read.
 */
#include "evp_digestor.h"

#include "lib_crypto.h"

DigestorEVP::DigestorEVP(const EVP_MD* algorithm, HashType type)
    : Digestor(type),
      crypto_(LibCrypto()),
      algorithm_(algorithm),
      digest_size_(static_cast<std::size_t>(kHashTypeDigestSizes[type])) {
  if (crypto_) context_ = crypto_->md_ctx_new();
  if (!algorithm_ || !context_ || crypto_->md_get_size(algorithm_) != static_cast<int>(digest_size_)) {
    // A constructor that throws never reaches the destructor, so the context is released here.
    if (context_) crypto_->md_ctx_free(context_);
    throw UnsupportedHashType(type);
  }
}

DigestorEVP::~DigestorEVP() { crypto_->md_ctx_free(context_); }

void DigestorEVP::Init() { crypto_->digest_init_ex2(context_, algorithm_, nullptr); }

void DigestorEVP::Update(const void* buffer, std::size_t count) { crypto_->digest_update(context_, buffer, count); }

void DigestorEVP::Final() {
  unsigned int size = 0;
  // The returned size goes unused because the constructor has already matched it to digest_size_.
  crypto_->digest_final_ex(context_, digest_.data(), &size);
}

namespace {
template <const char* Name>
const EVP_MD* Algorithm() {
  static const EVP_MD* const md = LibCrypto() ? LibCrypto()->md_fetch(nullptr, Name, nullptr) : nullptr;
  return md;
}
constexpr char kSha3_256Name[] = "SHA3-256";
constexpr char kSha3_512Name[] = "SHA3-512";
constexpr char kBlake2bName[] = "BLAKE2B-512";
constexpr char kBlake2sName[] = "BLAKE2S-256";
}  // namespace

DigestorSHA3_256::DigestorSHA3_256() : DigestorEVP(Algorithm<kSha3_256Name>(), htSHA3_256) {}
DigestorSHA3_512::DigestorSHA3_512() : DigestorEVP(Algorithm<kSha3_512Name>(), htSHA3_512) {}
DigestorBLAKE2b::DigestorBLAKE2b() : DigestorEVP(Algorithm<kBlake2bName>(), htBLAKE2b) {}
DigestorBLAKE2s::DigestorBLAKE2s() : DigestorEVP(Algorithm<kBlake2sName>(), htBLAKE2s) {}
