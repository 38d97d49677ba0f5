// SHA-512 and SHA-384 (FIPS 180-4): the portable block function, the kernel table and the
// two digestors.
#include "sha512.h"

#include "kernel_table.h"
#include "sha2_constants.h"

namespace {

inline std::uint64_t Ror(std::uint64_t x, int n) { return std::rotr(x, n); }
inline std::uint64_t BigSigma0(std::uint64_t x) { return Ror(x, 28) ^ Ror(x, 34) ^ Ror(x, 39); }
inline std::uint64_t BigSigma1(std::uint64_t x) { return Ror(x, 14) ^ Ror(x, 18) ^ Ror(x, 41); }
// The rotation counts and the closing shift are specific to 64-bit words; the 32-bit functions use
// different ones.
inline std::uint64_t SmallSigma0(std::uint64_t x) { return Ror(x, 1) ^ Ror(x, 8) ^ (x >> 7); }
inline std::uint64_t SmallSigma1(std::uint64_t x) { return Ror(x, 19) ^ Ror(x, 61) ^ (x >> 6); }

}  // namespace

// One round; the working variables rotate by naming. W holds the last sixteen schedule
// words; word I >= 16 is formed in the round that first needs it.
#define SHA512_W(I)     \
  ((I) < 16 ? W[(I)&15] \
            : (W[(I)&15] += SmallSigma1(W[((I) + 14) & 15]) + W[((I) + 9) & 15] + SmallSigma0(W[((I) + 1) & 15])))
// h first collects the sum that d needs, and only then the BigSigma0 and majority part, so these
// statements cannot be reordered. Each expansion for I >= 16 also advances the ring: round 79 adds
// words 77, 72 and 64, from slots 13, 8 and 0, to word 63 in slot 15.
#define SHA512_ROUND(a, b, c, d, e, f, g, h, I)                          \
  do {                                                                   \
    h += BigSigma1(e) + (g ^ (e & (f ^ g))) + kSha512K[I] + SHA512_W(I); \
    d += h;                                                              \
    h += BigSigma0(a) + ((a & b) | (c & (a | b)));                       \
  } while (0)
// The arguments shift by one place per round and are back at the start after eight, which lets the
// next group begin with a again.
#define SHA512_EIGHT(I)                          \
  SHA512_ROUND(a, b, c, d, e, f, g, h, (I) + 0); \
  SHA512_ROUND(h, a, b, c, d, e, f, g, (I) + 1); \
  SHA512_ROUND(g, h, a, b, c, d, e, f, (I) + 2); \
  SHA512_ROUND(f, g, h, a, b, c, d, e, (I) + 3); \
  SHA512_ROUND(e, f, g, h, a, b, c, d, (I) + 4); \
  SHA512_ROUND(d, e, f, g, h, a, b, c, (I) + 5); \
  SHA512_ROUND(c, d, e, f, g, h, a, b, (I) + 6); \
  SHA512_ROUND(b, c, d, e, f, g, h, a, (I) + 7)

// data must supply 128 bytes for each block; with zero blocks state is not changed.
void Sha512CompressPortable(std::uint64_t* state, const std::uint8_t* data, std::size_t blocks) {
  std::uint64_t W[16];
  for (; blocks != 0; --blocks, data += 128) {
    // Only the first sixteen words come from the message; later rounds overwrite them in place.
    for (int i = 0; i < 16; ++i) W[i] = md::LoadBE64(data + 8 * i);
    std::uint64_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint64_t e = state[4], f = state[5], g = state[6], h = state[7];
    SHA512_EIGHT(0);
    SHA512_EIGHT(8);
    SHA512_EIGHT(16);
    SHA512_EIGHT(24);
    SHA512_EIGHT(32);
    SHA512_EIGHT(40);
    SHA512_EIGHT(48);
    SHA512_EIGHT(56);
    // With 80 rounds rather than the 64 of SHA-256, two more groups are needed, ending with round
    // 79.
    SHA512_EIGHT(64);
    SHA512_EIGHT(72);
    // The additions wrap modulo 2^64, and the next block starts from these sums.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
  // What remains in W is words 64 to 79 of the last block, enough to work back to its message
  // words.
  md::SecureWipe(W, sizeof W);
}

#undef SHA512_EIGHT
#undef SHA512_ROUND
#undef SHA512_W

// The accelerated entry asks for both AVX2 and BMI2, since its source is compiled with both
// enabled and may use either anywhere.
constinit KernelTable<BlockFunction64, 1 + DIGESTOR_ACCEL_COUNT(1)> Sha512Kernels(
    "SHA-512", {htSHA512, htSHA384},
    {{
        DIGESTOR_ACCEL_KERNEL("avx2", Sha512CompressAvx2, CpuFeatures().avx2&& CpuFeatures().bmi2){
            "portable", Sha512CompressPortable, AlwaysAvailable},
    }});

// SHA-384 reaches this through inheritance and so uses the same kernel choice.
BlockFunction64 Sha512Traits::Compressor() { return Sha512Kernels.Function(); }

// These match the extern template declarations in the header; dropping one would leave its users
// without a definition at link time.
template class MdDigestor<Sha512Traits>;
template class MdDigestor<Sha384Traits>;
