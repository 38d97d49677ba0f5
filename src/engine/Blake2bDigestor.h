// BLAKE2b with a 32-byte output (BLAKE2b-256, as `b2sum -l 256` computes it) through libb2.
// The output length is a parameter of BLAKE2b's first block, so this is a hash of its own,
// not the first half of BLAKE2b-512; OpenSSL 3.0's EVP offers only the 64-byte form.
#pragma once

#include "uDigestor.h"

#include <blake2.h>

#include <array>

class TDigestorBLAKE2b256 : public TDigestor {
 public:
  QString GetDigest() const override;
  void Init() override;
  void Update(const void* Buffer, std::uint32_t Count) override;
  void Final() override;

 private:
  blake2b_state FState{};
  std::array<unsigned char, 32> FDigest{};
};
