// MD5 (RFC 1321): the block function and its kernel table. The steps are written out;
// G is (C and not D) + (B and D), a sum of disjoint bit sets, so that its part without B,
// the word the step before finished, is added in early.
#include "md5.h"

#include "kernel_table.h"

#include <bit>

// Word i comes in place from bytes 4i to 4i + 3 of the current block, so the macro works only
// where data names that block. Bytes 01 02 03 04 read as 0x04030201 on either host byte order.
#define X(i) md::LoadLE32(data + 4 * (i))

// Like its three siblings, this assigns only its first argument. The XOR form picks c where b has
// a 1 and d where it has a 0: for b = 1 the bit is (c ^ d) ^ d = c, for b = 0 it is d.
#define MD5_F(a, b, c, d, x, s, k) a = std::rotl(a + x + k + ((((c) ^ (d)) & (b)) ^ (d)), s) + (b);
#define MD5_G(a, b, c, d, x, s, k) a = std::rotl(a + x + k + ((c) & ~(d)) + ((b) & (d)), s) + (b);
#define MD5_H(a, b, c, d, x, s, k) a = std::rotl(a + x + k + ((b) ^ ((c) ^ (d))), s) + (b);
#define MD5_I(a, b, c, d, x, s, k) a = std::rotl(a + x + k + ((c) ^ ((b) | ~(d))), s) + (b);

// The chaining value lives in four locals across the blocks and returns to state only after the
// last one, so zero blocks leave it unchanged. data must hold 64 * blocks bytes.
void Md5CompressPortable(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks) {
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (; blocks; --blocks, data += 64) {
    const std::uint32_t a0 = a, b0 = b, c0 = c, d0 = d;
    // The arguments shift one place per step, so a, d, c and b take the new word in turn. After
    // four steps, and hence after 64, the names are back in place and match a0 to d0.
    MD5_F(a, b, c, d, X(0), 7, 0xD76AA478u);
    MD5_F(d, a, b, c, X(1), 12, 0xE8C7B756u);
    MD5_F(c, d, a, b, X(2), 17, 0x242070DBu);
    MD5_F(b, c, d, a, X(3), 22, 0xC1BDCEEEu);
    MD5_F(a, b, c, d, X(4), 7, 0xF57C0FAFu);
    MD5_F(d, a, b, c, X(5), 12, 0x4787C62Au);
    MD5_F(c, d, a, b, X(6), 17, 0xA8304613u);
    MD5_F(b, c, d, a, X(7), 22, 0xFD469501u);
    MD5_F(a, b, c, d, X(8), 7, 0x698098D8u);
    MD5_F(d, a, b, c, X(9), 12, 0x8B44F7AFu);
    MD5_F(c, d, a, b, X(10), 17, 0xFFFF5BB1u);
    MD5_F(b, c, d, a, X(11), 22, 0x895CD7BEu);
    MD5_F(a, b, c, d, X(12), 7, 0x6B901122u);
    MD5_F(d, a, b, c, X(13), 12, 0xFD987193u);
    MD5_F(c, d, a, b, X(14), 17, 0xA679438Eu);
    MD5_F(b, c, d, a, X(15), 22, 0x49B40821u);
    // The word index now starts at 1 and advances by 5 modulo 16: 1, 6, 11, then 16, which is 0.
    MD5_G(a, b, c, d, X(1), 5, 0xF61E2562u);
    MD5_G(d, a, b, c, X(6), 9, 0xC040B340u);
    MD5_G(c, d, a, b, X(11), 14, 0x265E5A51u);
    MD5_G(b, c, d, a, X(0), 20, 0xE9B6C7AAu);
    MD5_G(a, b, c, d, X(5), 5, 0xD62F105Du);
    MD5_G(d, a, b, c, X(10), 9, 0x02441453u);
    MD5_G(c, d, a, b, X(15), 14, 0xD8A1E681u);
    MD5_G(b, c, d, a, X(4), 20, 0xE7D3FBC8u);
    MD5_G(a, b, c, d, X(9), 5, 0x21E1CDE6u);
    MD5_G(d, a, b, c, X(14), 9, 0xC33707D6u);
    MD5_G(c, d, a, b, X(3), 14, 0xF4D50D87u);
    MD5_G(b, c, d, a, X(8), 20, 0x455A14EDu);
    MD5_G(a, b, c, d, X(13), 5, 0xA9E3E905u);
    MD5_G(d, a, b, c, X(2), 9, 0xFCEFA3F8u);
    MD5_G(c, d, a, b, X(7), 14, 0x676F02D9u);
    MD5_G(b, c, d, a, X(12), 20, 0x8D2A4C8Au);
    // Here it starts at 5 and advances by 3 modulo 16: 5, 8, 11, 14, then 17, which is 1.
    MD5_H(a, b, c, d, X(5), 4, 0xFFFA3942u);
    MD5_H(d, a, b, c, X(8), 11, 0x8771F681u);
    MD5_H(c, d, a, b, X(11), 16, 0x6D9D6122u);
    MD5_H(b, c, d, a, X(14), 23, 0xFDE5380Cu);
    MD5_H(a, b, c, d, X(1), 4, 0xA4BEEA44u);
    MD5_H(d, a, b, c, X(4), 11, 0x4BDECFA9u);
    MD5_H(c, d, a, b, X(7), 16, 0xF6BB4B60u);
    MD5_H(b, c, d, a, X(10), 23, 0xBEBFBC70u);
    MD5_H(a, b, c, d, X(13), 4, 0x289B7EC6u);
    MD5_H(d, a, b, c, X(0), 11, 0xEAA127FAu);
    MD5_H(c, d, a, b, X(3), 16, 0xD4EF3085u);
    MD5_H(b, c, d, a, X(6), 23, 0x04881D05u);
    MD5_H(a, b, c, d, X(9), 4, 0xD9D4D039u);
    MD5_H(d, a, b, c, X(12), 11, 0xE6DB99E5u);
    MD5_H(c, d, a, b, X(15), 16, 0x1FA27CF8u);
    MD5_H(b, c, d, a, X(2), 23, 0xC4AC5665u);
    // Here it starts at 0 and advances by 7 modulo 16: 0, 7, 14, then 21, which is 5.
    MD5_I(a, b, c, d, X(0), 6, 0xF4292244u);
    MD5_I(d, a, b, c, X(7), 10, 0x432AFF97u);
    MD5_I(c, d, a, b, X(14), 15, 0xAB9423A7u);
    MD5_I(b, c, d, a, X(5), 21, 0xFC93A039u);
    MD5_I(a, b, c, d, X(12), 6, 0x655B59C3u);
    MD5_I(d, a, b, c, X(3), 10, 0x8F0CCC92u);
    MD5_I(c, d, a, b, X(10), 15, 0xFFEFF47Du);
    MD5_I(b, c, d, a, X(1), 21, 0x85845DD1u);
    MD5_I(a, b, c, d, X(8), 6, 0x6FA87E4Fu);
    MD5_I(d, a, b, c, X(15), 10, 0xFE2CE6E0u);
    MD5_I(c, d, a, b, X(6), 15, 0xA3014314u);
    MD5_I(b, c, d, a, X(13), 21, 0x4E0811A1u);
    MD5_I(a, b, c, d, X(4), 6, 0xF7537E82u);
    MD5_I(d, a, b, c, X(11), 10, 0xBD3AF235u);
    MD5_I(c, d, a, b, X(2), 15, 0x2AD7D2BBu);
    MD5_I(b, c, d, a, X(9), 21, 0xEB86D391u);
    // Adding the block's input keeps the 64 steps, each of which can be undone, from being
    // invertible as a whole.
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

constinit KernelTable<BlockFunction32, 1> MD5Kernels("MD5", {htMD5},
                                                     {{{"portable", Md5CompressPortable, AlwaysAvailable}}});

BlockFunction32 Md5Traits::Compressor() { return MD5Kernels.Function(); }

// md5.h declares this instantiation extern, so the members that other units link to are emitted
// here.
template class MdDigestor<Md5Traits>;
