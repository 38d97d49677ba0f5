// The ED2K digest: MD4 of each 9,728,000-byte chunk; a message of more than one chunk
// gets the MD4 of the concatenated chunk digests. A message of whole chunks has two
// digests in use: ours (and the newer eMule's) ends the list with its last chunk, rhash's
// (and the old eMule's) with the digest of an empty chunk after it; the latter is the
// alternate digest.
#pragma once

#include "digestor.h"
#include "md4.h"

#include <array>
#include <vector>

inline constexpr std::uint32_t kED2KChunkSize = 9728000;  // 9,500 x 1,024

class Ed2kDigestor final : public Digestor {
 public:
  Ed2kDigestor() : Digestor(htED2K) {}

  void Init() override;
  void Update(const void* data, std::size_t size) override;
  void Final() override;
  std::span<const std::uint8_t> Digest() const override { return digest_; }
  // The variant with the empty chunk, for a non-empty message of whole chunks; else empty.
  std::span<const std::uint8_t> AlternateDigest() const override;

 private:
  using ChunkDigest = std::array<std::uint8_t, 16>;

  // Finishes the chunk in chunk_ and appends its digest to chunk_digests_.
  void CloseChunk();
  // The MD4 of the chunk digests so far, into target.
  void DigestOfList(ChunkDigest& target);

  MdDigestor<Md4Traits> chunk_;             // the chunk being hashed
  std::vector<ChunkDigest> chunk_digests_;  // finished chunks in message order
  std::uint32_t chunk_fill_ = 0;            // bytes of the current chunk fed to chunk_
  ChunkDigest digest_{};
  ChunkDigest alternate_digest_{};
  bool has_alternate_ = false;
};

// The class name of the hash type table.
