// The algorithms a checksum file may name: the tags of the tagged (BSD) layout, the file
// names and extensions that stand for one algorithm or a family of them, and the hash type
// each maps to. Those Digestor computes are the rows of the algorithm table
// (algorithm_table.h); one it does not compute is listed too, so that a file using it is
// refused with its name instead of being misread.
#pragma once

#include "hash_types.h"

#include <string_view>

struct ChecksumAlgorithm {
  const char* name;         // as shown in messages and as coreutils writes its tag
  HashType type;            // htNone: an algorithm Digestor does not compute
  std::string_view family;  // algorithms a list's name may stand for together ("SHA3", "XXH"); "" none
  int hex_digits;           // the digest's hex digits
};

// The tag of a tagged line ("SHA256", "RMD160", "BLAKE2b-256", ...), ASCII case ignored;
// nullptr for a word that names no known algorithm.
const ChecksumAlgorithm* FindChecksumAlgorithmByTag(std::string_view tag);

// What a checksum file's name (the system's bytes; a path is read after its last "/")
// tells: the algorithm it names, or only its family (".xxh",
// ".sha3"). The name tells the type wherever it holds one of the words of the table
// ("SHA256SUMS", "big.SHA256SUMS", "x.iso.sha256", "sums-sha512.txt", "SHA256SUMS.asc"),
// the longest word first, so that "sha384" is not "sha3".
struct ChecksumNameMatch {
  const ChecksumAlgorithm* algorithm = nullptr;  // nullptr when only a family is named
  std::string_view family;
  bool extension = false;  // the word is the name's last extension ("x.iso.sha256")
  explicit operator bool() const { return algorithm || !family.empty(); }
};
ChecksumNameMatch MatchChecksumFileName(std::string_view file_name);
// The algorithm of MatchChecksumFileName (nullptr: the name tells nothing, or only a family).
const ChecksumAlgorithm* FindChecksumAlgorithmByFileName(std::string_view file_name);

// The types a digest of HexDigits digits has in a list whose name made Match: the named
// algorithm when the length is its own, else the family's members of that length. Types
// empty and Unsupported set: only algorithms Digestor lacks have that length; both empty:
// the name tells nothing about a digest of that length.
struct ChecksumFamilyPick {
  HashTypeSet types;
  const ChecksumAlgorithm* unsupported = nullptr;
};
ChecksumFamilyPick PickByFileName(const ChecksumNameMatch& match, int hex_digits);

// The algorithm of a digest of Type shortened to HexDigits digits, as b2sum -l writes one
// ("BLAKE2b-256" for 64 digits of BLAKE2b; its Type is set when Digestor computes that
// length). nullptr for any other type or length, the full one included.
const ChecksumAlgorithm* FindShortenedChecksumAlgorithm(HashType full, int hex_digits);
// The types whose hexadecimal digest has this many digits (32: MD2, MD4, MD5, RIPEMD-128,
// ED2K, XXH128; 64: SHA-256, SHA3-256, BLAKE2s, BLAKE3); the empty set for any other length.
HashTypeSet HashTypesOfDigestLength(int hex_digits);
// Hexadecimal digits of a type's digest.
int DigestHexLength(HashType type);
// The type to name first when several candidates of one line match the same file (MD4
// and ED2K agree on every file under 9,500 KiB): the more common algorithm wins. It is
// also the type to try first among a digest's candidates (CRC32 for 8 digits, MD5 for 32,
// SHA1 for 40, SHA256 for 64, SHA512 for 128).
HashType PreferredMatch(HashTypeSet matched);
// The strongest of Types, for the lists that give one file several digests (hashdeep,
// magnet links, rhash --simple): the one digest a check computes. htNone for the empty set.
HashType StrongestType(HashTypeSet types);
