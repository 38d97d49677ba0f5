// SHA-1 (FIPS 180-4): the portable block function, the kernel table and the digestor.
#include "sha1.h"

#include "kernel_table.h"

#include <bit>

// The 80 steps written out; the message schedule lives in a ring of 16 words and the
// five working variables rotate their roles by renaming instead of moving.
#define W(i) Wr[(i)&15]
// Modulo 16, the offsets 13, 8 and 2 mean 3, 8 and 14 words back, and slot i itself still holds
// the word from 16 back. Step 16 reads slots 13, 8, 2 and 0 and overwrites slot 0, so steps must
// run in order, once each.
#define EXPAND(i) (W(i) = std::rotl(W((i) + 13) ^ W((i) + 8) ^ W((i) + 2) ^ W(i), 1))
// The sum uses b before b is rotated; swapping the two statements would change the result.
// Afterwards e holds the new leading word, so the next step passes it first.
#define R0(a, b, c, d, e, i)                                                                                \
  e += (W(i) = md::LoadBE32(Data + 4 * (i))) + 0x5A827999u + ((((c) ^ (d)) & (b)) ^ (d)) + std::rotl(a, 5); \
  b = std::rotl(b, 30);
#define R1(a, b, c, d, e, i)                                                    \
  e += EXPAND(i) + 0x5A827999u + ((((c) ^ (d)) & (b)) ^ (d)) + std::rotl(a, 5); \
  b = std::rotl(b, 30);
#define R2(a, b, c, d, e, i)                                          \
  e += EXPAND(i) + 0x6ED9EBA1u + ((b) ^ (c) ^ (d)) + std::rotl(a, 5); \
  b = std::rotl(b, 30);
// The two majority terms never have the same bit set, so adding them equals or-ing them.
#define R3(a, b, c, d, e, i)                                                            \
  e += EXPAND(i) + 0x8F1BBCDCu + (((c) & (d)) + ((b) & ((c) ^ (d)))) + std::rotl(a, 5); \
  b = std::rotl(b, 30);
#define R4(a, b, c, d, e, i)                                          \
  e += EXPAND(i) + 0xCA62C1D6u + ((b) ^ (c) ^ (d)) + std::rotl(a, 5); \
  b = std::rotl(b, 30);
// After five steps each name is back in its first role, so groups can follow one another
// unchanged.
#define FIVE(R, i) \
  R(a, b, c, d, e, i) R(e, a, b, c, d, i + 1) R(d, e, a, b, c, i + 2) R(c, d, e, a, b, i + 3) R(b, c, d, e, a, i + 4)

// The working variables carry over from block to block and reach state only after the loop; zero
// blocks write back what was read.
void SHA1BlocksPortable(std::uint32_t* state, const std::uint8_t* Data, std::size_t blocks) {
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  std::uint32_t Wr[16];
  for (; blocks; --blocks, Data += 64) {
    const std::uint32_t a0 = a, b0 = b, c0 = c, d0 = d, e0 = e;
    // Steps 0 to 15 load message words. Steps 16 to 19 keep the same function and constant but
    // take expanded words, which splits the fourth group of five.
    FIVE(R0, 0)
    FIVE(R0, 5)
    FIVE(R0, 10)
    R0(a, b, c, d, e, 15)
    R1(e, a, b, c, d, 16)
    R1(d, e, a, b, c, 17) R1(c, d, e, a, b, 18) R1(b, c, d, e, a, 19) FIVE(R2, 20) FIVE(R2, 25) FIVE(R2, 30)
        FIVE(R2, 35) FIVE(R3, 40) FIVE(R3, 45) FIVE(R3, 50) FIVE(R3, 55) FIVE(R4, 60) FIVE(R4, 65) FIVE(R4, 70)
            FIVE(R4, 75) a += a0;
    b += b0;
    c += c0;
    d += d0;
    e += e0;
  }
  state[0] = a;
  state[1] = b;
  state[2] = c;
  state[3] = d;
  state[4] = e;
}

// The array size must match the entry list: the portable entry plus whatever the count macro adds.
constinit KernelTable<BlockFunction32, 1 + DIGESTOR_ACCEL_COUNT(1)> SHA1Kernels(
    "SHA-1", {htSHA1},
    {{
        DIGESTOR_ACCEL_KERNEL("shani", SHA1BlocksShaNi, CpuFeatures().sha){"portable", SHA1BlocksPortable,
                                                                           AlwaysAvailable},
    }});

BlockFunction32 Sha1Traits::Compressor() { return SHA1Kernels.Function(); }

template class MdDigestor<Sha1Traits>;
