/*
 * Hashes a byte stream with BLAKE3 in a fixed amount of memory. Update fills the current chunk
 * block by block and sends longer runs of input through HashSubtree to the many-inputs kernel;
 * finished chunks and subtrees go to PushSubtree, which merges neighbours of equal size on Stack.
 * Update holds back the last block, because only Final knows that the input has ended and can set
 * the root flag. Init must run before the first Update of each message; Final works on copies and
 * leaves the state as it was.
 */
#include "uBLAKE3.h"

#include "uKernelTable.h"
#include "uMerkleDamgard.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace blake3 {

constexpr std::uint32_t IV[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
// Row R gives the order in which round R feeds the sixteen message words to its eight G calls, two
// words to a call.
constexpr std::uint8_t MessageSchedule[7][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8},
    {3, 4, 10, 12, 13, 2, 7, 14, 6, 5, 9, 0, 11, 15, 8, 1}, {10, 7, 12, 9, 14, 3, 13, 15, 4, 0, 11, 2, 5, 8, 1, 6},
    {12, 13, 9, 11, 15, 10, 14, 8, 7, 2, 5, 3, 0, 1, 6, 4}, {9, 14, 11, 5, 8, 12, 15, 1, 13, 3, 0, 10, 2, 6, 4, 7},
    {11, 15, 5, 0, 1, 9, 8, 6, 14, 10, 2, 12, 3, 4, 7, 13}};

inline void G(std::uint32_t* S, int A, int B, int C, int D, std::uint32_t X, std::uint32_t Y) {
  S[A] += S[B] + X;
  S[D] = std::rotr(S[D] ^ S[A], 16);
  S[C] += S[D];
  S[B] = std::rotr(S[B] ^ S[C], 12);
  S[A] += S[B] + Y;
  S[D] = std::rotr(S[D] ^ S[A], 8);
  S[C] += S[D];
  S[B] = std::rotr(S[B] ^ S[C], 7);
}

// The compression function, keeping the first eight words of the output: the new
// chaining value in place of Cv.
void Compress(std::uint32_t* Cv, const std::uint8_t* Block, std::uint64_t Counter, std::uint32_t BlockLen,
              std::uint32_t Flags) {
  std::uint32_t M[16];
  for (int I = 0; I < 16; ++I) M[I] = md::LoadLE32(Block + 4 * I);
  // The 64-bit counter goes in as low word, then high word. With the length and flags in the
  // state, equal blocks at different chunk positions or in different roles compress differently.
  std::uint32_t S[16] = {Cv[0], Cv[1], Cv[2], Cv[3], Cv[4], Cv[5], Cv[6], Cv[7],
                         IV[0], IV[1], IV[2], IV[3], static_cast<std::uint32_t>(Counter),
                         static_cast<std::uint32_t>(Counter >> 32), BlockLen, Flags};
  for (const auto& R : MessageSchedule) {
    // Four calls mix the columns of the 4 x 4 state, the next four its diagonals.
    G(S, 0, 4, 8, 12, M[R[0]], M[R[1]]);
    G(S, 1, 5, 9, 13, M[R[2]], M[R[3]]);
    G(S, 2, 6, 10, 14, M[R[4]], M[R[5]]);
    G(S, 3, 7, 11, 15, M[R[6]], M[R[7]]);
    G(S, 0, 5, 10, 15, M[R[8]], M[R[9]]);
    G(S, 1, 6, 11, 12, M[R[10]], M[R[11]]);
    G(S, 2, 7, 8, 13, M[R[12]], M[R[13]]);
    G(S, 3, 4, 9, 14, M[R[14]], M[R[15]]);
  }
  for (int I = 0; I < 8; ++I) Cv[I] = S[I] ^ S[I + 8];
}

void StoreCv(std::uint8_t* Out, const std::uint32_t* Cv) {
  for (int I = 0; I < 8; ++I) md::Store<std::uint32_t, std::endian::little>(Out + 4 * I, Cv[I]);
}
void LoadCv(std::uint32_t* Cv, const std::uint8_t* In) {
  for (int I = 0; I < 8; ++I) Cv[I] = md::LoadLE32(In + 4 * I);
}

}  // namespace blake3

// Each input is Blocks full 64-byte blocks and yields 32 bytes at Out. Counter is the same for all
// blocks of one input and advances between inputs only for chunks, not for parents. With 16
// blocks, FlagsStart goes to block 0 and FlagsEnd to block 15; a single block gets both.
void Blake3HashManyPortable(const std::uint8_t* const* Inputs, std::size_t Count, std::size_t Blocks,
                            const std::uint32_t* Key, std::uint64_t Counter, bool IncrementCounter,
                            std::uint8_t Flags, std::uint8_t FlagsStart, std::uint8_t FlagsEnd, std::uint8_t* Out) {
  for (std::size_t I = 0; I < Count; ++I, Out += 32) {
    std::uint32_t Cv[8];
    std::memcpy(Cv, Key, sizeof Cv);
    for (std::size_t B = 0; B < Blocks; ++B) {
      const std::uint32_t F = Flags | (B == 0 ? FlagsStart : 0) | (B + 1 == Blocks ? FlagsEnd : 0);
      blake3::Compress(Cv, Inputs[I] + B * 64, Counter, 64, F);
    }
    blake3::StoreCv(Out, Cv);
    if (IncrementCounter) ++Counter;
  }
}

// The array size must match the rows: the portable one, which is in the table unconditionally,
// plus the accelerated ones. constinit has the table ready before any dynamic initialiser runs.
constinit TKernelTable<TBlake3HashMany, 1 + DIGESTOR_ACCEL_COUNT(3)> Blake3Kernels(
    "BLAKE3", {htBLAKE3},
    {{
        DIGESTOR_ACCEL_KERNEL("avx512", Blake3HashManyAvx512, CpuFeatures().AVX512)
        DIGESTOR_ACCEL_KERNEL("avx2", Blake3HashManyAvx2, CpuFeatures().AVX2)
        DIGESTOR_ACCEL_KERNEL("sse41", Blake3HashManySse41, CpuFeatures().SSE41 && CpuFeatures().SSSE3)
        {"portable", Blake3HashManyPortable, AlwaysAvailable},
    }});

namespace {
// Separate bits, combined with |: a message that fits in one block is compressed with ChunkStart,
// ChunkEnd and Root, 1 + 2 + 8 = 11.
enum : std::uint8_t { ChunkStart = 1, ChunkEnd = 2, Parent = 4, Root = 8 };
// The largest subtree hashed in one go: 64 chunks keep the chaining values on the stack.
constexpr std::size_t MaxSubtreeChunks = 64;
}  // namespace

void TBLAKE3Hasher::Init() {
  std::memcpy(ChunkCv, blake3::IV, sizeof ChunkCv);
  BlockFill = 0;
  BlocksCompressed = 0;
  ChunkCounter = 0;
  StackSize = 0;
}

// The callers here pass a full block; a partial last block is compressed only in Final.
void TBLAKE3Hasher::CompressBufferedBlock(std::uint8_t Flags) {
  blake3::Compress(ChunkCv, Block, ChunkCounter, static_cast<std::uint32_t>(BlockFill),
                   Flags | (BlocksCompressed == 0 ? ChunkStart : 0));
  ++BlocksCompressed;
  BlockFill = 0;
}

// Works like a carry in binary addition: each trailing zero of the new chunk count, in units of
// this subtree, is one merge. With a pair and a single chunk on the stack, pushing a fourth chunk
// makes the count 4 (binary 100), so two merges leave one value for all four. The popped value is
// the left half of the parent, the newer one the right.
void TBLAKE3Hasher::PushSubtree(const std::uint32_t (&SubtreeCv)[8], int Level) {
  std::uint32_t Cv[8];
  std::memcpy(Cv, SubtreeCv, sizeof Cv);
  ChunkCounter += std::uint64_t{1} << Level;
  for (std::uint64_t Total = ChunkCounter >> Level; (Total & 1) == 0; Total >>= 1) {
    std::uint8_t Pair[64];
    --StackSize;
    blake3::StoreCv(Pair, Stack[StackSize]);
    blake3::StoreCv(Pair + 32, Cv);
    std::memcpy(Cv, blake3::IV, sizeof Cv);
    blake3::Compress(Cv, Pair, 0, 64, Parent);
  }
  std::memcpy(Stack[StackSize++], Cv, sizeof Cv);
}

// The last block must be compressed before PushSubtree advances ChunkCounter, as the chunk's own
// number goes into that compression.
void TBLAKE3Hasher::FinishChunk() {
  CompressBufferedBlock(ChunkEnd);
  std::uint32_t Cv[8];
  std::memcpy(Cv, ChunkCv, sizeof Cv);
  PushSubtree(Cv, 0);
  std::memcpy(ChunkCv, blake3::IV, sizeof ChunkCv);
  BlocksCompressed = 0;
}

// Chunks is a power of two; the chunks start at ChunkCounter.
std::size_t TBLAKE3Hasher::HashSubtree(const std::uint8_t* Data, std::size_t Chunks, std::uint32_t (&Cv)[8]) {
  alignas(32) std::uint8_t Cvs[MaxSubtreeChunks * 32];
  const std::uint8_t* Inputs[MaxSubtreeChunks] = {};
  for (std::size_t I = 0; I < Chunks; ++I) Inputs[I] = Data + I * ChunkSize;
  const TBlake3HashMany HashMany = Blake3Kernels.Function();
  HashMany(Inputs, Chunks, ChunkSize / BlockSize, blake3::IV, ChunkCounter, true, 0, ChunkStart, ChunkEnd, Cvs);
  // Each pass halves the number of values: 8 chunks give 4, 2, then 1. It works in place, results
  // of 32 bytes over inputs of 64, so a kernel must read an input before it writes over it.
  for (std::size_t N = Chunks / 2; N >= 1; N /= 2) {
    for (std::size_t I = 0; I < N; ++I) Inputs[I] = Cvs + 64 * I;
    HashMany(Inputs, N, 1, blake3::IV, 0, false, Parent, 0, 0, Cvs);
  }
  blake3::LoadCv(Cv, Cvs);
  return Chunks * ChunkSize;
}

void TBLAKE3Hasher::Update(const void* Data, std::size_t Count) {
  const auto* P = static_cast<const std::uint8_t*>(Data);
  // A started chunk is filled first; it is closed only when more input follows.
  if (BlocksCompressed != 0 || BlockFill != 0) {
    while (Count != 0) {
      if (BlockFill == BlockSize) {
        // The sixteenth block ends the chunk. FinishChunk leaves the chunk state empty, which the
        // subtree loop below relies on.
        if (BlocksCompressed + 1 == ChunkSize / BlockSize) {
          FinishChunk();
          break;
        }
        CompressBufferedBlock(0);
      }
      const std::size_t Take = std::min(BlockSize - BlockFill, Count);
      std::memcpy(Block + BlockFill, P, Take);
      BlockFill += Take;
      P += Take;
      Count -= Take;
    }
  }
  // Whole subtrees while more than a chunk is left, so that the last chunk stays here
  // for Final. A subtree of 2^k chunks must start at a multiple of 2^k chunks.
  while (Count > ChunkSize) {
    // Count - 1 keeps at least one byte back: 2,048 bytes give one chunk here and leave 1,024,
    // while 5,000 bytes give four and leave 904.
    std::size_t Chunks = std::bit_floor(std::min((Count - 1) / ChunkSize, MaxSubtreeChunks));
    // The lowest set bit of ChunkCounter is the largest aligned size: at chunk 6 it allows 2
    // chunks. Zero is aligned to any size and would make the shift 64 bits wide, which is
    // undefined.
    if (ChunkCounter != 0)
      Chunks = std::min<std::size_t>(Chunks, std::size_t{1} << std::countr_zero(ChunkCounter));
    std::uint32_t Cv[8];
    const std::size_t Used = HashSubtree(P, Chunks, Cv);
    PushSubtree(Cv, std::countr_zero(Chunks));
    P += Used;
    Count -= Used;
  }
  while (Count != 0) {
    // A full block is compressed only when more bytes follow, so the last one waits in Block for
    // Final.
    if (BlockFill == BlockSize) CompressBufferedBlock(0);
    const std::size_t Take = std::min(BlockSize - BlockFill, Count);
    std::memcpy(Block + BlockFill, P, Take);
    BlockFill += Take;
    P += Take;
    Count -= Take;
  }
}

void TBLAKE3Hasher::Final(std::uint8_t (&Digest)[DigestSize]) {
  // The last chunk's output, then the parents along the stack, the last with the root flag.
  std::uint32_t Cv[8];
  std::memcpy(Cv, ChunkCv, sizeof Cv);
  std::uint8_t Flags = ChunkEnd | (BlocksCompressed == 0 ? ChunkStart : 0);
  std::uint8_t Last[64] = {};
  // Block may hold older bytes past BlockFill, so just the filled part is copied over the zero
  // padding.
  std::memcpy(Last, Block, BlockFill);
  std::uint64_t Counter = ChunkCounter;
  std::uint32_t Len = static_cast<std::uint32_t>(BlockFill);
  // Each turn compresses the pending node without Root and makes its parent the pending one. For
  // three chunks the stack holds one pair: the third chunk is compressed here and the parent after
  // the loop, with flags 4 + 8 = 12. A single chunk skips the loop and is itself the root.
  for (int I = StackSize - 1; I >= 0; --I) {
    std::uint32_t Out[8];
    std::memcpy(Out, Cv, sizeof Out);
    blake3::Compress(Out, Last, Counter, Len, Flags);
    blake3::StoreCv(Last, Stack[I]);
    blake3::StoreCv(Last + 32, Out);
    std::memcpy(Cv, blake3::IV, sizeof Cv);
    Flags = Parent;
    Counter = 0;
    Len = 64;
  }
  blake3::Compress(Cv, Last, Counter, Len, Flags | Root);
  blake3::StoreCv(Digest, Cv);
}
