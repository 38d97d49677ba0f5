// BLAKE2b with a 32-byte output (BLAKE2b-256, as `b2sum -l 256` computes it) through libb2.
// The output length is a parameter of BLAKE2b's first block, so this is a hash of its own,
// not the first half of BLAKE2b-512; OpenSSL 3.0's EVP offers only the 64-byte form.
// libb2 is opened when the first of these is made (shared_libraries.h); a process without
// it does not support the type.
#pragma once

#include "digestor.h"

#include <blake2.h>

#include <array>

struct Blake2Library;

class Blake2b256Digestor final : public Digestor {
 public:
  Blake2b256Digestor();
  void Init() override;
  void Update(const void* data, std::size_t size) override;
  void Final() override;
  std::span<const std::uint8_t> Digest() const override { return digest_; }

 private:
  const Blake2Library* library_;
  blake2b_state state_{};
  std::array<std::uint8_t, 32> digest_{};
};

// The class name of the hash type table.
