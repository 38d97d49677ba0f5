// BLAKE3 over sixteen inputs at once with AVX-512 (F, VL, BW): the rotations are single
// instructions; the message is transposed in two AVX2 halves of eight inputs. A remainder
// goes through the eight- and four-input lanes, compiled here (the upper tree levels of a
// subtree have eight, four and two nodes).
#include "blake3_avx2_transpose.h"
#include "blake3_lanes.h"
#include "blake3_lanes_avx2.h"
#include "blake3_lanes_sse41.h"

#include <immintrin.h>

// GCC 12 takes the undefined upper parts inside its own AVX-512 intrinsics for
// uninitialised values.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

struct LanesAvx512 {
  using V = __m512i;
  static constexpr int Width = 16;
  static V Add(V A, V B) { return _mm512_add_epi32(A, B); }
  static V Xor(V A, V B) { return _mm512_xor_si512(A, B); }
  static V Set1(std::uint32_t X) { return _mm512_set1_epi32(static_cast<int>(X)); }
  static V Load(const std::uint32_t* P) { return _mm512_load_si512(P); }
  static V Rot16(V X) { return _mm512_ror_epi32(X, 16); }
  static V Rot8(V X) { return _mm512_ror_epi32(X, 8); }
  static V Rot12(V X) { return _mm512_ror_epi32(X, 12); }
  static V Rot7(V X) { return _mm512_ror_epi32(X, 7); }
  static void LoadMessage(const std::uint8_t* const* In, std::size_t Offset, V* M) {
    for (int Half = 0; Half < 2; ++Half) {
      __m256i Lo[8], Hi[8];
      for (int I = 0; I < 8; ++I) {
        Lo[I] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(In[I] + Offset + 32 * Half));
        Hi[I] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(In[8 + I] + Offset + 32 * Half));
      }
      Transpose8x8(Lo);
      Transpose8x8(Hi);
      for (int J = 0; J < 8; ++J) M[8 * Half + J] = _mm512_inserti64x4(_mm512_zextsi256_si512(Lo[J]), Hi[J], 1);
    }
  }
  static void StoreChainingValues(const V* H, std::uint8_t* Out) {
    __m256i Lo[8], Hi[8];
    for (int J = 0; J < 8; ++J) {
      Lo[J] = _mm512_castsi512_si256(H[J]);
      Hi[J] = _mm512_extracti64x4_epi64(H[J], 1);
    }
    Transpose8x8(Lo);
    Transpose8x8(Hi);
    for (int I = 0; I < 8; ++I) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out + 32 * I), Lo[I]);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out + 32 * (8 + I)), Hi[I]);
    }
  }
};

}  // namespace

void Blake3HashManyAvx512(const std::uint8_t* const* Inputs, std::size_t Count, std::size_t Blocks,
                          const std::uint32_t* Key, std::uint64_t Counter, bool IncrementCounter, std::uint8_t Flags,
                          std::uint8_t FlagsStart, std::uint8_t FlagsEnd, std::uint8_t* Out) {
  Blake3HashManyLanes<LanesAvx512, LanesAvx2, LanesSse41>(Inputs, Count, Blocks, Key, Counter, IncrementCounter, Flags,
                                                          FlagsStart, FlagsEnd, Out);
}
