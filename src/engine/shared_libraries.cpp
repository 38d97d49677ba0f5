/*
 * Loads libxxhash and libb2 at run time and hands out tables of pointers to their functions.
 * Xxhash and Blake2 each keep the outcome of one attempt in a function-local static; the functions
 * behind them open the library, look up each entry point by name and return the table only when it
 * is complete. The tables have static storage, so callers never free them, but must check for
 * nullptr.
 */
#include "shared_libraries.h"

#include <dlfcn.h>

namespace {

// The library of the soname the package depends on (the ABI the declarations describe),
// opened for the rest of the process; nullptr when it is missing.
void* OpenLibrary(const char* soname) { return ::dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

// Function is deduced from the table field, so the cast gives the symbol whatever type that field
// has: a name paired with the wrong field may still compile and then be called with the wrong
// signature.
template <typename Function>
bool Resolve(void* library, const char* name, Function& target) {
  target = reinterpret_cast<Function>(::dlsym(library, name));
  return target != nullptr;
}

#ifdef DIGESTOR_XXH_DISPATCH
// These names are required like the rest: in a dispatch build, a library without them yields no
// table at all, so XXH32 and XXH64 go too.
constexpr const char* kXxh3Update64 = "XXH3_64bits_update_dispatch";
constexpr const char* kXxh3Update128 = "XXH3_128bits_update_dispatch";
#else
constexpr const char* kXxh3Update64 = "XXH3_64bits_update";
constexpr const char* kXxh3Update128 = "XXH3_128bits_update";
#endif

const XxhashLibrary* OpenXxhash() {
  void* library = OpenLibrary("libxxhash.so.0");
  if (!library) return nullptr;
  static XxhashLibrary entries;
  XxhashLibrary& e = entries;
  // The chain stops at the first name not found and leaves the later fields null, so a partial
  // table must not get out.
  const bool complete =
      Resolve(library, "XXH3_createState", e.xxh3_create_state) &&
      Resolve(library, "XXH3_freeState", e.xxh3_free_state) && Resolve(library, "XXH3_64bits_reset", e.xxh3_64_reset) &&
      Resolve(library, kXxh3Update64, e.xxh3_64_update) && Resolve(library, "XXH3_64bits_digest", e.xxh3_64_digest) &&
      Resolve(library, "XXH3_128bits_reset", e.xxh3_128_reset) && Resolve(library, kXxh3Update128, e.xxh3_128_update) &&
      Resolve(library, "XXH3_128bits_digest", e.xxh3_128_digest) &&
      Resolve(library, "XXH128_canonicalFromHash", e.xxh128_canonical) &&
      Resolve(library, "XXH32_createState", e.xxh32_create_state) &&
      Resolve(library, "XXH32_freeState", e.xxh32_free_state) && Resolve(library, "XXH32_reset", e.xxh32_reset) &&
      Resolve(library, "XXH32_update", e.xxh32_update) && Resolve(library, "XXH32_digest", e.xxh32_digest) &&
      Resolve(library, "XXH32_canonicalFromHash", e.xxh32_canonical) &&
      Resolve(library, "XXH64_createState", e.xxh64_create_state) &&
      Resolve(library, "XXH64_freeState", e.xxh64_free_state) && Resolve(library, "XXH64_reset", e.xxh64_reset) &&
      Resolve(library, "XXH64_update", e.xxh64_update) && Resolve(library, "XXH64_digest", e.xxh64_digest) &&
      Resolve(library, "XXH64_canonicalFromHash", e.xxh64_canonical);
  return complete ? &entries : nullptr;
}

const Blake2Library* OpenBlake2() {
  void* library = OpenLibrary("libb2.so.1");
  if (!library) return nullptr;
  static Blake2Library entries;
  const bool complete = Resolve(library, "blake2b_init", entries.init) &&
                        Resolve(library, "blake2b_update", entries.update) &&
                        Resolve(library, "blake2b_final", entries.final);
  return complete ? &entries : nullptr;
}

}  // namespace

// The static is initialised once, even when threads race to the first call. A failure is kept as
// well: the library is not tried again.
const XxhashLibrary* Xxhash() {
  static const XxhashLibrary* const entries = OpenXxhash();
  return entries;
}

const Blake2Library* Blake2() {
  static const Blake2Library* const entries = OpenBlake2();
  return entries;
}
