// SHA-1 (FIPS 180-4): the portable block function, the kernel table and the digestor.
#include "sha1.h"

#include "kernel_table.h"

#include <bit>

// The 80 steps written out; the message schedule lives in a ring of 16 words and the
// five working variables rotate their roles by renaming instead of moving.
#define W(i) Wr[(i)&15]
#define EXPAND(i) (W(i) = std::rotl(W((i) + 13) ^ W((i) + 8) ^ W((i) + 2) ^ W(i), 1))
#define R0(a, b, c, d, e, i)                                                                                \
  e += (W(i) = md::LoadBE32(Data + 4 * (i))) + 0x5A827999u + ((((c) ^ (d)) & (b)) ^ (d)) + std::rotl(a, 5); \
  b = std::rotl(b, 30);
#define R1(a, b, c, d, e, i)                                                    \
  e += EXPAND(i) + 0x5A827999u + ((((c) ^ (d)) & (b)) ^ (d)) + std::rotl(a, 5); \
  b = std::rotl(b, 30);
#define R2(a, b, c, d, e, i)                                          \
  e += EXPAND(i) + 0x6ED9EBA1u + ((b) ^ (c) ^ (d)) + std::rotl(a, 5); \
  b = std::rotl(b, 30);
#define R3(a, b, c, d, e, i)                                                            \
  e += EXPAND(i) + 0x8F1BBCDCu + (((c) & (d)) + ((b) & ((c) ^ (d)))) + std::rotl(a, 5); \
  b = std::rotl(b, 30);
#define R4(a, b, c, d, e, i)                                          \
  e += EXPAND(i) + 0xCA62C1D6u + ((b) ^ (c) ^ (d)) + std::rotl(a, 5); \
  b = std::rotl(b, 30);
#define FIVE(R, i) \
  R(A, B, C, D, E, i) R(E, A, B, C, D, i + 1) R(D, E, A, B, C, i + 2) R(C, D, E, A, B, i + 3) R(B, C, D, E, A, i + 4)

void SHA1BlocksPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks) {
  std::uint32_t A = State[0], B = State[1], C = State[2], D = State[3], E = State[4];
  std::uint32_t Wr[16];
  for (; Blocks; --Blocks, Data += 64) {
    const std::uint32_t A0 = A, B0 = B, C0 = C, D0 = D, E0 = E;
    FIVE(R0, 0)
    FIVE(R0, 5)
    FIVE(R0, 10)
    R0(A, B, C, D, E, 15) R1(E, A, B, C, D, 16) R1(D, E, A, B, C, 17) R1(C, D, E, A, B, 18) R1(B, C, D, E, A, 19)
        FIVE(R2, 20) FIVE(R2, 25) FIVE(R2, 30) FIVE(R2, 35) FIVE(R3, 40) FIVE(R3, 45) FIVE(R3, 50) FIVE(R3, 55)
            FIVE(R4, 60) FIVE(R4, 65) FIVE(R4, 70) FIVE(R4, 75) A += A0;
    B += B0;
    C += C0;
    D += D0;
    E += E0;
  }
  State[0] = A;
  State[1] = B;
  State[2] = C;
  State[3] = D;
  State[4] = E;
}

constinit KernelTable<BlockFunction32, 1 + DIGESTOR_ACCEL_COUNT(1)> SHA1Kernels(
    "SHA-1", {htSHA1},
    {{
        DIGESTOR_ACCEL_KERNEL("shani", SHA1BlocksShaNi, CpuFeatures().SHA){"portable", SHA1BlocksPortable,
                                                                           AlwaysAvailable},
    }});

BlockFunction32 Sha1Traits::Compressor() { return SHA1Kernels.Function(); }

template class MdDigestor<Sha1Traits>;
