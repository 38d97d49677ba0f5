// Eight BLAKE3 inputs at once in AVX2 vectors: the AVX2 unit's lanes, and the AVX-512
// unit's for a remainder of eight to fifteen inputs (internal linkage, as blake3_lanes.h).
#pragma once

#include "blake3_avx2_transpose.h"

#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace {

struct LanesAvx2 {
  using V = __m256i;
  static constexpr int Width = 8;
  static V Add(V A, V B) { return _mm256_add_epi32(A, B); }
  static V Xor(V A, V B) { return _mm256_xor_si256(A, B); }
  static V Set1(std::uint32_t X) { return _mm256_set1_epi32(static_cast<int>(X)); }
  static V Load(const std::uint32_t* P) { return _mm256_load_si256(reinterpret_cast<const V*>(P)); }
  static V Rot16(V X) {
    return _mm256_shuffle_epi8(X, _mm256_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13, 2, 3, 0, 1, 6,
                                                   7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13));
  }
  static V Rot8(V X) {
    return _mm256_shuffle_epi8(X, _mm256_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12, 1, 2, 3, 0, 5,
                                                   6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12));
  }
  static V Rot12(V X) { return _mm256_or_si256(_mm256_srli_epi32(X, 12), _mm256_slli_epi32(X, 20)); }
  static V Rot7(V X) { return _mm256_or_si256(_mm256_srli_epi32(X, 7), _mm256_slli_epi32(X, 25)); }
  static void LoadMessage(const std::uint8_t* const* In, std::size_t Offset, V* M) {
    for (int Half = 0; Half < 2; ++Half) {
      for (int I = 0; I < 8; ++I)
        M[8 * Half + I] = _mm256_loadu_si256(reinterpret_cast<const V*>(In[I] + Offset + 32 * Half));
      Transpose8x8(M + 8 * Half);
    }
  }
  static void StoreChainingValues(const V* H, std::uint8_t* Out) {
    V R[8];
    std::memcpy(R, H, sizeof R);
    Transpose8x8(R);
    for (int I = 0; I < 8; ++I) _mm256_storeu_si256(reinterpret_cast<V*>(Out + 32 * I), R[I]);
  }
};

}  // namespace
