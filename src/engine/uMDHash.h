// MD2 (RFC 1319), MD4 (RFC 1320) and MD5 (RFC 1321) over one shared context record;
// the version chosen at MDHashInit selects the block function (from the algorithm's
// kernel table, uKernelTable.h). MD4 is also the engine of the ED2K digest.
#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

enum TMDHashVersion : std::uint32_t { mdv2 = 0, mdv4 = 1, mdv5 = 2 };

using TMDDigest = std::array<std::uint8_t, 16>;

struct TMDHashContext;
// Runs Blocks whole blocks of BlockSize bytes from Data through the state.
using TMDTransform = void (*)(TMDHashContext& Context, const std::uint8_t* Data, std::size_t Blocks);

struct TMDHashContext {
  TMDHashVersion Version;
  TMDTransform Transform;
  std::uint32_t BlockSize;  // 16 for MD2, 64 for MD4 and MD5
  std::uint32_t State[4];   // A, B, C, D; for MD2 the 16 state bytes
  std::uint64_t BufCnt;     // bytes waiting in Buffer, below BlockSize between calls
  std::uint8_t Buffer[64];  // the partial block
  union {
    std::uint64_t Length;       // MD4, MD5: bytes already run through Transform
    std::uint8_t Checksum[16];  // MD2
  };
};

void MDHashInit(TMDHashContext& Context, TMDHashVersion Version);
void MDHashUpdate(TMDHashContext& Context, const void* Buffer, std::size_t Count);
// Pads, produces the digest and wipes the context; the next message needs MDHashInit.
void MDHashFinal(TMDHashContext& Context, TMDDigest& Digest);
// 32 lower-case hex characters.
QString MDDigestToHex(const TMDDigest& Digest);

// The block functions (uMD2.cpp, uMD4.cpp, uMD5.cpp), for tests and benchmarks.
void MD2Transform(TMDHashContext& Context, const std::uint8_t* Data, std::size_t Blocks);
void MD4Transform(TMDHashContext& Context, const std::uint8_t* Data, std::size_t Blocks);
void MD5Transform(TMDHashContext& Context, const std::uint8_t* Data, std::size_t Blocks);
