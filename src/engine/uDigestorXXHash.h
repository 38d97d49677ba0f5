// The digestors of XXH3-64 and XXH128 through libxxhash (its own run-time choice of SIMD
// code). The digest text is the canonical big-endian form that xxhsum prints.
#pragma once

#include "uDigestor.h"

#include <array>

struct XXH3_state_s;

class TDigestorXXH3Base : public TDigestor {
 public:
  ~TDigestorXXH3Base() override;
  QString GetDigest() const override;

 protected:
  explicit TDigestorXXH3Base(int DigestSize);
  XXH3_state_s* FState;
  int FDigestSize;
  std::array<unsigned char, 16> FDigest{};
};

class TDigestorXXH3 : public TDigestorXXH3Base {
 public:
  TDigestorXXH3() : TDigestorXXH3Base(8) {}
  void Init() override;
  void Update(const void* Buffer, std::uint32_t Count) override;
  void Final() override;
};

class TDigestorXXH128 : public TDigestorXXH3Base {
 public:
  TDigestorXXH128() : TDigestorXXH3Base(16) {}
  void Init() override;
  void Update(const void* Buffer, std::uint32_t Count) override;
  void Final() override;
};
