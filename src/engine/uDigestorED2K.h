// The ED2K digest: MD4 of each 9,728,000-byte chunk; a message of more than one chunk
// gets the MD4 of the concatenated chunk digests.
#pragma once

#include "uDigestor.h"
#include "uMDHash.h"

#include <vector>

inline constexpr std::uint32_t ED2KChunkSize = 9728000;  // 9,500 x 1,024

class TDigestorED2K : public TDigestor {
 public:
  QString GetDigest() const override;
  void Init() override;
  void Update(const void* Buffer, std::uint32_t Count) override;
  void Final() override;

 private:
  TMDHashContext Context{};  // the chunk being hashed
  TMDDigest ChunkDigest{};   // the chunk finished last
  TMDDigest Digest{};
  std::vector<TMDDigest> ChunkDigests;  // finished chunks in message order
  std::uint32_t ChunkFill = 0;          // bytes of the current chunk fed to Context
};
