#include "xxhash_digestors.h"

#include "shared_libraries.h"

#include <cstring>
#include <new>

namespace {

// The library, or UnsupportedHashType for Type when this process cannot open it.
const XxhashLibrary* Library(THashType Type) {
  const XxhashLibrary* Lib = Xxhash();
  if (!Lib) throw UnsupportedHashType(Type);
  return Lib;
}

}  // namespace

TDigestorXXH3Base::TDigestorXXH3Base(THashType Type)
    : Digestor(Type),
      FLib(Library(Type)),
      FState(FLib->xxh3_create_state()),
      FDigestSize(static_cast<std::size_t>(HashTypeInfo(Type).digest_size)) {
  if (!FState) throw std::bad_alloc();
}

TDigestorXXH3Base::~TDigestorXXH3Base() { FLib->xxh3_free_state(FState); }

void TDigestorXXH3::Init() { FLib->xxh3_64_reset(FState); }
void TDigestorXXH3::Update(const void* Buffer, std::size_t Count) { FLib->xxh3_64_update(FState, Buffer, Count); }
void TDigestorXXH3::Final() {
  XXH64_canonical_t Canonical;
  FLib->xxh64_canonical(&Canonical, FLib->xxh3_64_digest(FState));
  std::memcpy(FDigest.data(), Canonical.digest, 8);
}

void TDigestorXXH128::Init() { FLib->xxh3_128_reset(FState); }
void TDigestorXXH128::Update(const void* Buffer, std::size_t Count) { FLib->xxh3_128_update(FState, Buffer, Count); }
void TDigestorXXH128::Final() {
  XXH128_canonical_t Canonical;
  FLib->xxh128_canonical(&Canonical, FLib->xxh3_128_digest(FState));
  std::memcpy(FDigest.data(), Canonical.digest, 16);
}

TDigestorXXH32::TDigestorXXH32() : Digestor(htXXH32), FLib(Library(htXXH32)), FState(FLib->xxh32_create_state()) {
  if (!FState) throw std::bad_alloc();
}

TDigestorXXH32::~TDigestorXXH32() { FLib->xxh32_free_state(FState); }

void TDigestorXXH32::Init() { FLib->xxh32_reset(FState, 0); }
void TDigestorXXH32::Update(const void* Buffer, std::size_t Count) { FLib->xxh32_update(FState, Buffer, Count); }
void TDigestorXXH32::Final() {
  XXH32_canonical_t Canonical;
  FLib->xxh32_canonical(&Canonical, FLib->xxh32_digest(FState));
  std::memcpy(FDigest.data(), Canonical.digest, 4);
}

TDigestorXXH64::TDigestorXXH64() : Digestor(htXXH64), FLib(Library(htXXH64)), FState(FLib->xxh64_create_state()) {
  if (!FState) throw std::bad_alloc();
}

TDigestorXXH64::~TDigestorXXH64() { FLib->xxh64_free_state(FState); }

void TDigestorXXH64::Init() { FLib->xxh64_reset(FState, 0); }
void TDigestorXXH64::Update(const void* Buffer, std::size_t Count) { FLib->xxh64_update(FState, Buffer, Count); }
void TDigestorXXH64::Final() {
  XXH64_canonical_t Canonical;
  FLib->xxh64_canonical(&Canonical, FLib->xxh64_digest(FState));
  std::memcpy(FDigest.data(), Canonical.digest, 8);
}
