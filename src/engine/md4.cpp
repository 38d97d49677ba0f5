// MD4 (RFC 1320): the block function and its kernel table. MD4 is also the engine of
// the ED2K digest.
#include "md4.h"

#include "kernel_table.h"

#include <bit>

// The steps are written out. The majority function is (C and D) + (B and (C xor D)), a
// sum of disjoint bit sets, so that its part without B, the word the step before
// finished, is added in early.

#define X(i) md::LoadLE32(Data + 4 * (i))

#define MD4_F(a, b, c, d, x, s) a = std::rotl(a + x + ((((c) ^ (d)) & (b)) ^ (d)), s);
#define MD4_G(a, b, c, d, x, s) a = std::rotl(a + x + 0x5A827999u + ((c) & (d)) + ((b) & ((c) ^ (d))), s);
#define MD4_H(a, b, c, d, x, s) a = std::rotl(a + x + 0x6ED9EBA1u + ((b) ^ ((c) ^ (d))), s);

void Md4CompressPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks) {
  std::uint32_t A = State[0], B = State[1], C = State[2], D = State[3];
  for (; Blocks; --Blocks, Data += 64) {
    const std::uint32_t A0 = A, B0 = B, C0 = C, D0 = D;
    MD4_F(A, B, C, D, X(0), 3);
    MD4_F(D, A, B, C, X(1), 7);
    MD4_F(C, D, A, B, X(2), 11);
    MD4_F(B, C, D, A, X(3), 19);
    MD4_F(A, B, C, D, X(4), 3);
    MD4_F(D, A, B, C, X(5), 7);
    MD4_F(C, D, A, B, X(6), 11);
    MD4_F(B, C, D, A, X(7), 19);
    MD4_F(A, B, C, D, X(8), 3);
    MD4_F(D, A, B, C, X(9), 7);
    MD4_F(C, D, A, B, X(10), 11);
    MD4_F(B, C, D, A, X(11), 19);
    MD4_F(A, B, C, D, X(12), 3);
    MD4_F(D, A, B, C, X(13), 7);
    MD4_F(C, D, A, B, X(14), 11);
    MD4_F(B, C, D, A, X(15), 19);
    MD4_G(A, B, C, D, X(0), 3);
    MD4_G(D, A, B, C, X(4), 5);
    MD4_G(C, D, A, B, X(8), 9);
    MD4_G(B, C, D, A, X(12), 13);
    MD4_G(A, B, C, D, X(1), 3);
    MD4_G(D, A, B, C, X(5), 5);
    MD4_G(C, D, A, B, X(9), 9);
    MD4_G(B, C, D, A, X(13), 13);
    MD4_G(A, B, C, D, X(2), 3);
    MD4_G(D, A, B, C, X(6), 5);
    MD4_G(C, D, A, B, X(10), 9);
    MD4_G(B, C, D, A, X(14), 13);
    MD4_G(A, B, C, D, X(3), 3);
    MD4_G(D, A, B, C, X(7), 5);
    MD4_G(C, D, A, B, X(11), 9);
    MD4_G(B, C, D, A, X(15), 13);
    MD4_H(A, B, C, D, X(0), 3);
    MD4_H(D, A, B, C, X(8), 9);
    MD4_H(C, D, A, B, X(4), 11);
    MD4_H(B, C, D, A, X(12), 15);
    MD4_H(A, B, C, D, X(2), 3);
    MD4_H(D, A, B, C, X(10), 9);
    MD4_H(C, D, A, B, X(6), 11);
    MD4_H(B, C, D, A, X(14), 15);
    MD4_H(A, B, C, D, X(1), 3);
    MD4_H(D, A, B, C, X(9), 9);
    MD4_H(C, D, A, B, X(5), 11);
    MD4_H(B, C, D, A, X(13), 15);
    MD4_H(A, B, C, D, X(3), 3);
    MD4_H(D, A, B, C, X(11), 9);
    MD4_H(C, D, A, B, X(7), 11);
    MD4_H(B, C, D, A, X(15), 15);
    A += A0;
    B += B0;
    C += C0;
    D += D0;
  }
  State[0] = A;
  State[1] = B;
  State[2] = C;
  State[3] = D;
}

#undef X

// ED2K hashes its chunks with MD4, so it runs on this table too.
constinit KernelTable<BlockFunction32, 1> MD4Kernels("MD4", {htMD4, htED2K},
                                                     {{{"portable", Md4CompressPortable, AlwaysAvailable}}});

BlockFunction32 Md4Traits::Compressor() { return MD4Kernels.Function(); }

template class MdDigestor<Md4Traits>;
