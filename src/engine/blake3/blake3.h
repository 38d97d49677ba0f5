// BLAKE3 (256-bit output, unkeyed hashing): the chunk state, the tree of chaining values
// and the compression function. Whole runs of chunks go to the kernel table's
// many-inputs function (kernels.h), which the SIMD paths run several chunks at once.
// Whole 256 KiB subtrees can be spread over a pool of threads (SetThreads).
#pragma once

#include "digestor.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class ForkJoinPool;

class BLAKE3Hasher {
 public:
  static constexpr std::size_t kChunkSize = 1024;
  static constexpr std::size_t kBlockSize = 64;
  static constexpr int kDigestSize = 32;

  // A whole subtree of this many bytes, starting at a multiple of it, is hashed on the
  // pool when more than one thread is allowed.
  static constexpr std::size_t kParallelBlockSize = 256 * kChunkSize;

  BLAKE3Hasher();
  ~BLAKE3Hasher();
  BLAKE3Hasher(const BLAKE3Hasher&) = delete;
  BLAKE3Hasher& operator=(const BLAKE3Hasher&) = delete;

  // The threads a message may use, the caller's included (1, the default: no pool). The
  // pool is made when a message first needs it and kept for every later one.
  void SetThreads(unsigned threads) { threads_ = threads == 0 ? 1 : threads; }
  void Init();
  void Update(const void* data, std::size_t count);
  void Final(std::uint8_t (&digest)[kDigestSize]);

 private:
  // Merging is lazy: the newest entry waits for more input, since it may be the root's
  // child. MergeStack keeps one entry per set bit of ChunksBefore.
  void MergeStack(std::uint64_t chunks_before);
  void PushCv(const std::uint32_t* cv, std::uint64_t chunks_before);
  void CompressBufferedBlock(std::uint8_t flags);
  void FinishChunk();
  void HashSubtree(const std::uint8_t* data, std::size_t chunks, std::uint32_t (&left)[8],
                   std::uint32_t (&right)[8]) const;
  void HashBlockOnPool(const std::uint8_t* data, std::uint32_t (&left)[8], std::uint32_t (&right)[8]);

  // The chunk being filled: its chaining value, the block not yet compressed and the
  // number of blocks already compressed.
  std::uint32_t chunk_cv_[8] = {};
  std::uint8_t block_[kBlockSize] = {};
  std::size_t block_fill_ = 0;
  std::size_t blocks_compressed_ = 0;
  std::uint64_t chunk_counter_ = 0;  // whole chunks before the one being filled
  // Chaining values of finished subtrees, largest first: one per set bit of
  // ChunkCounter, and one more until the next input merges it.
  std::uint32_t stack_[56][8] = {};
  int stack_size_ = 0;
  unsigned threads_ = 1;
  std::unique_ptr<ForkJoinPool> pool_;
};

// The BLAKE3 digestor (256-bit output, as b3sum prints it); whole 256 KiB blocks are
// spread over the thread budget.
class Blake3Digestor final : public Digestor {
 public:
  Blake3Digestor() : Digestor(htBLAKE3) {}
  void Init() override { hasher_.Init(); }
  void Update(const void* data, std::size_t size) override { hasher_.Update(data, size); }
  void Final() override { hasher_.Final(digest_); }
  std::span<const std::uint8_t> Digest() const override { return digest_; }
  void SetThreadBudget(unsigned threads) override { hasher_.SetThreads(threads); }

 private:
  BLAKE3Hasher hasher_;
  std::uint8_t digest_[BLAKE3Hasher::kDigestSize] = {};
};

// The class name of the hash type table.
