// The digestors that run OpenSSL's libcrypto through its EVP interface: SHA3-256,
// SHA3-512, BLAKE2b-512 and BLAKE2s-256. The library is opened when the first of them is
// made (uLibCrypto.h) and each algorithm is fetched once per process; Update hands the
// caller's bytes straight to EVP_DigestUpdate.
#pragma once

#include "digestor.h"

#include <array>

struct evp_md_ctx_st;
struct evp_md_st;
struct TLibCrypto;

class TDigestorEVP : public Digestor {
 public:
  ~TDigestorEVP() override;

  void Init() override;
  void Update(const void* Buffer, std::size_t Count) override;
  void Final() override;
  std::span<const std::uint8_t> Digest() const override { return {FDigest.data(), FDigestSize}; }

 protected:
  // Algorithm is fetched once per process by each subclass; no libcrypto, or one without
  // the algorithm (or with another digest size), makes the type unsupported
  // (UnsupportedHashType).
  TDigestorEVP(const evp_md_st* Algorithm, THashType Type);

 private:
  const TLibCrypto* FCrypto;
  const evp_md_st* FAlgorithm;
  evp_md_ctx_st* FContext = nullptr;
  std::size_t FDigestSize;
  std::array<std::uint8_t, 64> FDigest{};
};

class TDigestorSHA3_256 : public TDigestorEVP {
 public:
  TDigestorSHA3_256();
};

class TDigestorSHA3_512 : public TDigestorEVP {
 public:
  TDigestorSHA3_512();
};

class TDigestorBLAKE2b : public TDigestorEVP {
 public:
  TDigestorBLAKE2b();
};

class TDigestorBLAKE2s : public TDigestorEVP {
 public:
  TDigestorBLAKE2s();
};
