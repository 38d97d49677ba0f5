// The BLAKE3 compression run over several inputs at once, one input per vector lane:
// the sixteen state words are sixteen vectors, so each G step is one vector operation
// for every input. Included only by the accelerated units (blake3_*.cpp), each with its
// own lane type; everything here has internal linkage, so no copy built with one
// instruction set can stand in for another's.
#pragma once

#include "kernels.h"

#include <cstring>

namespace {

// Four G functions side by side, on the state words (A[I], B[I], C[I], D[I]) with the
// message words X[I] and Y[I]; every index is a constant, so the state stays in registers.
#define BLAKE3_G4(L, S, A0, A1, A2, A3, B0, B1, B2, B3, C0, C1, C2, C3, D0, D1, D2, D3, X0, X1, X2, X3, Y0, Y1, Y2, \
                  Y3)                                                                                               \
  do {                                                                                                              \
    S[A0] = L::Add(L::Add(S[A0], S[B0]), X0);                                                                       \
    S[A1] = L::Add(L::Add(S[A1], S[B1]), X1);                                                                       \
    S[A2] = L::Add(L::Add(S[A2], S[B2]), X2);                                                                       \
    S[A3] = L::Add(L::Add(S[A3], S[B3]), X3);                                                                       \
    S[D0] = L::Rot16(L::Xor(S[D0], S[A0]));                                                                         \
    S[D1] = L::Rot16(L::Xor(S[D1], S[A1]));                                                                         \
    S[D2] = L::Rot16(L::Xor(S[D2], S[A2]));                                                                         \
    S[D3] = L::Rot16(L::Xor(S[D3], S[A3]));                                                                         \
    S[C0] = L::Add(S[C0], S[D0]);                                                                                   \
    S[C1] = L::Add(S[C1], S[D1]);                                                                                   \
    S[C2] = L::Add(S[C2], S[D2]);                                                                                   \
    S[C3] = L::Add(S[C3], S[D3]);                                                                                   \
    S[B0] = L::Rot12(L::Xor(S[B0], S[C0]));                                                                         \
    S[B1] = L::Rot12(L::Xor(S[B1], S[C1]));                                                                         \
    S[B2] = L::Rot12(L::Xor(S[B2], S[C2]));                                                                         \
    S[B3] = L::Rot12(L::Xor(S[B3], S[C3]));                                                                         \
    S[A0] = L::Add(L::Add(S[A0], S[B0]), Y0);                                                                       \
    S[A1] = L::Add(L::Add(S[A1], S[B1]), Y1);                                                                       \
    S[A2] = L::Add(L::Add(S[A2], S[B2]), Y2);                                                                       \
    S[A3] = L::Add(L::Add(S[A3], S[B3]), Y3);                                                                       \
    S[D0] = L::Rot8(L::Xor(S[D0], S[A0]));                                                                          \
    S[D1] = L::Rot8(L::Xor(S[D1], S[A1]));                                                                          \
    S[D2] = L::Rot8(L::Xor(S[D2], S[A2]));                                                                          \
    S[D3] = L::Rot8(L::Xor(S[D3], S[A3]));                                                                          \
    S[C0] = L::Add(S[C0], S[D0]);                                                                                   \
    S[C1] = L::Add(S[C1], S[D1]);                                                                                   \
    S[C2] = L::Add(S[C2], S[D2]);                                                                                   \
    S[C3] = L::Add(S[C3], S[D3]);                                                                                   \
    S[B0] = L::Rot7(L::Xor(S[B0], S[C0]));                                                                          \
    S[B1] = L::Rot7(L::Xor(S[B1], S[C1]));                                                                          \
    S[B2] = L::Rot7(L::Xor(S[B2], S[C2]));                                                                          \
    S[B3] = L::Rot7(L::Xor(S[B3], S[C3]));                                                                          \
  } while (0)

// One of the seven rounds, over all lanes at once. The round number is a template argument so that
// the schedule lookups below are constant expressions and cost nothing at run time.
template <typename L, int R>
__attribute__((always_inline)) inline void Blake3Round(typename L::V* s, const typename L::V* m) {
  // The message vectors are never moved between rounds; each round reads them through its own row
  // of the schedule. Entries 2i and 2i + 1 of a row are the two words that G number i mixes in.
  constexpr const std::uint8_t* kP = kBlake3Schedule[R];
  // The columns: G number i works on state words i, i + 4, i + 8 and i + 12. The four share no
  // word, so their steps can be interleaved. Even schedule entries go in as X and odd ones as Y,
  // which gives G number 1 m[kP[2]] and then m[kP[3]], as in the scalar Compress.
  BLAKE3_G4(L, s, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, m[kP[0]], m[kP[2]], m[kP[4]], m[kP[6]],
            m[kP[1]], m[kP[3]], m[kP[5]], m[kP[7]]);
  // The diagonals, which read what the columns wrote and so must come second. The B, C and D
  // indices are turned by one, two and three places: the second G gets words 1, 6, 11 and 12.
  BLAKE3_G4(L, s, 0, 1, 2, 3, 5, 6, 7, 4, 10, 11, 8, 9, 15, 12, 13, 14, m[kP[8]], m[kP[10]], m[kP[12]], m[kP[14]],
            m[kP[9]], m[kP[11]], m[kP[13]], m[kP[15]]);
}

// L::kWidth inputs at a time, the rest (fewer than kWidth) by the narrower lanes Rest, if
// any, else by the portable code.
template <typename L, typename... Rest>
void Blake3HashManyLanes(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                         const std::uint32_t* key, std::uint64_t counter, bool increment_counter, std::uint8_t flags,
                         std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out) {
  using V = typename L::V;
  constexpr int kW = L::kWidth;
  // With lanes of 16, 8 and 4, a count of 23 runs as one group of 16 here, skips the eight-wide
  // loop with 7 left, then takes 4 and leaves 3 to the portable code.
  for (; count >= kW; count -= kW, inputs += kW, out += 32 * kW) {
    // The alignment is needed by L::Load, which may be an aligned load, as the 64-byte one of the
    // AVX-512 lanes is.
    alignas(64) std::uint32_t low[kW], high[kW];
    for (int i = 0; i < kW; ++i) {
      // The sum is formed in 64 bits before it is split, so a carry reaches the high word: from
      // counter 0xFFFFFFFF, lane 1 gets low 0 and high 1. Without increment_counter, as for parent
      // nodes, every lane has the same counter.
      const std::uint64_t c = counter + (increment_counter ? static_cast<std::uint64_t>(i) : 0);
      low[i] = static_cast<std::uint32_t>(c);
      high[i] = static_cast<std::uint32_t>(c >> 32);
    }
    const V counter_low = L::Load(low), counter_high = L::Load(high);
    V h[8];
    for (int i = 0; i < 8; ++i) h[i] = L::Set1(key[i]);
    // Blocks of one input depend on each other through h and must run in order; only the inputs
    // are independent.
    for (std::size_t b = 0; b < blocks; ++b) {
      V m[16];
      // Afterwards m[j] holds word j of this block from every input, one per lane.
      L::LoadMessage(inputs, b * 64, m);
      // When blocks is 1, the same block is first and last and takes both flags.
      const std::uint32_t f = flags | (b == 0 ? flags_start : 0) | (b + 1 == blocks ? flags_end : 0);
      // The block length is fixed at 64, so a short final block can't be hashed here; the hasher
      // compresses that one itself.
      V s[16] = {h[0],
                 h[1],
                 h[2],
                 h[3],
                 h[4],
                 h[5],
                 h[6],
                 h[7],
                 L::Set1(kBlake3Iv[0]),
                 L::Set1(kBlake3Iv[1]),
                 L::Set1(kBlake3Iv[2]),
                 L::Set1(kBlake3Iv[3]),
                 counter_low,
                 counter_high,
                 L::Set1(64),
                 L::Set1(f)};
      // Written out because a loop variable can't be a template argument.
      Blake3Round<L, 0>(s, m);
      Blake3Round<L, 1>(s, m);
      Blake3Round<L, 2>(s, m);
      Blake3Round<L, 3>(s, m);
      Blake3Round<L, 4>(s, m);
      Blake3Round<L, 5>(s, m);
      Blake3Round<L, 6>(s, m);
      for (int i = 0; i < 8; ++i) h[i] = L::Xor(s[i], s[i + 8]);
    }
    // Stored only once the whole group has been read, because parent merging passes an out that
    // overlaps the inputs. With eight lanes the first outputs end at byte 256, while the next
    // group's inputs start at byte 512.
    L::StoreChainingValues(h, out);
    // Keeps the counter in step with inputs for the next group and for the narrower lanes.
    if (increment_counter) counter += kW;
  }
  if (count == 0) return;
  // Each call drops one lane type. The test must be constexpr: with Rest empty, the recursive call
  // would have no lane type to name and could not compile.
  if constexpr (sizeof...(Rest) != 0)
    Blake3HashManyLanes<Rest...>(inputs, count, blocks, key, counter, increment_counter, flags, flags_start, flags_end,
                                 out);
  else
    Blake3HashManyPortable(inputs, count, blocks, key, counter, increment_counter, flags, flags_start, flags_end, out);
}

}  // namespace
