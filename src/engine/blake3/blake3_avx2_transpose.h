// The 8 x 8 transpose of 32-bit words in eight AVX2 vectors, shared by the AVX2 and the
// AVX-512 BLAKE3 units (internal linkage, as blake3_lanes.h).
#pragma once

#include <immintrin.h>

namespace {

// R[I] holds eight words of input I in, R[J] word J of the eight inputs out (and back).
inline void Transpose8x8(__m256i* R) {
  __m256i T[8], U[8];
  for (int I = 0; I < 8; I += 2) {
    T[I] = _mm256_unpacklo_epi32(R[I], R[I + 1]);
    T[I + 1] = _mm256_unpackhi_epi32(R[I], R[I + 1]);
  }
  for (int I = 0; I < 8; I += 4) {
    U[I] = _mm256_unpacklo_epi64(T[I], T[I + 2]);
    U[I + 1] = _mm256_unpackhi_epi64(T[I], T[I + 2]);
    U[I + 2] = _mm256_unpacklo_epi64(T[I + 1], T[I + 3]);
    U[I + 3] = _mm256_unpackhi_epi64(T[I + 1], T[I + 3]);
  }
  for (int I = 0; I < 4; ++I) {
    R[I] = _mm256_permute2x128_si256(U[I], U[I + 4], 0x20);
    R[I + 4] = _mm256_permute2x128_si256(U[I], U[I + 4], 0x31);
  }
}

}  // namespace
