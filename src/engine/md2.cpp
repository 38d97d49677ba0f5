// MD2 (RFC 1319): the block function with its checksum, its kernel table and the digestor.
#include "md2.h"

#include "kernel_table.h"
#include "md_hash.h"

#include <cstring>

namespace {

// The 864 substitutions of a block form one chain, t := X[k] := X[k] xor S[t], so
// its speed is the latency of one link. Each link here is a single plain load and a
// single xor: t is carried as the address of its entry in a table of self-pointers
// (entry t points to entry S[t]), and the X words are kept as byte offsets into that
// table. Since the table is aligned to its own size, xor-ing an offset into an entry
// address gives the address of the entry for the xor of the two values. The block is
// written out without loops.

// clang-format off
constexpr std::uint8_t kMD2Subst[256] = {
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
// clang-format on

struct MD2Node {
  const MD2Node* Next;  // &MD2Nodes[MD2Subst[own index]]
};
constexpr std::size_t MD2NodeSize = sizeof(MD2Node);
extern const MD2Node MD2Nodes[256];
#define N(v) \
  { &MD2Nodes[v] }
// clang-format off
alignas(256 * MD2NodeSize) constexpr MD2Node MD2Nodes[256] = {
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
// clang-format on
#undef N

}  // namespace

#define MD2_STEP(k)                                                                       \
  T = reinterpret_cast<const MD2Node*>(reinterpret_cast<std::uintptr_t>(T->Next) ^ X[k]); \
  X[k] = reinterpret_cast<std::uintptr_t>(T) ^ Base;
#define MD2_ROW(k) \
  MD2_STEP(k)      \
  MD2_STEP(k + 1) MD2_STEP(k + 2) MD2_STEP(k + 3) MD2_STEP(k + 4) MD2_STEP(k + 5) MD2_STEP(k + 6) MD2_STEP(k + 7)
// After each pass t := (t + j) mod 256.
#define MD2_PASS(j)                                             \
  MD2_ROW(0)                                                    \
  MD2_ROW(8)                                                    \
  MD2_ROW(16)                                                   \
  MD2_ROW(24)                                                   \
  MD2_ROW(32) MD2_ROW(40) T = reinterpret_cast<const MD2Node*>( \
      Base | ((reinterpret_cast<std::uintptr_t>(T) + (j)*MD2NodeSize) & (255 * MD2NodeSize)));

void Md2CompressPortable(std::uint8_t* state, std::uint8_t* checksum, const std::uint8_t* data, std::size_t blocks) {
  const auto Base = reinterpret_cast<std::uintptr_t>(MD2Nodes);
  std::uintptr_t X[48];  // the working bytes, each times the node size
  std::uint8_t bytes[16], c[16];
  std::memcpy(bytes, state, 16);
  std::memcpy(c, checksum, 16);
  for (int i = 0; i < 16; ++i) X[i] = bytes[i] * MD2NodeSize;
  for (; blocks; --blocks, data += 16) {
    for (int i = 0; i < 16; ++i) {
      X[16 + i] = data[i] * MD2NodeSize;
      X[32 + i] = X[16 + i] ^ X[i];
    }
    // The checksum's own chain runs alongside the main one.
    std::uint8_t l = c[15];
    for (int i = 0; i < 16; ++i) l = c[i] ^= kMD2Subst[data[i] ^ l];
    const MD2Node* T = MD2Nodes;
    MD2_PASS(0)
    MD2_PASS(1)
    MD2_PASS(2)
    MD2_PASS(3)
    MD2_PASS(4) MD2_PASS(5) MD2_PASS(6) MD2_PASS(7) MD2_PASS(8) MD2_PASS(9) MD2_PASS(10) MD2_PASS(11) MD2_PASS(12)
        MD2_PASS(13) MD2_PASS(14) MD2_PASS(15) MD2_PASS(16) MD2_ROW(0) MD2_ROW(8) MD2_ROW(16) MD2_ROW(24) MD2_ROW(32)
            MD2_ROW(40)
  }
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<std::uint8_t>(X[i] / MD2NodeSize);
  std::memcpy(state, bytes, 16);
  std::memcpy(checksum, c, 16);
}

constinit KernelTable<Md2BlockFunction, 1> MD2Kernels("MD2", {htMD2},
                                                      {{{"portable", Md2CompressPortable, AlwaysAvailable}}});

Md2Digestor::~Md2Digestor() {
  md::SecureWipe(state_, sizeof state_);
  md::SecureWipe(checksum_, sizeof checksum_);
  md::SecureWipe(buffer_, sizeof buffer_);
}

void Md2Digestor::Init() {
  std::memset(state_, 0, sizeof state_);
  std::memset(checksum_, 0, sizeof checksum_);
  std::memset(buffer_, 0, sizeof buffer_);
  fill_ = 0;
}

void Md2Digestor::Update(const void* data, std::size_t size) {
  const Md2BlockFunction compress = MD2Kernels.Function();
  md::Feed<kBlockSize>(buffer_, fill_, data, size, [&](const std::uint8_t* blocks, std::size_t count) {
    compress(state_, checksum_, blocks, count);
  });
}

void Md2Digestor::Final() {
  // n bytes of value n complete the last block; the checksum is then hashed as a block.
  std::uint8_t pad[kBlockSize];
  const auto n = static_cast<std::uint8_t>(kBlockSize - fill_);
  std::memset(pad, n, sizeof pad);
  Update(pad, n);
  std::uint8_t checksum[kBlockSize];
  std::memcpy(checksum, checksum_, sizeof checksum);
  Update(checksum, sizeof checksum);
  std::memcpy(digest_, state_, sizeof digest_);
  Init();
}
