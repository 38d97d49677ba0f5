// SHA-256 with the SHA extensions. The state lives in two registers in the order the
// round instruction wants (ABEF, CDGH); each sha256rnds2 does two rounds, and the
// message schedule runs four words ahead of the rounds in four rotating registers.
// Compiled with -msha -msse4.1 -mssse3; called only when the CPU probe allows it.
#include "kernels.h"
#include "sha2_constants.h"

#include <immintrin.h>
#include <utility>

namespace {

// Rounds 4G .. 4G+3 with the schedule work this group can overlap: M[G % 4] holds words
// 4G .. 4G+3; the group completes the words of group G+1 (msg2) and starts those of
// group G+3 (msg1).
template <int G>
__attribute__((always_inline)) inline void Group(__m128i& state0, __m128i& state1, __m128i (&m)[4]) {
  __m128i msg = _mm_add_epi32(m[G % 4], _mm_load_si128(reinterpret_cast<const __m128i*>(kSha256K + 4 * G)));
  state1 = _mm_sha256rnds2_epu32(state1, state0, msg);
  if constexpr (G >= 3 && G <= 14) {
    const __m128i tmp = _mm_alignr_epi8(m[G % 4], m[(G + 3) % 4], 4);
    m[(G + 1) % 4] = _mm_sha256msg2_epu32(_mm_add_epi32(m[(G + 1) % 4], tmp), m[G % 4]);
  }
  msg = _mm_shuffle_epi32(msg, 0x0E);
  state0 = _mm_sha256rnds2_epu32(state0, state1, msg);
  if constexpr (G >= 1 && G <= 12) m[(G + 3) % 4] = _mm_sha256msg1_epu32(m[(G + 3) % 4], m[G % 4]);
}

template <int... G>
__attribute__((always_inline)) inline void AllGroups(__m128i& state0, __m128i& state1, __m128i (&m)[4],
                                                     std::integer_sequence<int, G...>) {
  (Group<G>(state0, state1, m), ...);
}

}  // namespace

void Sha256CompressShaNi(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks) {
  const __m128i byte_swap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  __m128i tmp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));         // D C B A
  __m128i state1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));  // H G F E
  tmp = _mm_shuffle_epi32(tmp, 0xB1);                                             // C D A B
  state1 = _mm_shuffle_epi32(state1, 0x1B);                                       // E F G H
  __m128i state0 = _mm_alignr_epi8(tmp, state1, 8);                               // A B E F
  state1 = _mm_blend_epi16(state1, tmp, 0xF0);                                    // C D G H

  for (; blocks != 0; --blocks, data += 64) {
    const __m128i save0 = state0, save1 = state1;
    __m128i m[4];
    for (int i = 0; i < 4; ++i)
      m[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byte_swap);
    AllGroups(state0, state1, m, std::make_integer_sequence<int, 16>{});
    state0 = _mm_add_epi32(state0, save0);
    state1 = _mm_add_epi32(state1, save1);
  }

  tmp = _mm_shuffle_epi32(state0, 0x1B);        // F E B A
  state1 = _mm_shuffle_epi32(state1, 0xB1);     // D C H G
  state0 = _mm_blend_epi16(tmp, state1, 0xF0);  // D C B A
  state1 = _mm_alignr_epi8(state1, tmp, 8);     // H G F E
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), state0);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), state1);
}
