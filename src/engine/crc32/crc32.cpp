// CRC-32: the portable slicing code, the kernel table and the digestor.
#include "crc32.h"

#include "kernel_table.h"

#include <bit>
#include <cstring>

namespace {

// Eight tables for "slicing by 8": entry n of table k is the CRC register after the
// byte n followed by k zero bytes, so eight bytes fold into the register at once.
constexpr std::array<std::array<std::uint32_t, 256>, 8> MakeSlicingTables() {
  std::array<std::array<std::uint32_t, 256>, 8> T{};
  T[0] = CRC32Table;
  for (int K = 1; K < 8; ++K)
    for (int N = 0; N < 256; ++N) T[K][N] = (T[K - 1][N] >> 8) ^ CRC32Table[T[K - 1][N] & 0xFFu];
  return T;
}

std::uint32_t Load32(const std::uint8_t* P) {
  std::uint32_t V;
  std::memcpy(&V, P, 4);
  return V;
}

constexpr auto SliceTables = MakeSlicingTables();

}  // namespace

std::uint32_t CRC32Portable(std::uint32_t C, const std::uint8_t* P, std::size_t Count) {
  if constexpr (std::endian::native == std::endian::little) {
    const auto& S = SliceTables;
    while (Count >= 8) {
      const std::uint32_t One = Load32(P) ^ C;
      const std::uint32_t Two = Load32(P + 4);
      C = S[7][One & 0xFFu] ^ S[6][(One >> 8) & 0xFFu] ^ S[5][(One >> 16) & 0xFFu] ^ S[4][One >> 24] ^
          S[3][Two & 0xFFu] ^ S[2][(Two >> 8) & 0xFFu] ^ S[1][(Two >> 16) & 0xFFu] ^ S[0][Two >> 24];
      P += 8;
      Count -= 8;
    }
  } else {
    while (Count >= 8) {
      for (int I = 0; I < 8; ++I) C = CRC32Table[(C ^ P[I]) & 0xFFu] ^ (C >> 8);
      P += 8;
      Count -= 8;
    }
  }
  while (Count--) C = CRC32Table[(C ^ *P++) & 0xFFu] ^ (C >> 8);
  return C;
}

constinit KernelTable<CRC32Function, 1 + DIGESTOR_ACCEL_COUNT(2)> CRC32Kernels(
    "CRC-32", {htCRC32},
    {{
        DIGESTOR_ACCEL_KERNEL("vpclmul", CRC32Vpclmul, CpuFeatures().VPCLMUL)
            DIGESTOR_ACCEL_KERNEL("pclmul", CRC32Pclmul, CpuFeatures().PCLMUL&& CpuFeatures().SSE41){
                "portable", CRC32Portable, AlwaysAvailable},
    }});

std::uint32_t UpdateCRC32(std::uint32_t Crc, const void* Buffer, std::size_t Count) {
  if (!Buffer) return 0;
  return ~CRC32Kernels.Function()(~Crc, static_cast<const std::uint8_t*>(Buffer), Count);
}

void Crc32Digestor::Update(const void* data, std::size_t size) {
  // An empty update changes nothing, even without a buffer (which would mean "start value").
  if (size != 0) crc_ = UpdateCRC32(crc_, data, size);
}

void Crc32Digestor::Final() {
  for (int i = 0; i < 4; ++i) digest_[i] = static_cast<std::uint8_t>(crc_ >> (24 - 8 * i));
}
