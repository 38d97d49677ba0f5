// The state shared by the block hashes with 64-byte blocks, 32-bit chaining words and a
// 64-bit bit count in two 32-bit halves: SHA-256 (big-endian) and RIPEMD-128/160
// (little-endian); buffering and finishing are the engine's Merkle-Damgard ones
// (uMerkleDamgard.h). An algorithm class adds its initial values, its block function and
// its class-level values.
#pragma once

#include "DCPcrypt2.h"
#include "uMerkleDamgard.h"

#include <bit>
#include <cstring>

template <int ChainWords, std::endian ByteOrder>
class TDCP_hash32 : public TDCP_hash {
 public:
  using TCompress = void (*)(std::uint32_t* State, const std::uint8_t* Data, std::size_t Blocks);

  ~TDCP_hash32() override {
    if (Initialized) TDCP_hash32::Wipe();
  }

  void Wipe() override {
    BitCountHigh = 0;
    BitCountLow = 0;
    BufferFill = 0;
    DCP::SecureWipe(BlockBuffer, sizeof BlockBuffer);
    DCP::SecureWipe(ChainState, sizeof ChainState);
    Initialized = false;
  }

  void Update(const void* Buffer, std::uint32_t Size) override {
    CheckInitialized();
    DCP::AddBitCount(BitCountHigh, BitCountLow, Size);
    const TCompress Compress = Compressor();
    TFamily::Update(BlockBuffer, BufferFill, Buffer, Size,
                    [&](const std::uint8_t* Data, std::size_t Blocks) { Compress(ChainState, Data, Blocks); });
  }

  void Final(void* Digest) override {
    CheckInitialized();
    const TCompress Compress = Compressor();
    TFamily::Finish(BlockBuffer, BufferFill, BitCountHigh, BitCountLow,
                    [&](const std::uint8_t* Data, std::size_t Blocks) { Compress(ChainState, Data, Blocks); });
    TFamily::StoreDigest(static_cast<std::uint8_t*>(Digest), ChainState, ChainWords);
    Wipe();
  }

 protected:
  using TFamily = md::TMerkleDamgard<std::uint32_t, 64, 8, ByteOrder>;
  static constexpr std::uint32_t BlockSize = TFamily::Block;

  // The algorithm's block function, chosen once at run time.
  virtual TCompress Compressor() const = 0;
  // Init of the algorithm: a wiped state holding the standard's initial values.
  void Start(const std::uint32_t (&InitialState)[ChainWords]) {
    Wipe();
    std::memcpy(ChainState, InitialState, sizeof ChainState);
    Initialized = true;
  }

  std::uint32_t BitCountHigh = 0;
  std::uint32_t BitCountLow = 0;
  std::uint32_t BufferFill = 0;
  std::uint32_t ChainState[ChainWords] = {};
  alignas(16) std::uint8_t BlockBuffer[BlockSize] = {};
};
