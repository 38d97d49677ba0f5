/*
 * Computes SHA-256 and SHA-224 with one block function and two sets of initial values. Init loads
 * a set into the chaining words, the shared base buffers the message and passes whole blocks to
 * the kernel chosen from Sha256Kernels, and Final stores the words as the digest. SHA-224 goes the
 * same way and cuts the result to 28 bytes.
 */
#include "DCPsha256.h"

#include "uKernelTable.h"
#include "uMerkleDamgard.h"
#include "uSHA2Constants.h"

#include <cstring>

namespace {

constexpr std::uint32_t InitialState[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

inline std::uint32_t Ror(std::uint32_t X, int N) { return std::rotr(X, N); }
inline std::uint32_t BigSigma0(std::uint32_t X) { return Ror(X, 2) ^ Ror(X, 13) ^ Ror(X, 22); }
inline std::uint32_t BigSigma1(std::uint32_t X) { return Ror(X, 6) ^ Ror(X, 11) ^ Ror(X, 25); }
inline std::uint32_t SmallSigma0(std::uint32_t X) { return Ror(X, 7) ^ Ror(X, 18) ^ (X >> 3); }
inline std::uint32_t SmallSigma1(std::uint32_t X) { return Ror(X, 17) ^ Ror(X, 19) ^ (X >> 10); }

constexpr std::uint32_t InitialState224[8] = {0xc1059ed8, 0x367cd507, 0x3070dd17, 0xf70e5939,
                                              0xffc00b31, 0x68581511, 0x64f98fa7, 0xbefa4fa4};

}  // namespace

// One round; the eight working variables rotate by naming instead of by moves. W holds
// the last sixteen schedule words, so word I is ready in W[I & 15] (for I >= 16 it is
// formed here, in the round that first needs it).
#define SHA256_W(I)     \
  ((I) < 16 ? W[(I)&15] \
            : (W[(I)&15] += SmallSigma1(W[((I) + 14) & 15]) + W[((I) + 9) & 15] + SmallSigma0(W[((I) + 1) & 15])))
// The first line puts the round's first sum into h, and d must take it before the second sum is
// added. g ^ (e & (f ^ g)) picks the bit of f where e is 1 and that of g where e is 0; the last
// line holds the majority of a, b and c. SHA256_W changes the schedule from word 16 on, so it may
// appear only once per round.
#define SHA256_ROUND(a, b, c, d, e, f, g, h, I)                         \
  do {                                                                  \
    h += BigSigma1(e) + (g ^ (e & (f ^ g))) + Sha256K[I] + SHA256_W(I); \
    d += h;                                                             \
    h += BigSigma0(a) + ((a & b) | (c & (a | b)));                      \
  } while (0)
// Each round's new a is the variable passed as h. After eight rounds that is A again, so the next
// group starts with the same naming.
#define SHA256_EIGHT(I)                          \
  SHA256_ROUND(A, B, C, D, E, F, G, H, (I) + 0); \
  SHA256_ROUND(H, A, B, C, D, E, F, G, (I) + 1); \
  SHA256_ROUND(G, H, A, B, C, D, E, F, (I) + 2); \
  SHA256_ROUND(F, G, H, A, B, C, D, E, (I) + 3); \
  SHA256_ROUND(E, F, G, H, A, B, C, D, (I) + 4); \
  SHA256_ROUND(D, E, F, G, H, A, B, C, (I) + 5); \
  SHA256_ROUND(C, D, E, F, G, H, A, B, (I) + 6); \
  SHA256_ROUND(B, C, D, E, F, G, H, A, (I) + 7)

// Updates State in place for each 64-byte block in turn; with no blocks State stays as it is.
void Sha256CompressPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks) {
  // Sixteen words are enough because a new word replaces the one sixteen places back: round 16
  // adds to W[0] terms from W[14], W[9] and W[1]. The rounds must therefore run strictly in order.
  std::uint32_t W[16];
  for (; Blocks != 0; --Blocks, Data += 64) {
    for (int I = 0; I < 16; ++I) W[I] = md::LoadBE32(Data + 4 * I);
    std::uint32_t A = State[0], B = State[1], C = State[2], D = State[3];
    std::uint32_t E = State[4], F = State[5], G = State[6], H = State[7];
    SHA256_EIGHT(0);
    SHA256_EIGHT(8);
    SHA256_EIGHT(16);
    SHA256_EIGHT(24);
    SHA256_EIGHT(32);
    SHA256_EIGHT(40);
    SHA256_EIGHT(48);
    SHA256_EIGHT(56);
    // The block's result is added to the old chaining value modulo 2^32, not stored over it.
    State[0] += A;
    State[1] += B;
    State[2] += C;
    State[3] += D;
    State[4] += E;
    State[5] += F;
    State[6] += G;
    State[7] += H;
  }
  // W is formed from message bytes, so it is cleared before the stack space is reused.
  DCP::SecureWipe(W, sizeof W);
}

#undef SHA256_EIGHT
#undef SHA256_ROUND
#undef SHA256_W

// One table serves both hash types, as their block function is the same.
constinit TKernelTable<TBlockFunction32, 1 + DIGESTOR_ACCEL_COUNT(1)> Sha256Kernels(
    "SHA-256", {htSHA256, htSHA224},
    {{
        DIGESTOR_ACCEL_KERNEL("shani", Sha256CompressShaNi, CpuFeatures().SHA){"portable", Sha256CompressPortable,
                                                                               AlwaysAvailable},
    }});

void TDCP_sha256::Init() { Start(InitialState); }

// Chosen on first use, so DIGESTOR_CPU_MASK is read when hashing starts.
TDCP_sha256::TCompress TDCP_sha256::Compressor() const { return Sha256Kernels.Function(); }

bool TDCP_sha256::ClassSelfTest() {
  static const std::uint8_t Expected1[32] = {0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41, 0x40,
                                             0xde, 0x5d, 0xae, 0x22, 0x23, 0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17,
                                             0x7a, 0x9c, 0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad};
  static const std::uint8_t Expected2[32] = {0x24, 0x8d, 0x6a, 0x61, 0xd2, 0x06, 0x38, 0xb8, 0xe5, 0xc0, 0x26,
                                             0x93, 0x0c, 0x3e, 0x60, 0x39, 0xa3, 0x3c, 0xe4, 0x59, 0x64, 0xff,
                                             0x21, 0x67, 0xf6, 0xec, 0xed, 0xd4, 0x19, 0xdb, 0x06, 0xc1};
  std::uint8_t Digest[32];
  TDCP_sha256 Hash;
  Hash.Init();
  Hash.UpdateString(QByteArrayLiteral("abc"));
  Hash.Final(Digest);
  bool Ok = std::memcmp(Digest, Expected1, sizeof Digest) == 0;
  Hash.Init();
  // These 56 bytes need a second block: with the 0x80 byte and the 8-byte length they come to 65,
  // one more than 64. The 3 bytes of the first message fit into one.
  Hash.UpdateString(QByteArrayLiteral("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"));
  Hash.Final(Digest);
  return Ok && std::memcmp(Digest, Expected2, sizeof Digest) == 0;
}

void TDCP_sha224::Init() { Start(InitialState224); }

void TDCP_sha224::Final(void* Digest) {
  // The inherited Final writes all 32 bytes, more than a caller's 28-byte buffer holds, so it
  // writes here first. Full is wiped because it also contains the last chaining word, which the
  // digest leaves out.
  std::uint8_t Full[32];
  TDCP_sha256::Final(Full);
  std::memcpy(Digest, Full, 28);
  DCP::SecureWipe(Full, sizeof Full);
}

bool TDCP_sha224::ClassSelfTest() {
  static const std::uint8_t Expected[28] = {0x23, 0x09, 0x7d, 0x22, 0x34, 0x05, 0xd8, 0x22, 0x86, 0x42,
                                            0xa4, 0x77, 0xbd, 0xa2, 0x55, 0xb3, 0x2a, 0xad, 0xbc, 0xe4,
                                            0xbd, 0xa0, 0xb3, 0xf7, 0xe3, 0x6c, 0x9d, 0xa7};
  std::uint8_t Digest[28];
  TDCP_sha224 Hash;
  Hash.Init();
  Hash.UpdateString(QByteArrayLiteral("abc"));
  Hash.Final(Digest);
  return std::memcmp(Digest, Expected, sizeof Digest) == 0;
}
