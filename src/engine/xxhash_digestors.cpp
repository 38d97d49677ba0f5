/*
 * Produces the four xxHash digests through a table of library functions obtained at run time. Each
 * object owns one library state, created in its constructor and freed in its destructor. Init
 * resets that state, Update feeds it, and Final stores the result as canonical bytes in digest_.
 * Init must come before the first Update of every message, since creating a state does not start a
 * hash.
 */
#include "xxhash_digestors.h"

#include "shared_libraries.h"

#include <cstring>
#include <new>

namespace {

// The library, or UnsupportedHashType for Type when this process cannot open it.
const XxhashLibrary* Library(HashType type) {
  const XxhashLibrary* lib = Xxhash();
  if (!lib) throw UnsupportedHashType(type);
  return lib;
}

}  // namespace

DigestorXXH3Base::DigestorXXH3Base(HashType type)
    : Digestor(type),
      lib_(Library(type)),
      state_(lib_->xxh3_create_state()),
      digest_size_(static_cast<std::size_t>(HashTypeInfo(type).digest_size)) {
  // The destructor does not run after this throw, and there is no state to free.
  if (!state_) throw std::bad_alloc();
}

DigestorXXH3Base::~DigestorXXH3Base() { lib_->xxh3_free_state(state_); }

void DigestorXXH3::Init() { lib_->xxh3_64_reset(state_); }
void DigestorXXH3::Update(const void* buffer, std::size_t count) { lib_->xxh3_64_update(state_, buffer, count); }
void DigestorXXH3::Final() {
  XXH64_canonical_t canonical;
  // The canonical form is big-endian on every platform, so the stored bytes do not depend on the
  // host's byte order.
  lib_->xxh64_canonical(&canonical, lib_->xxh3_64_digest(state_));
  std::memcpy(digest_.data(), canonical.digest, 8);
}

void DigestorXXH128::Init() { lib_->xxh3_128_reset(state_); }
void DigestorXXH128::Update(const void* buffer, std::size_t count) { lib_->xxh3_128_update(state_, buffer, count); }
void DigestorXXH128::Final() {
  XXH128_canonical_t canonical;
  lib_->xxh128_canonical(&canonical, lib_->xxh3_128_digest(state_));
  // XXH128 fills 16 bytes, where XXH3 writes only the first 8 of the same array.
  std::memcpy(digest_.data(), canonical.digest, 16);
}

DigestorXXH32::DigestorXXH32() : Digestor(htXXH32), lib_(Library(htXXH32)), state_(lib_->xxh32_create_state()) {
  if (!state_) throw std::bad_alloc();
}

DigestorXXH32::~DigestorXXH32() { lib_->xxh32_free_state(state_); }

// The seed is part of the result; any value but 0 would change every digest.
void DigestorXXH32::Init() { lib_->xxh32_reset(state_, 0); }
void DigestorXXH32::Update(const void* buffer, std::size_t count) { lib_->xxh32_update(state_, buffer, count); }
void DigestorXXH32::Final() {
  XXH32_canonical_t canonical;
  lib_->xxh32_canonical(&canonical, lib_->xxh32_digest(state_));
  std::memcpy(digest_.data(), canonical.digest, 4);
}

DigestorXXH64::DigestorXXH64() : Digestor(htXXH64), lib_(Library(htXXH64)), state_(lib_->xxh64_create_state()) {
  if (!state_) throw std::bad_alloc();
}

DigestorXXH64::~DigestorXXH64() { lib_->xxh64_free_state(state_); }

void DigestorXXH64::Init() { lib_->xxh64_reset(state_, 0); }
void DigestorXXH64::Update(const void* buffer, std::size_t count) { lib_->xxh64_update(state_, buffer, count); }
void DigestorXXH64::Final() {
  XXH64_canonical_t canonical;
  lib_->xxh64_canonical(&canonical, lib_->xxh64_digest(state_));
  std::memcpy(digest_.data(), canonical.digest, 8);
}
