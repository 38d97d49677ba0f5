// OpenSSL's libcrypto, opened when a digestor first needs it. A run of the ten classic
// types never loads it: loading and relocating the library takes longer than hashing a
// small file, and its pages would stay in every process.
#pragma once

#include <openssl/crypto.h>
#include <openssl/evp.h>

struct TLibCrypto {
  decltype(&EVP_MD_fetch) MD_fetch;
  decltype(&EVP_MD_get_size) MD_get_size;
  decltype(&EVP_MD_CTX_new) MD_CTX_new;
  decltype(&EVP_MD_CTX_free) MD_CTX_free;
  decltype(&EVP_DigestInit_ex2) DigestInit_ex2;
  decltype(&EVP_DigestUpdate) DigestUpdate;
  decltype(&EVP_DigestFinal_ex) DigestFinal_ex;
  decltype(&OPENSSL_thread_stop) ThreadStop;
};

// The library's entry points, opened once per process; nullptr when libcrypto.so.3 or
// one of the entry points is missing.
const TLibCrypto* LibCrypto();

// Frees what libcrypto keeps for the calling thread (its error state), when libcrypto is
// open. A worker thread calls it last: its waiter goes on before the thread's own end frees
// that state, and a process ending meanwhile would lose it.
void EndLibCryptoThread();
