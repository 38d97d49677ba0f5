// CRC-32 of ISO-HDLC / IEEE 802.3 (reflected polynomial 0xEDB88320), as used by zip
// and SFV files.
#pragma once

#include "digestor.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace crc32detail {
constexpr std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[n] = c;
  }
  return t;
}
}  // namespace crc32detail

// Entry n is the CRC of the single byte n; built by the compiler, not at start-up.
inline constexpr std::array<std::uint32_t, 256> kCrc32Table = crc32detail::MakeTable();
static_assert(kCrc32Table[1] == 0x77073096u);

// The CRC after Count more bytes of Buffer; Crc is the value returned by the previous
// call (in its final, inverted form). Without a buffer it returns the start value 0.
std::uint32_t UpdateCRC32(std::uint32_t crc, const void* buffer, std::size_t count);

class Crc32Digestor final : public Digestor {
 public:
  Crc32Digestor() : Digestor(htCRC32) {}
  void Init() override { crc_ = 0; }
  void Update(const void* data, std::size_t size) override;
  void Final() override;
  // The number itself, most significant byte first (not its bytes in memory order).
  std::span<const std::uint8_t> Digest() const override { return digest_; }

 private:
  std::uint32_t crc_ = 0;  // final (inverted) form after every update
  std::uint8_t digest_[4] = {};
};

// The class name of the hash type table.
