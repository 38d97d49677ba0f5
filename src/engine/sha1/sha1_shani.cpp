// SHA-1 with the SHA extensions: each sha1rnds4 runs four steps; the message schedule
// (sha1msg1/sha1msg2) and the next E (sha1nexte) are computed beside that chain.
#include "kernels.h"

#include <immintrin.h>

#include <utility>

namespace {

// Steps 4I .. 4I+3, in the order of the reference schedule: each message quad W(j) is
// started (sha1msg1), continued (xor) and finished (sha1msg2) as soon as the quads it
// needs exist. M holds W(I) .. W(I+3) by index mod 4; Prev is the ABCD of the quad
// before, from which sha1nexte derives this quad's E.
template <int I>
__attribute__((always_inline)) inline void Quad(__m128i& ABCD, __m128i& E, __m128i& Prev, __m128i (&M)[4]) {
  if constexpr (I > 0) E = _mm_sha1nexte_epu32(Prev, M[I & 3]);
  Prev = ABCD;
  if constexpr (I >= 3 && I <= 18) M[(I + 1) & 3] = _mm_sha1msg2_epu32(M[(I + 1) & 3], M[I & 3]);
  ABCD = _mm_sha1rnds4_epu32(ABCD, E, I / 5);
  if constexpr (I >= 2 && I <= 17) M[(I + 2) & 3] = _mm_xor_si128(M[(I + 2) & 3], M[I & 3]);
  if constexpr (I >= 1 && I <= 16) M[(I + 3) & 3] = _mm_sha1msg1_epu32(M[(I + 3) & 3], M[I & 3]);
}

template <int... I>
__attribute__((always_inline)) inline void AllQuads(__m128i& ABCD, __m128i& E, __m128i& Prev, __m128i (&M)[4],
                                                    std::integer_sequence<int, I...>) {
  (Quad<I>(ABCD, E, Prev, M), ...);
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
    __m128i E = _mm_add_epi32(E0, M[0]), Prev;
    AllQuads(ABCD, E, Prev, M, std::make_integer_sequence<int, 20>{});
    E0 = _mm_sha1nexte_epu32(Prev, ESave);
    ABCD = _mm_add_epi32(ABCD, ABCDSave);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(State), _mm_shuffle_epi32(ABCD, 0x1B));
  State[4] = static_cast<std::uint32_t>(_mm_extract_epi32(E0, 3));
}
