// OpenSSL's libcrypto, opened when a digestor first needs it. A run of the ten classic
// types never loads it: loading and relocating the library takes longer than hashing a
// small file, and its pages would stay in every process.
#pragma once

#include <openssl/crypto.h>
#include <openssl/evp.h>

struct LibCryptoFunctions {
  decltype(&EVP_MD_fetch) md_fetch;
  decltype(&EVP_MD_get_size) md_get_size;
  decltype(&EVP_MD_CTX_new) md_ctx_new;
  decltype(&EVP_MD_CTX_free) md_ctx_free;
  decltype(&EVP_DigestInit_ex2) digest_init_ex2;
  decltype(&EVP_DigestUpdate) digest_update;
  decltype(&EVP_DigestFinal_ex) digest_final_ex;
  decltype(&OPENSSL_thread_stop) thread_stop;
};

// The library's entry points, opened once per process; nullptr when libcrypto.so.3 or
// one of the entry points is missing.
const LibCryptoFunctions* LibCrypto();

// Frees what libcrypto keeps for the calling thread (its error state), when libcrypto is
// open. A worker thread calls it last: its waiter goes on before the thread's own end frees
// that state, and a process ending meanwhile would lose it.
void EndLibCryptoThread();
