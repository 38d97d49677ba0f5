// The common base of the block-hash algorithms (SHA-256, SHA-512, RIPEMD-128,
// RIPEMD-160), their exception, and the buffering every one of them shares: bytes are
// collected into a one-block buffer only while a block is incomplete; whole blocks are
// compressed straight from the caller's memory.
#pragma once

#include "uExceptions.h"

#include <QByteArray>
#include <QString>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Raised by Update and Final of an algorithm object that was not started with Init.
// The text is fixed and not translated.
DIGESTOR_DECLARE_EXCEPTION(EDCP_hash, Exception);

class TDCP_hash {
 public:
  TDCP_hash() = default;
  // Subclasses wipe their own state on destruction when still initialised; the base
  // holds nothing to wipe.
  virtual ~TDCP_hash() = default;
  TDCP_hash(const TDCP_hash&) = delete;
  TDCP_hash& operator=(const TDCP_hash&) = delete;

  // Class-level values; every algorithm class declares its own set under these names.
  static constexpr int ClassId = -1;
  static constexpr int ClassHashSize = -1;  // bits
  static QString ClassAlgorithm() { return {}; }
  static bool ClassSelfTest() { return false; }

  // The class-level values of the object's own class.
  virtual int GetId() const { return ClassId; }
  virtual QString GetAlgorithm() const { return ClassAlgorithm(); }
  virtual int GetHashSize() const { return ClassHashSize; }
  // Hashes the standard's sample messages and compares with the published digests.
  virtual bool SelfTest() const { return ClassSelfTest(); }

  virtual void Init() {}
  // Writes GetHashSize() / 8 bytes to Digest and wipes the state.
  virtual void Final(void* Digest) { static_cast<void>(Digest); }
  // Clears all state, Initialized included, without producing a digest.
  virtual void Wipe() {}
  virtual void Update(const void* Buffer, std::uint32_t Size) {
    static_cast<void>(Buffer);
    static_cast<void>(Size);
  }

  // Feeds the bytes of an 8-bit text as held.
  void UpdateString(const QByteArray& Text);

  int Id() const { return GetId(); }
  QString Algorithm() const { return GetAlgorithm(); }
  int HashSize() const { return GetHashSize(); }
  bool IsInitialized() const { return Initialized; }

 protected:
  // Raises EDCP_hash unless the object is between Init and Final.
  void CheckInitialized() const;

  bool Initialized = false;  // true from Init until Final or Wipe
};

namespace DCP {

// Zero fill that the optimiser may not drop, for state that is about to die.
void SecureWipe(void* Data, std::size_t Size);

inline std::uint32_t LoadBE32(const std::uint8_t* P) {
  std::uint32_t V;
  std::memcpy(&V, P, 4);
  return std::endian::native == std::endian::little ? __builtin_bswap32(V) : V;
}
inline std::uint64_t LoadBE64(const std::uint8_t* P) {
  std::uint64_t V;
  std::memcpy(&V, P, 8);
  return std::endian::native == std::endian::little ? __builtin_bswap64(V) : V;
}
inline std::uint32_t LoadLE32(const std::uint8_t* P) {
  std::uint32_t V;
  std::memcpy(&V, P, 4);
  return std::endian::native == std::endian::little ? V : __builtin_bswap32(V);
}
inline void StoreBE32(std::uint8_t* P, std::uint32_t V) {
  if constexpr (std::endian::native == std::endian::little) V = __builtin_bswap32(V);
  std::memcpy(P, &V, 4);
}
inline void StoreBE64(std::uint8_t* P, std::uint64_t V) {
  if constexpr (std::endian::native == std::endian::little) V = __builtin_bswap64(V);
  std::memcpy(P, &V, 8);
}
inline void StoreLE32(std::uint8_t* P, std::uint32_t V) {
  if constexpr (std::endian::native == std::endian::big) V = __builtin_bswap32(V);
  std::memcpy(P, &V, 4);
}

// Adds Size bytes to a bit count held in two 32-bit halves, carrying exactly.
inline void AddBitCount(std::uint32_t& High, std::uint32_t& Low, std::uint32_t Size) {
  const std::uint32_t Bits = Size << 3;
  High += Size >> 29;
  Low += Bits;
  if (Low < Bits) ++High;
}

// The buffering of Update. Compress(Data, Blocks) runs the block function over whole
// blocks. A block completed in BlockBuffer is compressed there and the buffer is zeroed
// again, so that every byte past BufferFill stays zero (Final pads on that).
template <std::uint32_t BlockSize, typename TCompress>
void FeedBlocks(std::uint8_t* BlockBuffer, std::uint32_t& BufferFill, const void* Buffer, std::uint32_t Size,
                TCompress&& Compress) {
  if (Size == 0) return;
  const auto* Data = static_cast<const std::uint8_t*>(Buffer);
  if (BufferFill != 0) {
    const std::uint32_t Take = Size < BlockSize - BufferFill ? Size : BlockSize - BufferFill;
    std::memcpy(BlockBuffer + BufferFill, Data, Take);
    BufferFill += Take;
    Data += Take;
    Size -= Take;
    if (BufferFill < BlockSize) return;
    Compress(BlockBuffer, std::size_t{1});
    std::memset(BlockBuffer, 0, BlockSize);
    BufferFill = 0;
  }
  const std::uint32_t Whole = Size / BlockSize;
  if (Whole != 0) {
    Compress(Data, std::size_t{Whole});
    Data += std::size_t{Whole} * BlockSize;
    Size -= Whole * BlockSize;
  }
  if (Size != 0) {
    std::memcpy(BlockBuffer, Data, Size);
    BufferFill = Size;
  }
}

// The first half of Final: the 0x80 marker after the waiting bytes, and an extra block
// when the length field no longer fits. Afterwards BlockBuffer is zero up to the length
// field, which the caller writes before compressing the last block.
template <std::uint32_t BlockSize, std::uint32_t LengthBytes, typename TCompress>
void PadLastBlock(std::uint8_t* BlockBuffer, std::uint32_t& BufferFill, TCompress&& Compress) {
  BlockBuffer[BufferFill] = 0x80;
  if (BufferFill >= BlockSize - LengthBytes) {
    Compress(BlockBuffer, std::size_t{1});
    std::memset(BlockBuffer, 0, BlockSize);
  }
  BufferFill = 0;
}

}  // namespace DCP
