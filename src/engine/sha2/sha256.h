// SHA-256 and SHA-224 of FIPS 180-4 (SHA-224: other initial values, the first seven
// chaining words as the digest), over one block function.
#pragma once

#include "kernels.h"
#include "md_hash.h"

struct Sha256Traits {
  using Word = std::uint32_t;
  static constexpr std::size_t kStateWords = 8;
  static constexpr std::size_t kDigestWords = 8;
  static constexpr std::size_t kBlockSize = 64;
  static constexpr std::endian kOrder = std::endian::big;
  static constexpr HashType kType = htSHA256;
  static constexpr Word kInitialState[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  // The entry of the kernel table in use, chosen on first use (so that
  // DIGESTOR_CPU_MASK is read when hashing starts).
  static BlockFunction32 Compressor();
};

struct Sha224Traits : Sha256Traits {
  static constexpr std::size_t kDigestWords = 7;
  static constexpr HashType kType = htSHA224;
  static constexpr Word kInitialState[8] = {0xc1059ed8, 0x367cd507, 0x3070dd17, 0xf70e5939,
                                            0xffc00b31, 0x68581511, 0x64f98fa7, 0xbefa4fa4};
};

extern template class MdDigestor<Sha256Traits>;
extern template class MdDigestor<Sha224Traits>;
// The class names of the hash type table.
using DigestorSHA256 = MdDigestor<Sha256Traits>;
using DigestorSHA224 = MdDigestor<Sha224Traits>;
