// BLAKE3 over eight inputs at once with AVX2, a remainder of four to seven over four.
#include "uBlake3Lanes.h"
#include "uBlake3LanesAvx2.h"
#include "uBlake3LanesSse41.h"

#include <immintrin.h>

void Blake3HashManyAvx2(const std::uint8_t* const* Inputs, std::size_t Count, std::size_t Blocks,
                        const std::uint32_t* Key, std::uint64_t Counter, bool IncrementCounter, std::uint8_t Flags,
                        std::uint8_t FlagsStart, std::uint8_t FlagsEnd, std::uint8_t* Out) {
  Blake3HashManyLanes<TLanesAvx2, TLanesSse41>(Inputs, Count, Blocks, Key, Counter, IncrementCounter, Flags, FlagsStart,
                                               FlagsEnd, Out);
}
