#include "DCPripemd160.h"

#include "uBlockHashKernels.h"

#include <cstring>

namespace {

constexpr std::uint32_t InitialState[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

// The five Boolean functions, written so that the first argument (the variable the
// previous step produced) passes through as few operations as possible.
inline std::uint32_t F1(std::uint32_t X, std::uint32_t Y, std::uint32_t Z) { return X ^ (Y ^ Z); }
inline std::uint32_t F2(std::uint32_t X, std::uint32_t Y, std::uint32_t Z) { return Z ^ (X & (Y ^ Z)); }
inline std::uint32_t F3(std::uint32_t X, std::uint32_t Y, std::uint32_t Z) { return (X | ~Y) ^ Z; }
// The two terms have no bit in common, so their sum equals their union; the sum folds
// into the step's additions.
inline std::uint32_t F4(std::uint32_t X, std::uint32_t Y, std::uint32_t Z) { return (Y & ~Z) + (X & Z); }
inline std::uint32_t F5(std::uint32_t X, std::uint32_t Y, std::uint32_t Z) { return X ^ (Y | ~Z); }

}  // namespace

// One step: the variable in the first position takes the new word; the variables
// rotate by naming. The message word and constant go in first, the function of the
// newest variable last, which keeps the dependency chain from step to step short.
#define STEP(F, a, b, c, d, e, x, s, k) \
  do {                                  \
    a += X(x) + (k);                    \
    a += F(b, c, d);                    \
    a = std::rotl(a, s) + e;            \
    c = std::rotl(c, 10);               \
  } while (0)

// Both lines of the compression run side by side, step by step, so that the processor
// can overlap their two independent dependency chains. Message words are read in place.
void Ripemd160CompressPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks) {
  for (; Blocks != 0; --Blocks, Data += 64) {
#define X(I) DCP::LoadLE32(Data + 4 * (I))
    std::uint32_t A1 = State[0], B1 = State[1], C1 = State[2], D1 = State[3], E1 = State[4];
    std::uint32_t A2 = A1, B2 = B1, C2 = C1, D2 = D1, E2 = E1;
    // Round 1: left F1, right F5
    STEP(F1, A1, B1, C1, D1, E1,  0, 11, 0x00000000u);  STEP(F5, A2, B2, C2, D2, E2,  5,  8, 0x50A28BE6u);
    STEP(F1, E1, A1, B1, C1, D1,  1, 14, 0x00000000u);  STEP(F5, E2, A2, B2, C2, D2, 14,  9, 0x50A28BE6u);
    STEP(F1, D1, E1, A1, B1, C1,  2, 15, 0x00000000u);  STEP(F5, D2, E2, A2, B2, C2,  7,  9, 0x50A28BE6u);
    STEP(F1, C1, D1, E1, A1, B1,  3, 12, 0x00000000u);  STEP(F5, C2, D2, E2, A2, B2,  0, 11, 0x50A28BE6u);
    STEP(F1, B1, C1, D1, E1, A1,  4,  5, 0x00000000u);  STEP(F5, B2, C2, D2, E2, A2,  9, 13, 0x50A28BE6u);
    STEP(F1, A1, B1, C1, D1, E1,  5,  8, 0x00000000u);  STEP(F5, A2, B2, C2, D2, E2,  2, 15, 0x50A28BE6u);
    STEP(F1, E1, A1, B1, C1, D1,  6,  7, 0x00000000u);  STEP(F5, E2, A2, B2, C2, D2, 11, 15, 0x50A28BE6u);
    STEP(F1, D1, E1, A1, B1, C1,  7,  9, 0x00000000u);  STEP(F5, D2, E2, A2, B2, C2,  4,  5, 0x50A28BE6u);
    STEP(F1, C1, D1, E1, A1, B1,  8, 11, 0x00000000u);  STEP(F5, C2, D2, E2, A2, B2, 13,  7, 0x50A28BE6u);
    STEP(F1, B1, C1, D1, E1, A1,  9, 13, 0x00000000u);  STEP(F5, B2, C2, D2, E2, A2,  6,  7, 0x50A28BE6u);
    STEP(F1, A1, B1, C1, D1, E1, 10, 14, 0x00000000u);  STEP(F5, A2, B2, C2, D2, E2, 15,  8, 0x50A28BE6u);
    STEP(F1, E1, A1, B1, C1, D1, 11, 15, 0x00000000u);  STEP(F5, E2, A2, B2, C2, D2,  8, 11, 0x50A28BE6u);
    STEP(F1, D1, E1, A1, B1, C1, 12,  6, 0x00000000u);  STEP(F5, D2, E2, A2, B2, C2,  1, 14, 0x50A28BE6u);
    STEP(F1, C1, D1, E1, A1, B1, 13,  7, 0x00000000u);  STEP(F5, C2, D2, E2, A2, B2, 10, 14, 0x50A28BE6u);
    STEP(F1, B1, C1, D1, E1, A1, 14,  9, 0x00000000u);  STEP(F5, B2, C2, D2, E2, A2,  3, 12, 0x50A28BE6u);
    STEP(F1, A1, B1, C1, D1, E1, 15,  8, 0x00000000u);  STEP(F5, A2, B2, C2, D2, E2, 12,  6, 0x50A28BE6u);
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
    STEP(F3, D1, E1, A1, B1, C1,  3, 11, 0x6ED9EBA1u);  STEP(F3, D2, E2, A2, B2, C2, 15,  9, 0x6D703EF3u);
    STEP(F3, C1, D1, E1, A1, B1, 10, 13, 0x6ED9EBA1u);  STEP(F3, C2, D2, E2, A2, B2,  5,  7, 0x6D703EF3u);
    STEP(F3, B1, C1, D1, E1, A1, 14,  6, 0x6ED9EBA1u);  STEP(F3, B2, C2, D2, E2, A2,  1, 15, 0x6D703EF3u);
    STEP(F3, A1, B1, C1, D1, E1,  4,  7, 0x6ED9EBA1u);  STEP(F3, A2, B2, C2, D2, E2,  3, 11, 0x6D703EF3u);
    STEP(F3, E1, A1, B1, C1, D1,  9, 14, 0x6ED9EBA1u);  STEP(F3, E2, A2, B2, C2, D2,  7,  8, 0x6D703EF3u);
    STEP(F3, D1, E1, A1, B1, C1, 15,  9, 0x6ED9EBA1u);  STEP(F3, D2, E2, A2, B2, C2, 14,  6, 0x6D703EF3u);
    STEP(F3, C1, D1, E1, A1, B1,  8, 13, 0x6ED9EBA1u);  STEP(F3, C2, D2, E2, A2, B2,  6,  6, 0x6D703EF3u);
    STEP(F3, B1, C1, D1, E1, A1,  1, 15, 0x6ED9EBA1u);  STEP(F3, B2, C2, D2, E2, A2,  9, 14, 0x6D703EF3u);
    STEP(F3, A1, B1, C1, D1, E1,  2, 14, 0x6ED9EBA1u);  STEP(F3, A2, B2, C2, D2, E2, 11, 12, 0x6D703EF3u);
    STEP(F3, E1, A1, B1, C1, D1,  7,  8, 0x6ED9EBA1u);  STEP(F3, E2, A2, B2, C2, D2,  8, 13, 0x6D703EF3u);
    STEP(F3, D1, E1, A1, B1, C1,  0, 13, 0x6ED9EBA1u);  STEP(F3, D2, E2, A2, B2, C2, 12,  5, 0x6D703EF3u);
    STEP(F3, C1, D1, E1, A1, B1,  6,  6, 0x6ED9EBA1u);  STEP(F3, C2, D2, E2, A2, B2,  2, 14, 0x6D703EF3u);
    STEP(F3, B1, C1, D1, E1, A1, 13,  5, 0x6ED9EBA1u);  STEP(F3, B2, C2, D2, E2, A2, 10, 13, 0x6D703EF3u);
    STEP(F3, A1, B1, C1, D1, E1, 11, 12, 0x6ED9EBA1u);  STEP(F3, A2, B2, C2, D2, E2,  0, 13, 0x6D703EF3u);
    STEP(F3, E1, A1, B1, C1, D1,  5,  7, 0x6ED9EBA1u);  STEP(F3, E2, A2, B2, C2, D2,  4,  7, 0x6D703EF3u);
    STEP(F3, D1, E1, A1, B1, C1, 12,  5, 0x6ED9EBA1u);  STEP(F3, D2, E2, A2, B2, C2, 13,  5, 0x6D703EF3u);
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
    STEP(F5, B1, C1, D1, E1, A1,  4,  9, 0xA953FD4Eu);  STEP(F1, B2, C2, D2, E2, A2, 12,  8, 0x00000000u);
    STEP(F5, A1, B1, C1, D1, E1,  0, 15, 0xA953FD4Eu);  STEP(F1, A2, B2, C2, D2, E2, 15,  5, 0x00000000u);
    STEP(F5, E1, A1, B1, C1, D1,  5,  5, 0xA953FD4Eu);  STEP(F1, E2, A2, B2, C2, D2, 10, 12, 0x00000000u);
    STEP(F5, D1, E1, A1, B1, C1,  9, 11, 0xA953FD4Eu);  STEP(F1, D2, E2, A2, B2, C2,  4,  9, 0x00000000u);
    STEP(F5, C1, D1, E1, A1, B1,  7,  6, 0xA953FD4Eu);  STEP(F1, C2, D2, E2, A2, B2,  1, 12, 0x00000000u);
    STEP(F5, B1, C1, D1, E1, A1, 12,  8, 0xA953FD4Eu);  STEP(F1, B2, C2, D2, E2, A2,  5,  5, 0x00000000u);
    STEP(F5, A1, B1, C1, D1, E1,  2, 13, 0xA953FD4Eu);  STEP(F1, A2, B2, C2, D2, E2,  8, 14, 0x00000000u);
    STEP(F5, E1, A1, B1, C1, D1, 10, 12, 0xA953FD4Eu);  STEP(F1, E2, A2, B2, C2, D2,  7,  6, 0x00000000u);
    STEP(F5, D1, E1, A1, B1, C1, 14,  5, 0xA953FD4Eu);  STEP(F1, D2, E2, A2, B2, C2,  6,  8, 0x00000000u);
    STEP(F5, C1, D1, E1, A1, B1,  1, 12, 0xA953FD4Eu);  STEP(F1, C2, D2, E2, A2, B2,  2, 13, 0x00000000u);
    STEP(F5, B1, C1, D1, E1, A1,  3, 13, 0xA953FD4Eu);  STEP(F1, B2, C2, D2, E2, A2, 13,  6, 0x00000000u);
    STEP(F5, A1, B1, C1, D1, E1,  8, 14, 0xA953FD4Eu);  STEP(F1, A2, B2, C2, D2, E2, 14,  5, 0x00000000u);
    STEP(F5, E1, A1, B1, C1, D1, 11, 11, 0xA953FD4Eu);  STEP(F1, E2, A2, B2, C2, D2,  0, 15, 0x00000000u);
    STEP(F5, D1, E1, A1, B1, C1,  6,  8, 0xA953FD4Eu);  STEP(F1, D2, E2, A2, B2, C2,  3, 13, 0x00000000u);
    STEP(F5, C1, D1, E1, A1, B1, 15,  5, 0xA953FD4Eu);  STEP(F1, C2, D2, E2, A2, B2,  9, 11, 0x00000000u);
    STEP(F5, B1, C1, D1, E1, A1, 13,  6, 0xA953FD4Eu);  STEP(F1, B2, C2, D2, E2, A2, 11, 11, 0x00000000u);
#undef X
    const std::uint32_t T = State[1] + C1 + D2;
    State[1] = State[2] + D1 + E2;
    State[2] = State[3] + E1 + A2;
    State[3] = State[4] + A1 + B2;
    State[4] = State[0] + B1 + C2;
    State[0] = T;
  }
}

#undef STEP

TDCP_ripemd160::~TDCP_ripemd160() {
  if (Initialized) Wipe();
}

void TDCP_ripemd160::Init() {
  Wipe();
  std::memcpy(ChainState, InitialState, sizeof ChainState);
  Initialized = true;
}

void TDCP_ripemd160::Wipe() {
  BitCountHigh = 0;
  BitCountLow = 0;
  BufferFill = 0;
  DCP::SecureWipe(BlockBuffer, sizeof BlockBuffer);
  DCP::SecureWipe(ChainState, sizeof ChainState);
  Initialized = false;
}

void TDCP_ripemd160::Update(const void* Buffer, std::uint32_t Size) {
  CheckInitialized();
  DCP::AddBitCount(BitCountHigh, BitCountLow, Size);
  DCP::FeedBlocks<BlockSize>(BlockBuffer, BufferFill, Buffer, Size, [this](const std::uint8_t* Data, std::size_t Blocks) {
    Ripemd160CompressPortable(ChainState, Data, Blocks);
  });
}

void TDCP_ripemd160::Final(void* Digest) {
  CheckInitialized();
  auto Block = [this](const std::uint8_t* Data, std::size_t Blocks) { Ripemd160CompressPortable(ChainState, Data, Blocks); };
  DCP::PadLastBlock<BlockSize, 8>(BlockBuffer, BufferFill, Block);
  DCP::StoreLE32(BlockBuffer + 56, BitCountLow);
  DCP::StoreLE32(BlockBuffer + 60, BitCountHigh);
  Block(BlockBuffer, 1);
  auto* Out = static_cast<std::uint8_t*>(Digest);
  for (int I = 0; I < 5; ++I) DCP::StoreLE32(Out + 4 * I, ChainState[I]);
  Wipe();
}

bool TDCP_ripemd160::ClassSelfTest() {
  static const std::uint8_t Expected1[20] = {
      0x0b, 0xdc, 0x9d, 0x2d, 0x25, 0x6b, 0x3e, 0xe9, 0xda, 0xae, 0x34, 0x7b, 0xe6, 0xf4, 0xdc, 0x83,
      0x5a, 0x46, 0x7f, 0xfe};
  static const std::uint8_t Expected2[20] = {
      0xf7, 0x1c, 0x27, 0x10, 0x9c, 0x69, 0x2c, 0x1b, 0x56, 0xbb, 0xdc, 0xeb, 0x5b, 0x9d, 0x28, 0x65,
      0xb3, 0x70, 0x8d, 0xbc};
  std::uint8_t Digest[20];
  TDCP_ripemd160 Hash;
  Hash.Init();
  Hash.UpdateString(QByteArrayLiteral("a"));
  Hash.Final(Digest);
  bool Ok = std::memcmp(Digest, Expected1, sizeof Digest) == 0;
  Hash.Init();
  Hash.UpdateString(QByteArrayLiteral("abcdefghijklmnopqrstuvwxyz"));
  Hash.Final(Digest);
  return Ok && std::memcmp(Digest, Expected2, sizeof Digest) == 0;
}
