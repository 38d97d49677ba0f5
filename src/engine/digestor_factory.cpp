// The factory: every algorithm's class by its row of the table. It lives apart from the
// interface, so that the digestors depend on the interface and only this file on them.
#include "digestor.h"

#include "blake2b256.h"
#include "blake3.h"
#include "crc32.h"
#include "ed2k.h"
#include "evp_digestor.h"
#include "md2.h"
#include "md4.h"
#include "md5.h"
#include "ripemd128.h"
#include "ripemd160.h"
#include "sha1.h"
#include "sha256.h"
#include "sha512.h"
#include "xxhash_digestors.h"

std::unique_ptr<Digestor> Digestor::Create(HashType type) {
#define DIGESTOR_ALGORITHM_FACTORY(Type, Class, ...) \
  case Type: return std::make_unique<Class>();
  switch (type) {
    DIGESTOR_ALGORITHMS(DIGESTOR_ALGORITHM_FACTORY)
    default: break;
  }
#undef DIGESTOR_ALGORITHM_FACTORY
  throw UnsupportedHashType(type);
}
