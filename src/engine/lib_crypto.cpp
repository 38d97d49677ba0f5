#include "lib_crypto.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace {

// Set once, by the first LibCrypto; EndLibCryptoThread reads it without opening anything.
std::once_flag OpenOnce;
std::atomic<const LibCryptoFunctions*> Opened{nullptr};

template <typename TFunction>
bool Resolve(void* library, const char* name, TFunction& target) {
  target = reinterpret_cast<TFunction>(::dlsym(library, name));
  return target != nullptr;
}

const LibCryptoFunctions* Open() {
  // The soname the package depends on: the ABI these declarations describe.
  void* library = ::dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  static LibCryptoFunctions entries;
  const bool complete = Resolve(library, "EVP_MD_fetch", entries.md_fetch) &&
                        Resolve(library, "EVP_MD_get_size", entries.md_get_size) &&
                        Resolve(library, "EVP_MD_CTX_new", entries.md_ctx_new) &&
                        Resolve(library, "EVP_MD_CTX_free", entries.md_ctx_free) &&
                        Resolve(library, "EVP_DigestInit_ex2", entries.digest_init_ex2) &&
                        Resolve(library, "EVP_DigestUpdate", entries.digest_update) &&
                        Resolve(library, "EVP_DigestFinal_ex", entries.digest_final_ex) &&
                        Resolve(library, "OPENSSL_thread_stop", entries.thread_stop);
  // The library stays open for the rest of the process: the fetched algorithms live in it.
  return complete ? &entries : nullptr;
}

}  // namespace

const LibCryptoFunctions* LibCrypto() {
  std::call_once(OpenOnce, [] { Opened.store(Open(), std::memory_order_release); });
  return Opened.load(std::memory_order_acquire);
}

void EndLibCryptoThread() {
  if (const LibCryptoFunctions* entries = Opened.load(std::memory_order_acquire)) entries->thread_stop();
}
