/*
 * Forwards each hashing step to libb2 through library_; Init has to run before Update and Final,
 * since it puts the 32-byte output length into the state.
 */
#include "blake2b256.h"

#include "shared_libraries.h"

Blake2b256Digestor::Blake2b256Digestor() : Digestor(htBLAKE2b256), library_(Blake2()) {
  if (!library_) throw UnsupportedHashType(htBLAKE2b256);
}

void Blake2b256Digestor::Init() { library_->init(&state_, digest_.size()); }

void Blake2b256Digestor::Update(const void* data, std::size_t size) {
  library_->update(&state_, static_cast<const std::uint8_t*>(data), size);
}

void Blake2b256Digestor::Final() { library_->final(&state_, digest_.data(), digest_.size()); }
