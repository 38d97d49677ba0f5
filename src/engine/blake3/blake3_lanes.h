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

template <typename L, int R>
__attribute__((always_inline)) inline void Blake3Round(typename L::V* S, const typename L::V* M) {
  constexpr const std::uint8_t* P = Blake3Schedule[R];
  BLAKE3_G4(L, S, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, M[P[0]], M[P[2]], M[P[4]], M[P[6]], M[P[1]],
            M[P[3]], M[P[5]], M[P[7]]);
  BLAKE3_G4(L, S, 0, 1, 2, 3, 5, 6, 7, 4, 10, 11, 8, 9, 15, 12, 13, 14, M[P[8]], M[P[10]], M[P[12]], M[P[14]], M[P[9]],
            M[P[11]], M[P[13]], M[P[15]]);
}

// L::Width inputs at a time, the rest (fewer than Width) by the narrower lanes Rest, if
// any, else by the portable code.
template <typename L, typename... Rest>
void Blake3HashManyLanes(const std::uint8_t* const* Inputs, std::size_t Count, std::size_t Blocks,
                         const std::uint32_t* Key, std::uint64_t Counter, bool IncrementCounter, std::uint8_t Flags,
                         std::uint8_t FlagsStart, std::uint8_t FlagsEnd, std::uint8_t* Out) {
  using V = typename L::V;
  constexpr int W = L::Width;
  for (; Count >= W; Count -= W, Inputs += W, Out += 32 * W) {
    alignas(64) std::uint32_t Low[W], High[W];
    for (int I = 0; I < W; ++I) {
      const std::uint64_t C = Counter + (IncrementCounter ? static_cast<std::uint64_t>(I) : 0);
      Low[I] = static_cast<std::uint32_t>(C);
      High[I] = static_cast<std::uint32_t>(C >> 32);
    }
    const V CounterLow = L::Load(Low), CounterHigh = L::Load(High);
    V H[8];
    for (int I = 0; I < 8; ++I) H[I] = L::Set1(Key[I]);
    for (std::size_t B = 0; B < Blocks; ++B) {
      V M[16];
      L::LoadMessage(Inputs, B * 64, M);
      const std::uint32_t F = Flags | (B == 0 ? FlagsStart : 0) | (B + 1 == Blocks ? FlagsEnd : 0);
      V S[16] = {H[0],
                 H[1],
                 H[2],
                 H[3],
                 H[4],
                 H[5],
                 H[6],
                 H[7],
                 L::Set1(Blake3IV[0]),
                 L::Set1(Blake3IV[1]),
                 L::Set1(Blake3IV[2]),
                 L::Set1(Blake3IV[3]),
                 CounterLow,
                 CounterHigh,
                 L::Set1(64),
                 L::Set1(F)};
      Blake3Round<L, 0>(S, M);
      Blake3Round<L, 1>(S, M);
      Blake3Round<L, 2>(S, M);
      Blake3Round<L, 3>(S, M);
      Blake3Round<L, 4>(S, M);
      Blake3Round<L, 5>(S, M);
      Blake3Round<L, 6>(S, M);
      for (int I = 0; I < 8; ++I) H[I] = L::Xor(S[I], S[I + 8]);
    }
    L::StoreChainingValues(H, Out);
    if (IncrementCounter) Counter += W;
  }
  if (Count == 0) return;
  if constexpr (sizeof...(Rest) != 0)
    Blake3HashManyLanes<Rest...>(Inputs, Count, Blocks, Key, Counter, IncrementCounter, Flags, FlagsStart, FlagsEnd,
                                 Out);
  else
    Blake3HashManyPortable(Inputs, Count, Blocks, Key, Counter, IncrementCounter, Flags, FlagsStart, FlagsEnd, Out);
}

}  // namespace
