/*
 * Computes BLAKE2b with a 32-byte digest through the blake2b_* functions, on a heap-allocated
 * state that Init starts afresh for each message.
 */
#include "uDigestorBLAKE2.h"

#include <blake2.h>

TDigestorBLAKE2b256::TDigestorBLAKE2b256() : FState(std::make_unique<blake2b_state>()) {}

TDigestorBLAKE2b256::~TDigestorBLAKE2b256() = default;

QString TDigestorBLAKE2b256::GetDigest() const { return BytesToLowerHex(FDigest.data(), 32); }

// BLAKE2 mixes the digest length into its starting state, so Final must ask for the same length.
void TDigestorBLAKE2b256::Init() { blake2b_init(FState.get(), FDigest.size()); }

void TDigestorBLAKE2b256::Update(const void* Buffer, std::uint32_t Count) {
  blake2b_update(FState.get(), static_cast<const std::uint8_t*>(Buffer), Count);
}

void TDigestorBLAKE2b256::Final() { blake2b_final(FState.get(), FDigest.data(), FDigest.size()); }
