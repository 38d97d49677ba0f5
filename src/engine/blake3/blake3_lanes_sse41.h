// Four BLAKE3 inputs at once in 128-bit vectors (SSE4.1, SSSE3 byte shuffles for the
// rotations): the SSE4.1 unit's lanes, and the narrowest lanes of the wider units, which
// compile them with their own instruction sets (internal linkage, as blake3_lanes.h).
#pragma once

#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace {

struct LanesSse41 {
  using V = __m128i;
  static constexpr int kWidth = 4;
  static V Add(V a, V b) { return _mm_add_epi32(a, b); }
  static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
  static V Set1(std::uint32_t x) { return _mm_set1_epi32(static_cast<int>(x)); }
  static V Load(const std::uint32_t* p) { return _mm_load_si128(reinterpret_cast<const V*>(p)); }
  static V Rot16(V x) {
    return _mm_shuffle_epi8(x, _mm_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13));
  }
  static V Rot8(V x) {
    return _mm_shuffle_epi8(x, _mm_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12));
  }
  static V Rot12(V x) { return _mm_or_si128(_mm_srli_epi32(x, 12), _mm_slli_epi32(x, 20)); }
  static V Rot7(V x) { return _mm_or_si128(_mm_srli_epi32(x, 7), _mm_slli_epi32(x, 25)); }
  // Rows of four words (one per input) in, columns (one word of every input) out.
  static void Transpose(V& a, V& b, V& c, V& d) {
    const V t0 = _mm_unpacklo_epi32(a, b), t1 = _mm_unpackhi_epi32(a, b);
    const V t2 = _mm_unpacklo_epi32(c, d), t3 = _mm_unpackhi_epi32(c, d);
    a = _mm_unpacklo_epi64(t0, t2);
    b = _mm_unpackhi_epi64(t0, t2);
    c = _mm_unpacklo_epi64(t1, t3);
    d = _mm_unpackhi_epi64(t1, t3);
  }
  static void LoadMessage(const std::uint8_t* const* in, std::size_t offset, V* m) {
    for (int g = 0; g < 4; ++g) {
      for (int i = 0; i < 4; ++i) m[4 * g + i] = _mm_loadu_si128(reinterpret_cast<const V*>(in[i] + offset + 16 * g));
      Transpose(m[4 * g], m[4 * g + 1], m[4 * g + 2], m[4 * g + 3]);
    }
  }
  static void StoreChainingValues(const V* h, std::uint8_t* out) {
    V r[8];
    std::memcpy(r, h, sizeof r);
    Transpose(r[0], r[1], r[2], r[3]);
    Transpose(r[4], r[5], r[6], r[7]);
    for (int i = 0; i < 4; ++i) {
      _mm_storeu_si128(reinterpret_cast<V*>(out + 32 * i), r[i]);
      _mm_storeu_si128(reinterpret_cast<V*>(out + 32 * i + 16), r[4 + i]);
    }
  }
};

}  // namespace
