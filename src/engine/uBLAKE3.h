// BLAKE3 (256-bit output, unkeyed hashing): the chunk state, the tree of chaining values
// and the compression function. Whole runs of chunks go to the kernel table's
// many-inputs function (uKernels.h), which the SIMD paths run several chunks at once.
#pragma once

#include <cstddef>
#include <cstdint>

class TBLAKE3Hasher {
 public:
  static constexpr std::size_t ChunkSize = 1024;
  static constexpr std::size_t BlockSize = 64;
  static constexpr int DigestSize = 32;

  void Init();
  void Update(const void* Data, std::size_t Count);
  void Final(std::uint8_t (&Digest)[DigestSize]);

 private:
  // The chaining value of a subtree of 2^Level chunks that ends at chunk ChunkCounter
  // (the count of chunks so far), merged into the stack; the root is never formed here,
  // since the last chunk always stays in the chunk state until Final.
  void PushSubtree(const std::uint32_t (&Cv)[8], int Level);
  void CompressBufferedBlock(std::uint8_t Flags);
  void FinishChunk();
  std::size_t HashSubtree(const std::uint8_t* Data, std::size_t Chunks, std::uint32_t (&Cv)[8]);

  // The chunk being filled: its chaining value, the block not yet compressed and the
  // number of blocks already compressed.
  std::uint32_t ChunkCv[8] = {};
  std::uint8_t Block[BlockSize] = {};
  std::size_t BlockFill = 0;
  std::size_t BlocksCompressed = 0;
  std::uint64_t ChunkCounter = 0;
  // One chaining value per set bit of ChunkCounter, largest subtree first.
  std::uint32_t Stack[54][8] = {};
  int StackSize = 0;
};
