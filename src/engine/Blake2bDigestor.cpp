/*
 * Fits libb2's streaming BLAKE2b to the digestor interface: Final fills FDigest, which GetDigest
 * then shows as 64 lowercase hex digits.
 */
#include "Blake2bDigestor.h"

QString TDigestorBLAKE2b256::GetDigest() const { return QString::fromStdString(BytesToLowerHex(FDigest.data(), 32)); }

void TDigestorBLAKE2b256::Init() { blake2b_init(&FState, FDigest.size()); }

void TDigestorBLAKE2b256::Update(const void* Buffer, std::uint32_t Count) {
  blake2b_update(&FState, static_cast<const std::uint8_t*>(Buffer), Count);
}

void TDigestorBLAKE2b256::Final() { blake2b_final(&FState, FDigest.data(), FDigest.size()); }
