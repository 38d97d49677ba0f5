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
__attribute__((always_inline)) inline void Group(__m128i& State0, __m128i& State1, __m128i (&M)[4]) {
  __m128i Msg = _mm_add_epi32(M[G % 4], _mm_load_si128(reinterpret_cast<const __m128i*>(Sha256K + 4 * G)));
  State1 = _mm_sha256rnds2_epu32(State1, State0, Msg);
  if constexpr (G >= 3 && G <= 14) {
    const __m128i Tmp = _mm_alignr_epi8(M[G % 4], M[(G + 3) % 4], 4);
    M[(G + 1) % 4] = _mm_sha256msg2_epu32(_mm_add_epi32(M[(G + 1) % 4], Tmp), M[G % 4]);
  }
  Msg = _mm_shuffle_epi32(Msg, 0x0E);
  State0 = _mm_sha256rnds2_epu32(State0, State1, Msg);
  if constexpr (G >= 1 && G <= 12) M[(G + 3) % 4] = _mm_sha256msg1_epu32(M[(G + 3) % 4], M[G % 4]);
}

template <int... G>
__attribute__((always_inline)) inline void AllGroups(__m128i& State0, __m128i& State1, __m128i (&M)[4],
                                                     std::integer_sequence<int, G...>) {
  (Group<G>(State0, State1, M), ...);
}

}  // namespace

void Sha256CompressShaNi(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks) {
  const __m128i ByteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  __m128i Tmp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(State));         // D C B A
  __m128i State1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(State + 4));  // H G F E
  Tmp = _mm_shuffle_epi32(Tmp, 0xB1);                                             // C D A B
  State1 = _mm_shuffle_epi32(State1, 0x1B);                                       // E F G H
  __m128i State0 = _mm_alignr_epi8(Tmp, State1, 8);                               // A B E F
  State1 = _mm_blend_epi16(State1, Tmp, 0xF0);                                    // C D G H

  for (; Blocks != 0; --Blocks, Data += 64) {
    const __m128i Save0 = State0, Save1 = State1;
    __m128i M[4];
    for (int I = 0; I < 4; ++I)
      M[I] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Data + 16 * I)), ByteSwap);
    AllGroups(State0, State1, M, std::make_integer_sequence<int, 16>{});
    State0 = _mm_add_epi32(State0, Save0);
    State1 = _mm_add_epi32(State1, Save1);
  }

  Tmp = _mm_shuffle_epi32(State0, 0x1B);        // F E B A
  State1 = _mm_shuffle_epi32(State1, 0xB1);     // D C H G
  State0 = _mm_blend_epi16(Tmp, State1, 0xF0);  // D C B A
  State1 = _mm_alignr_epi8(State1, Tmp, 8);     // H G F E
  _mm_storeu_si128(reinterpret_cast<__m128i*>(State), State0);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(State + 4), State1);
}
