#include "lib_crypto.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace {

// Set once, by the first LibCrypto; EndLibCryptoThread reads it without opening anything.
std::once_flag OpenOnce;
std::atomic<const TLibCrypto*> Opened{nullptr};

template <typename TFunction>
bool Resolve(void* Library, const char* Name, TFunction& Target) {
  Target = reinterpret_cast<TFunction>(::dlsym(Library, Name));
  return Target != nullptr;
}

const TLibCrypto* Open() {
  // The soname the package depends on: the ABI these declarations describe.
  void* Library = ::dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
  if (!Library) return nullptr;
  static TLibCrypto Entries;
  const bool Complete = Resolve(Library, "EVP_MD_fetch", Entries.MD_fetch) &&
                        Resolve(Library, "EVP_MD_get_size", Entries.MD_get_size) &&
                        Resolve(Library, "EVP_MD_CTX_new", Entries.MD_CTX_new) &&
                        Resolve(Library, "EVP_MD_CTX_free", Entries.MD_CTX_free) &&
                        Resolve(Library, "EVP_DigestInit_ex2", Entries.DigestInit_ex2) &&
                        Resolve(Library, "EVP_DigestUpdate", Entries.DigestUpdate) &&
                        Resolve(Library, "EVP_DigestFinal_ex", Entries.DigestFinal_ex) &&
                        Resolve(Library, "OPENSSL_thread_stop", Entries.ThreadStop);
  // The library stays open for the rest of the process: the fetched algorithms live in it.
  return Complete ? &Entries : nullptr;
}

}  // namespace

const TLibCrypto* LibCrypto() {
  std::call_once(OpenOnce, [] { Opened.store(Open(), std::memory_order_release); });
  return Opened.load(std::memory_order_acquire);
}

void EndLibCryptoThread() {
  if (const TLibCrypto* Entries = Opened.load(std::memory_order_acquire)) Entries->ThreadStop();
}
