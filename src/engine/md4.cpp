// MD4 (RFC 1320): the block function and its kernel table. MD4 is also the engine of
// the ED2K digest.
#include "md4.h"

#include "kernel_table.h"

#include <bit>

// The steps are written out. The majority function is (C and D) + (B and (C xor D)), a
// sum of disjoint bit sets, so that its part without B, the word the step before
// finished, is added in early.

#define X(i) md::LoadLE32(data + 4 * (i))

#define MD4_F(a, b, c, d, x, s) a = std::rotl(a + x + ((((c) ^ (d)) & (b)) ^ (d)), s);
#define MD4_G(a, b, c, d, x, s) a = std::rotl(a + x + 0x5A827999u + ((c) & (d)) + ((b) & ((c) ^ (d))), s);
#define MD4_H(a, b, c, d, x, s) a = std::rotl(a + x + 0x6ED9EBA1u + ((b) ^ ((c) ^ (d))), s);

void Md4CompressPortable(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks) {
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (; blocks; --blocks, data += 64) {
    const std::uint32_t a0 = a, b0 = b, c0 = c, d0 = d;
    MD4_F(a, b, c, d, X(0), 3);
    MD4_F(d, a, b, c, X(1), 7);
    MD4_F(c, d, a, b, X(2), 11);
    MD4_F(b, c, d, a, X(3), 19);
    MD4_F(a, b, c, d, X(4), 3);
    MD4_F(d, a, b, c, X(5), 7);
    MD4_F(c, d, a, b, X(6), 11);
    MD4_F(b, c, d, a, X(7), 19);
    MD4_F(a, b, c, d, X(8), 3);
    MD4_F(d, a, b, c, X(9), 7);
    MD4_F(c, d, a, b, X(10), 11);
    MD4_F(b, c, d, a, X(11), 19);
    MD4_F(a, b, c, d, X(12), 3);
    MD4_F(d, a, b, c, X(13), 7);
    MD4_F(c, d, a, b, X(14), 11);
    MD4_F(b, c, d, a, X(15), 19);
    MD4_G(a, b, c, d, X(0), 3);
    MD4_G(d, a, b, c, X(4), 5);
    MD4_G(c, d, a, b, X(8), 9);
    MD4_G(b, c, d, a, X(12), 13);
    MD4_G(a, b, c, d, X(1), 3);
    MD4_G(d, a, b, c, X(5), 5);
    MD4_G(c, d, a, b, X(9), 9);
    MD4_G(b, c, d, a, X(13), 13);
    MD4_G(a, b, c, d, X(2), 3);
    MD4_G(d, a, b, c, X(6), 5);
    MD4_G(c, d, a, b, X(10), 9);
    MD4_G(b, c, d, a, X(14), 13);
    MD4_G(a, b, c, d, X(3), 3);
    MD4_G(d, a, b, c, X(7), 5);
    MD4_G(c, d, a, b, X(11), 9);
    MD4_G(b, c, d, a, X(15), 13);
    MD4_H(a, b, c, d, X(0), 3);
    MD4_H(d, a, b, c, X(8), 9);
    MD4_H(c, d, a, b, X(4), 11);
    MD4_H(b, c, d, a, X(12), 15);
    MD4_H(a, b, c, d, X(2), 3);
    MD4_H(d, a, b, c, X(10), 9);
    MD4_H(c, d, a, b, X(6), 11);
    MD4_H(b, c, d, a, X(14), 15);
    MD4_H(a, b, c, d, X(1), 3);
    MD4_H(d, a, b, c, X(9), 9);
    MD4_H(c, d, a, b, X(5), 11);
    MD4_H(b, c, d, a, X(13), 15);
    MD4_H(a, b, c, d, X(3), 3);
    MD4_H(d, a, b, c, X(11), 9);
    MD4_H(c, d, a, b, X(7), 11);
    MD4_H(b, c, d, a, X(15), 15);
    a += a0;
    b += b0;
    c += c0;
    d += d0;
  }
  state[0] = a;
  state[1] = b;
  state[2] = c;
  state[3] = d;
}

#undef X

// ED2K hashes its chunks with MD4, so it runs on this table too.
constinit KernelTable<BlockFunction32, 1> MD4Kernels("MD4", {htMD4, htED2K},
                                                     {{{"portable", Md4CompressPortable, AlwaysAvailable}}});

BlockFunction32 Md4Traits::Compressor() { return MD4Kernels.Function(); }

template class MdDigestor<Md4Traits>;
