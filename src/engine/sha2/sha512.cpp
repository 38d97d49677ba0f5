// SHA-512 and SHA-384 (FIPS 180-4): the portable block function, the kernel table and the
// two digestors.
#include "sha512.h"

#include "kernel_table.h"
#include "sha2_constants.h"

namespace {

inline std::uint64_t Ror(std::uint64_t X, int N) { return std::rotr(X, N); }
inline std::uint64_t BigSigma0(std::uint64_t X) { return Ror(X, 28) ^ Ror(X, 34) ^ Ror(X, 39); }
inline std::uint64_t BigSigma1(std::uint64_t X) { return Ror(X, 14) ^ Ror(X, 18) ^ Ror(X, 41); }
inline std::uint64_t SmallSigma0(std::uint64_t X) { return Ror(X, 1) ^ Ror(X, 8) ^ (X >> 7); }
inline std::uint64_t SmallSigma1(std::uint64_t X) { return Ror(X, 19) ^ Ror(X, 61) ^ (X >> 6); }

}  // namespace

// One round; the working variables rotate by naming. W holds the last sixteen schedule
// words; word I >= 16 is formed in the round that first needs it.
#define SHA512_W(I)     \
  ((I) < 16 ? W[(I)&15] \
            : (W[(I)&15] += SmallSigma1(W[((I) + 14) & 15]) + W[((I) + 9) & 15] + SmallSigma0(W[((I) + 1) & 15])))
#define SHA512_ROUND(a, b, c, d, e, f, g, h, I)                         \
  do {                                                                  \
    h += BigSigma1(e) + (g ^ (e & (f ^ g))) + Sha512K[I] + SHA512_W(I); \
    d += h;                                                             \
    h += BigSigma0(a) + ((a & b) | (c & (a | b)));                      \
  } while (0)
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

#undef SHA512_EIGHT
#undef SHA512_ROUND
#undef SHA512_W

constinit KernelTable<BlockFunction64, 1 + DIGESTOR_ACCEL_COUNT(1)> Sha512Kernels(
    "SHA-512", {htSHA512, htSHA384},
    {{
        DIGESTOR_ACCEL_KERNEL("avx2", Sha512CompressAvx2, CpuFeatures().AVX2&& CpuFeatures().BMI2){
            "portable", Sha512CompressPortable, AlwaysAvailable},
    }});

BlockFunction64 Sha512Traits::Compressor() { return Sha512Kernels.Function(); }

template class MdDigestor<Sha512Traits>;
template class MdDigestor<Sha384Traits>;
