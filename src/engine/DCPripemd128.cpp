#include "DCPripemd128.h"

#include "uBlockHashKernels.h"

#include <cstring>

namespace {

constexpr std::uint32_t InitialState[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

// The four Boolean functions, written so that the first argument (the variable the
// previous step produced) passes through as few operations as possible.
inline std::uint32_t F1(std::uint32_t X, std::uint32_t Y, std::uint32_t Z) { return X ^ (Y ^ Z); }
inline std::uint32_t F2(std::uint32_t X, std::uint32_t Y, std::uint32_t Z) { return Z ^ (X & (Y ^ Z)); }
inline std::uint32_t F3(std::uint32_t X, std::uint32_t Y, std::uint32_t Z) { return (X | ~Y) ^ Z; }
// The two terms have no bit in common, so their sum equals their union; the sum folds
// into the step's additions.
inline std::uint32_t F4(std::uint32_t X, std::uint32_t Y, std::uint32_t Z) { return (Y & ~Z) + (X & Z); }

}  // namespace

// One step: the variable in the first position takes the new word; the variables
// rotate by naming. The message word and constant go in first, the function of the
// newest variable last, which keeps the dependency chain from step to step short.
#define STEP(F, a, b, c, d, x, s, k) \
  do {                               \
    a += X(x) + (k);                 \
    a += F(b, c, d);                 \
    a = std::rotl(a, s);             \
  } while (0)

// Both lines of the compression run side by side, step by step, so that the processor
// can overlap their two independent dependency chains. Message words are read in place.
void Ripemd128CompressPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks) {
  for (; Blocks != 0; --Blocks, Data += 64) {
#define X(I) DCP::LoadLE32(Data + 4 * (I))
    std::uint32_t A1 = State[0], B1 = State[1], C1 = State[2], D1 = State[3];
    std::uint32_t A2 = A1, B2 = B1, C2 = C1, D2 = D1;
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
    STEP(F2, A1, B1, C1, D1,  7,  7, 0x5A827999u);  STEP(F3, A2, B2, C2, D2,  6,  9, 0x5C4DD124u);
    STEP(F2, D1, A1, B1, C1,  4,  6, 0x5A827999u);  STEP(F3, D2, A2, B2, C2, 11, 13, 0x5C4DD124u);
    STEP(F2, C1, D1, A1, B1, 13,  8, 0x5A827999u);  STEP(F3, C2, D2, A2, B2,  3, 15, 0x5C4DD124u);
    STEP(F2, B1, C1, D1, A1,  1, 13, 0x5A827999u);  STEP(F3, B2, C2, D2, A2,  7,  7, 0x5C4DD124u);
    STEP(F2, A1, B1, C1, D1, 10, 11, 0x5A827999u);  STEP(F3, A2, B2, C2, D2,  0, 12, 0x5C4DD124u);
    STEP(F2, D1, A1, B1, C1,  6,  9, 0x5A827999u);  STEP(F3, D2, A2, B2, C2, 13,  8, 0x5C4DD124u);
    STEP(F2, C1, D1, A1, B1, 15,  7, 0x5A827999u);  STEP(F3, C2, D2, A2, B2,  5,  9, 0x5C4DD124u);
    STEP(F2, B1, C1, D1, A1,  3, 15, 0x5A827999u);  STEP(F3, B2, C2, D2, A2, 10, 11, 0x5C4DD124u);
    STEP(F2, A1, B1, C1, D1, 12,  7, 0x5A827999u);  STEP(F3, A2, B2, C2, D2, 14,  7, 0x5C4DD124u);
    STEP(F2, D1, A1, B1, C1,  0, 12, 0x5A827999u);  STEP(F3, D2, A2, B2, C2, 15,  7, 0x5C4DD124u);
    STEP(F2, C1, D1, A1, B1,  9, 15, 0x5A827999u);  STEP(F3, C2, D2, A2, B2,  8, 12, 0x5C4DD124u);
    STEP(F2, B1, C1, D1, A1,  5,  9, 0x5A827999u);  STEP(F3, B2, C2, D2, A2, 12,  7, 0x5C4DD124u);
    STEP(F2, A1, B1, C1, D1,  2, 11, 0x5A827999u);  STEP(F3, A2, B2, C2, D2,  4,  6, 0x5C4DD124u);
    STEP(F2, D1, A1, B1, C1, 14,  7, 0x5A827999u);  STEP(F3, D2, A2, B2, C2,  9, 15, 0x5C4DD124u);
    STEP(F2, C1, D1, A1, B1, 11, 13, 0x5A827999u);  STEP(F3, C2, D2, A2, B2,  1, 13, 0x5C4DD124u);
    STEP(F2, B1, C1, D1, A1,  8, 12, 0x5A827999u);  STEP(F3, B2, C2, D2, A2,  2, 11, 0x5C4DD124u);
    // Round 3: left F3, right F2
    STEP(F3, A1, B1, C1, D1,  3, 11, 0x6ED9EBA1u);  STEP(F2, A2, B2, C2, D2, 15,  9, 0x6D703EF3u);
    STEP(F3, D1, A1, B1, C1, 10, 13, 0x6ED9EBA1u);  STEP(F2, D2, A2, B2, C2,  5,  7, 0x6D703EF3u);
    STEP(F3, C1, D1, A1, B1, 14,  6, 0x6ED9EBA1u);  STEP(F2, C2, D2, A2, B2,  1, 15, 0x6D703EF3u);
    STEP(F3, B1, C1, D1, A1,  4,  7, 0x6ED9EBA1u);  STEP(F2, B2, C2, D2, A2,  3, 11, 0x6D703EF3u);
    STEP(F3, A1, B1, C1, D1,  9, 14, 0x6ED9EBA1u);  STEP(F2, A2, B2, C2, D2,  7,  8, 0x6D703EF3u);
    STEP(F3, D1, A1, B1, C1, 15,  9, 0x6ED9EBA1u);  STEP(F2, D2, A2, B2, C2, 14,  6, 0x6D703EF3u);
    STEP(F3, C1, D1, A1, B1,  8, 13, 0x6ED9EBA1u);  STEP(F2, C2, D2, A2, B2,  6,  6, 0x6D703EF3u);
    STEP(F3, B1, C1, D1, A1,  1, 15, 0x6ED9EBA1u);  STEP(F2, B2, C2, D2, A2,  9, 14, 0x6D703EF3u);
    STEP(F3, A1, B1, C1, D1,  2, 14, 0x6ED9EBA1u);  STEP(F2, A2, B2, C2, D2, 11, 12, 0x6D703EF3u);
    STEP(F3, D1, A1, B1, C1,  7,  8, 0x6ED9EBA1u);  STEP(F2, D2, A2, B2, C2,  8, 13, 0x6D703EF3u);
    STEP(F3, C1, D1, A1, B1,  0, 13, 0x6ED9EBA1u);  STEP(F2, C2, D2, A2, B2, 12,  5, 0x6D703EF3u);
    STEP(F3, B1, C1, D1, A1,  6,  6, 0x6ED9EBA1u);  STEP(F2, B2, C2, D2, A2,  2, 14, 0x6D703EF3u);
    STEP(F3, A1, B1, C1, D1, 13,  5, 0x6ED9EBA1u);  STEP(F2, A2, B2, C2, D2, 10, 13, 0x6D703EF3u);
    STEP(F3, D1, A1, B1, C1, 11, 12, 0x6ED9EBA1u);  STEP(F2, D2, A2, B2, C2,  0, 13, 0x6D703EF3u);
    STEP(F3, C1, D1, A1, B1,  5,  7, 0x6ED9EBA1u);  STEP(F2, C2, D2, A2, B2,  4,  7, 0x6D703EF3u);
    STEP(F3, B1, C1, D1, A1, 12,  5, 0x6ED9EBA1u);  STEP(F2, B2, C2, D2, A2, 13,  5, 0x6D703EF3u);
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
#undef X
    const std::uint32_t T = State[1] + C1 + D2;
    State[1] = State[2] + D1 + A2;
    State[2] = State[3] + A1 + B2;
    State[3] = State[0] + B1 + C2;
    State[0] = T;
  }
}

#undef STEP

TDCP_ripemd128::~TDCP_ripemd128() {
  if (Initialized) Wipe();
}

void TDCP_ripemd128::Init() {
  Wipe();
  std::memcpy(ChainState, InitialState, sizeof ChainState);
  Initialized = true;
}

void TDCP_ripemd128::Wipe() {
  BitCountHigh = 0;
  BitCountLow = 0;
  BufferFill = 0;
  DCP::SecureWipe(BlockBuffer, sizeof BlockBuffer);
  DCP::SecureWipe(ChainState, sizeof ChainState);
  Initialized = false;
}

void TDCP_ripemd128::Update(const void* Buffer, std::uint32_t Size) {
  CheckInitialized();
  DCP::AddBitCount(BitCountHigh, BitCountLow, Size);
  DCP::FeedBlocks<BlockSize>(BlockBuffer, BufferFill, Buffer, Size, [this](const std::uint8_t* Data, std::size_t Blocks) {
    Ripemd128CompressPortable(ChainState, Data, Blocks);
  });
}

void TDCP_ripemd128::Final(void* Digest) {
  CheckInitialized();
  auto Block = [this](const std::uint8_t* Data, std::size_t Blocks) { Ripemd128CompressPortable(ChainState, Data, Blocks); };
  DCP::PadLastBlock<BlockSize, 8>(BlockBuffer, BufferFill, Block);
  DCP::StoreLE32(BlockBuffer + 56, BitCountLow);
  DCP::StoreLE32(BlockBuffer + 60, BitCountHigh);
  Block(BlockBuffer, 1);
  auto* Out = static_cast<std::uint8_t*>(Digest);
  for (int I = 0; I < 4; ++I) DCP::StoreLE32(Out + 4 * I, ChainState[I]);
  Wipe();
}

bool TDCP_ripemd128::ClassSelfTest() {
  static const std::uint8_t Expected1[16] = {
      0x86, 0xbe, 0x7a, 0xfa, 0x33, 0x9d, 0x0f, 0xc7, 0xcf, 0xc7, 0x85, 0xe7, 0x2f, 0x57, 0x8d, 0x33};
  static const std::uint8_t Expected2[16] = {
      0xfd, 0x2a, 0xa6, 0x07, 0xf7, 0x1d, 0xc8, 0xf5, 0x10, 0x71, 0x49, 0x22, 0xb3, 0x71, 0x83, 0x4e};
  std::uint8_t Digest[16];
  TDCP_ripemd128 Hash;
  Hash.Init();
  Hash.UpdateString(QByteArrayLiteral("a"));
  Hash.Final(Digest);
  bool Ok = std::memcmp(Digest, Expected1, sizeof Digest) == 0;
  Hash.Init();
  Hash.UpdateString(QByteArrayLiteral("abcdefghijklmnopqrstuvwxyz"));
  Hash.Final(Digest);
  return Ok && std::memcmp(Digest, Expected2, sizeof Digest) == 0;
}
