// SHA-1 with the SHA extensions: each sha1rnds4 runs four steps; the message schedule
// (sha1msg1/sha1msg2) and the next E (sha1nexte) are computed beside that chain.
#include "uMDKernels.h"

#include <immintrin.h>

#include <utility>

namespace {

// Steps 4I .. 4I+3. M holds the message quads W(I) .. W(I+3) by I mod 4; on return E
// is the input of the next quad, or for the last quad the A word it derives from.
template <int I>
__attribute__((always_inline)) inline void Quad(__m128i& ABCD, __m128i& E, __m128i (&M)[4]) {
  const __m128i Prev = ABCD;
  ABCD = _mm_sha1rnds4_epu32(ABCD, E, I / 5);
  constexpr int N = I + 1;
  if constexpr (N >= 4 && N < 20)
    M[N & 3] = _mm_sha1msg2_epu32(
        _mm_xor_si128(_mm_sha1msg1_epu32(M[N & 3], M[(N + 1) & 3]), M[(N + 2) & 3]), M[(N + 3) & 3]);
  if constexpr (N < 20)
    E = _mm_sha1nexte_epu32(Prev, M[N & 3]);
  else
    E = Prev;
}

template <int... I>
__attribute__((always_inline)) inline void AllQuads(__m128i& ABCD, __m128i& E, __m128i (&M)[4],
                                                    std::integer_sequence<int, I...>) {
  (Quad<I>(ABCD, E, M), ...);
}

}  // namespace

void SHA1BlocksShaNi(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks) {
  const __m128i ByteSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);
  __m128i ABCD = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(State)), 0x1B);
  __m128i E0 = _mm_set_epi32(static_cast<int>(State[4]), 0, 0, 0);
  for (; Blocks; --Blocks, Data += 64) {
    const __m128i ABCDSave = ABCD, ESave = E0;
    __m128i M[4];
    for (int I = 0; I < 4; ++I)
      M[I] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Data + 16 * I)), ByteSwap);
    __m128i E = _mm_add_epi32(E0, M[0]);
    AllQuads(ABCD, E, M, std::make_integer_sequence<int, 20>{});
    E0 = _mm_sha1nexte_epu32(E, ESave);
    ABCD = _mm_add_epi32(ABCD, ABCDSave);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(State), _mm_shuffle_epi32(ABCD, 0x1B));
  State[4] = static_cast<std::uint32_t>(_mm_extract_epi32(E0, 3));
}
