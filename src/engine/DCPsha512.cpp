/*
 * Computes SHA-512 and SHA-384 digests over a shared state and a 128-byte block buffer. Init loads
 * the variant's starting words, Update counts bits and passes whole blocks to the compression
 * function that the kernel table selected, and Final pads, writes the digest and wipes the state.
 * Since Final ends with a wipe, Init must come before each new message. The portable compression
 * function here is the table's last entry, used when no accelerated one can run.
 */
#include "DCPsha512.h"

#include "uKernelTable.h"
#include "uMerkleDamgard.h"
#include "uSHA2Constants.h"

#include <cstring>

namespace {

constexpr std::uint64_t InitialState[8] = {
    0x6a09e667f3bcc908ULL, 0xbb67ae8584caa73bULL, 0x3c6ef372fe94f82bULL, 0xa54ff53a5f1d36f1ULL,
    0x510e527fade682d1ULL, 0x9b05688c2b3e6c1fULL, 0x1f83d9abfb41bd6bULL, 0x5be0cd19137e2179ULL,
};

// SHA-384 runs the same rounds but starts from different words, so its digest is not simply a
// shortened SHA-512 digest.
constexpr std::uint64_t InitialState384[8] = {
    0xcbbb9d5dc1059ed8ULL, 0x629a292a367cd507ULL, 0x9159015a3070dd17ULL, 0x152fecd8f70e5939ULL,
    0x67332667ffc00b31ULL, 0x8eb44a8768581511ULL, 0xdb0c2e0d64f98fa7ULL, 0x47b5481dbefa4fa4ULL,
};

inline std::uint64_t Ror(std::uint64_t X, int N) { return std::rotr(X, N); }
inline std::uint64_t BigSigma0(std::uint64_t X) { return Ror(X, 28) ^ Ror(X, 34) ^ Ror(X, 39); }
inline std::uint64_t BigSigma1(std::uint64_t X) { return Ror(X, 14) ^ Ror(X, 18) ^ Ror(X, 41); }
// The last term is a plain shift that drops bits, unlike the three rotations in the BigSigma
// functions.
inline std::uint64_t SmallSigma0(std::uint64_t X) { return Ror(X, 1) ^ Ror(X, 8) ^ (X >> 7); }
inline std::uint64_t SmallSigma1(std::uint64_t X) { return Ror(X, 19) ^ Ror(X, 61) ^ (X >> 6); }

}  // namespace

// One round; the working variables rotate by naming. W holds the last sixteen schedule
// words; word I >= 16 is formed in the round that first needs it.
#define SHA512_W(I)     \
  ((I) < 16 ? W[(I)&15] \
            : (W[(I)&15] += SmallSigma1(W[((I) + 14) & 15]) + W[((I) + 9) & 15] + SmallSigma0(W[((I) + 1) & 15])))
// g ^ (e & (f ^ g)) takes f's bit where e is 1 and g's where e is 0; the last line's term is the
// bitwise majority of a, b and c. SHA512_W updates its slot in place, so it must be expanded once
// per round and in ascending order. Round 16, for example, turns W[0] from word 0 into word 16
// using W[14], W[9] and W[1].
#define SHA512_ROUND(a, b, c, d, e, f, g, h, I)                         \
  do {                                                                  \
    h += BigSigma1(e) + (g ^ (e & (f ^ g))) + Sha512K[I] + SHA512_W(I); \
    d += h;                                                             \
    h += BigSigma0(a) + ((a & b) | (c & (a | b)));                      \
  } while (0)
// Each line shifts the argument names by one place instead of moving eight values. After eight
// rounds every name is back in its first position, so the calls can be chained and A again belongs
// to State[0].
#define SHA512_EIGHT(I)                          \
  SHA512_ROUND(A, B, C, D, E, F, G, H, (I) + 0); \
  SHA512_ROUND(H, A, B, C, D, E, F, G, (I) + 1); \
  SHA512_ROUND(G, H, A, B, C, D, E, F, (I) + 2); \
  SHA512_ROUND(F, G, H, A, B, C, D, E, (I) + 3); \
  SHA512_ROUND(E, F, G, H, A, B, C, D, (I) + 4); \
  SHA512_ROUND(D, E, F, G, H, A, B, C, (I) + 5); \
  SHA512_ROUND(C, D, E, F, G, H, A, B, (I) + 6); \
  SHA512_ROUND(B, C, D, E, F, G, H, A, (I) + 7)

void Sha512CompressPortable(std::uint64_t* State, const std::uint8_t* Data, std::size_t Blocks) {
  std::uint64_t W[16];
  // Zero blocks leave State unchanged.
  for (; Blocks != 0; --Blocks, Data += 128) {
    for (int I = 0; I < 16; ++I) W[I] = md::LoadBE64(Data + 8 * I);
    std::uint64_t A = State[0], B = State[1], C = State[2], D = State[3];
    std::uint64_t E = State[4], F = State[5], G = State[6], H = State[7];
    SHA512_EIGHT(0);
    SHA512_EIGHT(8);
    SHA512_EIGHT(16);
    SHA512_EIGHT(24);
    SHA512_EIGHT(32);
    SHA512_EIGHT(40);
    SHA512_EIGHT(48);
    SHA512_EIGHT(56);
    SHA512_EIGHT(64);
    SHA512_EIGHT(72);
    // Adding the block's input state back in chains the blocks: the sums are the starting values
    // for the next one.
    State[0] += A;
    State[1] += B;
    State[2] += C;
    State[3] += D;
    State[4] += E;
    State[5] += F;
    State[6] += G;
    State[7] += H;
  }
  // The schedule is derived from the message, so it is cleared before the stack space is released.
  DCP::SecureWipe(W, sizeof W);
}

#undef SHA512_EIGHT
#undef SHA512_ROUND
#undef SHA512_W

// Entries are tried in order, so the portable one must stay last. The AVX2 entry needs both CPU
// flags. Without accelerated units its macro expands to nothing and the count drops to 1, which
// keeps the array size and the entries in step.
constinit TKernelTable<TBlockFunction64, 1 + DIGESTOR_ACCEL_COUNT(1)> Sha512Kernels(
    "SHA-512", {htSHA512, htSHA384},
    {{
        DIGESTOR_ACCEL_KERNEL("avx2", Sha512CompressAvx2, CpuFeatures().AVX2&& CpuFeatures().BMI2){
            "portable", Sha512CompressPortable, AlwaysAvailable},
    }});

// Final has already wiped a finished hash, so this covers one abandoned between Init and Final.
TDCP_sha512base::~TDCP_sha512base() {
  if (Initialized) Wipe();
}

void TDCP_sha512base::Wipe() {
  BitCountHigh = 0;
  BitCountLow = 0;
  BufferFill = 0;
  DCP::SecureWipe(BlockBuffer, sizeof BlockBuffer);
  DCP::SecureWipe(ChainState, sizeof ChainState);
  Initialized = false;
}

void TDCP_sha512base::Update(const void* Buffer, std::uint32_t Size) {
  CheckInitialized();
  // Widening before the shift keeps the top bits: a Size of 0x20000000 would become 0 in 32 bits.
  const std::uint64_t Bits = std::uint64_t{Size} << 3;
  BitCountLow += Bits;
  // An unsigned sum smaller than one addend has wrapped. With BitCountLow at 0xFFFFFFFFFFFFFFF8
  // and 16 more bits, the sum is 8, so one is carried into the high word.
  if (BitCountLow < Bits) ++BitCountHigh;
  const TBlockFunction64 Compress = Sha512Kernels.Function();
  md::TSHA512Family::Update(BlockBuffer, BufferFill, Buffer, Size,
                            [&](const std::uint8_t* Data, std::size_t Blocks) { Compress(ChainState, Data, Blocks); });
}

// Words is 8 for SHA-512 and 6 for SHA-384. The state is left in place here; the callers wipe it.
void TDCP_sha512base::Finish(std::uint8_t* Digest, int Words) {
  const TBlockFunction64 Compress = Sha512Kernels.Function();
  md::TSHA512Family::Finish(BlockBuffer, BufferFill, BitCountHigh, BitCountLow,
                            [&](const std::uint8_t* Data, std::size_t Blocks) { Compress(ChainState, Data, Blocks); });
  md::TSHA512Family::StoreDigest(Digest, ChainState, Words);
}

void TDCP_sha512::Init() {
  // Wipe drops buffered bytes and counts of an unfinished message. It also clears Initialized, so
  // the flag must be set after it.
  Wipe();
  std::memcpy(ChainState, InitialState, sizeof ChainState);
  Initialized = true;
}

// Digest needs room for 64 bytes, eight words of eight.
void TDCP_sha512::Final(void* Digest) {
  CheckInitialized();
  Finish(static_cast<std::uint8_t*>(Digest), 8);
  Wipe();
}

// Checks only the kernel currently selected, not every entry in the table.
bool TDCP_sha512::ClassSelfTest() {
  static const std::uint8_t Expected1[64] = {
      0xdd, 0xaf, 0x35, 0xa1, 0x93, 0x61, 0x7a, 0xba, 0xcc, 0x41, 0x73, 0x49, 0xae, 0x20, 0x41, 0x31,
      0x12, 0xe6, 0xfa, 0x4e, 0x89, 0xa9, 0x7e, 0xa2, 0x0a, 0x9e, 0xee, 0xe6, 0x4b, 0x55, 0xd3, 0x9a,
      0x21, 0x92, 0x99, 0x2a, 0x27, 0x4f, 0xc1, 0xa8, 0x36, 0xba, 0x3c, 0x23, 0xa3, 0xfe, 0xeb, 0xbd,
      0x45, 0x4d, 0x44, 0x23, 0x64, 0x3c, 0xe8, 0x0e, 0x2a, 0x9a, 0xc9, 0x4f, 0xa5, 0x4c, 0xa4, 0x9f};
  static const std::uint8_t Expected2[64] = {
      0x8e, 0x95, 0x9b, 0x75, 0xda, 0xe3, 0x13, 0xda, 0x8c, 0xf4, 0xf7, 0x28, 0x14, 0xfc, 0x14, 0x3f,
      0x8f, 0x77, 0x79, 0xc6, 0xeb, 0x9f, 0x7f, 0xa1, 0x72, 0x99, 0xae, 0xad, 0xb6, 0x88, 0x90, 0x18,
      0x50, 0x1d, 0x28, 0x9e, 0x49, 0x00, 0xf7, 0xe4, 0x33, 0x1b, 0x99, 0xde, 0xc4, 0xb5, 0x43, 0x3a,
      0xc7, 0xd3, 0x29, 0xee, 0xb6, 0xdd, 0x26, 0x54, 0x5e, 0x96, 0xe5, 0x5b, 0x87, 0x4b, 0xe9, 0x09};
  std::uint8_t Digest[64];
  TDCP_sha512 Hash;
  Hash.Init();
  Hash.UpdateString(QByteArrayLiteral("abc"));
  Hash.Final(Digest);
  bool Ok = std::memcmp(Digest, Expected1, sizeof Digest) == 0;
  // The second message has 112 bytes. With the 0x80 byte and the 16-byte length that makes 129,
  // one more than a block, so padding spills into a second block.
  Hash.Init();
  Hash.UpdateString(
      QByteArrayLiteral("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopq"
                        "klmnopqrlmnopqrsmnopqrstnopqrstu"));
  Hash.Final(Digest);
  return Ok && std::memcmp(Digest, Expected2, sizeof Digest) == 0;
}

void TDCP_sha384::Init() {
  Wipe();
  std::memcpy(ChainState, InitialState384, sizeof ChainState);
  Initialized = true;
}

// Digest needs room for 48 bytes; the last two chaining words are left out.
void TDCP_sha384::Final(void* Digest) {
  CheckInitialized();
  Finish(static_cast<std::uint8_t*>(Digest), 6);
  Wipe();
}

bool TDCP_sha384::ClassSelfTest() {
  static const std::uint8_t Expected[48] = {0xcb, 0x00, 0x75, 0x3f, 0x45, 0xa3, 0x5e, 0x8b, 0xb5, 0xa0, 0x3d, 0x69,
                                            0x9a, 0xc6, 0x50, 0x07, 0x27, 0x2c, 0x32, 0xab, 0x0e, 0xde, 0xd1, 0x63,
                                            0x1a, 0x8b, 0x60, 0x5a, 0x43, 0xff, 0x5b, 0xed, 0x80, 0x86, 0x07, 0x2b,
                                            0xa1, 0xe7, 0xcc, 0x23, 0x58, 0xba, 0xec, 0xa1, 0x34, 0xc8, 0x25, 0xa7};
  std::uint8_t Digest[48];
  TDCP_sha384 Hash;
  Hash.Init();
  Hash.UpdateString(QByteArrayLiteral("abc"));
  Hash.Final(Digest);
  return std::memcmp(Digest, Expected, sizeof Digest) == 0;
}
