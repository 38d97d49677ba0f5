// The Merkle–Damgård hashes of the engine: MD4, MD5, SHA-1, SHA-224/256, SHA-384/512,
// RIPEMD-128 and RIPEMD-160. MdDigestor owns what they share, the one-block buffer, the
// length count and the padding; an algorithm adds a traits type with its word, block and
// state sizes, byte order, initial values and block function (a kernel table entry).
//
// Whole blocks are compressed straight from the caller's memory; bytes are collected in
// the buffer only while a block is incomplete. A block completed in the buffer is
// compressed there and the buffer zeroed again, so every byte past the fill count stays
// zero and finishing only has to write the marker and the length.
//
// The digestor of each algorithm is instantiated once, beside its block function
// (md4.cpp, sha256.cpp, ...), so the block function is called directly, once per run of
// whole blocks. MD2 is no Merkle–Damgård hash and has its own (md2.h).
#pragma once

#include "digestor.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace md {

template <typename Word>
inline Word ByteSwap(Word v) {
  static_assert(sizeof v == 4 || sizeof v == 8);
  if constexpr (sizeof v == 4)
    return __builtin_bswap32(v);
  else
    return __builtin_bswap64(v);
}

template <typename Word, std::endian kOrder>
inline Word Load(const std::uint8_t* p) {
  Word v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (kOrder != std::endian::native) v = ByteSwap(v);
  return v;
}

template <typename Word, std::endian kOrder>
inline void Store(std::uint8_t* p, Word v) {
  if constexpr (kOrder != std::endian::native) v = ByteSwap(v);
  std::memcpy(p, &v, sizeof v);
}

inline std::uint32_t LoadLE32(const std::uint8_t* p) { return Load<std::uint32_t, std::endian::little>(p); }
inline std::uint32_t LoadBE32(const std::uint8_t* p) { return Load<std::uint32_t, std::endian::big>(p); }
inline std::uint64_t LoadBE64(const std::uint8_t* p) { return Load<std::uint64_t, std::endian::big>(p); }

// Zero fill that the optimiser may not drop, for state that is about to die.
inline void SecureWipe(void* data, std::size_t size) {
  std::memset(data, 0, size);
  // The empty assembly statement claims to read the memory, so the stores above stay.
  __asm__ __volatile__("" : : "r"(data) : "memory");
}

// The buffering of Update over blocks of kBlockSize bytes. compress(data, blocks) runs
// the block function over whole blocks; fill counts the bytes waiting in buffer.
template <std::size_t kBlockSize, typename Compress>
inline void Feed(std::uint8_t* buffer, std::size_t& fill, const void* data, std::size_t count, Compress&& compress) {
  if (count == 0) return;
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (fill != 0) {
    const std::size_t take = count < kBlockSize - fill ? count : kBlockSize - fill;
    std::memcpy(buffer + fill, p, take);
    fill += take;
    p += take;
    count -= take;
    if (fill < kBlockSize) return;
    compress(static_cast<const std::uint8_t*>(buffer), std::size_t{1});
    std::memset(buffer, 0, kBlockSize);
    fill = 0;
  }
  if (count >= kBlockSize) {
    const std::size_t blocks = count / kBlockSize;
    compress(p, blocks);
    p += blocks * kBlockSize;
    count -= blocks * kBlockSize;
  }
  if (count != 0) std::memcpy(buffer, p, count);
  fill = count;
}

}  // namespace md

// Traits of an algorithm (see md4.h and its siblings):
//   Word, kStateWords, kBlockSize, kOrder  chaining words, block bytes, byte order of
//                                          words, length field and digest
//   kDigestWords                           the chaining words that form the digest
//   kType                                  its hash type
//   kInitialState                          the standard's initial values
//   Compressor()                           the block function to use now (kernel table)
// The length field is two words wide: the message length in bits.
template <typename Traits>
class MdDigestor final : public Digestor {
 public:
  using Word = typename Traits::Word;
  static constexpr std::size_t kBlockSize = Traits::kBlockSize;
  static constexpr std::size_t kDigestSize = Traits::kDigestWords * sizeof(Word);
  static constexpr std::size_t kLengthBytes = 2 * sizeof(Word);
  static_assert(kDigestSize == static_cast<std::size_t>(kHashTypeDigestSizes[Traits::kType]));

  // Started: a digestor is always ready for a message, also before Init and after Final.
  MdDigestor() : Digestor(Traits::kType) { Init(); }
  ~MdDigestor() override {
    md::SecureWipe(state_, sizeof state_);
    md::SecureWipe(buffer_, sizeof buffer_);
  }

  void Init() override {
    std::memcpy(state_, Traits::kInitialState, sizeof state_);
    std::memset(buffer_, 0, sizeof buffer_);
    fill_ = 0;
    length_ = 0;
  }

  void Update(const void* data, std::size_t size) override {
    length_ += size;
    const auto compress = Traits::Compressor();
    md::Feed<kBlockSize>(buffer_, fill_, data, size,
                         [&](const std::uint8_t* blocks, std::size_t count) { compress(state_, blocks, count); });
  }

  // The last block or two: the 0x80 marker after the waiting bytes, zeros, and the
  // message length in bits (a block of its own when the length no longer fits). The
  // state of the message is then overwritten by a new start.
  void Final() override {
    const auto compress = Traits::Compressor();
    buffer_[fill_] = 0x80;
    if (fill_ >= kBlockSize - kLengthBytes) {
      compress(state_, buffer_, 1);
      std::memset(buffer_, 0, kBlockSize);
    }
    // The message length in bits: in a 32-bit-word hash the 64 bits of the standards'
    // field; in SHA-512's 128-bit field the top three bits of the byte count go high.
    const std::uint64_t bits = length_ << 3;
    const Word high = sizeof(Word) == 8 ? static_cast<Word>(length_ >> 61) : static_cast<Word>(bits >> 32);
    const Word low = static_cast<Word>(bits);
    std::uint8_t* length_field = buffer_ + kBlockSize - kLengthBytes;
    if constexpr (Traits::kOrder == std::endian::big) {
      md::Store<Word, Traits::kOrder>(length_field, high);
      md::Store<Word, Traits::kOrder>(length_field + sizeof(Word), low);
    } else {
      md::Store<Word, Traits::kOrder>(length_field, low);
      md::Store<Word, Traits::kOrder>(length_field + sizeof(Word), high);
    }
    compress(state_, buffer_, 1);
    for (std::size_t i = 0; i < Traits::kDigestWords; ++i)
      md::Store<Word, Traits::kOrder>(digest_ + sizeof(Word) * i, state_[i]);
    Init();
  }

  std::span<const std::uint8_t> Digest() const override { return {digest_, kDigestSize}; }

 private:
  template <typename>
  friend struct MdDigestorProbe;  // the tests' view of the buffer and the count

  Word state_[Traits::kStateWords] = {};
  alignas(16) std::uint8_t buffer_[kBlockSize] = {};
  std::size_t fill_ = 0;      // bytes waiting in buffer_
  std::uint64_t length_ = 0;  // bytes of the message so far
  std::uint8_t digest_[kDigestSize] = {};
};
