#include "uMDHash.h"

#include "uHashTypes.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

std::uint32_t LoadLE32(const std::uint8_t* P) {
  std::uint32_t V;
  std::memcpy(&V, P, 4);
  if constexpr (std::endian::native == std::endian::big) V = __builtin_bswap32(V);
  return V;
}

void StoreLE32(std::uint8_t* P, std::uint32_t V) {
  if constexpr (std::endian::native == std::endian::big) V = __builtin_bswap32(V);
  std::memcpy(P, &V, 4);
}

// ---------------------------------------------------------------------------------
// MD2. The 864 substitutions of a block form one chain, t := X[k] := X[k] xor S[t], so
// its speed is the latency of one link. Each link here is a single plain load and a
// single xor: t is carried as the address of its entry in a table of self-pointers
// (entry t points to entry S[t]), and the X words are kept as byte offsets into that
// table. Since the table is aligned to its own size, xor-ing an offset into an entry
// address gives the address of the entry for the xor of the two values. The block is
// written out without loops.

constexpr std::uint8_t MD2Subst[256] = {
     41,  46,  67, 201, 162, 216, 124,   1,  61,  54,  84, 161, 236, 240,   6,  19,
     98, 167,   5, 243, 192, 199, 115, 140, 152, 147,  43, 217, 188,  76, 130, 202,
     30, 155,  87,  60, 253, 212, 224,  22, 103,  66, 111,  24, 138,  23, 229,  18,
    190,  78, 196, 214, 218, 158, 222,  73, 160, 251, 245, 142, 187,  47, 238, 122,
    169, 104, 121, 145,  21, 178,   7,  63, 148, 194,  16, 137,  11,  34,  95,  33,
    128, 127,  93, 154,  90, 144,  50,  39,  53,  62, 204, 231, 191, 247, 151,   3,
    255,  25,  48, 179,  72, 165, 181, 209, 215,  94, 146,  42, 172,  86, 170, 198,
     79, 184,  56, 210, 150, 164, 125, 182, 118, 252, 107, 226, 156, 116,   4, 241,
     69, 157, 112,  89, 100, 113, 135,  32, 134,  91, 207, 101, 230,  45, 168,   2,
     27,  96,  37, 173, 174, 176, 185, 246,  28,  70,  97, 105,  52,  64, 126,  15,
     85,  71, 163,  35, 221,  81, 175,  58, 195,  92, 249, 206, 186, 197, 234,  38,
     44,  83,  13, 110, 133,  40, 132,   9, 211, 223, 205, 244,  65, 129,  77,  82,
    106, 220,  55, 200, 108, 193, 171, 250,  36, 225, 123,   8,  12, 189, 177,  74,
    120, 136, 149, 139, 227,  99, 232, 109, 233, 203, 213, 254,  59,   0,  29,  57,
    242, 239, 183,  14, 102,  88, 208, 228, 166, 119, 114, 248, 235, 117,  75,  10,
     49,  68,  80, 180, 143, 237,  31,  26, 219, 153, 141,  51, 159,  17, 131,  20,
};

struct TMD2Node {
  const TMD2Node* Next;  // &MD2Nodes[MD2Subst[own index]]
};
constexpr std::size_t MD2NodeSize = sizeof(TMD2Node);
extern const TMD2Node MD2Nodes[256];
#define N(v) {&MD2Nodes[v]}
alignas(256 * MD2NodeSize) constexpr TMD2Node MD2Nodes[256] = {
    N(41), N(46), N(67), N(201), N(162), N(216), N(124), N(1),
    N(61), N(54), N(84), N(161), N(236), N(240), N(6), N(19),
    N(98), N(167), N(5), N(243), N(192), N(199), N(115), N(140),
    N(152), N(147), N(43), N(217), N(188), N(76), N(130), N(202),
    N(30), N(155), N(87), N(60), N(253), N(212), N(224), N(22),
    N(103), N(66), N(111), N(24), N(138), N(23), N(229), N(18),
    N(190), N(78), N(196), N(214), N(218), N(158), N(222), N(73),
    N(160), N(251), N(245), N(142), N(187), N(47), N(238), N(122),
    N(169), N(104), N(121), N(145), N(21), N(178), N(7), N(63),
    N(148), N(194), N(16), N(137), N(11), N(34), N(95), N(33),
    N(128), N(127), N(93), N(154), N(90), N(144), N(50), N(39),
    N(53), N(62), N(204), N(231), N(191), N(247), N(151), N(3),
    N(255), N(25), N(48), N(179), N(72), N(165), N(181), N(209),
    N(215), N(94), N(146), N(42), N(172), N(86), N(170), N(198),
    N(79), N(184), N(56), N(210), N(150), N(164), N(125), N(182),
    N(118), N(252), N(107), N(226), N(156), N(116), N(4), N(241),
    N(69), N(157), N(112), N(89), N(100), N(113), N(135), N(32),
    N(134), N(91), N(207), N(101), N(230), N(45), N(168), N(2),
    N(27), N(96), N(37), N(173), N(174), N(176), N(185), N(246),
    N(28), N(70), N(97), N(105), N(52), N(64), N(126), N(15),
    N(85), N(71), N(163), N(35), N(221), N(81), N(175), N(58),
    N(195), N(92), N(249), N(206), N(186), N(197), N(234), N(38),
    N(44), N(83), N(13), N(110), N(133), N(40), N(132), N(9),
    N(211), N(223), N(205), N(244), N(65), N(129), N(77), N(82),
    N(106), N(220), N(55), N(200), N(108), N(193), N(171), N(250),
    N(36), N(225), N(123), N(8), N(12), N(189), N(177), N(74),
    N(120), N(136), N(149), N(139), N(227), N(99), N(232), N(109),
    N(233), N(203), N(213), N(254), N(59), N(0), N(29), N(57),
    N(242), N(239), N(183), N(14), N(102), N(88), N(208), N(228),
    N(166), N(119), N(114), N(248), N(235), N(117), N(75), N(10),
    N(49), N(68), N(80), N(180), N(143), N(237), N(31), N(26),
    N(219), N(153), N(141), N(51), N(159), N(17), N(131), N(20),
};
#undef N

}  // namespace

#define MD2_STEP(k)                                                                                    \
  T = reinterpret_cast<const TMD2Node*>(reinterpret_cast<std::uintptr_t>(T->Next) ^ X[k]); \
  X[k] = reinterpret_cast<std::uintptr_t>(T) ^ Base;
#define MD2_ROW(k) \
  MD2_STEP(k) MD2_STEP(k + 1) MD2_STEP(k + 2) MD2_STEP(k + 3) MD2_STEP(k + 4) MD2_STEP(k + 5) MD2_STEP(k + 6) MD2_STEP(k + 7)
// After each pass t := (t + j) mod 256.
#define MD2_PASS(j)                                                                          \
  MD2_ROW(0) MD2_ROW(8) MD2_ROW(16) MD2_ROW(24) MD2_ROW(32) MD2_ROW(40)                      \
  T = reinterpret_cast<const TMD2Node*>(                                                     \
      Base | ((reinterpret_cast<std::uintptr_t>(T) + (j) * MD2NodeSize) & (255 * MD2NodeSize)));

void MD2Transform(TMDHashContext& Context, const std::uint8_t* Data, std::size_t Blocks) {
  const auto Base = reinterpret_cast<std::uintptr_t>(MD2Nodes);
  std::uintptr_t X[48];  // the working bytes, each times the node size
  std::uint8_t Bytes[16], C[16];
  std::memcpy(Bytes, Context.State, 16);
  std::memcpy(C, Context.Checksum, 16);
  for (int I = 0; I < 16; ++I) X[I] = Bytes[I] * MD2NodeSize;
  for (; Blocks; --Blocks, Data += 16) {
    for (int I = 0; I < 16; ++I) {
      X[16 + I] = Data[I] * MD2NodeSize;
      X[32 + I] = X[16 + I] ^ X[I];
    }
    // The checksum's own chain runs alongside the main one.
    std::uint8_t L = C[15];
    for (int I = 0; I < 16; ++I) L = C[I] ^= MD2Subst[Data[I] ^ L];
    const TMD2Node* T = MD2Nodes;
    MD2_PASS(0) MD2_PASS(1) MD2_PASS(2) MD2_PASS(3) MD2_PASS(4) MD2_PASS(5)
    MD2_PASS(6) MD2_PASS(7) MD2_PASS(8) MD2_PASS(9) MD2_PASS(10) MD2_PASS(11)
    MD2_PASS(12) MD2_PASS(13) MD2_PASS(14) MD2_PASS(15) MD2_PASS(16)
    MD2_ROW(0) MD2_ROW(8) MD2_ROW(16) MD2_ROW(24) MD2_ROW(32) MD2_ROW(40)
  }
  for (int I = 0; I < 16; ++I) Bytes[I] = static_cast<std::uint8_t>(X[I] / MD2NodeSize);
  std::memcpy(Context.State, Bytes, 16);
  std::memcpy(Context.Checksum, C, 16);
}

// ---------------------------------------------------------------------------------
// MD4 and MD5, written out step by step. Each boolean function is arranged so that as
// little as possible waits for B, the word finished by the step before: MD4's
// majority is (C and D) + (B and (C xor D)) and MD5's G is (C and not D) + (B and D),
// both sums of disjoint bit sets, so the part without B is added in early.

#define X(i) LoadLE32(Data + 4 * (i))

#define MD4_F(a, b, c, d, x, s) a = std::rotl(a + x + ((((c) ^ (d)) & (b)) ^ (d)), s);
#define MD4_G(a, b, c, d, x, s) a = std::rotl(a + x + 0x5A827999u + ((c) & (d)) + ((b) & ((c) ^ (d))), s);
#define MD4_H(a, b, c, d, x, s) a = std::rotl(a + x + 0x6ED9EBA1u + ((b) ^ ((c) ^ (d))), s);

void MD4Transform(TMDHashContext& Context, const std::uint8_t* Data, std::size_t Blocks) {
  std::uint32_t A = Context.State[0], B = Context.State[1], C = Context.State[2], D = Context.State[3];
  Context.Length += 64 * static_cast<std::uint64_t>(Blocks);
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
    MD4_H(B, C, D, A, X(15), 15);    A += A0;
    B += B0;
    C += C0;
    D += D0;
  }
  Context.State[0] = A;
  Context.State[1] = B;
  Context.State[2] = C;
  Context.State[3] = D;
}

#define MD5_F(a, b, c, d, x, s, k) a = std::rotl(a + x + k + ((((c) ^ (d)) & (b)) ^ (d)), s) + (b);
#define MD5_G(a, b, c, d, x, s, k) a = std::rotl(a + x + k + ((c) & ~(d)) + ((b) & (d)), s) + (b);
#define MD5_H(a, b, c, d, x, s, k) a = std::rotl(a + x + k + ((b) ^ ((c) ^ (d))), s) + (b);
#define MD5_I(a, b, c, d, x, s, k) a = std::rotl(a + x + k + ((c) ^ ((b) | ~(d))), s) + (b);

void MD5Transform(TMDHashContext& Context, const std::uint8_t* Data, std::size_t Blocks) {
  std::uint32_t A = Context.State[0], B = Context.State[1], C = Context.State[2], D = Context.State[3];
  Context.Length += 64 * static_cast<std::uint64_t>(Blocks);
  for (; Blocks; --Blocks, Data += 64) {
    const std::uint32_t A0 = A, B0 = B, C0 = C, D0 = D;
    MD5_F(A, B, C, D, X(0), 7, 0xD76AA478u);
    MD5_F(D, A, B, C, X(1), 12, 0xE8C7B756u);
    MD5_F(C, D, A, B, X(2), 17, 0x242070DBu);
    MD5_F(B, C, D, A, X(3), 22, 0xC1BDCEEEu);
    MD5_F(A, B, C, D, X(4), 7, 0xF57C0FAFu);
    MD5_F(D, A, B, C, X(5), 12, 0x4787C62Au);
    MD5_F(C, D, A, B, X(6), 17, 0xA8304613u);
    MD5_F(B, C, D, A, X(7), 22, 0xFD469501u);
    MD5_F(A, B, C, D, X(8), 7, 0x698098D8u);
    MD5_F(D, A, B, C, X(9), 12, 0x8B44F7AFu);
    MD5_F(C, D, A, B, X(10), 17, 0xFFFF5BB1u);
    MD5_F(B, C, D, A, X(11), 22, 0x895CD7BEu);
    MD5_F(A, B, C, D, X(12), 7, 0x6B901122u);
    MD5_F(D, A, B, C, X(13), 12, 0xFD987193u);
    MD5_F(C, D, A, B, X(14), 17, 0xA679438Eu);
    MD5_F(B, C, D, A, X(15), 22, 0x49B40821u);
    MD5_G(A, B, C, D, X(1), 5, 0xF61E2562u);
    MD5_G(D, A, B, C, X(6), 9, 0xC040B340u);
    MD5_G(C, D, A, B, X(11), 14, 0x265E5A51u);
    MD5_G(B, C, D, A, X(0), 20, 0xE9B6C7AAu);
    MD5_G(A, B, C, D, X(5), 5, 0xD62F105Du);
    MD5_G(D, A, B, C, X(10), 9, 0x02441453u);
    MD5_G(C, D, A, B, X(15), 14, 0xD8A1E681u);
    MD5_G(B, C, D, A, X(4), 20, 0xE7D3FBC8u);
    MD5_G(A, B, C, D, X(9), 5, 0x21E1CDE6u);
    MD5_G(D, A, B, C, X(14), 9, 0xC33707D6u);
    MD5_G(C, D, A, B, X(3), 14, 0xF4D50D87u);
    MD5_G(B, C, D, A, X(8), 20, 0x455A14EDu);
    MD5_G(A, B, C, D, X(13), 5, 0xA9E3E905u);
    MD5_G(D, A, B, C, X(2), 9, 0xFCEFA3F8u);
    MD5_G(C, D, A, B, X(7), 14, 0x676F02D9u);
    MD5_G(B, C, D, A, X(12), 20, 0x8D2A4C8Au);
    MD5_H(A, B, C, D, X(5), 4, 0xFFFA3942u);
    MD5_H(D, A, B, C, X(8), 11, 0x8771F681u);
    MD5_H(C, D, A, B, X(11), 16, 0x6D9D6122u);
    MD5_H(B, C, D, A, X(14), 23, 0xFDE5380Cu);
    MD5_H(A, B, C, D, X(1), 4, 0xA4BEEA44u);
    MD5_H(D, A, B, C, X(4), 11, 0x4BDECFA9u);
    MD5_H(C, D, A, B, X(7), 16, 0xF6BB4B60u);
    MD5_H(B, C, D, A, X(10), 23, 0xBEBFBC70u);
    MD5_H(A, B, C, D, X(13), 4, 0x289B7EC6u);
    MD5_H(D, A, B, C, X(0), 11, 0xEAA127FAu);
    MD5_H(C, D, A, B, X(3), 16, 0xD4EF3085u);
    MD5_H(B, C, D, A, X(6), 23, 0x04881D05u);
    MD5_H(A, B, C, D, X(9), 4, 0xD9D4D039u);
    MD5_H(D, A, B, C, X(12), 11, 0xE6DB99E5u);
    MD5_H(C, D, A, B, X(15), 16, 0x1FA27CF8u);
    MD5_H(B, C, D, A, X(2), 23, 0xC4AC5665u);
    MD5_I(A, B, C, D, X(0), 6, 0xF4292244u);
    MD5_I(D, A, B, C, X(7), 10, 0x432AFF97u);
    MD5_I(C, D, A, B, X(14), 15, 0xAB9423A7u);
    MD5_I(B, C, D, A, X(5), 21, 0xFC93A039u);
    MD5_I(A, B, C, D, X(12), 6, 0x655B59C3u);
    MD5_I(D, A, B, C, X(3), 10, 0x8F0CCC92u);
    MD5_I(C, D, A, B, X(10), 15, 0xFFEFF47Du);
    MD5_I(B, C, D, A, X(1), 21, 0x85845DD1u);
    MD5_I(A, B, C, D, X(8), 6, 0x6FA87E4Fu);
    MD5_I(D, A, B, C, X(15), 10, 0xFE2CE6E0u);
    MD5_I(C, D, A, B, X(6), 15, 0xA3014314u);
    MD5_I(B, C, D, A, X(13), 21, 0x4E0811A1u);
    MD5_I(A, B, C, D, X(4), 6, 0xF7537E82u);
    MD5_I(D, A, B, C, X(11), 10, 0xBD3AF235u);
    MD5_I(C, D, A, B, X(2), 15, 0x2AD7D2BBu);
    MD5_I(B, C, D, A, X(9), 21, 0xEB86D391u);    A += A0;
    B += B0;
    C += C0;
    D += D0;
  }
  Context.State[0] = A;
  Context.State[1] = B;
  Context.State[2] = C;
  Context.State[3] = D;
}

#undef X

// ---------------------------------------------------------------------------------

void MDHashInit(TMDHashContext& Context, TMDHashVersion Version) {
  std::memset(&Context, 0, sizeof Context);
  Context.Version = Version;
  if (Version == mdv2) {
    Context.BlockSize = 16;
    Context.Transform = MD2Transform;
    return;
  }
  Context.BlockSize = 64;
  Context.Transform = Version == mdv4 ? MD4Transform : MD5Transform;
  Context.State[0] = 0x67452301u;
  Context.State[1] = 0xEFCDAB89u;
  Context.State[2] = 0x98BADCFEu;
  Context.State[3] = 0x10325476u;
}

void MDHashUpdate(TMDHashContext& Context, const void* Buffer, std::size_t Count) {
  if (Count == 0) return;
  auto P = static_cast<const std::uint8_t*>(Buffer);
  const std::size_t Block = Context.BlockSize;
  if (Context.BufCnt != 0) {
    const std::size_t N = std::min<std::size_t>(Count, Block - Context.BufCnt);
    std::memcpy(Context.Buffer + Context.BufCnt, P, N);
    Context.BufCnt += N;
    P += N;
    Count -= N;
    if (Context.BufCnt < Block) return;
    Context.Transform(Context, Context.Buffer, 1);
    Context.BufCnt = 0;
  }
  if (Count >= Block) {
    const std::size_t Blocks = Count / Block;
    Context.Transform(Context, P, Blocks);
    P += Blocks * Block;
    Count -= Blocks * Block;
  }
  if (Count != 0) std::memcpy(Context.Buffer, P, Count);
  Context.BufCnt = Count;
}

void MDHashFinal(TMDHashContext& Context, TMDDigest& Digest) {
  if (Context.Version == mdv2) {
    std::uint8_t Pad[16];
    const auto N = static_cast<std::uint8_t>(16 - Context.BufCnt);
    std::memset(Pad, N, sizeof Pad);
    MDHashUpdate(Context, Pad, N);
    std::uint8_t Checksum[16];
    std::memcpy(Checksum, Context.Checksum, 16);
    MDHashUpdate(Context, Checksum, 16);
    std::memcpy(Digest.data(), Context.State, 16);
  } else {
    static constexpr std::uint8_t Padding[64] = {0x80};
    const std::uint64_t Bits = (Context.Length + Context.BufCnt) * 8;
    MDHashUpdate(Context, Padding, Context.BufCnt < 56 ? 56 - Context.BufCnt : 120 - Context.BufCnt);
    std::uint8_t Tail[8];
    for (int I = 0; I < 8; ++I) Tail[I] = static_cast<std::uint8_t>(Bits >> (8 * I));
    MDHashUpdate(Context, Tail, 8);
    for (int I = 0; I < 4; ++I) StoreLE32(Digest.data() + 4 * I, Context.State[I]);
  }
  std::memset(&Context, 0, sizeof Context);
}

QString MDDigestToHex(const TMDDigest& Digest) { return BytesToLowerHex(Digest.data(), 16); }
