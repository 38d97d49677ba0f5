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
  static constexpr int Width = 4;
  static V Add(V A, V B) { return _mm_add_epi32(A, B); }
  static V Xor(V A, V B) { return _mm_xor_si128(A, B); }
  static V Set1(std::uint32_t X) { return _mm_set1_epi32(static_cast<int>(X)); }
  static V Load(const std::uint32_t* P) { return _mm_load_si128(reinterpret_cast<const V*>(P)); }
  static V Rot16(V X) {
    return _mm_shuffle_epi8(X, _mm_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13));
  }
  static V Rot8(V X) {
    return _mm_shuffle_epi8(X, _mm_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12));
  }
  static V Rot12(V X) { return _mm_or_si128(_mm_srli_epi32(X, 12), _mm_slli_epi32(X, 20)); }
  static V Rot7(V X) { return _mm_or_si128(_mm_srli_epi32(X, 7), _mm_slli_epi32(X, 25)); }
  // Rows of four words (one per input) in, columns (one word of every input) out.
  static void Transpose(V& A, V& B, V& C, V& D) {
    const V T0 = _mm_unpacklo_epi32(A, B), T1 = _mm_unpackhi_epi32(A, B);
    const V T2 = _mm_unpacklo_epi32(C, D), T3 = _mm_unpackhi_epi32(C, D);
    A = _mm_unpacklo_epi64(T0, T2);
    B = _mm_unpackhi_epi64(T0, T2);
    C = _mm_unpacklo_epi64(T1, T3);
    D = _mm_unpackhi_epi64(T1, T3);
  }
  static void LoadMessage(const std::uint8_t* const* In, std::size_t Offset, V* M) {
    for (int G = 0; G < 4; ++G) {
      for (int I = 0; I < 4; ++I) M[4 * G + I] = _mm_loadu_si128(reinterpret_cast<const V*>(In[I] + Offset + 16 * G));
      Transpose(M[4 * G], M[4 * G + 1], M[4 * G + 2], M[4 * G + 3]);
    }
  }
  static void StoreChainingValues(const V* H, std::uint8_t* Out) {
    V R[8];
    std::memcpy(R, H, sizeof R);
    Transpose(R[0], R[1], R[2], R[3]);
    Transpose(R[4], R[5], R[6], R[7]);
    for (int I = 0; I < 4; ++I) {
      _mm_storeu_si128(reinterpret_cast<V*>(Out + 32 * I), R[I]);
      _mm_storeu_si128(reinterpret_cast<V*>(Out + 32 * I + 16), R[4 + I]);
    }
  }
};

}  // namespace
