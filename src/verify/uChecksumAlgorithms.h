// The algorithms a checksum file may name: the tags of the tagged (BSD) layout, the file
// names and extensions that stand for one algorithm, and the hash type each maps to. An
// algorithm Digestor does not compute is listed too, so that a file using it is refused
// with its name instead of being misread.
#pragma once

#include "uHashTypes.h"

#include <QByteArray>
#include <QString>

struct TChecksumAlgorithm {
  const char* Name;       // as shown in messages and as coreutils writes its tag
  const char* Tags;       // further spellings of the tag, blank-separated
  const char* FileNames;  // ".ext" suffixes and whole names ("SHA256SUMS"), blank-separated
  THashType Type;         // htNone: an algorithm Digestor does not compute
};

// The tag of a tagged line ("SHA256", "RMD160", "BLAKE2b-256", ...), ASCII case ignored;
// nullptr for a word that names no known algorithm.
const TChecksumAlgorithm* FindChecksumAlgorithmByTag(const QByteArray& Tag);
// The algorithm a checksum file's name stands for ("x.sha256", "SHA1SUMS", "MD5SUMS.txt",
// "disk.sfv"), ASCII case ignored; nullptr when the name tells nothing.
const TChecksumAlgorithm* FindChecksumAlgorithmByFileName(const QString& FileName);
// The algorithm of a digest of Type shortened to HexDigits digits, as b2sum -l writes one
// into a list named for the full length (B2SUMS, *.b2): "BLAKE2b-256" for 64 digits of
// BLAKE2b. nullptr for any other type or length, the full one included.
const TChecksumAlgorithm* FindShortenedChecksumAlgorithm(THashType Full, int HexDigits);
// The types whose hexadecimal digest has this many digits (32: MD2, MD4, MD5, RIPEMD-128,
// ED2K, XXH128; 64: SHA-256, SHA3-256, BLAKE2s, BLAKE3); the empty set for any other length.
THashTypes HashTypesOfDigestLength(int HexDigits);
// Hexadecimal digits of a type's digest.
int DigestHexLength(THashType Type);
// The type to name first when several candidates of one line match the same file (MD4
// and ED2K agree on every file under 9,500 KiB): the more common algorithm wins.
THashType PreferredMatch(THashTypes Matched);
