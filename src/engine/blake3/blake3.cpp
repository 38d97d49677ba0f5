#include "blake3.h"

#include "fork_join_pool.h"
#include "kernel_table.h"
#include "md_hash.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>

namespace blake3 {

constexpr const std::uint32_t (&IV)[8] = Blake3IV;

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
  std::uint32_t S[16] = {Cv[0],
                         Cv[1],
                         Cv[2],
                         Cv[3],
                         Cv[4],
                         Cv[5],
                         Cv[6],
                         Cv[7],
                         IV[0],
                         IV[1],
                         IV[2],
                         IV[3],
                         static_cast<std::uint32_t>(Counter),
                         static_cast<std::uint32_t>(Counter >> 32),
                         BlockLen,
                         Flags};
  for (const auto& R : Blake3Schedule) {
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

void Blake3HashManyPortable(const std::uint8_t* const* Inputs, std::size_t Count, std::size_t Blocks,
                            const std::uint32_t* Key, std::uint64_t Counter, bool IncrementCounter, std::uint8_t Flags,
                            std::uint8_t FlagsStart, std::uint8_t FlagsEnd, std::uint8_t* Out) {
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

constinit KernelTable<Blake3HashMany, 1 + DIGESTOR_ACCEL_COUNT(3)> Blake3Kernels(
    "BLAKE3", {htBLAKE3},
    {{
        DIGESTOR_ACCEL_KERNEL("avx512", Blake3HashManyAvx512, CpuFeatures().AVX512)
            DIGESTOR_ACCEL_KERNEL("avx2", Blake3HashManyAvx2, CpuFeatures().AVX2)
                DIGESTOR_ACCEL_KERNEL("sse41", Blake3HashManySse41, CpuFeatures().SSE41&& CpuFeatures().SSSE3){
                    "portable", Blake3HashManyPortable, AlwaysAvailable},
    }});

namespace {
enum : std::uint8_t { ChunkStart = 1, ChunkEnd = 2, Parent = 4, Root = 8 };
// The largest subtree hashed in one go (256 KiB, the worker's block): its chaining values
// fit on the stack, and every level down to sixteen nodes runs in the widest kernel.
constexpr std::size_t MaxSubtreeChunks = 256;
constexpr std::size_t ChunkBlocks = BLAKE3Hasher::ChunkSize / BLAKE3Hasher::BlockSize;
// A block on the pool is cut into pieces of sixteen chunks: the widest kernel's lanes
// all busy, and enough pieces to share among the threads of a desktop machine.
constexpr std::size_t PieceChunks = 16;
constexpr std::size_t PoolPieces = BLAKE3Hasher::ParallelBlockSize / BLAKE3Hasher::ChunkSize / PieceChunks;
// The blocks come from one reader's read() at about 5 GB/s (page cache, one core); four
// threads hash about twice as fast. More threads measured slower on a 15-core machine:
// every block then wakes more of them, and the reader's copy into a ring slot must take
// its cache lines back from more cores.
constexpr unsigned MaxPoolThreads = 4;

void ParentCv(std::uint32_t* Cv, const std::uint32_t* Left, const std::uint32_t* Right) {
  std::uint8_t Pair[64];
  blake3::StoreCv(Pair, Left);
  blake3::StoreCv(Pair + 32, Right);
  std::memcpy(Cv, blake3::IV, 32);
  blake3::Compress(Cv, Pair, 0, 64, Parent);
}

// N chaining values at Cvs (a power of two) merged level by level, in place, until Keep
// are left.
void MergeCvsDownTo(Blake3HashMany HashMany, std::uint8_t* Cvs, std::size_t N, std::size_t Keep) {
  const std::uint8_t* Inputs[MaxSubtreeChunks / 2];
  for (N /= 2; N >= Keep; N /= 2) {
    for (std::size_t I = 0; I < N; ++I) Inputs[I] = Cvs + 64 * I;
    HashMany(Inputs, N, 1, blake3::IV, 0, false, Parent, 0, 0, Cvs);
  }
}

// Chunks whole chunks (a power of two) from chunk Counter on, down to Keep chaining values.
void HashChunksDownTo(Blake3HashMany HashMany, const std::uint8_t* Data, std::size_t Chunks, std::uint64_t Counter,
                      std::size_t Keep, std::uint8_t* Cvs) {
  const std::uint8_t* Inputs[MaxSubtreeChunks];
  for (std::size_t I = 0; I < Chunks; ++I) Inputs[I] = Data + I * BLAKE3Hasher::ChunkSize;
  HashMany(Inputs, Chunks, ChunkBlocks, blake3::IV, Counter, true, 0, ChunkStart, ChunkEnd, Cvs);
  MergeCvsDownTo(HashMany, Cvs, Chunks, Keep);
}

// One block on the pool: every piece leaves the chaining values of its chunks at their
// places in Cvs; the levels above them are merged afterwards in message order, where
// every level down to sixteen nodes runs in the widest kernel.
struct PoolBlock {
  Blake3HashMany HashMany;
  const std::uint8_t* Data;
  std::uint64_t Counter;
  alignas(64) std::uint8_t Cvs[MaxSubtreeChunks * 32];
};

void HashPoolPiece(void* Context, unsigned Piece) {
  auto& B = *static_cast<PoolBlock*>(Context);
  const std::size_t First = Piece * PieceChunks;
  const std::uint8_t* Inputs[PieceChunks];
  for (std::size_t I = 0; I < PieceChunks; ++I) Inputs[I] = B.Data + (First + I) * BLAKE3Hasher::ChunkSize;
  B.HashMany(Inputs, PieceChunks, ChunkBlocks, blake3::IV, B.Counter + First, true, 0, ChunkStart, ChunkEnd,
             B.Cvs + 32 * First);
  // The worker's reader writes the next blocks into these bytes' ring slot soon; were the
  // lines left shared in the caches of several cores, its copy would have to take each of
  // them back (on a 15-core machine the whole file hashed about 15 % faster with this).
#if defined(__x86_64__) || defined(__i386__)
  const std::uint8_t* Piece0 = B.Data + First * BLAKE3Hasher::ChunkSize;
  for (std::size_t O = 0; O < PieceChunks * BLAKE3Hasher::ChunkSize; O += 64) _mm_clflush(Piece0 + O);
#endif
}
}  // namespace

BLAKE3Hasher::BLAKE3Hasher() = default;
BLAKE3Hasher::~BLAKE3Hasher() = default;

void BLAKE3Hasher::Init() {
  std::memcpy(ChunkCv, blake3::IV, sizeof ChunkCv);
  BlockFill = 0;
  BlocksCompressed = 0;
  ChunkCounter = 0;
  StackSize = 0;
  if (pool_) pool_->SetMessageOpen(false);
}

void BLAKE3Hasher::CompressBufferedBlock(std::uint8_t Flags) {
  blake3::Compress(ChunkCv, Block, ChunkCounter, static_cast<std::uint32_t>(BlockFill),
                   Flags | (BlocksCompressed == 0 ? ChunkStart : 0));
  ++BlocksCompressed;
  BlockFill = 0;
}

void BLAKE3Hasher::MergeStack(std::uint64_t ChunksBefore) {
  while (StackSize > std::popcount(ChunksBefore)) {
    --StackSize;
    ParentCv(Stack[StackSize - 1], Stack[StackSize - 1], Stack[StackSize]);
  }
}

void BLAKE3Hasher::PushCv(const std::uint32_t* Cv, std::uint64_t ChunksBefore) {
  MergeStack(ChunksBefore);
  std::memcpy(Stack[StackSize++], Cv, 32);
}

void BLAKE3Hasher::FinishChunk() {
  CompressBufferedBlock(ChunkEnd);
  PushCv(ChunkCv, ChunkCounter);
  ++ChunkCounter;
  std::memcpy(ChunkCv, blake3::IV, sizeof ChunkCv);
  BlocksCompressed = 0;
}

// Chunks (a power of two, at least 2) whole chunks from ChunkCounter on, down to the two
// children of the subtree's top node.
void BLAKE3Hasher::HashSubtree(const std::uint8_t* Data, std::size_t Chunks, std::uint32_t (&Left)[8],
                               std::uint32_t (&Right)[8]) const {
  alignas(64) std::uint8_t Cvs[MaxSubtreeChunks * 32];
  HashChunksDownTo(Blake3Kernels.Function(), Data, Chunks, ChunkCounter, 2, Cvs);
  blake3::LoadCv(Left, Cvs);
  blake3::LoadCv(Right, Cvs + 32);
}

// The same for one whole block of ParallelBlockSize bytes, its pieces spread over the pool.
void BLAKE3Hasher::HashBlockOnPool(const std::uint8_t* Data, std::uint32_t (&Left)[8], std::uint32_t (&Right)[8]) {
  const unsigned PoolThreads = std::min(threads_, MaxPoolThreads) - 1;  // besides this one
  if (!pool_) pool_ = std::make_unique<ForkJoinPool>();
  pool_->Reserve(PoolThreads);
  pool_->SetMessageOpen(true);
  PoolBlock B;
  B.HashMany = Blake3Kernels.Function();
  B.Data = Data;
  B.Counter = ChunkCounter;
  pool_->Run(HashPoolPiece, &B, PoolPieces, PoolThreads);
  MergeCvsDownTo(B.HashMany, B.Cvs, MaxSubtreeChunks, 2);
  blake3::LoadCv(Left, B.Cvs);
  blake3::LoadCv(Right, B.Cvs + 32);
}

void BLAKE3Hasher::Update(const void* Data, std::size_t Count) {
  const auto* P = static_cast<const std::uint8_t*>(Data);
  // A started chunk is filled first; it is closed only when more input follows.
  if (BlocksCompressed != 0 || BlockFill != 0) {
    while (Count != 0) {
      if (BlockFill == BlockSize) {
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
  // Whole subtrees while more than a chunk is left; a subtree of 2^k chunks starts at a
  // multiple of 2^k chunks. Single chunks go through the chunk state.
  constexpr std::uint64_t BlockChunks = ParallelBlockSize / ChunkSize;
  while (Count > ChunkSize) {
    if (threads_ > 1 && Count >= ParallelBlockSize && ChunkCounter % BlockChunks == 0) {
      std::uint32_t Left[8], Right[8];
      HashBlockOnPool(P, Left, Right);
      PushCv(Left, ChunkCounter);
      PushCv(Right, ChunkCounter + BlockChunks / 2);
      ChunkCounter += BlockChunks;
      P += ParallelBlockSize;
      Count -= ParallelBlockSize;
      continue;
    }
    std::size_t Chunks = std::bit_floor(std::min(Count / ChunkSize, MaxSubtreeChunks));
    if (ChunkCounter != 0)
      Chunks = std::min<std::size_t>(Chunks, std::size_t{1} << std::min(std::countr_zero(ChunkCounter), 62));
    if (Chunks == 1) {
      for (std::size_t B = 0; B + 1 < ChunkSize / BlockSize; ++B, P += BlockSize) {
        std::memcpy(Block, P, BlockSize);
        BlockFill = BlockSize;
        CompressBufferedBlock(0);
      }
      std::memcpy(Block, P, BlockSize);
      BlockFill = BlockSize;
      P += BlockSize;
      FinishChunk();
      Count -= ChunkSize;
      continue;
    }
    std::uint32_t Left[8], Right[8];
    HashSubtree(P, Chunks, Left, Right);
    PushCv(Left, ChunkCounter);
    PushCv(Right, ChunkCounter + Chunks / 2);
    ChunkCounter += Chunks;
    P += Chunks * ChunkSize;
    Count -= Chunks * ChunkSize;
  }
  while (Count != 0) {
    if (BlockFill == BlockSize) CompressBufferedBlock(0);
    const std::size_t Take = std::min(BlockSize - BlockFill, Count);
    std::memcpy(Block + BlockFill, P, Take);
    BlockFill += Take;
    P += Take;
    Count -= Take;
  }
  // Bytes in the chunk state: the subtrees before it are whole, none can be the root.
  if (BlocksCompressed != 0 || BlockFill != 0) MergeStack(ChunkCounter);
}

void BLAKE3Hasher::Final(std::uint8_t (&Digest)[DigestSize]) {
  if (pool_) pool_->SetMessageOpen(false);
  // The node that becomes the root: the last chunk when it holds bytes, else the parent
  // of the two newest stack entries; then the parents down the rest of the stack.
  std::uint32_t Cv[8];
  std::uint8_t Last[64] = {};
  std::uint64_t Counter = 0;
  std::uint32_t Len = 64;
  std::uint8_t Flags = Parent;
  int Remaining = StackSize;
  if (BlocksCompressed != 0 || BlockFill != 0 || StackSize == 0) {
    std::memcpy(Cv, ChunkCv, sizeof Cv);
    std::memcpy(Last, Block, BlockFill);
    Counter = ChunkCounter;
    Len = static_cast<std::uint32_t>(BlockFill);
    Flags = ChunkEnd | (BlocksCompressed == 0 ? ChunkStart : 0);
  } else {
    Remaining -= 2;
    std::memcpy(Cv, blake3::IV, sizeof Cv);
    blake3::StoreCv(Last, Stack[Remaining]);
    blake3::StoreCv(Last + 32, Stack[Remaining + 1]);
  }
  while (Remaining > 0) {
    --Remaining;
    std::uint32_t Out[8];
    std::memcpy(Out, Cv, sizeof Out);
    blake3::Compress(Out, Last, Counter, Len, Flags);
    blake3::StoreCv(Last, Stack[Remaining]);
    blake3::StoreCv(Last + 32, Out);
    std::memcpy(Cv, blake3::IV, sizeof Cv);
    Flags = Parent;
    Counter = 0;
    Len = 64;
  }
  blake3::Compress(Cv, Last, Counter, Len, Flags | Root);
  blake3::StoreCv(Digest, Cv);
}
