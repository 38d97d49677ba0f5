// SHA-256 and SHA-224 (FIPS 180-4): the portable block function, the kernel table and the
// two digestors.
#include "sha256.h"

#include "kernel_table.h"
#include "sha2_constants.h"

namespace {

inline std::uint32_t Ror(std::uint32_t x, int n) { return std::rotr(x, n); }
inline std::uint32_t BigSigma0(std::uint32_t x) { return Ror(x, 2) ^ Ror(x, 13) ^ Ror(x, 22); }
inline std::uint32_t BigSigma1(std::uint32_t x) { return Ror(x, 6) ^ Ror(x, 11) ^ Ror(x, 25); }
// The last term is a shift, not a rotation, so its low bits drop out.
inline std::uint32_t SmallSigma0(std::uint32_t x) { return Ror(x, 7) ^ Ror(x, 18) ^ (x >> 3); }
inline std::uint32_t SmallSigma1(std::uint32_t x) { return Ror(x, 17) ^ Ror(x, 19) ^ (x >> 10); }

}  // namespace

// One round; the eight working variables rotate by naming instead of by moves. W holds
// the last sixteen schedule words, so word I is ready in W[I & 15] (for I >= 16 it is
// formed here, in the round that first needs it).
#define SHA256_W(I)     \
  ((I) < 16 ? W[(I)&15] \
            : (W[(I)&15] += SmallSigma1(W[((I) + 14) & 15]) + W[((I) + 9) & 15] + SmallSigma0(W[((I) + 1) & 15])))
// g ^ (e & (f ^ g)) picks f where e has a one and g where it has a zero. d must be updated between
// the two changes to h, because it takes the first sum without the BigSigma0 and majority part.
// SHA256_W modifies the ring from word 16 on, so it may be expanded only once per round: round 16
// adds to W[0] from W[14], W[9] and W[1].
#define SHA256_ROUND(a, b, c, d, e, f, g, h, I)                          \
  do {                                                                   \
    h += BigSigma1(e) + (g ^ (e & (f ^ g))) + kSha256K[I] + SHA256_W(I); \
    d += h;                                                              \
    h += BigSigma0(a) + ((a & b) | (c & (a | b)));                       \
  } while (0)
#define SHA256_EIGHT(I)                          \
  SHA256_ROUND(a, b, c, d, e, f, g, h, (I) + 0); \
  SHA256_ROUND(h, a, b, c, d, e, f, g, (I) + 1); \
  SHA256_ROUND(g, h, a, b, c, d, e, f, (I) + 2); \
  SHA256_ROUND(f, g, h, a, b, c, d, e, (I) + 3); \
  SHA256_ROUND(e, f, g, h, a, b, c, d, (I) + 4); \
  SHA256_ROUND(d, e, f, g, h, a, b, c, (I) + 5); \
  SHA256_ROUND(c, d, e, f, g, h, a, b, (I) + 6); \
  SHA256_ROUND(b, c, d, e, f, g, h, a, (I) + 7)

// Unlike the working variables, state is brought up to date after every block, and zero blocks
// leave it untouched.
void Sha256CompressPortable(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks) {
  std::uint32_t W[16];
  for (; blocks != 0; --blocks, data += 64) {
    for (int i = 0; i < 16; ++i) W[i] = md::LoadBE32(data + 4 * i);
    // These copies leave the old chaining value in state, ready for the additions after round 63.
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    SHA256_EIGHT(0);
    SHA256_EIGHT(8);
    SHA256_EIGHT(16);
    SHA256_EIGHT(24);
    SHA256_EIGHT(32);
    SHA256_EIGHT(40);
    SHA256_EIGHT(48);
    SHA256_EIGHT(56);
    // Adding the rounds' result to the previous chaining value gives the input of the next block.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
  // The ring still holds words 48 to 63 of the last block, and the schedule can be run backwards
  // from them to the message.
  md::SecureWipe(W, sizeof W);
}

#undef SHA256_EIGHT
#undef SHA256_ROUND
#undef SHA256_W

// Both hash types share this table because they differ only in initial values and digest length,
// which the block function never sees.
constinit KernelTable<BlockFunction32, 1 + DIGESTOR_ACCEL_COUNT(1)> Sha256Kernels(
    "SHA-256", {htSHA256, htSHA224},
    {{
        DIGESTOR_ACCEL_KERNEL("shani", Sha256CompressShaNi, CpuFeatures().sha){"portable", Sha256CompressPortable,
                                                                               AlwaysAvailable},
    }});

// Sha224Traits inherits this function, so SHA-224 runs on the same kernel.
BlockFunction32 Sha256Traits::Compressor() { return Sha256Kernels.Function(); }

// The header declares these instantiations extern, so the definitions other sources link against
// are produced here.
template class MdDigestor<Sha256Traits>;
template class MdDigestor<Sha224Traits>;
