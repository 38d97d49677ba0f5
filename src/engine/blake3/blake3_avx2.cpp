// BLAKE3 over eight inputs at once with AVX2, a remainder of four to seven over four.
#include "blake3_lanes.h"
#include "blake3_lanes_avx2.h"
#include "blake3_lanes_sse41.h"

#include <immintrin.h>

void Blake3HashManyAvx2(const std::uint8_t* const* Inputs, std::size_t Count, std::size_t Blocks,
                        const std::uint32_t* Key, std::uint64_t Counter, bool IncrementCounter, std::uint8_t Flags,
                        std::uint8_t FlagsStart, std::uint8_t FlagsEnd, std::uint8_t* Out) {
  Blake3HashManyLanes<LanesAvx2, LanesSse41>(Inputs, Count, Blocks, Key, Counter, IncrementCounter, Flags, FlagsStart,
                                             FlagsEnd, Out);
}
