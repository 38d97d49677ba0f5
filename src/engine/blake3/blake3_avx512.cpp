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
  static constexpr int kWidth = 16;
  static V Add(V a, V b) { return _mm512_add_epi32(a, b); }
  static V Xor(V a, V b) { return _mm512_xor_si512(a, b); }
  static V Set1(std::uint32_t x) { return _mm512_set1_epi32(static_cast<int>(x)); }
  static V Load(const std::uint32_t* p) { return _mm512_load_si512(p); }
  static V Rot16(V x) { return _mm512_ror_epi32(x, 16); }
  static V Rot8(V x) { return _mm512_ror_epi32(x, 8); }
  static V Rot12(V x) { return _mm512_ror_epi32(x, 12); }
  static V Rot7(V x) { return _mm512_ror_epi32(x, 7); }
  static void LoadMessage(const std::uint8_t* const* in, std::size_t offset, V* m) {
    for (int half = 0; half < 2; ++half) {
      __m256i lo[8], hi[8];
      for (int i = 0; i < 8; ++i) {
        lo[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in[i] + offset + 32 * half));
        hi[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in[8 + i] + offset + 32 * half));
      }
      Transpose8x8(lo);
      Transpose8x8(hi);
      for (int j = 0; j < 8; ++j) m[8 * half + j] = _mm512_inserti64x4(_mm512_zextsi256_si512(lo[j]), hi[j], 1);
    }
  }
  static void StoreChainingValues(const V* h, std::uint8_t* out) {
    __m256i lo[8], hi[8];
    for (int j = 0; j < 8; ++j) {
      lo[j] = _mm512_castsi512_si256(h[j]);
      hi[j] = _mm512_extracti64x4_epi64(h[j], 1);
    }
    Transpose8x8(lo);
    Transpose8x8(hi);
    for (int i = 0; i < 8; ++i) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * i), lo[i]);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * (8 + i)), hi[i]);
    }
  }
};

}  // namespace

void Blake3HashManyAvx512(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                          const std::uint32_t* key, std::uint64_t counter, bool increment_counter, std::uint8_t flags,
                          std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out) {
  Blake3HashManyLanes<LanesAvx512, LanesAvx2, LanesSse41>(inputs, count, blocks, key, counter, increment_counter, flags,
                                                          flags_start, flags_end, out);
}
