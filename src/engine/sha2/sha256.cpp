// SHA-256 and SHA-224 (FIPS 180-4): the portable block function, the kernel table and the
// two digestors.
#include "sha256.h"

#include "kernel_table.h"
#include "sha2_constants.h"

namespace {

inline std::uint32_t Ror(std::uint32_t X, int N) { return std::rotr(X, N); }
inline std::uint32_t BigSigma0(std::uint32_t X) { return Ror(X, 2) ^ Ror(X, 13) ^ Ror(X, 22); }
inline std::uint32_t BigSigma1(std::uint32_t X) { return Ror(X, 6) ^ Ror(X, 11) ^ Ror(X, 25); }
inline std::uint32_t SmallSigma0(std::uint32_t X) { return Ror(X, 7) ^ Ror(X, 18) ^ (X >> 3); }
inline std::uint32_t SmallSigma1(std::uint32_t X) { return Ror(X, 17) ^ Ror(X, 19) ^ (X >> 10); }

}  // namespace

// One round; the eight working variables rotate by naming instead of by moves. W holds
// the last sixteen schedule words, so word I is ready in W[I & 15] (for I >= 16 it is
// formed here, in the round that first needs it).
#define SHA256_W(I)     \
  ((I) < 16 ? W[(I)&15] \
            : (W[(I)&15] += SmallSigma1(W[((I) + 14) & 15]) + W[((I) + 9) & 15] + SmallSigma0(W[((I) + 1) & 15])))
#define SHA256_ROUND(a, b, c, d, e, f, g, h, I)                         \
  do {                                                                  \
    h += BigSigma1(e) + (g ^ (e & (f ^ g))) + Sha256K[I] + SHA256_W(I); \
    d += h;                                                             \
    h += BigSigma0(a) + ((a & b) | (c & (a | b)));                      \
  } while (0)
#define SHA256_EIGHT(I)                          \
  SHA256_ROUND(A, B, C, D, E, F, G, H, (I) + 0); \
  SHA256_ROUND(H, A, B, C, D, E, F, G, (I) + 1); \
  SHA256_ROUND(G, H, A, B, C, D, E, F, (I) + 2); \
  SHA256_ROUND(F, G, H, A, B, C, D, E, (I) + 3); \
  SHA256_ROUND(E, F, G, H, A, B, C, D, (I) + 4); \
  SHA256_ROUND(D, E, F, G, H, A, B, C, (I) + 5); \
  SHA256_ROUND(C, D, E, F, G, H, A, B, (I) + 6); \
  SHA256_ROUND(B, C, D, E, F, G, H, A, (I) + 7)

void Sha256CompressPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks) {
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
    State[0] += A;
    State[1] += B;
    State[2] += C;
    State[3] += D;
    State[4] += E;
    State[5] += F;
    State[6] += G;
    State[7] += H;
  }
  md::SecureWipe(W, sizeof W);
}

#undef SHA256_EIGHT
#undef SHA256_ROUND
#undef SHA256_W

constinit KernelTable<BlockFunction32, 1 + DIGESTOR_ACCEL_COUNT(1)> Sha256Kernels(
    "SHA-256", {htSHA256, htSHA224},
    {{
        DIGESTOR_ACCEL_KERNEL("shani", Sha256CompressShaNi, CpuFeatures().SHA){"portable", Sha256CompressPortable,
                                                                               AlwaysAvailable},
    }});

BlockFunction32 Sha256Traits::Compressor() { return Sha256Kernels.Function(); }

template class MdDigestor<Sha256Traits>;
template class MdDigestor<Sha224Traits>;
