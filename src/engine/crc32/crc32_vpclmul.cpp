// CRC-32 by carry-less multiplication on 256-bit registers (VPCLMULQDQ with AVX2):
// each register carries two independent 128-bit lanes, and eight registers fold
// 256 bytes per round. Short buffers go to the 128-bit path.
#include "kernels.h"

#include <immintrin.h>

namespace {

inline __m256i Fold(__m256i x, __m256i k, __m256i d) {
  return _mm256_xor_si256(_mm256_xor_si256(_mm256_clmulepi64_epi128(x, k, 0x00), _mm256_clmulepi64_epi128(x, k, 0x11)),
                          d);
}

template <unsigned Bits>
inline __m256i FoldBy() {
  constexpr auto kLo = static_cast<long long>(CRC32FoldConstant(Bits + 32));
  constexpr auto kHi = static_cast<long long>(CRC32FoldConstant(Bits - 32));
  return _mm256_set_epi64x(kHi, kLo, kHi, kLo);
}

inline __m256i Load(const std::uint8_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }

constexpr int kLanes = 8;  // registers in flight
constexpr std::size_t kStride = kLanes * 32;

}  // namespace

std::uint32_t CRC32Vpclmul(std::uint32_t crc, const std::uint8_t* p, std::size_t count) {
  if (count < 2 * kStride + 32) return CRC32Pclmul(crc, p, count);
  // Aligned loads never straddle a cache line; the few bytes before go by table.
  if (const auto head = static_cast<std::size_t>(-reinterpret_cast<std::uintptr_t>(p) & 31)) {
    crc = CRC32Portable(crc, p, head);
    p += head;
    count -= head;
  }
  const __m256i k_stride = FoldBy<kStride * 8>(), k256 = FoldBy<256>();
  __m256i y[kLanes];
  for (int i = 0; i < kLanes; ++i) y[i] = Load(p + 32 * i);
  y[0] = _mm256_xor_si256(y[0], _mm256_zextsi128_si256(_mm_cvtsi32_si128(static_cast<int>(crc))));
  p += kStride;
  count -= kStride;
  while (count >= kStride) {
    for (int i = 0; i < kLanes; ++i) y[i] = Fold(y[i], k_stride, Load(p + 32 * i));
    p += kStride;
    count -= kStride;
  }
  __m256i acc = y[0];
  for (int i = 1; i < kLanes; ++i) acc = Fold(acc, k256, y[i]);
  while (count >= 32) {
    acc = Fold(acc, k256, Load(p));
    p += 32;
    count -= 32;
  }
  // Two lanes to one: the first 16 bytes move over the second.
  const __m128i k128 = _mm256_castsi256_si128(FoldBy<128>());
  const __m128i lo = _mm256_castsi256_si128(acc), hi = _mm256_extracti128_si256(acc, 1);
  __m128i x =
      _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lo, k128, 0x00), _mm_clmulepi64_si128(lo, k128, 0x11)), hi);
  if (count >= 16) {
    x = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k128, 0x00), _mm_clmulepi64_si128(x, k128, 0x11)),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    p += 16;
    count -= 16;
  }
  alignas(16) std::uint8_t rest[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(rest), x);
  return CRC32Portable(CRC32Portable(0, rest, 16), p, count);
}
