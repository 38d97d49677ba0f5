/*
 * Computes SHA-1 over a message that arrives in pieces of any size. SHA1HashInit sets the chaining
 * words, SHA1HashUpdate runs whole blocks straight from the caller's memory and keeps the
 * remainder in the context, and SHA1HashFinal pads by calling SHA1HashUpdate again. Blocks go
 * through one function taken from SHA1Kernels, which must give the same state as the portable one.
 */
#include "uSHA1Hash.h"

#include "uHashTypes.h"
#include "uMDKernels.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

std::uint32_t LoadBE32(const std::uint8_t* P) {
  std::uint32_t V;
  // Copying avoids an unaligned read, as Data may point anywhere in the caller's buffer. Bytes 01
  // 02 03 04 give 0x01020304 on either byte order.
  std::memcpy(&V, P, 4);
  if constexpr (std::endian::native == std::endian::little) V = __builtin_bswap32(V);
  return V;
}

TSHA1BlockFunction BlockFunction() {
  // The choice is made once, on the first call, and then reused for the whole process.
  static const TSHA1BlockFunction F = SelectKernel(SHA1Kernels);
  return F;
}

}  // namespace

// The 80 steps written out; the message schedule lives in a ring of 16 words and the
// five working variables rotate their roles by renaming instead of moving.
#define W(i) Wr[(i) & 15]
// Modulo 16, the offsets 13, 8 and 2 reach the words 3, 8 and 14 steps back, and W(i) still holds
// the one 16 back until it is overwritten.
#define EXPAND(i) (W(i) = std::rotl(W((i) + 13) ^ W((i) + 8) ^ W((i) + 2) ^ W(i), 1))
#define R0(a, b, c, d, e, i) \
  e += (W(i) = LoadBE32(Data + 4 * (i))) + 0x5A827999u + ((((c) ^ (d)) & (b)) ^ (d)) + std::rotl(a, 5); \
  b = std::rotl(b, 30);
#define R1(a, b, c, d, e, i) \
  e += EXPAND(i) + 0x5A827999u + ((((c) ^ (d)) & (b)) ^ (d)) + std::rotl(a, 5); \
  b = std::rotl(b, 30);
#define R2(a, b, c, d, e, i) \
  e += EXPAND(i) + 0x6ED9EBA1u + ((b) ^ (c) ^ (d)) + std::rotl(a, 5); \
  b = std::rotl(b, 30);
// The two AND terms never share a set bit, so adding them equals OR and yields the bitwise
// majority of b, c and d.
#define R3(a, b, c, d, e, i) \
  e += EXPAND(i) + 0x8F1BBCDCu + (((c) & (d)) + ((b) & ((c) ^ (d)))) + std::rotl(a, 5); \
  b = std::rotl(b, 30);
#define R4(a, b, c, d, e, i) \
  e += EXPAND(i) + 0xCA62C1D6u + ((b) ^ (c) ^ (d)) + std::rotl(a, 5); \
  b = std::rotl(b, 30);
// After five steps each variable is back in its first role, so the next group can start with A
// again.
#define FIVE(R, i) \
  R(A, B, C, D, E, i) R(E, A, B, C, D, i + 1) R(D, E, A, B, C, i + 2) R(C, D, E, A, B, i + 3) R(B, C, D, E, A, i + 4)

void SHA1BlocksPortable(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks) {
  std::uint32_t A = State[0], B = State[1], C = State[2], D = State[3], E = State[4];
  std::uint32_t Wr[16];
  for (; Blocks; --Blocks, Data += 64) {
    const std::uint32_t A0 = A, B0 = B, C0 = C, D0 = D, E0 = E;
    // Steps 0 to 15 read the block and fill the ring; only from step 16 on can EXPAND use it.
    FIVE(R0, 0) FIVE(R0, 5) FIVE(R0, 10) R0(A, B, C, D, E, 15)
    R1(E, A, B, C, D, 16) R1(D, E, A, B, C, 17) R1(C, D, E, A, B, 18) R1(B, C, D, E, A, 19)
    FIVE(R2, 20) FIVE(R2, 25) FIVE(R2, 30) FIVE(R2, 35)
    FIVE(R3, 40) FIVE(R3, 45) FIVE(R3, 50) FIVE(R3, 55)
    FIVE(R4, 60) FIVE(R4, 65) FIVE(R4, 70) FIVE(R4, 75)
    A += A0;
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

const TKernel<TSHA1BlockFunction> SHA1Kernels[SHA1KernelCount] = {
#ifdef DIGESTOR_MD_ACCEL
    {"shani", SHA1BlocksShaNi, [] { return CpuFeatures().SHA; }},
#endif
    {"portable", SHA1BlocksPortable, AlwaysAvailable},
};

void SHA1HashInit(TSHA1HashContext& Context) {
  std::memset(&Context, 0, sizeof Context);
  Context.State[0] = 0x67452301u;
  Context.State[1] = 0xEFCDAB89u;
  Context.State[2] = 0x98BADCFEu;
  Context.State[3] = 0x10325476u;
  Context.State[4] = 0xC3D2E1F0u;
}

void SHA1HashUpdate(TSHA1HashContext& Context, const void* Buffer, std::size_t Count) {
  if (Count == 0) return;
  auto P = static_cast<const std::uint8_t*>(Buffer);
  const TSHA1BlockFunction Blocks = BlockFunction();
  if (Context.BufCnt != 0) {
    const std::size_t N = std::min<std::size_t>(Count, 64 - Context.BufCnt);
    std::memcpy(Context.Buffer + Context.BufCnt, P, N);
    Context.BufCnt += static_cast<std::uint32_t>(N);
    P += N;
    Count -= N;
    // Returning here keeps the new fill count, which the last line of the function would otherwise
    // overwrite.
    if (Context.BufCnt < 64) return;
    Blocks(Context.State, Context.Buffer, 1);
    Context.Length += 64;
    Context.BufCnt = 0;
  }
  if (Count >= 64) {
    // With 60 bytes waiting and 200 arriving, 4 complete the buffer, 3 blocks run directly and 4
    // bytes remain.
    const std::size_t N = Count / 64;
    Blocks(Context.State, P, N);
    Context.Length += 64 * static_cast<std::uint64_t>(N);
    P += 64 * N;
    Count -= 64 * N;
  }
  if (Count != 0) std::memcpy(Context.Buffer, P, Count);
  Context.BufCnt = static_cast<std::uint32_t>(Count);
}

void SHA1HashFinal(TSHA1HashContext& Context, TSHA1Digest& Digest) {
  static constexpr std::uint8_t Padding[64] = {0x80};
  // The length must be taken before padding, because the updates below change both counters.
  const std::uint64_t Bits = (Context.Length + Context.BufCnt) * 8;
  // Padding ends 8 bytes short of a block boundary: 3 waiting bytes take 53 more, while 60 take 60
  // and spill into a second block.
  SHA1HashUpdate(Context, Padding, Context.BufCnt < 56 ? 56 - Context.BufCnt : 120 - Context.BufCnt);
  std::uint8_t Tail[8];
  for (int I = 0; I < 8; ++I) Tail[I] = static_cast<std::uint8_t>(Bits >> (56 - 8 * I));
  SHA1HashUpdate(Context, Tail, 8);
  for (int I = 0; I < 5; ++I)
    for (int K = 0; K < 4; ++K) Digest[4 * I + K] = static_cast<std::uint8_t>(Context.State[I] >> (24 - 8 * K));
  std::memset(&Context, 0, sizeof Context);
}

QString SHA1DigestToHex(const TSHA1Digest& Digest) { return BytesToLowerHex(Digest.data(), 20); }
