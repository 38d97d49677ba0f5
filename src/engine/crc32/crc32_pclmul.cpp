// CRC-32 by carry-less multiplication (PCLMULQDQ) on 128-bit registers. Four
// accumulators fold 64 bytes per round, far enough apart to hide the multiplier's
// latency; the remainder of the last 16 bytes is finished by the table routine, which
// costs nothing noticeable on the 256 KiB buffers the worker reads.
#include "kernels.h"

#include <immintrin.h>

namespace {

// Folds X forward over the distance its constants encode and adds the data block D.
inline __m128i Fold(__m128i X, __m128i K, __m128i D) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(X, K, 0x00), _mm_clmulepi64_si128(X, K, 0x11)), D);
}

// The lower half of X moves D + 32 bits, the upper half D - 32 bits (bit-reflected data).
template <unsigned Bits>
inline __m128i FoldBy() {
  constexpr auto Lo = static_cast<long long>(CRC32FoldConstant(Bits + 32));
  constexpr auto Hi = static_cast<long long>(CRC32FoldConstant(Bits - 32));
  return _mm_set_epi64x(Hi, Lo);
}

inline __m128i Load(const std::uint8_t* P) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(P)); }

}  // namespace

std::uint32_t CRC32Pclmul(std::uint32_t Register, const std::uint8_t* P, std::size_t Count) {
  if (Count < 64) return CRC32Portable(Register, P, Count);
  const __m128i K512 = FoldBy<512>(), K128 = FoldBy<128>();
  __m128i X0 = _mm_xor_si128(Load(P), _mm_cvtsi32_si128(static_cast<int>(Register)));
  __m128i X1 = Load(P + 16), X2 = Load(P + 32), X3 = Load(P + 48);
  P += 64;
  Count -= 64;
  while (Count >= 64) {
    X0 = Fold(X0, K512, Load(P));
    X1 = Fold(X1, K512, Load(P + 16));
    X2 = Fold(X2, K512, Load(P + 32));
    X3 = Fold(X3, K512, Load(P + 48));
    P += 64;
    Count -= 64;
  }
  X0 = Fold(X0, K128, X1);
  X0 = Fold(X0, K128, X2);
  X0 = Fold(X0, K128, X3);
  while (Count >= 16) {
    X0 = Fold(X0, K128, Load(P));
    P += 16;
    Count -= 16;
  }
  alignas(16) std::uint8_t Rest[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(Rest), X0);
  return CRC32Portable(CRC32Portable(0, Rest, 16), P, Count);
}
