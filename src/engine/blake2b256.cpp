#include "blake2b256.h"

void Blake2b256Digestor::Init() { blake2b_init(&state_, digest_.size()); }

void Blake2b256Digestor::Update(const void* data, std::size_t size) {
  blake2b_update(&state_, static_cast<const std::uint8_t*>(data), size);
}

void Blake2b256Digestor::Final() { blake2b_final(&state_, digest_.data(), digest_.size()); }
