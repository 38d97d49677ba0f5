// MD5 (RFC 1321).
#pragma once

#include "kernels.h"
#include "md_hash.h"

struct Md5Traits {
  using Word = std::uint32_t;
  static constexpr std::size_t kStateWords = 4;
  static constexpr std::size_t kDigestWords = 4;
  static constexpr std::size_t kBlockSize = 64;
  static constexpr std::endian kOrder = std::endian::little;
  static constexpr HashType kType = htMD5;
  static constexpr Word kInitialState[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
  // The entry of the algorithm's kernel table in use, chosen on first use (so that
  // DIGESTOR_CPU_MASK is read when hashing starts).
  static BlockFunction32 Compressor();
};

extern template class MdDigestor<Md5Traits>;
// The class name of the hash type table.
using DigestorMD5 = MdDigestor<Md5Traits>;
