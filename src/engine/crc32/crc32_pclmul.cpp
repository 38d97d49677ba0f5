// CRC-32 by carry-less multiplication (PCLMULQDQ) on 128-bit registers. Four
// accumulators fold 64 bytes per round, far enough apart to hide the multiplier's
// latency; the remainder of the last 16 bytes is finished by the table routine, which
// costs nothing noticeable on the 256 KiB buffers the worker reads.
#include "kernels.h"

#include <immintrin.h>

namespace {

// Folds X forward over the distance its constants encode and adds the data block D.
inline __m128i Fold(__m128i x, __m128i k, __m128i d) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), d);
}

// The lower half of X moves D + 32 bits, the upper half D - 32 bits (bit-reflected data).
template <unsigned Bits>
inline __m128i FoldBy() {
  constexpr auto kLo = static_cast<long long>(CRC32FoldConstant(Bits + 32));
  constexpr auto kHi = static_cast<long long>(CRC32FoldConstant(Bits - 32));
  return _mm_set_epi64x(kHi, kLo);
}

inline __m128i Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

}  // namespace

std::uint32_t CRC32Pclmul(std::uint32_t crc, const std::uint8_t* p, std::size_t count) {
  if (count < 64) return CRC32Portable(crc, p, count);
  const __m128i k512 = FoldBy<512>(), k128 = FoldBy<128>();
  __m128i x0 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x1 = Load(p + 16), x2 = Load(p + 32), x3 = Load(p + 48);
  p += 64;
  count -= 64;
  while (count >= 64) {
    x0 = Fold(x0, k512, Load(p));
    x1 = Fold(x1, k512, Load(p + 16));
    x2 = Fold(x2, k512, Load(p + 32));
    x3 = Fold(x3, k512, Load(p + 48));
    p += 64;
    count -= 64;
  }
  x0 = Fold(x0, k128, x1);
  x0 = Fold(x0, k128, x2);
  x0 = Fold(x0, k128, x3);
  while (count >= 16) {
    x0 = Fold(x0, k128, Load(p));
    p += 16;
    count -= 16;
  }
  alignas(16) std::uint8_t rest[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(rest), x0);
  return CRC32Portable(CRC32Portable(0, rest, 16), p, count);
}
