// BLAKE3 over eight inputs at once with AVX2, a remainder of four to seven over four.
#include "blake3_lanes.h"
#include "blake3_lanes_avx2.h"
#include "blake3_lanes_sse41.h"

#include <immintrin.h>

void Blake3HashManyAvx2(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                        const std::uint32_t* key, std::uint64_t counter, bool increment_counter, std::uint8_t flags,
                        std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out) {
  Blake3HashManyLanes<LanesAvx2, LanesSse41>(inputs, count, blocks, key, counter, increment_counter, flags, flags_start,
                                             flags_end, out);
}
