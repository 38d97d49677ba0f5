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
__attribute__((always_inline)) inline void Quad(__m128i& abcd, __m128i& e, __m128i& prev, __m128i (&m)[4]) {
  if constexpr (I > 0) e = _mm_sha1nexte_epu32(prev, m[I & 3]);
  prev = abcd;
  if constexpr (I >= 3 && I <= 18) m[(I + 1) & 3] = _mm_sha1msg2_epu32(m[(I + 1) & 3], m[I & 3]);
  abcd = _mm_sha1rnds4_epu32(abcd, e, I / 5);
  if constexpr (I >= 2 && I <= 17) m[(I + 2) & 3] = _mm_xor_si128(m[(I + 2) & 3], m[I & 3]);
  if constexpr (I >= 1 && I <= 16) m[(I + 3) & 3] = _mm_sha1msg1_epu32(m[(I + 3) & 3], m[I & 3]);
}

template <int... I>
__attribute__((always_inline)) inline void AllQuads(__m128i& abcd, __m128i& e, __m128i& prev, __m128i (&m)[4],
                                                    std::integer_sequence<int, I...>) {
  (Quad<I>(abcd, e, prev, m), ...);
}

}  // namespace

void SHA1BlocksShaNi(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks) {
  const __m128i byte_swap = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);
  __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
  __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
  for (; blocks; --blocks, data += 64) {
    const __m128i abcd_save = abcd, e_save = e0;
    __m128i m[4];
    for (int i = 0; i < 4; ++i)
      m[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byte_swap);
    __m128i e = _mm_add_epi32(e0, m[0]), prev;
    AllQuads(abcd, e, prev, m, std::make_integer_sequence<int, 20>{});
    e0 = _mm_sha1nexte_epu32(prev, e_save);
    abcd = _mm_add_epi32(abcd, abcd_save);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
  state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
}
