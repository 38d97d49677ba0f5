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

class DigestorXXH3Base : public Digestor {
 public:
  ~DigestorXXH3Base() override;
  std::span<const std::uint8_t> Digest() const override { return {digest_.data(), digest_size_}; }

 protected:
  explicit DigestorXXH3Base(HashType type);  // the digest size of its row
  const XxhashLibrary* lib_;
  XXH3_state_s* state_;
  std::size_t digest_size_;
  std::array<std::uint8_t, 16> digest_{};
};

class DigestorXXH3 : public DigestorXXH3Base {
 public:
  DigestorXXH3() : DigestorXXH3Base(htXXH3) {}
  void Init() override;
  void Update(const void* buffer, std::size_t count) override;
  void Final() override;
};

class DigestorXXH128 : public DigestorXXH3Base {
 public:
  DigestorXXH128() : DigestorXXH3Base(htXXH128) {}
  void Init() override;
  void Update(const void* buffer, std::size_t count) override;
  void Final() override;
};

// The classic XXH32 (xxhsum -H0), seed 0.
class DigestorXXH32 : public Digestor {
 public:
  DigestorXXH32();
  ~DigestorXXH32() override;
  std::span<const std::uint8_t> Digest() const override { return digest_; }
  void Init() override;
  void Update(const void* buffer, std::size_t count) override;
  void Final() override;

 private:
  const XxhashLibrary* lib_;
  XXH32_state_s* state_;
  std::array<std::uint8_t, 4> digest_{};
};

// The classic XXH64 (xxhsum -H1, its default), seed 0.
class DigestorXXH64 : public Digestor {
 public:
  DigestorXXH64();
  ~DigestorXXH64() override;
  std::span<const std::uint8_t> Digest() const override { return digest_; }
  void Init() override;
  void Update(const void* buffer, std::size_t count) override;
  void Final() override;

 private:
  const XxhashLibrary* lib_;
  XXH64_state_s* state_;
  std::array<std::uint8_t, 8> digest_{};
};
