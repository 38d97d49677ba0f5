// The BLAKE3 compression run over several inputs at once, one input per vector lane:
// the sixteen state words are sixteen vectors, so each G step is one vector operation
// for every input. Included only by the accelerated units (blake3_*.cpp), each with its
// own lane type; everything here has internal linkage, so no copy built with one
// instruction set can stand in for another's.
#pragma once

#include "uKernels.h"

#include <cstring>

namespace {

constexpr std::uint32_t Blake3IV[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
constexpr std::uint8_t Blake3Schedule[7][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8},
    {3, 4, 10, 12, 13, 2, 7, 14, 6, 5, 9, 0, 11, 15, 8, 1}, {10, 7, 12, 9, 14, 3, 13, 15, 4, 0, 11, 2, 5, 8, 1, 6},
    {12, 13, 9, 11, 15, 10, 14, 8, 7, 2, 5, 3, 0, 1, 6, 4}, {9, 14, 11, 5, 8, 12, 15, 1, 13, 3, 0, 10, 2, 6, 4, 7},
    {11, 15, 5, 0, 1, 9, 8, 6, 14, 10, 2, 12, 3, 4, 7, 13}};

// Four G functions side by side: on the columns (A = 0..3) or the diagonals.
template <typename L>
inline void Blake3Quarter(typename L::V* S, const typename L::V* M, const std::uint8_t* Sched, const int (&Ix)[4][4]) {
  for (int I = 0; I < 4; ++I) S[Ix[I][0]] = L::Add(L::Add(S[Ix[I][0]], S[Ix[I][1]]), M[Sched[2 * I]]);
  for (int I = 0; I < 4; ++I) S[Ix[I][3]] = L::Rot16(L::Xor(S[Ix[I][3]], S[Ix[I][0]]));
  for (int I = 0; I < 4; ++I) S[Ix[I][2]] = L::Add(S[Ix[I][2]], S[Ix[I][3]]);
  for (int I = 0; I < 4; ++I) S[Ix[I][1]] = L::Rot12(L::Xor(S[Ix[I][1]], S[Ix[I][2]]));
  for (int I = 0; I < 4; ++I) S[Ix[I][0]] = L::Add(L::Add(S[Ix[I][0]], S[Ix[I][1]]), M[Sched[2 * I + 1]]);
  for (int I = 0; I < 4; ++I) S[Ix[I][3]] = L::Rot8(L::Xor(S[Ix[I][3]], S[Ix[I][0]]));
  for (int I = 0; I < 4; ++I) S[Ix[I][2]] = L::Add(S[Ix[I][2]], S[Ix[I][3]]);
  for (int I = 0; I < 4; ++I) S[Ix[I][1]] = L::Rot7(L::Xor(S[Ix[I][1]], S[Ix[I][2]]));
}

// L::Width inputs at a time, the rest (fewer than Width) by the portable code.
template <typename L>
void Blake3HashManyLanes(const std::uint8_t* const* Inputs, std::size_t Count, std::size_t Blocks,
                         const std::uint32_t* Key, std::uint64_t Counter, bool IncrementCounter, std::uint8_t Flags,
                         std::uint8_t FlagsStart, std::uint8_t FlagsEnd, std::uint8_t* Out) {
  using V = typename L::V;
  constexpr int W = L::Width;
  static constexpr int Columns[4][4] = {{0, 4, 8, 12}, {1, 5, 9, 13}, {2, 6, 10, 14}, {3, 7, 11, 15}};
  static constexpr int Diagonals[4][4] = {{0, 5, 10, 15}, {1, 6, 11, 12}, {2, 7, 8, 13}, {3, 4, 9, 14}};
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
      V S[16] = {H[0], H[1], H[2], H[3], H[4], H[5], H[6], H[7], L::Set1(Blake3IV[0]), L::Set1(Blake3IV[1]),
                 L::Set1(Blake3IV[2]), L::Set1(Blake3IV[3]), CounterLow, CounterHigh, L::Set1(64), L::Set1(F)};
      for (const auto& R : Blake3Schedule) {
        Blake3Quarter<L>(S, M, R, Columns);
        Blake3Quarter<L>(S, M, R + 8, Diagonals);
      }
      for (int I = 0; I < 8; ++I) H[I] = L::Xor(S[I], S[I + 8]);
    }
    L::StoreChainingValues(H, Out);
    if (IncrementCounter) Counter += W;
  }
  if (Count != 0)
    Blake3HashManyPortable(Inputs, Count, Blocks, Key, Counter, IncrementCounter, Flags, FlagsStart, FlagsEnd, Out);
}

}  // namespace
