// BLAKE3 over four inputs at once with SSE4.1 (SSSE3 byte shuffles for the rotations).
#include "blake3_lanes.h"
#include "blake3_lanes_sse41.h"

#include <immintrin.h>

void Blake3HashManySse41(const std::uint8_t* const* Inputs, std::size_t Count, std::size_t Blocks,
                         const std::uint32_t* Key, std::uint64_t Counter, bool IncrementCounter, std::uint8_t Flags,
                         std::uint8_t FlagsStart, std::uint8_t FlagsEnd, std::uint8_t* Out) {
  Blake3HashManyLanes<LanesSse41>(Inputs, Count, Blocks, Key, Counter, IncrementCounter, Flags, FlagsStart, FlagsEnd,
                                  Out);
}
