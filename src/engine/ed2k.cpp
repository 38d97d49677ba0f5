#include "ed2k.h"

#include <algorithm>
#include <cstring>

void Ed2kDigestor::Init() {
  chunk_.Init();
  chunk_digests_.clear();
  chunk_fill_ = 0;
  has_alternate_ = false;
}

std::span<const std::uint8_t> Ed2kDigestor::AlternateDigest() const {
  if (!has_alternate_) return {};
  return alternate_digest_;
}

void Ed2kDigestor::CloseChunk() {
  chunk_.Final();
  ChunkDigest d;
  std::memcpy(d.data(), chunk_.Digest().data(), d.size());
  chunk_digests_.push_back(d);
  chunk_.Init();
  chunk_fill_ = 0;
}

void Ed2kDigestor::DigestOfList(ChunkDigest& target) {
  MdDigestor<Md4Traits> list;
  list.Init();
  list.Update(chunk_digests_.data(), chunk_digests_.size() * sizeof(ChunkDigest));
  list.Final();
  std::memcpy(target.data(), list.Digest().data(), target.size());
}

void Ed2kDigestor::Update(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (size != 0) {
    const std::size_t n = std::min<std::size_t>(size, kED2KChunkSize - chunk_fill_);
    chunk_.Update(p, n);
    chunk_fill_ += static_cast<std::uint32_t>(n);
    p += n;
    size -= n;
    // A chunk is closed as soon as its last byte arrives.
    if (chunk_fill_ == kED2KChunkSize) CloseChunk();
  }
}

void Ed2kDigestor::Final() {
  // A message of exact chunk multiples gets no digest of an empty trailing chunk; the
  // empty message gets one, the MD4 of nothing.
  has_alternate_ = chunk_fill_ == 0 && !chunk_digests_.empty();
  if (has_alternate_) {
    // The other variant: the list with the empty chunk's digest (chunk_ holds nothing).
    CloseChunk();
    DigestOfList(alternate_digest_);
    chunk_digests_.pop_back();
  }
  if (chunk_fill_ > 0 || chunk_digests_.empty()) CloseChunk();
  if (chunk_digests_.size() == 1)
    digest_ = chunk_digests_.front();
  else
    DigestOfList(digest_);
}
