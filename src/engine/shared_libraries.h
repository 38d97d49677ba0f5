// libxxhash and libb2, opened when a digestor of theirs is first made, as libcrypto is
// (lib_crypto.h): a run of the other types neither loads nor relocates them, nor the
// OpenMP runtime (libgomp) that libb2 brings along. Loading the two at the start took
// about a third of a millisecond of every run, longer than hashing a small file.
#pragma once

#include <blake2.h>
#include <xxhash.h>

// The entry points of libxxhash.so.0 the XXH digestors use. With the library's x86
// dispatcher (DIGESTOR_XXH_DISPATCH) the XXH3 updates are its *_dispatch entry points,
// which choose SSE2, AVX2 or AVX-512 at run time; the plain ones run SSE2 code only.
struct XxhashLibrary {
  decltype(&XXH3_createState) xxh3_create_state;
  decltype(&XXH3_freeState) xxh3_free_state;
  decltype(&XXH3_64bits_reset) xxh3_64_reset;
  decltype(&XXH3_64bits_update) xxh3_64_update;
  decltype(&XXH3_64bits_digest) xxh3_64_digest;
  decltype(&XXH3_128bits_reset) xxh3_128_reset;
  decltype(&XXH3_128bits_update) xxh3_128_update;
  decltype(&XXH3_128bits_digest) xxh3_128_digest;
  decltype(&XXH128_canonicalFromHash) xxh128_canonical;
  decltype(&XXH32_createState) xxh32_create_state;
  decltype(&XXH32_freeState) xxh32_free_state;
  decltype(&XXH32_reset) xxh32_reset;
  decltype(&XXH32_update) xxh32_update;
  decltype(&XXH32_digest) xxh32_digest;
  decltype(&XXH32_canonicalFromHash) xxh32_canonical;
  decltype(&XXH64_createState) xxh64_create_state;
  decltype(&XXH64_freeState) xxh64_free_state;
  decltype(&XXH64_reset) xxh64_reset;
  decltype(&XXH64_update) xxh64_update;
  decltype(&XXH64_digest) xxh64_digest;
  decltype(&XXH64_canonicalFromHash) xxh64_canonical;
};

// The entry points of libb2.so.1 BLAKE2b-256 uses.
struct Blake2Library {
  decltype(&blake2b_init) init;
  decltype(&blake2b_update) update;
  decltype(&blake2b_final) final;
};

// Opened once per process, on the first call; nullptr when the library or one of its
// entry points is missing (the types it computes are then not supported).
const XxhashLibrary* Xxhash();
const Blake2Library* Blake2();
