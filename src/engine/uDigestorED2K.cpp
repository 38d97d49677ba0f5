#include "uDigestorED2K.h"

#include <algorithm>

QString TDigestorED2K::GetDigest() const { return MDDigestToHex(Digest); }

QString TDigestorED2K::GetAlternateDigest() const { return HasAlternate ? MDDigestToHex(AlternateDigest) : QString(); }

void TDigestorED2K::Init() {
  MDHashInit(Context, mdv4);
  ChunkDigests.clear();
  ChunkFill = 0;
  HasAlternate = false;
}

void TDigestorED2K::Update(const void* Buffer, std::uint32_t Count) {
  const auto* P = static_cast<const std::uint8_t*>(Buffer);
  std::uint32_t Done = 0;
  while (Done < Count) {
    const std::uint32_t N = std::min(Count - Done, ED2KChunkSize - ChunkFill);
    MDHashUpdate(Context, P + Done, N);
    ChunkFill += N;
    Done += N;
    // A chunk is closed as soon as its last byte arrives.
    if (ChunkFill == ED2KChunkSize) {
      MDHashFinal(Context, ChunkDigest);
      ChunkDigests.push_back(ChunkDigest);
      MDHashInit(Context, mdv4);
      ChunkFill = 0;
    } else if (ChunkFill > ED2KChunkSize) {
      throw EDigestorError(ResStr(sed2kovertheblocksize));
    }
  }
}

void TDigestorED2K::Final() {
  // A message of exact chunk multiples gets no digest of an empty trailing chunk; the
  // empty message gets one, the MD4 of nothing.
  HasAlternate = ChunkFill == 0 && !ChunkDigests.empty();
  if (HasAlternate) {
    // The other variant: the list with the empty chunk's digest (Context holds nothing).
    MDHashFinal(Context, ChunkDigest);
    ChunkDigests.push_back(ChunkDigest);
    MDHashInit(Context, mdv4);
    MDHashUpdate(Context, ChunkDigests.data(), ChunkDigests.size() * sizeof(TMDDigest));
    MDHashFinal(Context, AlternateDigest);
    ChunkDigests.pop_back();
    MDHashInit(Context, mdv4);
  }
  if (ChunkFill > 0 || ChunkDigests.empty()) {
    MDHashFinal(Context, ChunkDigest);
    ChunkDigests.push_back(ChunkDigest);
  }
  if (ChunkDigests.size() == 1) {
    Digest = ChunkDigests.front();
  } else if (ChunkDigests.size() > 1) {
    MDHashInit(Context, mdv4);
    MDHashUpdate(Context, ChunkDigests.data(), ChunkDigests.size() * sizeof(TMDDigest));
    MDHashFinal(Context, Digest);
  } else {
    throw EDigestorError(ResStr(sed2knodigestblocks));
  }
}
