// SHA-512 and SHA-384 of FIPS 180-4 (SHA-384: other initial values, the first six
// chaining words as the digest), over one block function.
#pragma once

#include "kernels.h"
#include "md_hash.h"

struct Sha512Traits {
  using Word = std::uint64_t;
  static constexpr std::size_t kStateWords = 8;
  static constexpr std::size_t kDigestWords = 8;
  static constexpr std::size_t kBlockSize = 128;
  static constexpr std::endian kOrder = std::endian::big;
  static constexpr HashType kType = htSHA512;
  static constexpr Word kInitialState[8] = {
      0x6a09e667f3bcc908ULL, 0xbb67ae8584caa73bULL, 0x3c6ef372fe94f82bULL, 0xa54ff53a5f1d36f1ULL,
      0x510e527fade682d1ULL, 0x9b05688c2b3e6c1fULL, 0x1f83d9abfb41bd6bULL, 0x5be0cd19137e2179ULL,
  };
  // The entry of the kernel table in use, chosen on first use (so that
  // DIGESTOR_CPU_MASK is read when hashing starts).
  static BlockFunction64 Compressor();
};

struct Sha384Traits : Sha512Traits {
  static constexpr std::size_t kDigestWords = 6;
  static constexpr HashType kType = htSHA384;
  static constexpr Word kInitialState[8] = {
      0xcbbb9d5dc1059ed8ULL, 0x629a292a367cd507ULL, 0x9159015a3070dd17ULL, 0x152fecd8f70e5939ULL,
      0x67332667ffc00b31ULL, 0x8eb44a8768581511ULL, 0xdb0c2e0d64f98fa7ULL, 0x47b5481dbefa4fa4ULL,
  };
};

extern template class MdDigestor<Sha512Traits>;
extern template class MdDigestor<Sha384Traits>;
// The class names of the hash type table.
using DigestorSHA512 = MdDigestor<Sha512Traits>;
using DigestorSHA384 = MdDigestor<Sha384Traits>;
