// The RIPEMD-128 and RIPEMD-160 compression functions, written out step by step with
// both lines of each side by side, so that the processor can overlap their two
// independent dependency chains. Message words are read in place from the caller's
// block.
//
// Included by the portable unit and by the unit compiled with BMI instructions; it
// defines everything in an anonymous namespace, so each includer gets its own copy
// built with its own instruction set and nothing leaks from one into the other.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
namespace RipemdCompress {

inline std::uint32_t LoadLE32(const std::uint8_t* P) {
  std::uint32_t V;
  std::memcpy(&V, P, 4);
  return std::endian::native == std::endian::little ? V : __builtin_bswap32(V);
}

// A rotation by a constant between 1 and 31. Written out rather than std::rotl: every
// function a unit compiled with extra instruction sets uses must be its own, or the
// linker could hand that unit's copy to the rest of the program.
inline std::uint32_t Rotl(std::uint32_t X, int S) { return (X << S) | (X >> (32 - S)); }

// The Boolean functions, each written so that its first argument (the word the previous
// step produced) passes through as few operations as possible.
inline std::uint32_t F1(std::uint32_t X, std::uint32_t Y, std::uint32_t Z) { return X ^ (Y ^ Z); }
inline std::uint32_t F2(std::uint32_t X, std::uint32_t Y, std::uint32_t Z) { return Z ^ (X & (Y ^ Z)); }
// The two terms have no bit in common, so their sum is their union; the sum folds into
// the step's additions.
inline std::uint32_t F4(std::uint32_t X, std::uint32_t Y, std::uint32_t Z) { return (Y & ~Z) + (X & Z); }
// F3 = (X | ~Y) ^ Z and F5 = X ^ (Y | ~Z) are the complements of these; a step adds
// the complement as a subtraction and one less in its constant (a + ~v = a - v - 1),
// which saves the inversion where an and-not instruction exists.
inline std::uint32_t NF3(std::uint32_t X, std::uint32_t Y, std::uint32_t Z) { return (~X & Y) ^ Z; }
inline std::uint32_t NF5(std::uint32_t X, std::uint32_t Y, std::uint32_t Z) { return X ^ (~Y & Z); }

}  // namespace RipemdCompress
}  // namespace

// One step: the variable in the first position takes the new word; the variables rotate
// by naming. The message word and the constant go in first and the function of the
// newest variable last, which keeps the chain from step to step short.
#define RIPEMD160_STEP(F, a, b, c, d, e, x, s, k) \
  do {                                            \
    a += X(x) + (k);                              \
    a += F(b, c, d);                              \
    a = Rotl(a, s) + e;                           \
    c = Rotl(c, 10);                              \
  } while (0)
#define RIPEMD160_STEPN(F, a, b, c, d, e, x, s, k) \
  do {                                             \
    a += X(x) + (k);                               \
    a -= F(b, c, d);                               \
    a = Rotl(a, s) + e;                            \
    c = Rotl(c, 10);                               \
  } while (0)
#define RIPEMD128_STEP(F, a, b, c, d, x, s, k) \
  do {                                         \
    a += X(x) + (k);                           \
    a += F(b, c, d);                           \
    a = Rotl(a, s);                            \
  } while (0)
#define RIPEMD128_STEPN(F, a, b, c, d, x, s, k) \
  do {                                          \
    a += X(x) + (k);                            \
    a -= F(b, c, d);                            \
    a = Rotl(a, s);                             \
  } while (0)

namespace {
namespace RipemdCompress {

inline void Ripemd160(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks) {
#define STEP RIPEMD160_STEP
#define STEPN RIPEMD160_STEPN
#define X(I) LoadLE32(Data + 4 * (I))
  for (; Blocks != 0; --Blocks, Data += 64) {
    std::uint32_t A1 = State[0], B1 = State[1], C1 = State[2], D1 = State[3], E1 = State[4];
    std::uint32_t A2 = A1, B2 = B1, C2 = C1, D2 = D1, E2 = E1;
    // clang-format off
    // Round 1: left F1, right F5
    STEP(F1, A1, B1, C1, D1, E1,  0, 11, 0x00000000u);  STEPN(NF5, A2, B2, C2, D2, E2,  5,  8, 0x50A28BE6u - 1);
    STEP(F1, E1, A1, B1, C1, D1,  1, 14, 0x00000000u);  STEPN(NF5, E2, A2, B2, C2, D2, 14,  9, 0x50A28BE6u - 1);
    STEP(F1, D1, E1, A1, B1, C1,  2, 15, 0x00000000u);  STEPN(NF5, D2, E2, A2, B2, C2,  7,  9, 0x50A28BE6u - 1);
    STEP(F1, C1, D1, E1, A1, B1,  3, 12, 0x00000000u);  STEPN(NF5, C2, D2, E2, A2, B2,  0, 11, 0x50A28BE6u - 1);
    STEP(F1, B1, C1, D1, E1, A1,  4,  5, 0x00000000u);  STEPN(NF5, B2, C2, D2, E2, A2,  9, 13, 0x50A28BE6u - 1);
    STEP(F1, A1, B1, C1, D1, E1,  5,  8, 0x00000000u);  STEPN(NF5, A2, B2, C2, D2, E2,  2, 15, 0x50A28BE6u - 1);
    STEP(F1, E1, A1, B1, C1, D1,  6,  7, 0x00000000u);  STEPN(NF5, E2, A2, B2, C2, D2, 11, 15, 0x50A28BE6u - 1);
    STEP(F1, D1, E1, A1, B1, C1,  7,  9, 0x00000000u);  STEPN(NF5, D2, E2, A2, B2, C2,  4,  5, 0x50A28BE6u - 1);
    STEP(F1, C1, D1, E1, A1, B1,  8, 11, 0x00000000u);  STEPN(NF5, C2, D2, E2, A2, B2, 13,  7, 0x50A28BE6u - 1);
    STEP(F1, B1, C1, D1, E1, A1,  9, 13, 0x00000000u);  STEPN(NF5, B2, C2, D2, E2, A2,  6,  7, 0x50A28BE6u - 1);
    STEP(F1, A1, B1, C1, D1, E1, 10, 14, 0x00000000u);  STEPN(NF5, A2, B2, C2, D2, E2, 15,  8, 0x50A28BE6u - 1);
    STEP(F1, E1, A1, B1, C1, D1, 11, 15, 0x00000000u);  STEPN(NF5, E2, A2, B2, C2, D2,  8, 11, 0x50A28BE6u - 1);
    STEP(F1, D1, E1, A1, B1, C1, 12,  6, 0x00000000u);  STEPN(NF5, D2, E2, A2, B2, C2,  1, 14, 0x50A28BE6u - 1);
    STEP(F1, C1, D1, E1, A1, B1, 13,  7, 0x00000000u);  STEPN(NF5, C2, D2, E2, A2, B2, 10, 14, 0x50A28BE6u - 1);
    STEP(F1, B1, C1, D1, E1, A1, 14,  9, 0x00000000u);  STEPN(NF5, B2, C2, D2, E2, A2,  3, 12, 0x50A28BE6u - 1);
    STEP(F1, A1, B1, C1, D1, E1, 15,  8, 0x00000000u);  STEPN(NF5, A2, B2, C2, D2, E2, 12,  6, 0x50A28BE6u - 1);
    // Round 2: left F2, right F4
    STEP(F2, E1, A1, B1, C1, D1,  7,  7, 0x5A827999u);  STEP(F4, E2, A2, B2, C2, D2,  6,  9, 0x5C4DD124u);
    STEP(F2, D1, E1, A1, B1, C1,  4,  6, 0x5A827999u);  STEP(F4, D2, E2, A2, B2, C2, 11, 13, 0x5C4DD124u);
    STEP(F2, C1, D1, E1, A1, B1, 13,  8, 0x5A827999u);  STEP(F4, C2, D2, E2, A2, B2,  3, 15, 0x5C4DD124u);
    STEP(F2, B1, C1, D1, E1, A1,  1, 13, 0x5A827999u);  STEP(F4, B2, C2, D2, E2, A2,  7,  7, 0x5C4DD124u);
    STEP(F2, A1, B1, C1, D1, E1, 10, 11, 0x5A827999u);  STEP(F4, A2, B2, C2, D2, E2,  0, 12, 0x5C4DD124u);
    STEP(F2, E1, A1, B1, C1, D1,  6,  9, 0x5A827999u);  STEP(F4, E2, A2, B2, C2, D2, 13,  8, 0x5C4DD124u);
    STEP(F2, D1, E1, A1, B1, C1, 15,  7, 0x5A827999u);  STEP(F4, D2, E2, A2, B2, C2,  5,  9, 0x5C4DD124u);
    STEP(F2, C1, D1, E1, A1, B1,  3, 15, 0x5A827999u);  STEP(F4, C2, D2, E2, A2, B2, 10, 11, 0x5C4DD124u);
    STEP(F2, B1, C1, D1, E1, A1, 12,  7, 0x5A827999u);  STEP(F4, B2, C2, D2, E2, A2, 14,  7, 0x5C4DD124u);
    STEP(F2, A1, B1, C1, D1, E1,  0, 12, 0x5A827999u);  STEP(F4, A2, B2, C2, D2, E2, 15,  7, 0x5C4DD124u);
    STEP(F2, E1, A1, B1, C1, D1,  9, 15, 0x5A827999u);  STEP(F4, E2, A2, B2, C2, D2,  8, 12, 0x5C4DD124u);
    STEP(F2, D1, E1, A1, B1, C1,  5,  9, 0x5A827999u);  STEP(F4, D2, E2, A2, B2, C2, 12,  7, 0x5C4DD124u);
    STEP(F2, C1, D1, E1, A1, B1,  2, 11, 0x5A827999u);  STEP(F4, C2, D2, E2, A2, B2,  4,  6, 0x5C4DD124u);
    STEP(F2, B1, C1, D1, E1, A1, 14,  7, 0x5A827999u);  STEP(F4, B2, C2, D2, E2, A2,  9, 15, 0x5C4DD124u);
    STEP(F2, A1, B1, C1, D1, E1, 11, 13, 0x5A827999u);  STEP(F4, A2, B2, C2, D2, E2,  1, 13, 0x5C4DD124u);
    STEP(F2, E1, A1, B1, C1, D1,  8, 12, 0x5A827999u);  STEP(F4, E2, A2, B2, C2, D2,  2, 11, 0x5C4DD124u);
    // Round 3: left F3, right F3
    STEPN(NF3, D1, E1, A1, B1, C1,  3, 11, 0x6ED9EBA1u - 1);  STEPN(NF3, D2, E2, A2, B2, C2, 15,  9, 0x6D703EF3u - 1);
    STEPN(NF3, C1, D1, E1, A1, B1, 10, 13, 0x6ED9EBA1u - 1);  STEPN(NF3, C2, D2, E2, A2, B2,  5,  7, 0x6D703EF3u - 1);
    STEPN(NF3, B1, C1, D1, E1, A1, 14,  6, 0x6ED9EBA1u - 1);  STEPN(NF3, B2, C2, D2, E2, A2,  1, 15, 0x6D703EF3u - 1);
    STEPN(NF3, A1, B1, C1, D1, E1,  4,  7, 0x6ED9EBA1u - 1);  STEPN(NF3, A2, B2, C2, D2, E2,  3, 11, 0x6D703EF3u - 1);
    STEPN(NF3, E1, A1, B1, C1, D1,  9, 14, 0x6ED9EBA1u - 1);  STEPN(NF3, E2, A2, B2, C2, D2,  7,  8, 0x6D703EF3u - 1);
    STEPN(NF3, D1, E1, A1, B1, C1, 15,  9, 0x6ED9EBA1u - 1);  STEPN(NF3, D2, E2, A2, B2, C2, 14,  6, 0x6D703EF3u - 1);
    STEPN(NF3, C1, D1, E1, A1, B1,  8, 13, 0x6ED9EBA1u - 1);  STEPN(NF3, C2, D2, E2, A2, B2,  6,  6, 0x6D703EF3u - 1);
    STEPN(NF3, B1, C1, D1, E1, A1,  1, 15, 0x6ED9EBA1u - 1);  STEPN(NF3, B2, C2, D2, E2, A2,  9, 14, 0x6D703EF3u - 1);
    STEPN(NF3, A1, B1, C1, D1, E1,  2, 14, 0x6ED9EBA1u - 1);  STEPN(NF3, A2, B2, C2, D2, E2, 11, 12, 0x6D703EF3u - 1);
    STEPN(NF3, E1, A1, B1, C1, D1,  7,  8, 0x6ED9EBA1u - 1);  STEPN(NF3, E2, A2, B2, C2, D2,  8, 13, 0x6D703EF3u - 1);
    STEPN(NF3, D1, E1, A1, B1, C1,  0, 13, 0x6ED9EBA1u - 1);  STEPN(NF3, D2, E2, A2, B2, C2, 12,  5, 0x6D703EF3u - 1);
    STEPN(NF3, C1, D1, E1, A1, B1,  6,  6, 0x6ED9EBA1u - 1);  STEPN(NF3, C2, D2, E2, A2, B2,  2, 14, 0x6D703EF3u - 1);
    STEPN(NF3, B1, C1, D1, E1, A1, 13,  5, 0x6ED9EBA1u - 1);  STEPN(NF3, B2, C2, D2, E2, A2, 10, 13, 0x6D703EF3u - 1);
    STEPN(NF3, A1, B1, C1, D1, E1, 11, 12, 0x6ED9EBA1u - 1);  STEPN(NF3, A2, B2, C2, D2, E2,  0, 13, 0x6D703EF3u - 1);
    STEPN(NF3, E1, A1, B1, C1, D1,  5,  7, 0x6ED9EBA1u - 1);  STEPN(NF3, E2, A2, B2, C2, D2,  4,  7, 0x6D703EF3u - 1);
    STEPN(NF3, D1, E1, A1, B1, C1, 12,  5, 0x6ED9EBA1u - 1);  STEPN(NF3, D2, E2, A2, B2, C2, 13,  5, 0x6D703EF3u - 1);
    // Round 4: left F4, right F2
    STEP(F4, C1, D1, E1, A1, B1,  1, 11, 0x8F1BBCDCu);  STEP(F2, C2, D2, E2, A2, B2,  8, 15, 0x7A6D76E9u);
    STEP(F4, B1, C1, D1, E1, A1,  9, 12, 0x8F1BBCDCu);  STEP(F2, B2, C2, D2, E2, A2,  6,  5, 0x7A6D76E9u);
    STEP(F4, A1, B1, C1, D1, E1, 11, 14, 0x8F1BBCDCu);  STEP(F2, A2, B2, C2, D2, E2,  4,  8, 0x7A6D76E9u);
    STEP(F4, E1, A1, B1, C1, D1, 10, 15, 0x8F1BBCDCu);  STEP(F2, E2, A2, B2, C2, D2,  1, 11, 0x7A6D76E9u);
    STEP(F4, D1, E1, A1, B1, C1,  0, 14, 0x8F1BBCDCu);  STEP(F2, D2, E2, A2, B2, C2,  3, 14, 0x7A6D76E9u);
    STEP(F4, C1, D1, E1, A1, B1,  8, 15, 0x8F1BBCDCu);  STEP(F2, C2, D2, E2, A2, B2, 11, 14, 0x7A6D76E9u);
    STEP(F4, B1, C1, D1, E1, A1, 12,  9, 0x8F1BBCDCu);  STEP(F2, B2, C2, D2, E2, A2, 15,  6, 0x7A6D76E9u);
    STEP(F4, A1, B1, C1, D1, E1,  4,  8, 0x8F1BBCDCu);  STEP(F2, A2, B2, C2, D2, E2,  0, 14, 0x7A6D76E9u);
    STEP(F4, E1, A1, B1, C1, D1, 13,  9, 0x8F1BBCDCu);  STEP(F2, E2, A2, B2, C2, D2,  5,  6, 0x7A6D76E9u);
    STEP(F4, D1, E1, A1, B1, C1,  3, 14, 0x8F1BBCDCu);  STEP(F2, D2, E2, A2, B2, C2, 12,  9, 0x7A6D76E9u);
    STEP(F4, C1, D1, E1, A1, B1,  7,  5, 0x8F1BBCDCu);  STEP(F2, C2, D2, E2, A2, B2,  2, 12, 0x7A6D76E9u);
    STEP(F4, B1, C1, D1, E1, A1, 15,  6, 0x8F1BBCDCu);  STEP(F2, B2, C2, D2, E2, A2, 13,  9, 0x7A6D76E9u);
    STEP(F4, A1, B1, C1, D1, E1, 14,  8, 0x8F1BBCDCu);  STEP(F2, A2, B2, C2, D2, E2,  9, 12, 0x7A6D76E9u);
    STEP(F4, E1, A1, B1, C1, D1,  5,  6, 0x8F1BBCDCu);  STEP(F2, E2, A2, B2, C2, D2,  7,  5, 0x7A6D76E9u);
    STEP(F4, D1, E1, A1, B1, C1,  6,  5, 0x8F1BBCDCu);  STEP(F2, D2, E2, A2, B2, C2, 10, 15, 0x7A6D76E9u);
    STEP(F4, C1, D1, E1, A1, B1,  2, 12, 0x8F1BBCDCu);  STEP(F2, C2, D2, E2, A2, B2, 14,  8, 0x7A6D76E9u);
    // Round 5: left F5, right F1
    STEPN(NF5, B1, C1, D1, E1, A1,  4,  9, 0xA953FD4Eu - 1);  STEP(F1, B2, C2, D2, E2, A2, 12,  8, 0x00000000u);
    STEPN(NF5, A1, B1, C1, D1, E1,  0, 15, 0xA953FD4Eu - 1);  STEP(F1, A2, B2, C2, D2, E2, 15,  5, 0x00000000u);
    STEPN(NF5, E1, A1, B1, C1, D1,  5,  5, 0xA953FD4Eu - 1);  STEP(F1, E2, A2, B2, C2, D2, 10, 12, 0x00000000u);
    STEPN(NF5, D1, E1, A1, B1, C1,  9, 11, 0xA953FD4Eu - 1);  STEP(F1, D2, E2, A2, B2, C2,  4,  9, 0x00000000u);
    STEPN(NF5, C1, D1, E1, A1, B1,  7,  6, 0xA953FD4Eu - 1);  STEP(F1, C2, D2, E2, A2, B2,  1, 12, 0x00000000u);
    STEPN(NF5, B1, C1, D1, E1, A1, 12,  8, 0xA953FD4Eu - 1);  STEP(F1, B2, C2, D2, E2, A2,  5,  5, 0x00000000u);
    STEPN(NF5, A1, B1, C1, D1, E1,  2, 13, 0xA953FD4Eu - 1);  STEP(F1, A2, B2, C2, D2, E2,  8, 14, 0x00000000u);
    STEPN(NF5, E1, A1, B1, C1, D1, 10, 12, 0xA953FD4Eu - 1);  STEP(F1, E2, A2, B2, C2, D2,  7,  6, 0x00000000u);
    STEPN(NF5, D1, E1, A1, B1, C1, 14,  5, 0xA953FD4Eu - 1);  STEP(F1, D2, E2, A2, B2, C2,  6,  8, 0x00000000u);
    STEPN(NF5, C1, D1, E1, A1, B1,  1, 12, 0xA953FD4Eu - 1);  STEP(F1, C2, D2, E2, A2, B2,  2, 13, 0x00000000u);
    STEPN(NF5, B1, C1, D1, E1, A1,  3, 13, 0xA953FD4Eu - 1);  STEP(F1, B2, C2, D2, E2, A2, 13,  6, 0x00000000u);
    STEPN(NF5, A1, B1, C1, D1, E1,  8, 14, 0xA953FD4Eu - 1);  STEP(F1, A2, B2, C2, D2, E2, 14,  5, 0x00000000u);
    STEPN(NF5, E1, A1, B1, C1, D1, 11, 11, 0xA953FD4Eu - 1);  STEP(F1, E2, A2, B2, C2, D2,  0, 15, 0x00000000u);
    STEPN(NF5, D1, E1, A1, B1, C1,  6,  8, 0xA953FD4Eu - 1);  STEP(F1, D2, E2, A2, B2, C2,  3, 13, 0x00000000u);
    STEPN(NF5, C1, D1, E1, A1, B1, 15,  5, 0xA953FD4Eu - 1);  STEP(F1, C2, D2, E2, A2, B2,  9, 11, 0x00000000u);
    STEPN(NF5, B1, C1, D1, E1, A1, 13,  6, 0xA953FD4Eu - 1);  STEP(F1, B2, C2, D2, E2, A2, 11, 11, 0x00000000u);
    // clang-format on
    const std::uint32_t T = State[1] + C1 + D2;
    State[1] = State[2] + D1 + E2;
    State[2] = State[3] + E1 + A2;
    State[3] = State[4] + A1 + B2;
    State[4] = State[0] + B1 + C2;
    State[0] = T;
  }
#undef X
#undef STEPN
#undef STEP
}

inline void Ripemd128(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks) {
#define STEP RIPEMD128_STEP
#define STEPN RIPEMD128_STEPN
#define X(I) LoadLE32(Data + 4 * (I))
  for (; Blocks != 0; --Blocks, Data += 64) {
    std::uint32_t A1 = State[0], B1 = State[1], C1 = State[2], D1 = State[3];
    std::uint32_t A2 = A1, B2 = B1, C2 = C1, D2 = D1;
    // clang-format off
    // Round 1: left F1, right F4
    STEP(F1, A1, B1, C1, D1,  0, 11, 0x00000000u);  STEP(F4, A2, B2, C2, D2,  5,  8, 0x50A28BE6u);
    STEP(F1, D1, A1, B1, C1,  1, 14, 0x00000000u);  STEP(F4, D2, A2, B2, C2, 14,  9, 0x50A28BE6u);
    STEP(F1, C1, D1, A1, B1,  2, 15, 0x00000000u);  STEP(F4, C2, D2, A2, B2,  7,  9, 0x50A28BE6u);
    STEP(F1, B1, C1, D1, A1,  3, 12, 0x00000000u);  STEP(F4, B2, C2, D2, A2,  0, 11, 0x50A28BE6u);
    STEP(F1, A1, B1, C1, D1,  4,  5, 0x00000000u);  STEP(F4, A2, B2, C2, D2,  9, 13, 0x50A28BE6u);
    STEP(F1, D1, A1, B1, C1,  5,  8, 0x00000000u);  STEP(F4, D2, A2, B2, C2,  2, 15, 0x50A28BE6u);
    STEP(F1, C1, D1, A1, B1,  6,  7, 0x00000000u);  STEP(F4, C2, D2, A2, B2, 11, 15, 0x50A28BE6u);
    STEP(F1, B1, C1, D1, A1,  7,  9, 0x00000000u);  STEP(F4, B2, C2, D2, A2,  4,  5, 0x50A28BE6u);
    STEP(F1, A1, B1, C1, D1,  8, 11, 0x00000000u);  STEP(F4, A2, B2, C2, D2, 13,  7, 0x50A28BE6u);
    STEP(F1, D1, A1, B1, C1,  9, 13, 0x00000000u);  STEP(F4, D2, A2, B2, C2,  6,  7, 0x50A28BE6u);
    STEP(F1, C1, D1, A1, B1, 10, 14, 0x00000000u);  STEP(F4, C2, D2, A2, B2, 15,  8, 0x50A28BE6u);
    STEP(F1, B1, C1, D1, A1, 11, 15, 0x00000000u);  STEP(F4, B2, C2, D2, A2,  8, 11, 0x50A28BE6u);
    STEP(F1, A1, B1, C1, D1, 12,  6, 0x00000000u);  STEP(F4, A2, B2, C2, D2,  1, 14, 0x50A28BE6u);
    STEP(F1, D1, A1, B1, C1, 13,  7, 0x00000000u);  STEP(F4, D2, A2, B2, C2, 10, 14, 0x50A28BE6u);
    STEP(F1, C1, D1, A1, B1, 14,  9, 0x00000000u);  STEP(F4, C2, D2, A2, B2,  3, 12, 0x50A28BE6u);
    STEP(F1, B1, C1, D1, A1, 15,  8, 0x00000000u);  STEP(F4, B2, C2, D2, A2, 12,  6, 0x50A28BE6u);
    // Round 2: left F2, right F3
    STEP(F2, A1, B1, C1, D1,  7,  7, 0x5A827999u);  STEPN(NF3, A2, B2, C2, D2,  6,  9, 0x5C4DD124u - 1);
    STEP(F2, D1, A1, B1, C1,  4,  6, 0x5A827999u);  STEPN(NF3, D2, A2, B2, C2, 11, 13, 0x5C4DD124u - 1);
    STEP(F2, C1, D1, A1, B1, 13,  8, 0x5A827999u);  STEPN(NF3, C2, D2, A2, B2,  3, 15, 0x5C4DD124u - 1);
    STEP(F2, B1, C1, D1, A1,  1, 13, 0x5A827999u);  STEPN(NF3, B2, C2, D2, A2,  7,  7, 0x5C4DD124u - 1);
    STEP(F2, A1, B1, C1, D1, 10, 11, 0x5A827999u);  STEPN(NF3, A2, B2, C2, D2,  0, 12, 0x5C4DD124u - 1);
    STEP(F2, D1, A1, B1, C1,  6,  9, 0x5A827999u);  STEPN(NF3, D2, A2, B2, C2, 13,  8, 0x5C4DD124u - 1);
    STEP(F2, C1, D1, A1, B1, 15,  7, 0x5A827999u);  STEPN(NF3, C2, D2, A2, B2,  5,  9, 0x5C4DD124u - 1);
    STEP(F2, B1, C1, D1, A1,  3, 15, 0x5A827999u);  STEPN(NF3, B2, C2, D2, A2, 10, 11, 0x5C4DD124u - 1);
    STEP(F2, A1, B1, C1, D1, 12,  7, 0x5A827999u);  STEPN(NF3, A2, B2, C2, D2, 14,  7, 0x5C4DD124u - 1);
    STEP(F2, D1, A1, B1, C1,  0, 12, 0x5A827999u);  STEPN(NF3, D2, A2, B2, C2, 15,  7, 0x5C4DD124u - 1);
    STEP(F2, C1, D1, A1, B1,  9, 15, 0x5A827999u);  STEPN(NF3, C2, D2, A2, B2,  8, 12, 0x5C4DD124u - 1);
    STEP(F2, B1, C1, D1, A1,  5,  9, 0x5A827999u);  STEPN(NF3, B2, C2, D2, A2, 12,  7, 0x5C4DD124u - 1);
    STEP(F2, A1, B1, C1, D1,  2, 11, 0x5A827999u);  STEPN(NF3, A2, B2, C2, D2,  4,  6, 0x5C4DD124u - 1);
    STEP(F2, D1, A1, B1, C1, 14,  7, 0x5A827999u);  STEPN(NF3, D2, A2, B2, C2,  9, 15, 0x5C4DD124u - 1);
    STEP(F2, C1, D1, A1, B1, 11, 13, 0x5A827999u);  STEPN(NF3, C2, D2, A2, B2,  1, 13, 0x5C4DD124u - 1);
    STEP(F2, B1, C1, D1, A1,  8, 12, 0x5A827999u);  STEPN(NF3, B2, C2, D2, A2,  2, 11, 0x5C4DD124u - 1);
    // Round 3: left F3, right F2
    STEPN(NF3, A1, B1, C1, D1,  3, 11, 0x6ED9EBA1u - 1);  STEP(F2, A2, B2, C2, D2, 15,  9, 0x6D703EF3u);
    STEPN(NF3, D1, A1, B1, C1, 10, 13, 0x6ED9EBA1u - 1);  STEP(F2, D2, A2, B2, C2,  5,  7, 0x6D703EF3u);
    STEPN(NF3, C1, D1, A1, B1, 14,  6, 0x6ED9EBA1u - 1);  STEP(F2, C2, D2, A2, B2,  1, 15, 0x6D703EF3u);
    STEPN(NF3, B1, C1, D1, A1,  4,  7, 0x6ED9EBA1u - 1);  STEP(F2, B2, C2, D2, A2,  3, 11, 0x6D703EF3u);
    STEPN(NF3, A1, B1, C1, D1,  9, 14, 0x6ED9EBA1u - 1);  STEP(F2, A2, B2, C2, D2,  7,  8, 0x6D703EF3u);
    STEPN(NF3, D1, A1, B1, C1, 15,  9, 0x6ED9EBA1u - 1);  STEP(F2, D2, A2, B2, C2, 14,  6, 0x6D703EF3u);
    STEPN(NF3, C1, D1, A1, B1,  8, 13, 0x6ED9EBA1u - 1);  STEP(F2, C2, D2, A2, B2,  6,  6, 0x6D703EF3u);
    STEPN(NF3, B1, C1, D1, A1,  1, 15, 0x6ED9EBA1u - 1);  STEP(F2, B2, C2, D2, A2,  9, 14, 0x6D703EF3u);
    STEPN(NF3, A1, B1, C1, D1,  2, 14, 0x6ED9EBA1u - 1);  STEP(F2, A2, B2, C2, D2, 11, 12, 0x6D703EF3u);
    STEPN(NF3, D1, A1, B1, C1,  7,  8, 0x6ED9EBA1u - 1);  STEP(F2, D2, A2, B2, C2,  8, 13, 0x6D703EF3u);
    STEPN(NF3, C1, D1, A1, B1,  0, 13, 0x6ED9EBA1u - 1);  STEP(F2, C2, D2, A2, B2, 12,  5, 0x6D703EF3u);
    STEPN(NF3, B1, C1, D1, A1,  6,  6, 0x6ED9EBA1u - 1);  STEP(F2, B2, C2, D2, A2,  2, 14, 0x6D703EF3u);
    STEPN(NF3, A1, B1, C1, D1, 13,  5, 0x6ED9EBA1u - 1);  STEP(F2, A2, B2, C2, D2, 10, 13, 0x6D703EF3u);
    STEPN(NF3, D1, A1, B1, C1, 11, 12, 0x6ED9EBA1u - 1);  STEP(F2, D2, A2, B2, C2,  0, 13, 0x6D703EF3u);
    STEPN(NF3, C1, D1, A1, B1,  5,  7, 0x6ED9EBA1u - 1);  STEP(F2, C2, D2, A2, B2,  4,  7, 0x6D703EF3u);
    STEPN(NF3, B1, C1, D1, A1, 12,  5, 0x6ED9EBA1u - 1);  STEP(F2, B2, C2, D2, A2, 13,  5, 0x6D703EF3u);
    // Round 4: left F4, right F1
    STEP(F4, A1, B1, C1, D1,  1, 11, 0x8F1BBCDCu);  STEP(F1, A2, B2, C2, D2,  8, 15, 0x00000000u);
    STEP(F4, D1, A1, B1, C1,  9, 12, 0x8F1BBCDCu);  STEP(F1, D2, A2, B2, C2,  6,  5, 0x00000000u);
    STEP(F4, C1, D1, A1, B1, 11, 14, 0x8F1BBCDCu);  STEP(F1, C2, D2, A2, B2,  4,  8, 0x00000000u);
    STEP(F4, B1, C1, D1, A1, 10, 15, 0x8F1BBCDCu);  STEP(F1, B2, C2, D2, A2,  1, 11, 0x00000000u);
    STEP(F4, A1, B1, C1, D1,  0, 14, 0x8F1BBCDCu);  STEP(F1, A2, B2, C2, D2,  3, 14, 0x00000000u);
    STEP(F4, D1, A1, B1, C1,  8, 15, 0x8F1BBCDCu);  STEP(F1, D2, A2, B2, C2, 11, 14, 0x00000000u);
    STEP(F4, C1, D1, A1, B1, 12,  9, 0x8F1BBCDCu);  STEP(F1, C2, D2, A2, B2, 15,  6, 0x00000000u);
    STEP(F4, B1, C1, D1, A1,  4,  8, 0x8F1BBCDCu);  STEP(F1, B2, C2, D2, A2,  0, 14, 0x00000000u);
    STEP(F4, A1, B1, C1, D1, 13,  9, 0x8F1BBCDCu);  STEP(F1, A2, B2, C2, D2,  5,  6, 0x00000000u);
    STEP(F4, D1, A1, B1, C1,  3, 14, 0x8F1BBCDCu);  STEP(F1, D2, A2, B2, C2, 12,  9, 0x00000000u);
    STEP(F4, C1, D1, A1, B1,  7,  5, 0x8F1BBCDCu);  STEP(F1, C2, D2, A2, B2,  2, 12, 0x00000000u);
    STEP(F4, B1, C1, D1, A1, 15,  6, 0x8F1BBCDCu);  STEP(F1, B2, C2, D2, A2, 13,  9, 0x00000000u);
    STEP(F4, A1, B1, C1, D1, 14,  8, 0x8F1BBCDCu);  STEP(F1, A2, B2, C2, D2,  9, 12, 0x00000000u);
    STEP(F4, D1, A1, B1, C1,  5,  6, 0x8F1BBCDCu);  STEP(F1, D2, A2, B2, C2,  7,  5, 0x00000000u);
    STEP(F4, C1, D1, A1, B1,  6,  5, 0x8F1BBCDCu);  STEP(F1, C2, D2, A2, B2, 10, 15, 0x00000000u);
    STEP(F4, B1, C1, D1, A1,  2, 12, 0x8F1BBCDCu);  STEP(F1, B2, C2, D2, A2, 14,  8, 0x00000000u);
    // clang-format on
    const std::uint32_t T = State[1] + C1 + D2;
    State[1] = State[2] + D1 + A2;
    State[2] = State[3] + A1 + B2;
    State[3] = State[0] + B1 + C2;
    State[0] = T;
  }
#undef X
#undef STEPN
#undef STEP
}

}  // namespace RipemdCompress
}  // namespace

#undef RIPEMD128_STEPN
#undef RIPEMD128_STEP
#undef RIPEMD160_STEPN
#undef RIPEMD160_STEP
