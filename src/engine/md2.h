// MD2 (RFC 1319). Not a Merkle–Damgård hash: 16-byte blocks, padding by value and a
// checksum block at the end, so it keeps a state of its own.
#pragma once

#include "digestor.h"

#include <cstddef>
#include <cstdint>

class Md2Digestor final : public Digestor {
 public:
  static constexpr std::size_t kBlockSize = 16;

  Md2Digestor() : Digestor(htMD2) {}
  ~Md2Digestor() override;

  void Init() override;
  void Update(const void* data, std::size_t size) override;
  void Final() override;
  std::span<const std::uint8_t> Digest() const override { return digest_; }

 private:
  std::uint8_t state_[16] = {};
  std::uint8_t checksum_[16] = {};
  std::uint8_t buffer_[kBlockSize] = {};
  std::size_t fill_ = 0;  // bytes waiting in buffer_
  std::uint8_t digest_[16] = {};
};

// The class name of the hash type table.
