// Eight BLAKE3 inputs at once in AVX2 vectors: the AVX2 unit's lanes, and the AVX-512
// unit's for a remainder of eight to fifteen inputs (internal linkage, as blake3_lanes.h).
#pragma once

#include "blake3_avx2_transpose.h"

#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace {

// Eight-way vector operations in which each 32-bit lane belongs to one input and each vector holds
// the same word of all eight. LoadMessage transposes input bytes into that layout, and
// StoreChainingValues transposes the results back.
struct LanesAvx2 {
  using V = __m256i;
  static constexpr int kWidth = 8;
  static V Add(V a, V b) { return _mm256_add_epi32(a, b); }
  static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
  static V Set1(std::uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
  // This is an aligned load, so p must be 32-byte aligned or it faults.
  static V Load(const std::uint32_t* p) { return _mm256_load_si256(reinterpret_cast<const V*>(p)); }
  static V Rot16(V x) {
    // The shuffle works within each 128-bit half, so the index list appears twice; 0x11223344
    // becomes 0x33441122.
    return _mm256_shuffle_epi8(x, _mm256_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13, 2, 3, 0, 1, 6,
                                                   7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13));
  }
  static V Rot8(V x) {
    return _mm256_shuffle_epi8(x, _mm256_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12, 1, 2, 3, 0, 5,
                                                   6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12));
  }
  static V Rot12(V x) { return _mm256_or_si256(_mm256_srli_epi32(x, 12), _mm256_slli_epi32(x, 20)); }
  static V Rot7(V x) { return _mm256_or_si256(_mm256_srli_epi32(x, 7), _mm256_slli_epi32(x, 25)); }
  static void LoadMessage(const std::uint8_t* const* in, std::size_t offset, V* m) {
    // Half 0 reads bytes 0 to 31 of each input's 64-byte block into m[0..7], half 1 bytes 32 to 63
    // into m[8..15].
    for (int half = 0; half < 2; ++half) {
      for (int i = 0; i < 8; ++i)
        m[8 * half + i] = _mm256_loadu_si256(reinterpret_cast<const V*>(in[i] + offset + 32 * half));
      Transpose8x8(m + 8 * half);
    }
  }
  static void StoreChainingValues(const V* h, std::uint8_t* out) {
    V r[8];
    // The transpose works in place and h is const, so it runs on a copy.
    std::memcpy(r, h, sizeof r);
    Transpose8x8(r);
    for (int i = 0; i < 8; ++i) _mm256_storeu_si256(reinterpret_cast<V*>(out + 32 * i), r[i]);
  }
};

}  // namespace
