// CRC-32 by carry-less multiplication on 256-bit registers (VPCLMULQDQ with AVX2):
// each register carries two independent 128-bit lanes, and eight registers fold
// 256 bytes per round. Short buffers go to the 128-bit path.
#include "kernels.h"

#include <immintrin.h>

namespace {

inline __m256i Fold(__m256i X, __m256i K, __m256i D) {
  return _mm256_xor_si256(_mm256_xor_si256(_mm256_clmulepi64_epi128(X, K, 0x00), _mm256_clmulepi64_epi128(X, K, 0x11)),
                          D);
}

template <unsigned Bits>
inline __m256i FoldBy() {
  constexpr auto Lo = static_cast<long long>(CRC32FoldConstant(Bits + 32));
  constexpr auto Hi = static_cast<long long>(CRC32FoldConstant(Bits - 32));
  return _mm256_set_epi64x(Hi, Lo, Hi, Lo);
}

inline __m256i Load(const std::uint8_t* P) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(P)); }

constexpr int Lanes = 8;  // registers in flight
constexpr std::size_t Stride = Lanes * 32;

}  // namespace

std::uint32_t CRC32Vpclmul(std::uint32_t Register, const std::uint8_t* P, std::size_t Count) {
  if (Count < 2 * Stride + 32) return CRC32Pclmul(Register, P, Count);
  // Aligned loads never straddle a cache line; the few bytes before go by table.
  if (const auto Head = static_cast<std::size_t>(-reinterpret_cast<std::uintptr_t>(P) & 31)) {
    Register = CRC32Portable(Register, P, Head);
    P += Head;
    Count -= Head;
  }
  const __m256i KStride = FoldBy<Stride * 8>(), K256 = FoldBy<256>();
  __m256i Y[Lanes];
  for (int I = 0; I < Lanes; ++I) Y[I] = Load(P + 32 * I);
  Y[0] = _mm256_xor_si256(Y[0], _mm256_zextsi128_si256(_mm_cvtsi32_si128(static_cast<int>(Register))));
  P += Stride;
  Count -= Stride;
  while (Count >= Stride) {
    for (int I = 0; I < Lanes; ++I) Y[I] = Fold(Y[I], KStride, Load(P + 32 * I));
    P += Stride;
    Count -= Stride;
  }
  __m256i Acc = Y[0];
  for (int I = 1; I < Lanes; ++I) Acc = Fold(Acc, K256, Y[I]);
  while (Count >= 32) {
    Acc = Fold(Acc, K256, Load(P));
    P += 32;
    Count -= 32;
  }
  // Two lanes to one: the first 16 bytes move over the second.
  const __m128i K128 = _mm256_castsi256_si128(FoldBy<128>());
  const __m128i Lo = _mm256_castsi256_si128(Acc), Hi = _mm256_extracti128_si256(Acc, 1);
  __m128i X =
      _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(Lo, K128, 0x00), _mm_clmulepi64_si128(Lo, K128, 0x11)), Hi);
  if (Count >= 16) {
    X = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(X, K128, 0x00), _mm_clmulepi64_si128(X, K128, 0x11)),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(P)));
    P += 16;
    Count -= 16;
  }
  alignas(16) std::uint8_t Rest[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(Rest), X);
  return CRC32Portable(CRC32Portable(0, Rest, 16), P, Count);
}
