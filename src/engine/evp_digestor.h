// The digestors that run OpenSSL's libcrypto through its EVP interface: SHA3-256,
// SHA3-512, BLAKE2b-512 and BLAKE2s-256. The library is opened when the first of them is
// made (lib_crypto.h) and each algorithm is fetched once per process; Update hands the
// caller's bytes straight to EVP_DigestUpdate.
#pragma once

#include "digestor.h"

#include <array>

struct evp_md_ctx_st;
struct evp_md_st;
struct LibCryptoFunctions;

class DigestorEVP : public Digestor {
 public:
  ~DigestorEVP() override;

  void Init() override;
  void Update(const void* buffer, std::size_t count) override;
  void Final() override;
  std::span<const std::uint8_t> Digest() const override { return {digest_.data(), digest_size_}; }

 protected:
  // Algorithm is fetched once per process by each subclass; no libcrypto, or one without
  // the algorithm (or with another digest size), makes the type unsupported
  // (UnsupportedHashType).
  DigestorEVP(const evp_md_st* algorithm, HashType type);

 private:
  const LibCryptoFunctions* crypto_;
  const evp_md_st* algorithm_;
  evp_md_ctx_st* context_ = nullptr;
  std::size_t digest_size_;
  std::array<std::uint8_t, 64> digest_{};
};

class DigestorSHA3_256 : public DigestorEVP {
 public:
  DigestorSHA3_256();
};

class DigestorSHA3_512 : public DigestorEVP {
 public:
  DigestorSHA3_512();
};

class DigestorBLAKE2b : public DigestorEVP {
 public:
  DigestorBLAKE2b();
};

class DigestorBLAKE2s : public DigestorEVP {
 public:
  DigestorBLAKE2s();
};
