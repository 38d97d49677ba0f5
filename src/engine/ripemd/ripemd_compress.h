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

// The copy through memcpy allows any alignment of p. Bytes 78 56 34 12 give 0x12345678; a
// big-endian host loads them the other way round and swaps. md_hash.h has a function that does the
// same, but a unit with extra instruction sets must use its own copy, for the reason given at
// Rotl.
inline std::uint32_t LoadLE32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return std::endian::native == std::endian::little ? v : __builtin_bswap32(v);
}

// A rotation by a constant between 1 and 31. Written out rather than std::rotl: every
// function a unit compiled with extra instruction sets uses must be its own, or the
// linker could hand that unit's copy to the rest of the program.
inline std::uint32_t Rotl(std::uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

// The Boolean functions, each written so that its first argument (the word the previous
// step produced) passes through as few operations as possible.
inline std::uint32_t F1(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ (y ^ z); }
// A bitwise choice: y where x has a 1, z where it has a 0. With x = 1100, y = 1010 and z = 0110, y
// ^ z is 1100, the AND with x leaves 1100, and the XOR with z gives 1010: the upper two bits of y,
// the lower two of z.
inline std::uint32_t F2(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return z ^ (x & (y ^ z)); }
// The two terms have no bit in common, so their sum is their union; the sum folds into
// the step's additions.
inline std::uint32_t F4(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (y & ~z) + (x & z); }
// F3 = (X | ~Y) ^ Z and F5 = X ^ (Y | ~Z) are the complements of these; a step adds
// the complement as a subtraction and one less in its constant (a + ~v = a - v - 1),
// which saves the inversion where an and-not instruction exists.
inline std::uint32_t NF3(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (~x & y) ^ z; }
// Inverting an XOR means inverting one side of it, and the inverse of y | ~z is ~y & z, so x
// passes through a single XOR. For the bits x = 1, y = 0, z = 1, F5 is 1 ^ (0 | 0) = 1 and this
// returns 1 ^ (1 & 1) = 0, its complement.
inline std::uint32_t NF5(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ (~y & z); }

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
// The subtracting form goes only with NF3 or NF5 and a constant already lowered by 1; mixing it
// with the plain functions or the full constant changes the digest. If the function's true value
// is ~5, the step must add ~5 = -6: it subtracts 5 here and the lowered constant supplies the
// other 1. As in the adding form, c is rotated only after F has read it, since the function needs
// the unrotated word.
#define RIPEMD160_STEPN(F, a, b, c, d, e, x, s, k) \
  do {                                             \
    a += X(x) + (k);                               \
    a -= F(b, c, d);                               \
    a = Rotl(a, s) + e;                            \
    c = Rotl(c, 10);                               \
  } while (0)
// The four-word step has no fifth variable to add after the rotation and does not rotate c by 10.
// The variable in position a is the only one it changes.
#define RIPEMD128_STEP(F, a, b, c, d, x, s, k) \
  do {                                         \
    a += X(x) + (k);                           \
    a += F(b, c, d);                           \
    a = Rotl(a, s);                            \
  } while (0)
// This pairs with NF3 and a constant lowered by 1, under the same identity as the five-word
// subtracting step. All sums wrap modulo 2^32, so a subtraction that goes below zero still gives
// the right word.
#define RIPEMD128_STEPN(F, a, b, c, d, x, s, k) \
  do {                                          \
    a += X(x) + (k);                            \
    a -= F(b, c, d);                            \
    a = Rotl(a, s);                             \
  } while (0)

namespace {
namespace RipemdCompress {

// Each block runs 80 steps in each of two lines, which start from the same five chaining words and
// meet only in the additions at the end. state is updated after every block and is the input of
// the next, so blocks must come in message order. Data must hold 64 * blocks bytes; with blocks =
// 0 neither pointer is read.
inline void Ripemd160(std::uint32_t* state, const std::uint8_t* Data, std::size_t blocks) {
// STEP, STEPN and X are bound for this function only and undefined after it, because Ripemd128
// binds the same names to its four-word steps.
#define STEP RIPEMD160_STEP
#define STEPN RIPEMD160_STEPN
// The step macros above mention X before it exists. That works because a macro body is expanded
// where it is used, so X must be defined, and Data in scope, at each STEP.
#define X(I) LoadLE32(Data + 4 * (I))
  for (; blocks != 0; --blocks, Data += 64) {
    // The chaining words are copied, not worked on in place: state must keep the block's input
    // until the final additions, which need both it and the results of the two lines.
    std::uint32_t a1 = state[0], b1 = state[1], c1 = state[2], d1 = state[3], e1 = state[4];
    std::uint32_t a2 = a1, b2 = b1, c2 = c1, d2 = d1, e2 = e1;
    // clang-format off
    // Round 1: left F1, right F5
    STEP(F1, a1, b1, c1, d1, e1,  0, 11, 0x00000000u);  STEPN(NF5, a2, b2, c2, d2, e2,  5,  8, 0x50A28BE6u - 1);
    // The names move one place per step. A word written in position a is read as b in the next
    // step, as c in the one after, where it is also rotated by 10, then as d, then added as e, and
    // is overwritten five steps after it was made. Rows must therefore stay in order, while the
    // two steps on one row share no variable and could be swapped.
    STEP(F1, e1, a1, b1, c1, d1,  1, 14, 0x00000000u);  STEPN(NF5, e2, a2, b2, c2, d2, 14,  9, 0x50A28BE6u - 1);
    // The left line takes the message words in order. The right line starts at 5 and advances by 9
    // modulo 16: 5, 14, then 23, which is 7, then 16, which is 0.
    STEP(F1, d1, e1, a1, b1, c1,  2, 15, 0x00000000u);  STEPN(NF5, d2, e2, a2, b2, c2,  7,  9, 0x50A28BE6u - 1);
    STEP(F1, c1, d1, e1, a1, b1,  3, 12, 0x00000000u);  STEPN(NF5, c2, d2, e2, a2, b2,  0, 11, 0x50A28BE6u - 1);
    STEP(F1, b1, c1, d1, e1, a1,  4,  5, 0x00000000u);  STEPN(NF5, b2, c2, d2, e2, a2,  9, 13, 0x50A28BE6u - 1);
    STEP(F1, a1, b1, c1, d1, e1,  5,  8, 0x00000000u);  STEPN(NF5, a2, b2, c2, d2, e2,  2, 15, 0x50A28BE6u - 1);
    // The rotation amount belongs to the round and the message word, not to the row: word 5 is
    // rotated by 8 on the left in the row above and by 8 on the right in the first row. This holds
    // in all five rounds and gives a check on any edited row.
    STEP(F1, e1, a1, b1, c1, d1,  6,  7, 0x00000000u);  STEPN(NF5, e2, a2, b2, c2, d2, 11, 15, 0x50A28BE6u - 1);
    STEP(F1, d1, e1, a1, b1, c1,  7,  9, 0x00000000u);  STEPN(NF5, d2, e2, a2, b2, c2,  4,  5, 0x50A28BE6u - 1);
    STEP(F1, c1, d1, e1, a1, b1,  8, 11, 0x00000000u);  STEPN(NF5, c2, d2, e2, a2, b2, 13,  7, 0x50A28BE6u - 1);
    STEP(F1, b1, c1, d1, e1, a1,  9, 13, 0x00000000u);  STEPN(NF5, b2, c2, d2, e2, a2,  6,  7, 0x50A28BE6u - 1);
    STEP(F1, a1, b1, c1, d1, e1, 10, 14, 0x00000000u);  STEPN(NF5, a2, b2, c2, d2, e2, 15,  8, 0x50A28BE6u - 1);
    STEP(F1, e1, a1, b1, c1, d1, 11, 15, 0x00000000u);  STEPN(NF5, e2, a2, b2, c2, d2,  8, 11, 0x50A28BE6u - 1);
    STEP(F1, d1, e1, a1, b1, c1, 12,  6, 0x00000000u);  STEPN(NF5, d2, e2, a2, b2, c2,  1, 14, 0x50A28BE6u - 1);
    STEP(F1, c1, d1, e1, a1, b1, 13,  7, 0x00000000u);  STEPN(NF5, c2, d2, e2, a2, b2, 10, 14, 0x50A28BE6u - 1);
    STEP(F1, b1, c1, d1, e1, a1, 14,  9, 0x00000000u);  STEPN(NF5, b2, c2, d2, e2, a2,  3, 12, 0x50A28BE6u - 1);
    STEP(F1, a1, b1, c1, d1, e1, 15,  8, 0x00000000u);  STEPN(NF5, a2, b2, c2, d2, e2, 12,  6, 0x50A28BE6u - 1);
    // Round 2: left F2, right F4
    STEP(F2, e1, a1, b1, c1, d1,  7,  7, 0x5A827999u);  STEP(F4, e2, a2, b2, c2, d2,  6,  9, 0x5C4DD124u);
    // Sixteen steps are one more than three full turns of five names, so this round began with e
    // in first position where round 1 began with a. Rounds 3, 4 and 5 begin with d, c and b in the
    // same way.
    STEP(F2, d1, e1, a1, b1, c1,  4,  6, 0x5A827999u);  STEP(F4, d2, e2, a2, b2, c2, 11, 13, 0x5C4DD124u);
    // The left order of this round (7, 4, 13, 1, 10, 6, 15, 3, 12, 0, 9, 5, 2, 14, 11, 8) is also
    // the table that leads from each round to the next, in both lines. The right line had word 5
    // first in round 1; entry 5 of the table is 6, the word it starts with here.
    STEP(F2, c1, d1, e1, a1, b1, 13,  8, 0x5A827999u);  STEP(F4, c2, d2, e2, a2, b2,  3, 15, 0x5C4DD124u);
    STEP(F2, b1, c1, d1, e1, a1,  1, 13, 0x5A827999u);  STEP(F4, b2, c2, d2, e2, a2,  7,  7, 0x5C4DD124u);
    STEP(F2, a1, b1, c1, d1, e1, 10, 11, 0x5A827999u);  STEP(F4, a2, b2, c2, d2, e2,  0, 12, 0x5C4DD124u);
    STEP(F2, e1, a1, b1, c1, d1,  6,  9, 0x5A827999u);  STEP(F4, e2, a2, b2, c2, d2, 13,  8, 0x5C4DD124u);
    STEP(F2, d1, e1, a1, b1, c1, 15,  7, 0x5A827999u);  STEP(F4, d2, e2, a2, b2, c2,  5,  9, 0x5C4DD124u);
    STEP(F2, c1, d1, e1, a1, b1,  3, 15, 0x5A827999u);  STEP(F4, c2, d2, e2, a2, b2, 10, 11, 0x5C4DD124u);
    STEP(F2, b1, c1, d1, e1, a1, 12,  7, 0x5A827999u);  STEP(F4, b2, c2, d2, e2, a2, 14,  7, 0x5C4DD124u);
    STEP(F2, a1, b1, c1, d1, e1,  0, 12, 0x5A827999u);  STEP(F4, a2, b2, c2, d2, e2, 15,  7, 0x5C4DD124u);
    STEP(F2, e1, a1, b1, c1, d1,  9, 15, 0x5A827999u);  STEP(F4, e2, a2, b2, c2, d2,  8, 12, 0x5C4DD124u);
    STEP(F2, d1, e1, a1, b1, c1,  5,  9, 0x5A827999u);  STEP(F4, d2, e2, a2, b2, c2, 12,  7, 0x5C4DD124u);
    STEP(F2, c1, d1, e1, a1, b1,  2, 11, 0x5A827999u);  STEP(F4, c2, d2, e2, a2, b2,  4,  6, 0x5C4DD124u);
    STEP(F2, b1, c1, d1, e1, a1, 14,  7, 0x5A827999u);  STEP(F4, b2, c2, d2, e2, a2,  9, 15, 0x5C4DD124u);
    STEP(F2, a1, b1, c1, d1, e1, 11, 13, 0x5A827999u);  STEP(F4, a2, b2, c2, d2, e2,  1, 13, 0x5C4DD124u);
    STEP(F2, e1, a1, b1, c1, d1,  8, 12, 0x5A827999u);  STEP(F4, e2, a2, b2, c2, d2,  2, 11, 0x5C4DD124u);
    // Round 3: left F3, right F3
    STEPN(NF3, d1, e1, a1, b1, c1,  3, 11, 0x6ED9EBA1u - 1);  STEPN(NF3, d2, e2, a2, b2, c2, 15,  9, 0x6D703EF3u - 1);
    // Both lines use the same function in this round and differ only in constant, word order and
    // rotation. The left line started with word 3 because the table's entry 7 is 3, and takes 10
    // here because entry 4 is 10.
    STEPN(NF3, c1, d1, e1, a1, b1, 10, 13, 0x6ED9EBA1u - 1);  STEPN(NF3, c2, d2, e2, a2, b2,  5,  7, 0x6D703EF3u - 1);
    STEPN(NF3, b1, c1, d1, e1, a1, 14,  6, 0x6ED9EBA1u - 1);  STEPN(NF3, b2, c2, d2, e2, a2,  1, 15, 0x6D703EF3u - 1);
    STEPN(NF3, a1, b1, c1, d1, e1,  4,  7, 0x6ED9EBA1u - 1);  STEPN(NF3, a2, b2, c2, d2, e2,  3, 11, 0x6D703EF3u - 1);
    STEPN(NF3, e1, a1, b1, c1, d1,  9, 14, 0x6ED9EBA1u - 1);  STEPN(NF3, e2, a2, b2, c2, d2,  7,  8, 0x6D703EF3u - 1);
    STEPN(NF3, d1, e1, a1, b1, c1, 15,  9, 0x6ED9EBA1u - 1);  STEPN(NF3, d2, e2, a2, b2, c2, 14,  6, 0x6D703EF3u - 1);
    STEPN(NF3, c1, d1, e1, a1, b1,  8, 13, 0x6ED9EBA1u - 1);  STEPN(NF3, c2, d2, e2, a2, b2,  6,  6, 0x6D703EF3u - 1);
    STEPN(NF3, b1, c1, d1, e1, a1,  1, 15, 0x6ED9EBA1u - 1);  STEPN(NF3, b2, c2, d2, e2, a2,  9, 14, 0x6D703EF3u - 1);
    STEPN(NF3, a1, b1, c1, d1, e1,  2, 14, 0x6ED9EBA1u - 1);  STEPN(NF3, a2, b2, c2, d2, e2, 11, 12, 0x6D703EF3u - 1);
    STEPN(NF3, e1, a1, b1, c1, d1,  7,  8, 0x6ED9EBA1u - 1);  STEPN(NF3, e2, a2, b2, c2, d2,  8, 13, 0x6D703EF3u - 1);
    STEPN(NF3, d1, e1, a1, b1, c1,  0, 13, 0x6ED9EBA1u - 1);  STEPN(NF3, d2, e2, a2, b2, c2, 12,  5, 0x6D703EF3u - 1);
    STEPN(NF3, c1, d1, e1, a1, b1,  6,  6, 0x6ED9EBA1u - 1);  STEPN(NF3, c2, d2, e2, a2, b2,  2, 14, 0x6D703EF3u - 1);
    STEPN(NF3, b1, c1, d1, e1, a1, 13,  5, 0x6ED9EBA1u - 1);  STEPN(NF3, b2, c2, d2, e2, a2, 10, 13, 0x6D703EF3u - 1);
    STEPN(NF3, a1, b1, c1, d1, e1, 11, 12, 0x6ED9EBA1u - 1);  STEPN(NF3, a2, b2, c2, d2, e2,  0, 13, 0x6D703EF3u - 1);
    STEPN(NF3, e1, a1, b1, c1, d1,  5,  7, 0x6ED9EBA1u - 1);  STEPN(NF3, e2, a2, b2, c2, d2,  4,  7, 0x6D703EF3u - 1);
    STEPN(NF3, d1, e1, a1, b1, c1, 12,  5, 0x6ED9EBA1u - 1);  STEPN(NF3, d2, e2, a2, b2, c2, 13,  5, 0x6D703EF3u - 1);
    // Round 4: left F4, right F2
    STEP(F4, c1, d1, e1, a1, b1,  1, 11, 0x8F1BBCDCu);  STEP(F2, c2, d2, e2, a2, b2,  8, 15, 0x7A6D76E9u);
    // From this round on the lines swap roles: the left takes the function the right had in round
    // 2, and the right the one the left had. F2 chooses by its newest word; F4 chooses by its
    // oldest, x where z has a 1 and y where it has a 0.
    STEP(F4, b1, c1, d1, e1, a1,  9, 12, 0x8F1BBCDCu);  STEP(F2, b2, c2, d2, e2, a2,  6,  5, 0x7A6D76E9u);
    STEP(F4, a1, b1, c1, d1, e1, 11, 14, 0x8F1BBCDCu);  STEP(F2, a2, b2, c2, d2, e2,  4,  8, 0x7A6D76E9u);
    STEP(F4, e1, a1, b1, c1, d1, 10, 15, 0x8F1BBCDCu);  STEP(F2, e2, a2, b2, c2, d2,  1, 11, 0x7A6D76E9u);
    STEP(F4, d1, e1, a1, b1, c1,  0, 14, 0x8F1BBCDCu);  STEP(F2, d2, e2, a2, b2, c2,  3, 14, 0x7A6D76E9u);
    STEP(F4, c1, d1, e1, a1, b1,  8, 15, 0x8F1BBCDCu);  STEP(F2, c2, d2, e2, a2, b2, 11, 14, 0x7A6D76E9u);
    STEP(F4, b1, c1, d1, e1, a1, 12,  9, 0x8F1BBCDCu);  STEP(F2, b2, c2, d2, e2, a2, 15,  6, 0x7A6D76E9u);
    STEP(F4, a1, b1, c1, d1, e1,  4,  8, 0x8F1BBCDCu);  STEP(F2, a2, b2, c2, d2, e2,  0, 14, 0x7A6D76E9u);
    STEP(F4, e1, a1, b1, c1, d1, 13,  9, 0x8F1BBCDCu);  STEP(F2, e2, a2, b2, c2, d2,  5,  6, 0x7A6D76E9u);
    STEP(F4, d1, e1, a1, b1, c1,  3, 14, 0x8F1BBCDCu);  STEP(F2, d2, e2, a2, b2, c2, 12,  9, 0x7A6D76E9u);
    STEP(F4, c1, d1, e1, a1, b1,  7,  5, 0x8F1BBCDCu);  STEP(F2, c2, d2, e2, a2, b2,  2, 12, 0x7A6D76E9u);
    STEP(F4, b1, c1, d1, e1, a1, 15,  6, 0x8F1BBCDCu);  STEP(F2, b2, c2, d2, e2, a2, 13,  9, 0x7A6D76E9u);
    STEP(F4, a1, b1, c1, d1, e1, 14,  8, 0x8F1BBCDCu);  STEP(F2, a2, b2, c2, d2, e2,  9, 12, 0x7A6D76E9u);
    STEP(F4, e1, a1, b1, c1, d1,  5,  6, 0x8F1BBCDCu);  STEP(F2, e2, a2, b2, c2, d2,  7,  5, 0x7A6D76E9u);
    STEP(F4, d1, e1, a1, b1, c1,  6,  5, 0x8F1BBCDCu);  STEP(F2, d2, e2, a2, b2, c2, 10, 15, 0x7A6D76E9u);
    STEP(F4, c1, d1, e1, a1, b1,  2, 12, 0x8F1BBCDCu);  STEP(F2, c2, d2, e2, a2, b2, 14,  8, 0x7A6D76E9u);
    // Round 5: left F5, right F1
    STEPN(NF5, b1, c1, d1, e1, a1,  4,  9, 0xA953FD4Eu - 1);  STEP(F1, b2, c2, d2, e2, a2, 12,  8, 0x00000000u);
    // NF5 now serves the left line, so the lowered constant and STEPN move to the left too. The
    // right line uses the plain XOR with a zero constant, as the left did in round 1, and so needs
    // the adding STEP.
    STEPN(NF5, a1, b1, c1, d1, e1,  0, 15, 0xA953FD4Eu - 1);  STEP(F1, a2, b2, c2, d2, e2, 15,  5, 0x00000000u);
    STEPN(NF5, e1, a1, b1, c1, d1,  5,  5, 0xA953FD4Eu - 1);  STEP(F1, e2, a2, b2, c2, d2, 10, 12, 0x00000000u);
    STEPN(NF5, d1, e1, a1, b1, c1,  9, 11, 0xA953FD4Eu - 1);  STEP(F1, d2, e2, a2, b2, c2,  4,  9, 0x00000000u);
    STEPN(NF5, c1, d1, e1, a1, b1,  7,  6, 0xA953FD4Eu - 1);  STEP(F1, c2, d2, e2, a2, b2,  1, 12, 0x00000000u);
    STEPN(NF5, b1, c1, d1, e1, a1, 12,  8, 0xA953FD4Eu - 1);  STEP(F1, b2, c2, d2, e2, a2,  5,  5, 0x00000000u);
    STEPN(NF5, a1, b1, c1, d1, e1,  2, 13, 0xA953FD4Eu - 1);  STEP(F1, a2, b2, c2, d2, e2,  8, 14, 0x00000000u);
    STEPN(NF5, e1, a1, b1, c1, d1, 10, 12, 0xA953FD4Eu - 1);  STEP(F1, e2, a2, b2, c2, d2,  7,  6, 0x00000000u);
    STEPN(NF5, d1, e1, a1, b1, c1, 14,  5, 0xA953FD4Eu - 1);  STEP(F1, d2, e2, a2, b2, c2,  6,  8, 0x00000000u);
    STEPN(NF5, c1, d1, e1, a1, b1,  1, 12, 0xA953FD4Eu - 1);  STEP(F1, c2, d2, e2, a2, b2,  2, 13, 0x00000000u);
    STEPN(NF5, b1, c1, d1, e1, a1,  3, 13, 0xA953FD4Eu - 1);  STEP(F1, b2, c2, d2, e2, a2, 13,  6, 0x00000000u);
    STEPN(NF5, a1, b1, c1, d1, e1,  8, 14, 0xA953FD4Eu - 1);  STEP(F1, a2, b2, c2, d2, e2, 14,  5, 0x00000000u);
    STEPN(NF5, e1, a1, b1, c1, d1, 11, 11, 0xA953FD4Eu - 1);  STEP(F1, e2, a2, b2, c2, d2,  0, 15, 0x00000000u);
    STEPN(NF5, d1, e1, a1, b1, c1,  6,  8, 0xA953FD4Eu - 1);  STEP(F1, d2, e2, a2, b2, c2,  3, 13, 0x00000000u);
    STEPN(NF5, c1, d1, e1, a1, b1, 15,  5, 0xA953FD4Eu - 1);  STEP(F1, c2, d2, e2, a2, b2,  9, 11, 0x00000000u);
    // Step 80 completes sixteen turns of the five names, so a1 to e1 and a2 to e2 stand in their
    // starting positions again. The additions below rely on that; a step added or dropped would
    // shift every name.
    STEPN(NF5, b1, c1, d1, e1, a1, 13,  6, 0xA953FD4Eu - 1);  STEP(F1, b2, c2, d2, e2, a2, 11, 11, 0x00000000u);
    // clang-format on
    const std::uint32_t t = state[1] + c1 + d2;
    // New word i is old word i + 1 plus left word i + 2 plus right word i + 3, counted modulo 5.
    // Here i = 1 takes state[2], d1 and e2. Going upwards, each line reads a state word that has
    // not been overwritten yet.
    state[1] = state[2] + d1 + e2;
    state[2] = state[3] + e1 + a2;
    state[3] = state[4] + a1 + b2;
    // The index wraps here: i = 4 needs the old state[0]. That is why the new first word waits in
    // t and is stored last; storing it at once would feed the new value into this sum.
    state[4] = state[0] + b1 + c2;
    state[0] = t;
  }
#undef X
#undef STEPN
#undef STEP
}

// The four-word sibling of Ripemd160, with 64 steps in each line instead of 80. It uses the word
// orders and rotation amounts of that function's first four rounds, while the right line pairs
// them with other functions. The same rules hold for Data, for state and for zero blocks.
inline void Ripemd128(std::uint32_t* state, const std::uint8_t* Data, std::size_t blocks) {
#define STEP RIPEMD128_STEP
#define STEPN RIPEMD128_STEPN
#define X(I) LoadLE32(Data + 4 * (I))
  for (; blocks != 0; --blocks, Data += 64) {
    // Two equal copies are made for the two lines, and state itself stays as it was until both
    // have finished.
    std::uint32_t a1 = state[0], b1 = state[1], c1 = state[2], d1 = state[3];
    std::uint32_t a2 = a1, b2 = b1, c2 = c1, d2 = d1;
    // clang-format off
    // Round 1: left F1, right F4
    STEP(F1, a1, b1, c1, d1,  0, 11, 0x00000000u);  STEP(F4, a2, b2, c2, d2,  5,  8, 0x50A28BE6u);
    // With four names, a turn is four steps and a round is exactly four turns, so every round
    // starts with a in first position. The right line begins with F4, not F5: F5 has no place in
    // this hash, and the functions run F4, F3, F2, F1 on the right against F1 to F4 on the left.
    STEP(F1, d1, a1, b1, c1,  1, 14, 0x00000000u);  STEP(F4, d2, a2, b2, c2, 14,  9, 0x50A28BE6u);
    STEP(F1, c1, d1, a1, b1,  2, 15, 0x00000000u);  STEP(F4, c2, d2, a2, b2,  7,  9, 0x50A28BE6u);
    STEP(F1, b1, c1, d1, a1,  3, 12, 0x00000000u);  STEP(F4, b2, c2, d2, a2,  0, 11, 0x50A28BE6u);
    STEP(F1, a1, b1, c1, d1,  4,  5, 0x00000000u);  STEP(F4, a2, b2, c2, d2,  9, 13, 0x50A28BE6u);
    STEP(F1, d1, a1, b1, c1,  5,  8, 0x00000000u);  STEP(F4, d2, a2, b2, c2,  2, 15, 0x50A28BE6u);
    STEP(F1, c1, d1, a1, b1,  6,  7, 0x00000000u);  STEP(F4, c2, d2, a2, b2, 11, 15, 0x50A28BE6u);
    STEP(F1, b1, c1, d1, a1,  7,  9, 0x00000000u);  STEP(F4, b2, c2, d2, a2,  4,  5, 0x50A28BE6u);
    STEP(F1, a1, b1, c1, d1,  8, 11, 0x00000000u);  STEP(F4, a2, b2, c2, d2, 13,  7, 0x50A28BE6u);
    STEP(F1, d1, a1, b1, c1,  9, 13, 0x00000000u);  STEP(F4, d2, a2, b2, c2,  6,  7, 0x50A28BE6u);
    STEP(F1, c1, d1, a1, b1, 10, 14, 0x00000000u);  STEP(F4, c2, d2, a2, b2, 15,  8, 0x50A28BE6u);
    STEP(F1, b1, c1, d1, a1, 11, 15, 0x00000000u);  STEP(F4, b2, c2, d2, a2,  8, 11, 0x50A28BE6u);
    STEP(F1, a1, b1, c1, d1, 12,  6, 0x00000000u);  STEP(F4, a2, b2, c2, d2,  1, 14, 0x50A28BE6u);
    STEP(F1, d1, a1, b1, c1, 13,  7, 0x00000000u);  STEP(F4, d2, a2, b2, c2, 10, 14, 0x50A28BE6u);
    STEP(F1, c1, d1, a1, b1, 14,  9, 0x00000000u);  STEP(F4, c2, d2, a2, b2,  3, 12, 0x50A28BE6u);
    STEP(F1, b1, c1, d1, a1, 15,  8, 0x00000000u);  STEP(F4, b2, c2, d2, a2, 12,  6, 0x50A28BE6u);
    // Round 2: left F2, right F3
    STEP(F2, a1, b1, c1, d1,  7,  7, 0x5A827999u);  STEPN(NF3, a2, b2, c2, d2,  6,  9, 0x5C4DD124u - 1);
    // Only the right line subtracts in this round, since F3 is the one function here that is used
    // through its complement. Its constant is lowered by 1 for that reason, while the left
    // constant stays whole.
    STEP(F2, d1, a1, b1, c1,  4,  6, 0x5A827999u);  STEPN(NF3, d2, a2, b2, c2, 11, 13, 0x5C4DD124u - 1);
    STEP(F2, c1, d1, a1, b1, 13,  8, 0x5A827999u);  STEPN(NF3, c2, d2, a2, b2,  3, 15, 0x5C4DD124u - 1);
    STEP(F2, b1, c1, d1, a1,  1, 13, 0x5A827999u);  STEPN(NF3, b2, c2, d2, a2,  7,  7, 0x5C4DD124u - 1);
    STEP(F2, a1, b1, c1, d1, 10, 11, 0x5A827999u);  STEPN(NF3, a2, b2, c2, d2,  0, 12, 0x5C4DD124u - 1);
    STEP(F2, d1, a1, b1, c1,  6,  9, 0x5A827999u);  STEPN(NF3, d2, a2, b2, c2, 13,  8, 0x5C4DD124u - 1);
    STEP(F2, c1, d1, a1, b1, 15,  7, 0x5A827999u);  STEPN(NF3, c2, d2, a2, b2,  5,  9, 0x5C4DD124u - 1);
    STEP(F2, b1, c1, d1, a1,  3, 15, 0x5A827999u);  STEPN(NF3, b2, c2, d2, a2, 10, 11, 0x5C4DD124u - 1);
    STEP(F2, a1, b1, c1, d1, 12,  7, 0x5A827999u);  STEPN(NF3, a2, b2, c2, d2, 14,  7, 0x5C4DD124u - 1);
    STEP(F2, d1, a1, b1, c1,  0, 12, 0x5A827999u);  STEPN(NF3, d2, a2, b2, c2, 15,  7, 0x5C4DD124u - 1);
    STEP(F2, c1, d1, a1, b1,  9, 15, 0x5A827999u);  STEPN(NF3, c2, d2, a2, b2,  8, 12, 0x5C4DD124u - 1);
    STEP(F2, b1, c1, d1, a1,  5,  9, 0x5A827999u);  STEPN(NF3, b2, c2, d2, a2, 12,  7, 0x5C4DD124u - 1);
    STEP(F2, a1, b1, c1, d1,  2, 11, 0x5A827999u);  STEPN(NF3, a2, b2, c2, d2,  4,  6, 0x5C4DD124u - 1);
    STEP(F2, d1, a1, b1, c1, 14,  7, 0x5A827999u);  STEPN(NF3, d2, a2, b2, c2,  9, 15, 0x5C4DD124u - 1);
    STEP(F2, c1, d1, a1, b1, 11, 13, 0x5A827999u);  STEPN(NF3, c2, d2, a2, b2,  1, 13, 0x5C4DD124u - 1);
    STEP(F2, b1, c1, d1, a1,  8, 12, 0x5A827999u);  STEPN(NF3, b2, c2, d2, a2,  2, 11, 0x5C4DD124u - 1);
    // Round 3: left F3, right F2
    STEPN(NF3, a1, b1, c1, d1,  3, 11, 0x6ED9EBA1u - 1);  STEP(F2, a2, b2, c2, d2, 15,  9, 0x6D703EF3u);
    // F3 has moved to the left line, and STEPN and the lowered constant have moved with it.
    // Changing a function in a row means changing all three together.
    STEPN(NF3, d1, a1, b1, c1, 10, 13, 0x6ED9EBA1u - 1);  STEP(F2, d2, a2, b2, c2,  5,  7, 0x6D703EF3u);
    STEPN(NF3, c1, d1, a1, b1, 14,  6, 0x6ED9EBA1u - 1);  STEP(F2, c2, d2, a2, b2,  1, 15, 0x6D703EF3u);
    STEPN(NF3, b1, c1, d1, a1,  4,  7, 0x6ED9EBA1u - 1);  STEP(F2, b2, c2, d2, a2,  3, 11, 0x6D703EF3u);
    STEPN(NF3, a1, b1, c1, d1,  9, 14, 0x6ED9EBA1u - 1);  STEP(F2, a2, b2, c2, d2,  7,  8, 0x6D703EF3u);
    STEPN(NF3, d1, a1, b1, c1, 15,  9, 0x6ED9EBA1u - 1);  STEP(F2, d2, a2, b2, c2, 14,  6, 0x6D703EF3u);
    STEPN(NF3, c1, d1, a1, b1,  8, 13, 0x6ED9EBA1u - 1);  STEP(F2, c2, d2, a2, b2,  6,  6, 0x6D703EF3u);
    STEPN(NF3, b1, c1, d1, a1,  1, 15, 0x6ED9EBA1u - 1);  STEP(F2, b2, c2, d2, a2,  9, 14, 0x6D703EF3u);
    STEPN(NF3, a1, b1, c1, d1,  2, 14, 0x6ED9EBA1u - 1);  STEP(F2, a2, b2, c2, d2, 11, 12, 0x6D703EF3u);
    STEPN(NF3, d1, a1, b1, c1,  7,  8, 0x6ED9EBA1u - 1);  STEP(F2, d2, a2, b2, c2,  8, 13, 0x6D703EF3u);
    STEPN(NF3, c1, d1, a1, b1,  0, 13, 0x6ED9EBA1u - 1);  STEP(F2, c2, d2, a2, b2, 12,  5, 0x6D703EF3u);
    STEPN(NF3, b1, c1, d1, a1,  6,  6, 0x6ED9EBA1u - 1);  STEP(F2, b2, c2, d2, a2,  2, 14, 0x6D703EF3u);
    STEPN(NF3, a1, b1, c1, d1, 13,  5, 0x6ED9EBA1u - 1);  STEP(F2, a2, b2, c2, d2, 10, 13, 0x6D703EF3u);
    STEPN(NF3, d1, a1, b1, c1, 11, 12, 0x6ED9EBA1u - 1);  STEP(F2, d2, a2, b2, c2,  0, 13, 0x6D703EF3u);
    STEPN(NF3, c1, d1, a1, b1,  5,  7, 0x6ED9EBA1u - 1);  STEP(F2, c2, d2, a2, b2,  4,  7, 0x6D703EF3u);
    STEPN(NF3, b1, c1, d1, a1, 12,  5, 0x6ED9EBA1u - 1);  STEP(F2, b2, c2, d2, a2, 13,  5, 0x6D703EF3u);
    // Round 4: left F4, right F1
    STEP(F4, a1, b1, c1, d1,  1, 11, 0x8F1BBCDCu);  STEP(F1, a2, b2, c2, d2,  8, 15, 0x00000000u);
    // The right line's constant is zero in this round, its last, although the fourth round of
    // Ripemd160 has a nonzero one there. The two functions' rows agree in words and rotations, but
    // cannot be copied across without adjusting constant and function.
    STEP(F4, d1, a1, b1, c1,  9, 12, 0x8F1BBCDCu);  STEP(F1, d2, a2, b2, c2,  6,  5, 0x00000000u);
    STEP(F4, c1, d1, a1, b1, 11, 14, 0x8F1BBCDCu);  STEP(F1, c2, d2, a2, b2,  4,  8, 0x00000000u);
    STEP(F4, b1, c1, d1, a1, 10, 15, 0x8F1BBCDCu);  STEP(F1, b2, c2, d2, a2,  1, 11, 0x00000000u);
    STEP(F4, a1, b1, c1, d1,  0, 14, 0x8F1BBCDCu);  STEP(F1, a2, b2, c2, d2,  3, 14, 0x00000000u);
    STEP(F4, d1, a1, b1, c1,  8, 15, 0x8F1BBCDCu);  STEP(F1, d2, a2, b2, c2, 11, 14, 0x00000000u);
    STEP(F4, c1, d1, a1, b1, 12,  9, 0x8F1BBCDCu);  STEP(F1, c2, d2, a2, b2, 15,  6, 0x00000000u);
    STEP(F4, b1, c1, d1, a1,  4,  8, 0x8F1BBCDCu);  STEP(F1, b2, c2, d2, a2,  0, 14, 0x00000000u);
    STEP(F4, a1, b1, c1, d1, 13,  9, 0x8F1BBCDCu);  STEP(F1, a2, b2, c2, d2,  5,  6, 0x00000000u);
    STEP(F4, d1, a1, b1, c1,  3, 14, 0x8F1BBCDCu);  STEP(F1, d2, a2, b2, c2, 12,  9, 0x00000000u);
    STEP(F4, c1, d1, a1, b1,  7,  5, 0x8F1BBCDCu);  STEP(F1, c2, d2, a2, b2,  2, 12, 0x00000000u);
    STEP(F4, b1, c1, d1, a1, 15,  6, 0x8F1BBCDCu);  STEP(F1, b2, c2, d2, a2, 13,  9, 0x00000000u);
    STEP(F4, a1, b1, c1, d1, 14,  8, 0x8F1BBCDCu);  STEP(F1, a2, b2, c2, d2,  9, 12, 0x00000000u);
    STEP(F4, d1, a1, b1, c1,  5,  6, 0x8F1BBCDCu);  STEP(F1, d2, a2, b2, c2,  7,  5, 0x00000000u);
    STEP(F4, c1, d1, a1, b1,  6,  5, 0x8F1BBCDCu);  STEP(F1, c2, d2, a2, b2, 10, 15, 0x00000000u);
    STEP(F4, b1, c1, d1, a1,  2, 12, 0x8F1BBCDCu);  STEP(F1, b2, c2, d2, a2, 14,  8, 0x00000000u);
    // clang-format on
    const std::uint32_t t = state[1] + c1 + d2;
    // The same crossing as in Ripemd160, counted modulo 4: new word i is old word i + 1 plus left
    // word i + 2 plus right word i + 3. For i = 1 the right index 4 wraps to 0, hence a2.
    state[1] = state[2] + d1 + a2;
    state[2] = state[3] + a1 + b2;
    // The old state[0] is still needed here, so its replacement stays in t until the next line.
    state[3] = state[0] + b1 + c2;
    state[0] = t;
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
