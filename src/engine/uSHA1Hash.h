// SHA-1 (FIPS 180-4) context record and routines.
#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

using TSHA1Digest = std::array<std::uint8_t, 20>;

struct TSHA1HashContext {
  std::uint32_t State[5];   // H0 .. H4
  std::uint8_t Buffer[64];  // the partial block
  std::uint32_t BufCnt;     // bytes waiting in Buffer
  std::uint64_t Length;     // bytes already run through the block function
};

void SHA1HashInit(TSHA1HashContext& Context);
void SHA1HashUpdate(TSHA1HashContext& Context, const void* Buffer, std::size_t Count);
// Pads, produces the digest and wipes the context; the next message needs SHA1HashInit.
void SHA1HashFinal(TSHA1HashContext& Context, TSHA1Digest& Digest);
// 40 lower-case hex characters.
QString SHA1DigestToHex(const TSHA1Digest& Digest);
