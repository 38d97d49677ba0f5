// CRC-32: the portable slicing code, the kernel table and the digestor.
#include "crc32.h"

#include "kernel_table.h"

#include <bit>
#include <cstring>

namespace {

// Eight tables for "slicing by 8": entry n of table k is the CRC register after the
// byte n followed by k zero bytes, so eight bytes fold into the register at once.
constexpr std::array<std::array<std::uint32_t, 256>, 8> MakeSlicingTables() {
  std::array<std::array<std::uint32_t, 256>, 8> t{};
  t[0] = kCrc32Table;
  for (int k = 1; k < 8; ++k)
    for (int n = 0; n < 256; ++n) t[k][n] = (t[k - 1][n] >> 8) ^ kCrc32Table[t[k - 1][n] & 0xFFu];
  return t;
}

std::uint32_t Load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

constexpr auto kSliceTables = MakeSlicingTables();

}  // namespace

std::uint32_t CRC32Portable(std::uint32_t c, const std::uint8_t* p, std::size_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    const auto& s = kSliceTables;
    while (count >= 8) {
      const std::uint32_t one = Load32(p) ^ c;
      const std::uint32_t two = Load32(p + 4);
      c = s[7][one & 0xFFu] ^ s[6][(one >> 8) & 0xFFu] ^ s[5][(one >> 16) & 0xFFu] ^ s[4][one >> 24] ^
          s[3][two & 0xFFu] ^ s[2][(two >> 8) & 0xFFu] ^ s[1][(two >> 16) & 0xFFu] ^ s[0][two >> 24];
      p += 8;
      count -= 8;
    }
  } else {
    while (count >= 8) {
      for (int i = 0; i < 8; ++i) c = kCrc32Table[(c ^ p[i]) & 0xFFu] ^ (c >> 8);
      p += 8;
      count -= 8;
    }
  }
  while (count--) c = kCrc32Table[(c ^ *p++) & 0xFFu] ^ (c >> 8);
  return c;
}

constinit KernelTable<CRC32Function, 1 + DIGESTOR_ACCEL_COUNT(2)> CRC32Kernels(
    "CRC-32", {htCRC32},
    {{
        DIGESTOR_ACCEL_KERNEL("vpclmul", CRC32Vpclmul, CpuFeatures().vpclmul)
            DIGESTOR_ACCEL_KERNEL("pclmul", CRC32Pclmul, CpuFeatures().pclmul&& CpuFeatures().sse41){
                "portable", CRC32Portable, AlwaysAvailable},
    }});

std::uint32_t UpdateCRC32(std::uint32_t crc, const void* buffer, std::size_t count) {
  if (!buffer) return 0;
  return ~CRC32Kernels.Function()(~crc, static_cast<const std::uint8_t*>(buffer), count);
}

void Crc32Digestor::Update(const void* data, std::size_t size) {
  // An empty update changes nothing, even without a buffer (which would mean "start value").
  if (size != 0) crc_ = UpdateCRC32(crc_, data, size);
}

void Crc32Digestor::Final() {
  for (int i = 0; i < 4; ++i) digest_[i] = static_cast<std::uint8_t>(crc_ >> (24 - 8 * i));
}
