// The buffering and finishing shared by the Merkle–Damgård hashes: MD4, MD5, SHA-1,
// SHA-256, SHA-512, RIPEMD-128 and RIPEMD-160 (and the buffering of MD2, whose padding
// and checksum are its own).
//
// Whole blocks are compressed straight from the caller's memory; bytes are collected in a
// one-block buffer only while a block is incomplete. A block completed in the buffer is
// compressed there and the buffer zeroed again, so every byte past the fill count stays
// zero and finishing only has to write the marker and the length.
//
// The routines are templates over the context's own fields (the contexts keep the layouts
// of their algorithms), inlined into each algorithm's Update and Final, so the block
// function is called directly, once per run of whole blocks.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace md {

template <typename TWord>
inline TWord ByteSwap(TWord V) {
  static_assert(sizeof V == 4 || sizeof V == 8);
  if constexpr (sizeof V == 4)
    return __builtin_bswap32(V);
  else
    return __builtin_bswap64(V);
}

template <typename TWord, std::endian Order>
inline TWord Load(const std::uint8_t* P) {
  TWord V;
  std::memcpy(&V, P, sizeof V);
  if constexpr (Order != std::endian::native) V = ByteSwap(V);
  return V;
}

template <typename TWord, std::endian Order>
inline void Store(std::uint8_t* P, TWord V) {
  if constexpr (Order != std::endian::native) V = ByteSwap(V);
  std::memcpy(P, &V, sizeof V);
}

inline std::uint32_t LoadLE32(const std::uint8_t* P) { return Load<std::uint32_t, std::endian::little>(P); }
inline std::uint32_t LoadBE32(const std::uint8_t* P) { return Load<std::uint32_t, std::endian::big>(P); }
inline std::uint64_t LoadBE64(const std::uint8_t* P) { return Load<std::uint64_t, std::endian::big>(P); }

// The buffering of Update over blocks of BlockSize bytes. Compress(Data, Blocks) runs
// the block function over whole blocks; Fill counts the bytes waiting in Buffer.
template <std::size_t BlockSize, typename TFill, typename TCompress>
inline void Feed(std::uint8_t* Buffer, TFill& Fill, const void* Data, std::size_t Count, TCompress&& Compress) {
  if (Count == 0) return;
  const auto* P = static_cast<const std::uint8_t*>(Data);
  if (Fill != 0) {
    const std::size_t Take = Count < BlockSize - Fill ? Count : BlockSize - Fill;
    std::memcpy(Buffer + Fill, P, Take);
    Fill += static_cast<TFill>(Take);
    P += Take;
    Count -= Take;
    if (Fill < BlockSize) return;
    Compress(static_cast<const std::uint8_t*>(Buffer), std::size_t{1});
    std::memset(Buffer, 0, BlockSize);
    Fill = 0;
  }
  if (Count >= BlockSize) {
    const std::size_t Blocks = Count / BlockSize;
    Compress(P, Blocks);
    P += Blocks * BlockSize;
    Count -= Blocks * BlockSize;
  }
  if (Count != 0) std::memcpy(Buffer, P, Count);
  Fill = static_cast<TFill>(Count);
}

// A hash of TWord chaining words over BlockSize-byte blocks that ends with a length
// field of LengthBytes bytes; words, digest and length field in byte order Order.
template <typename TWord, std::size_t BlockSize, std::size_t LengthBytes, std::endian Order>
struct TMerkleDamgard {
  static_assert(LengthBytes == 2 * sizeof(TWord), "the length field is two chaining words wide");
  static constexpr std::size_t Block = BlockSize;

  template <typename TFill, typename TCompress>
  static void Update(std::uint8_t* Buffer, TFill& Fill, const void* Data, std::size_t Count, TCompress&& Compress) {
    Feed<BlockSize>(Buffer, Fill, Data, Count, Compress);
  }

  // The last block or two: the 0x80 marker after the waiting bytes, zeros, and the
  // message length in bits as the halves High and Low (a block of its own when the
  // length no longer fits). Leaves the buffer zero and Fill 0.
  template <typename TFill, typename TCompress>
  static void Finish(std::uint8_t* Buffer, TFill& Fill, TWord High, TWord Low, TCompress&& Compress) {
    Buffer[Fill] = 0x80;
    if (Fill >= BlockSize - LengthBytes) {
      Compress(static_cast<const std::uint8_t*>(Buffer), std::size_t{1});
      std::memset(Buffer, 0, BlockSize);
    }
    std::uint8_t* Length = Buffer + BlockSize - LengthBytes;
    if constexpr (Order == std::endian::big) {
      Store<TWord, Order>(Length, High);
      Store<TWord, Order>(Length + sizeof(TWord), Low);
    } else {
      Store<TWord, Order>(Length, Low);
      Store<TWord, Order>(Length + sizeof(TWord), High);
    }
    Compress(static_cast<const std::uint8_t*>(Buffer), std::size_t{1});
    std::memset(Buffer, 0, BlockSize);
    Fill = 0;
  }

  // The digest: the first Words chaining words in the standard's byte order.
  static void StoreDigest(std::uint8_t* Digest, const TWord* State, std::size_t Words) {
    for (std::size_t I = 0; I < Words; ++I) Store<TWord, Order>(Digest + sizeof(TWord) * I, State[I]);
  }
};

// The three shapes in use.
using TMD4Family = TMerkleDamgard<std::uint32_t, 64, 8, std::endian::little>;  // MD4, MD5, RIPEMD
using TSHA1Family = TMerkleDamgard<std::uint32_t, 64, 8, std::endian::big>;    // SHA-1, SHA-256
using TSHA512Family = TMerkleDamgard<std::uint64_t, 128, 16, std::endian::big>;

}  // namespace md
