// SHA-1 (FIPS 180-4).
#pragma once

#include "kernels.h"
#include "md_hash.h"

struct Sha1Traits {
  using Word = std::uint32_t;
  static constexpr std::size_t kStateWords = 5;
  static constexpr std::size_t kDigestWords = 5;
  static constexpr std::size_t kBlockSize = 64;
  static constexpr std::endian kOrder = std::endian::big;
  static constexpr HashType kType = htSHA1;
  static constexpr Word kInitialState[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  // The entry of the algorithm's kernel table in use, chosen on first use (so that
  // DIGESTOR_CPU_MASK is read when hashing starts).
  static BlockFunction32 Compressor();
};

extern template class MdDigestor<Sha1Traits>;
// The class name of the hash type table.
using DigestorSHA1 = MdDigestor<Sha1Traits>;
