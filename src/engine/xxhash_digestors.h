// The digestors of XXH3-64 and XXH128 (its own run-time choice of SIMD code), XXH32 and
// XXH64 through libxxhash, opened when the first of them is made (shared_libraries.h); a
// process without the library does not support these types. The digest text is the
// canonical big-endian form that xxhsum prints.
#pragma once

#include "digestor.h"

#include <array>

struct XXH3_state_s;
struct XXH32_state_s;
struct XXH64_state_s;
struct XxhashLibrary;

class TDigestorXXH3Base : public Digestor {
 public:
  ~TDigestorXXH3Base() override;
  std::span<const std::uint8_t> Digest() const override { return {FDigest.data(), FDigestSize}; }

 protected:
  explicit TDigestorXXH3Base(THashType Type);  // the digest size of its row
  const XxhashLibrary* FLib;
  XXH3_state_s* FState;
  std::size_t FDigestSize;
  std::array<std::uint8_t, 16> FDigest{};
};

class TDigestorXXH3 : public TDigestorXXH3Base {
 public:
  TDigestorXXH3() : TDigestorXXH3Base(htXXH3) {}
  void Init() override;
  void Update(const void* Buffer, std::size_t Count) override;
  void Final() override;
};

class TDigestorXXH128 : public TDigestorXXH3Base {
 public:
  TDigestorXXH128() : TDigestorXXH3Base(htXXH128) {}
  void Init() override;
  void Update(const void* Buffer, std::size_t Count) override;
  void Final() override;
};

// The classic XXH32 (xxhsum -H0), seed 0.
class TDigestorXXH32 : public Digestor {
 public:
  TDigestorXXH32();
  ~TDigestorXXH32() override;
  std::span<const std::uint8_t> Digest() const override { return FDigest; }
  void Init() override;
  void Update(const void* Buffer, std::size_t Count) override;
  void Final() override;

 private:
  const XxhashLibrary* FLib;
  XXH32_state_s* FState;
  std::array<std::uint8_t, 4> FDigest{};
};

// The classic XXH64 (xxhsum -H1, its default), seed 0.
class TDigestorXXH64 : public Digestor {
 public:
  TDigestorXXH64();
  ~TDigestorXXH64() override;
  std::span<const std::uint8_t> Digest() const override { return FDigest; }
  void Init() override;
  void Update(const void* Buffer, std::size_t Count) override;
  void Final() override;

 private:
  const XxhashLibrary* FLib;
  XXH64_state_s* FState;
  std::array<std::uint8_t, 8> FDigest{};
};
