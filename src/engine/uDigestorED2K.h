// The ED2K digest: MD4 of each 9,728,000-byte chunk; a message of more than one chunk
// gets the MD4 of the concatenated chunk digests. A message of whole chunks has two
// digests in use: ours (and the newer eMule's) ends the list with its last chunk, rhash's
// (and the old eMule's) with the digest of an empty chunk after it; the latter is the
// alternate digest.
#pragma once

#include "uDigestor.h"
#include "uMDHash.h"

#include <vector>

inline constexpr std::uint32_t ED2KChunkSize = 9728000;  // 9,500 x 1,024

class TDigestorED2K : public TDigestor {
 public:
  QString GetDigest() const override;
  // The variant with the empty chunk, for a non-empty message of whole chunks; else empty.
  QString GetAlternateDigest() const override;
  void Init() override;
  void Update(const void* Buffer, std::uint32_t Count) override;
  void Final() override;

 private:
  TMDHashContext Context{};  // the chunk being hashed
  TMDDigest ChunkDigest{};   // the chunk finished last
  TMDDigest Digest{};
  TMDDigest AlternateDigest{};
  bool HasAlternate = false;
  std::vector<TMDDigest> ChunkDigests;  // finished chunks in message order
  std::uint32_t ChunkFill = 0;          // bytes of the current chunk fed to Context
};
