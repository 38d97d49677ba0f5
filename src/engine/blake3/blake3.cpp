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

constexpr const std::uint32_t (&kIv)[8] = kBlake3Iv;

inline void G(std::uint32_t* s, int a, int b, int c, int d, std::uint32_t x, std::uint32_t y) {
  s[a] += s[b] + x;
  s[d] = std::rotr(s[d] ^ s[a], 16);
  s[c] += s[d];
  s[b] = std::rotr(s[b] ^ s[c], 12);
  s[a] += s[b] + y;
  s[d] = std::rotr(s[d] ^ s[a], 8);
  s[c] += s[d];
  s[b] = std::rotr(s[b] ^ s[c], 7);
}

// The compression function, keeping the first eight words of the output: the new
// chaining value in place of Cv.
void Compress(std::uint32_t* cv, const std::uint8_t* block, std::uint64_t counter, std::uint32_t block_len,
              std::uint32_t flags) {
  std::uint32_t m[16];
  for (int i = 0; i < 16; ++i) m[i] = md::LoadLE32(block + 4 * i);
  std::uint32_t s[16] = {cv[0],
                         cv[1],
                         cv[2],
                         cv[3],
                         cv[4],
                         cv[5],
                         cv[6],
                         cv[7],
                         kIv[0],
                         kIv[1],
                         kIv[2],
                         kIv[3],
                         static_cast<std::uint32_t>(counter),
                         static_cast<std::uint32_t>(counter >> 32),
                         block_len,
                         flags};
  for (const auto& r : kBlake3Schedule) {
    G(s, 0, 4, 8, 12, m[r[0]], m[r[1]]);
    G(s, 1, 5, 9, 13, m[r[2]], m[r[3]]);
    G(s, 2, 6, 10, 14, m[r[4]], m[r[5]]);
    G(s, 3, 7, 11, 15, m[r[6]], m[r[7]]);
    G(s, 0, 5, 10, 15, m[r[8]], m[r[9]]);
    G(s, 1, 6, 11, 12, m[r[10]], m[r[11]]);
    G(s, 2, 7, 8, 13, m[r[12]], m[r[13]]);
    G(s, 3, 4, 9, 14, m[r[14]], m[r[15]]);
  }
  for (int i = 0; i < 8; ++i) cv[i] = s[i] ^ s[i + 8];
}

void StoreCv(std::uint8_t* out, const std::uint32_t* cv) {
  for (int i = 0; i < 8; ++i) md::Store<std::uint32_t, std::endian::little>(out + 4 * i, cv[i]);
}
void LoadCv(std::uint32_t* cv, const std::uint8_t* in) {
  for (int i = 0; i < 8; ++i) cv[i] = md::LoadLE32(in + 4 * i);
}

}  // namespace blake3

void Blake3HashManyPortable(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                            const std::uint32_t* key, std::uint64_t counter, bool increment_counter, std::uint8_t flags,
                            std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out) {
  for (std::size_t i = 0; i < count; ++i, out += 32) {
    std::uint32_t cv[8];
    std::memcpy(cv, key, sizeof cv);
    for (std::size_t b = 0; b < blocks; ++b) {
      const std::uint32_t f = flags | (b == 0 ? flags_start : 0) | (b + 1 == blocks ? flags_end : 0);
      blake3::Compress(cv, inputs[i] + b * 64, counter, 64, f);
    }
    blake3::StoreCv(out, cv);
    if (increment_counter) ++counter;
  }
}

constinit KernelTable<Blake3HashMany, 1 + DIGESTOR_ACCEL_COUNT(3)> Blake3Kernels(
    "BLAKE3", {htBLAKE3},
    {{
        DIGESTOR_ACCEL_KERNEL("avx512", Blake3HashManyAvx512, CpuFeatures().avx512)
            DIGESTOR_ACCEL_KERNEL("avx2", Blake3HashManyAvx2, CpuFeatures().avx2)
                DIGESTOR_ACCEL_KERNEL("sse41", Blake3HashManySse41, CpuFeatures().sse41&& CpuFeatures().ssse3){
                    "portable", Blake3HashManyPortable, AlwaysAvailable},
    }});

namespace {
enum : std::uint8_t { ChunkStart = 1, ChunkEnd = 2, Parent = 4, Root = 8 };
// The largest subtree hashed in one go (256 KiB, the worker's block): its chaining values
// fit on the stack, and every level down to sixteen nodes runs in the widest kernel.
constexpr std::size_t kMaxSubtreeChunks = 256;
constexpr std::size_t kChunkBlocks = BLAKE3Hasher::kChunkSize / BLAKE3Hasher::kBlockSize;
// A block on the pool is cut into pieces of sixteen chunks: the widest kernel's lanes
// all busy, and enough pieces to share among the threads of a desktop machine.
constexpr std::size_t kPieceChunks = 16;
constexpr std::size_t kPoolPieces = BLAKE3Hasher::kParallelBlockSize / BLAKE3Hasher::kChunkSize / kPieceChunks;
// The blocks come from one reader's read() at about 5 GB/s (page cache, one core); four
// threads hash about twice as fast. More threads measured slower on a 15-core machine:
// every block then wakes more of them, and the reader's copy into a ring slot must take
// its cache lines back from more cores.
constexpr unsigned kMaxPoolThreads = 4;

void ParentCv(std::uint32_t* cv, const std::uint32_t* left, const std::uint32_t* right) {
  std::uint8_t pair[64];
  blake3::StoreCv(pair, left);
  blake3::StoreCv(pair + 32, right);
  std::memcpy(cv, blake3::kIv, 32);
  blake3::Compress(cv, pair, 0, 64, Parent);
}

// N chaining values at Cvs (a power of two) merged level by level, in place, until Keep
// are left.
void MergeCvsDownTo(Blake3HashMany hash_many, std::uint8_t* cvs, std::size_t n, std::size_t keep) {
  const std::uint8_t* inputs[kMaxSubtreeChunks / 2];
  for (n /= 2; n >= keep; n /= 2) {
    for (std::size_t i = 0; i < n; ++i) inputs[i] = cvs + 64 * i;
    hash_many(inputs, n, 1, blake3::kIv, 0, false, Parent, 0, 0, cvs);
  }
}

// Chunks whole chunks (a power of two) from chunk Counter on, down to Keep chaining values.
void HashChunksDownTo(Blake3HashMany hash_many, const std::uint8_t* data, std::size_t chunks, std::uint64_t counter,
                      std::size_t keep, std::uint8_t* cvs) {
  const std::uint8_t* inputs[kMaxSubtreeChunks];
  for (std::size_t i = 0; i < chunks; ++i) inputs[i] = data + i * BLAKE3Hasher::kChunkSize;
  hash_many(inputs, chunks, kChunkBlocks, blake3::kIv, counter, true, 0, ChunkStart, ChunkEnd, cvs);
  MergeCvsDownTo(hash_many, cvs, chunks, keep);
}

// One block on the pool: every piece leaves the chaining values of its chunks at their
// places in Cvs; the levels above them are merged afterwards in message order, where
// every level down to sixteen nodes runs in the widest kernel.
struct PoolBlock {
  Blake3HashMany hash_many;
  const std::uint8_t* data;
  std::uint64_t counter;
  alignas(64) std::uint8_t cvs[kMaxSubtreeChunks * 32];
};

void HashPoolPiece(void* context, unsigned piece) {
  auto& b = *static_cast<PoolBlock*>(context);
  const std::size_t first = piece * kPieceChunks;
  const std::uint8_t* inputs[kPieceChunks];
  for (std::size_t i = 0; i < kPieceChunks; ++i) inputs[i] = b.data + (first + i) * BLAKE3Hasher::kChunkSize;
  b.hash_many(inputs, kPieceChunks, kChunkBlocks, blake3::kIv, b.counter + first, true, 0, ChunkStart, ChunkEnd,
              b.cvs + 32 * first);
  // The worker's reader writes the next blocks into these bytes' ring slot soon; were the
  // lines left shared in the caches of several cores, its copy would have to take each of
  // them back (on a 15-core machine the whole file hashed about 15 % faster with this).
#if defined(__x86_64__) || defined(__i386__)
  const std::uint8_t* piece0 = b.data + first * BLAKE3Hasher::kChunkSize;
  for (std::size_t o = 0; o < kPieceChunks * BLAKE3Hasher::kChunkSize; o += 64) _mm_clflush(piece0 + o);
#endif
}
}  // namespace

BLAKE3Hasher::BLAKE3Hasher() = default;
BLAKE3Hasher::~BLAKE3Hasher() = default;

void BLAKE3Hasher::Init() {
  std::memcpy(chunk_cv_, blake3::kIv, sizeof chunk_cv_);
  block_fill_ = 0;
  blocks_compressed_ = 0;
  chunk_counter_ = 0;
  stack_size_ = 0;
  if (pool_) pool_->SetMessageOpen(false);
}

void BLAKE3Hasher::CompressBufferedBlock(std::uint8_t flags) {
  blake3::Compress(chunk_cv_, block_, chunk_counter_, static_cast<std::uint32_t>(block_fill_),
                   flags | (blocks_compressed_ == 0 ? ChunkStart : 0));
  ++blocks_compressed_;
  block_fill_ = 0;
}

void BLAKE3Hasher::MergeStack(std::uint64_t chunks_before) {
  while (stack_size_ > std::popcount(chunks_before)) {
    --stack_size_;
    ParentCv(stack_[stack_size_ - 1], stack_[stack_size_ - 1], stack_[stack_size_]);
  }
}

void BLAKE3Hasher::PushCv(const std::uint32_t* cv, std::uint64_t chunks_before) {
  MergeStack(chunks_before);
  std::memcpy(stack_[stack_size_++], cv, 32);
}

void BLAKE3Hasher::FinishChunk() {
  CompressBufferedBlock(ChunkEnd);
  PushCv(chunk_cv_, chunk_counter_);
  ++chunk_counter_;
  std::memcpy(chunk_cv_, blake3::kIv, sizeof chunk_cv_);
  blocks_compressed_ = 0;
}

// Chunks (a power of two, at least 2) whole chunks from ChunkCounter on, down to the two
// children of the subtree's top node.
void BLAKE3Hasher::HashSubtree(const std::uint8_t* data, std::size_t chunks, std::uint32_t (&left)[8],
                               std::uint32_t (&right)[8]) const {
  alignas(64) std::uint8_t cvs[kMaxSubtreeChunks * 32];
  HashChunksDownTo(Blake3Kernels.Function(), data, chunks, chunk_counter_, 2, cvs);
  blake3::LoadCv(left, cvs);
  blake3::LoadCv(right, cvs + 32);
}

// The same for one whole block of ParallelBlockSize bytes, its pieces spread over the pool.
void BLAKE3Hasher::HashBlockOnPool(const std::uint8_t* data, std::uint32_t (&left)[8], std::uint32_t (&right)[8]) {
  const unsigned pool_threads = std::min(threads_, kMaxPoolThreads) - 1;  // besides this one
  if (!pool_) pool_ = std::make_unique<ForkJoinPool>();
  pool_->Reserve(pool_threads);
  pool_->SetMessageOpen(true);
  PoolBlock b;
  b.hash_many = Blake3Kernels.Function();
  b.data = data;
  b.counter = chunk_counter_;
  pool_->Run(HashPoolPiece, &b, kPoolPieces, pool_threads);
  MergeCvsDownTo(b.hash_many, b.cvs, kMaxSubtreeChunks, 2);
  blake3::LoadCv(left, b.cvs);
  blake3::LoadCv(right, b.cvs + 32);
}

void BLAKE3Hasher::Update(const void* data, std::size_t count) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  // A started chunk is filled first; it is closed only when more input follows.
  if (blocks_compressed_ != 0 || block_fill_ != 0) {
    while (count != 0) {
      if (block_fill_ == kBlockSize) {
        if (blocks_compressed_ + 1 == kChunkSize / kBlockSize) {
          FinishChunk();
          break;
        }
        CompressBufferedBlock(0);
      }
      const std::size_t take = std::min(kBlockSize - block_fill_, count);
      std::memcpy(block_ + block_fill_, p, take);
      block_fill_ += take;
      p += take;
      count -= take;
    }
  }
  // Whole subtrees while more than a chunk is left; a subtree of 2^k chunks starts at a
  // multiple of 2^k chunks. Single chunks go through the chunk state.
  constexpr std::uint64_t kBlockChunks = kParallelBlockSize / kChunkSize;
  while (count > kChunkSize) {
    if (threads_ > 1 && count >= kParallelBlockSize && chunk_counter_ % kBlockChunks == 0) {
      std::uint32_t left[8], right[8];
      HashBlockOnPool(p, left, right);
      PushCv(left, chunk_counter_);
      PushCv(right, chunk_counter_ + kBlockChunks / 2);
      chunk_counter_ += kBlockChunks;
      p += kParallelBlockSize;
      count -= kParallelBlockSize;
      continue;
    }
    std::size_t chunks = std::bit_floor(std::min(count / kChunkSize, kMaxSubtreeChunks));
    if (chunk_counter_ != 0)
      chunks = std::min<std::size_t>(chunks, std::size_t{1} << std::min(std::countr_zero(chunk_counter_), 62));
    if (chunks == 1) {
      for (std::size_t b = 0; b + 1 < kChunkSize / kBlockSize; ++b, p += kBlockSize) {
        std::memcpy(block_, p, kBlockSize);
        block_fill_ = kBlockSize;
        CompressBufferedBlock(0);
      }
      std::memcpy(block_, p, kBlockSize);
      block_fill_ = kBlockSize;
      p += kBlockSize;
      FinishChunk();
      count -= kChunkSize;
      continue;
    }
    std::uint32_t left[8], right[8];
    HashSubtree(p, chunks, left, right);
    PushCv(left, chunk_counter_);
    PushCv(right, chunk_counter_ + chunks / 2);
    chunk_counter_ += chunks;
    p += chunks * kChunkSize;
    count -= chunks * kChunkSize;
  }
  while (count != 0) {
    if (block_fill_ == kBlockSize) CompressBufferedBlock(0);
    const std::size_t take = std::min(kBlockSize - block_fill_, count);
    std::memcpy(block_ + block_fill_, p, take);
    block_fill_ += take;
    p += take;
    count -= take;
  }
  // Bytes in the chunk state: the subtrees before it are whole, none can be the root.
  if (blocks_compressed_ != 0 || block_fill_ != 0) MergeStack(chunk_counter_);
}

void BLAKE3Hasher::Final(std::uint8_t (&digest)[kDigestSize]) {
  if (pool_) pool_->SetMessageOpen(false);
  // The node that becomes the root: the last chunk when it holds bytes, else the parent
  // of the two newest stack entries; then the parents down the rest of the stack.
  std::uint32_t cv[8];
  std::uint8_t last[64] = {};
  std::uint64_t counter = 0;
  std::uint32_t len = 64;
  std::uint8_t flags = Parent;
  int remaining = stack_size_;
  if (blocks_compressed_ != 0 || block_fill_ != 0 || stack_size_ == 0) {
    std::memcpy(cv, chunk_cv_, sizeof cv);
    std::memcpy(last, block_, block_fill_);
    counter = chunk_counter_;
    len = static_cast<std::uint32_t>(block_fill_);
    flags = ChunkEnd | (blocks_compressed_ == 0 ? ChunkStart : 0);
  } else {
    remaining -= 2;
    std::memcpy(cv, blake3::kIv, sizeof cv);
    blake3::StoreCv(last, stack_[remaining]);
    blake3::StoreCv(last + 32, stack_[remaining + 1]);
  }
  while (remaining > 0) {
    --remaining;
    std::uint32_t out[8];
    std::memcpy(out, cv, sizeof out);
    blake3::Compress(out, last, counter, len, flags);
    blake3::StoreCv(last, stack_[remaining]);
    blake3::StoreCv(last + 32, out);
    std::memcpy(cv, blake3::kIv, sizeof cv);
    flags = Parent;
    counter = 0;
    len = 64;
  }
  blake3::Compress(cv, last, counter, len, flags | Root);
  blake3::StoreCv(digest, cv);
}
