#include "xxhash_digestors.h"

#include <xxhash.h>
#ifdef DIGESTOR_XXH_DISPATCH
// Turns the XXH3_*_update calls below into the library's run-time choice of SSE2, AVX2 or
// AVX-512 (XXH3_*_update_dispatch); the plain entry points run its SSE2 code only.
#include <xxh_x86dispatch.h>
#endif

#include <cstring>
#include <new>

TDigestorXXH3Base::TDigestorXXH3Base(THashType Type)
    : Digestor(Type), FState(XXH3_createState()), FDigestSize(static_cast<std::size_t>(HashTypeInfo(Type).digest_size)) {
  if (!FState) throw std::bad_alloc();
}

TDigestorXXH3Base::~TDigestorXXH3Base() { XXH3_freeState(FState); }

void TDigestorXXH3::Init() { XXH3_64bits_reset(FState); }
void TDigestorXXH3::Update(const void* Buffer, std::size_t Count) { XXH3_64bits_update(FState, Buffer, Count); }
void TDigestorXXH3::Final() {
  XXH64_canonical_t Canonical;
  XXH64_canonicalFromHash(&Canonical, XXH3_64bits_digest(FState));
  std::memcpy(FDigest.data(), Canonical.digest, 8);
}

void TDigestorXXH128::Init() { XXH3_128bits_reset(FState); }
void TDigestorXXH128::Update(const void* Buffer, std::size_t Count) { XXH3_128bits_update(FState, Buffer, Count); }
void TDigestorXXH128::Final() {
  XXH128_canonical_t Canonical;
  XXH128_canonicalFromHash(&Canonical, XXH3_128bits_digest(FState));
  std::memcpy(FDigest.data(), Canonical.digest, 16);
}

TDigestorXXH32::TDigestorXXH32() : Digestor(htXXH32), FState(XXH32_createState()) {
  if (!FState) throw std::bad_alloc();
}

TDigestorXXH32::~TDigestorXXH32() { XXH32_freeState(FState); }

void TDigestorXXH32::Init() { XXH32_reset(FState, 0); }
void TDigestorXXH32::Update(const void* Buffer, std::size_t Count) { XXH32_update(FState, Buffer, Count); }
void TDigestorXXH32::Final() {
  XXH32_canonical_t Canonical;
  XXH32_canonicalFromHash(&Canonical, XXH32_digest(FState));
  std::memcpy(FDigest.data(), Canonical.digest, 4);
}

TDigestorXXH64::TDigestorXXH64() : Digestor(htXXH64), FState(XXH64_createState()) {
  if (!FState) throw std::bad_alloc();
}

TDigestorXXH64::~TDigestorXXH64() { XXH64_freeState(FState); }

void TDigestorXXH64::Init() { XXH64_reset(FState, 0); }
void TDigestorXXH64::Update(const void* Buffer, std::size_t Count) { XXH64_update(FState, Buffer, Count); }
void TDigestorXXH64::Final() {
  XXH64_canonical_t Canonical;
  XXH64_canonicalFromHash(&Canonical, XXH64_digest(FState));
  std::memcpy(FDigest.data(), Canonical.digest, 8);
}
