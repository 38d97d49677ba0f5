// The digestors of XXH3-64 and XXH128 (its own run-time choice of SIMD code), XXH32 and
// XXH64 through libxxhash. The digest text is the canonical big-endian form that xxhsum
// prints.
#pragma once

#include "uDigestor.h"

#include <array>

struct XXH3_state_s;
struct XXH32_state_s;
struct XXH64_state_s;

class TDigestorXXH3Base : public TDigestor {
 public:
  ~TDigestorXXH3Base() override;
  QString GetDigest() const override;

 protected:
  explicit TDigestorXXH3Base(THashType Type);  // the digest size of its row
  XXH3_state_s* FState;
  int FDigestSize;
  std::array<unsigned char, 16> FDigest{};
};

class TDigestorXXH3 : public TDigestorXXH3Base {
 public:
  TDigestorXXH3() : TDigestorXXH3Base(htXXH3) {}
  void Init() override;
  void Update(const void* Buffer, std::uint32_t Count) override;
  void Final() override;
};

class TDigestorXXH128 : public TDigestorXXH3Base {
 public:
  TDigestorXXH128() : TDigestorXXH3Base(htXXH128) {}
  void Init() override;
  void Update(const void* Buffer, std::uint32_t Count) override;
  void Final() override;
};

// The classic XXH32 (xxhsum -H0), seed 0.
class TDigestorXXH32 : public TDigestor {
 public:
  TDigestorXXH32();
  ~TDigestorXXH32() override;
  QString GetDigest() const override;
  void Init() override;
  void Update(const void* Buffer, std::uint32_t Count) override;
  void Final() override;

 private:
  XXH32_state_s* FState;
  std::array<unsigned char, 4> FDigest{};
};

// The classic XXH64 (xxhsum -H1, its default), seed 0.
class TDigestorXXH64 : public TDigestor {
 public:
  TDigestorXXH64();
  ~TDigestorXXH64() override;
  QString GetDigest() const override;
  void Init() override;
  void Update(const void* Buffer, std::uint32_t Count) override;
  void Final() override;

 private:
  XXH64_state_s* FState;
  std::array<unsigned char, 8> FDigest{};
};
