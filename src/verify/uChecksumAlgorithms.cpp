#include "uChecksumAlgorithms.h"

#include <QList>
#include <deque>

namespace {

// One row per algorithm; the order of the rows with a type is the order of preference
// among several matching candidates. Adding an algorithm is adding its row.
const TChecksumAlgorithm Algorithms[] = {
    {"CRC32", "CRC-32", ".sfv .crc .crc32", htCRC32},
    {"MD5", "MD-5", ".md5 .md5sum MD5SUMS MD5SUM", htMD5},
    {"SHA1", "SHA-1", ".sha1 .sha1sum SHA1SUMS SHA1SUM", htSHA1},
    {"SHA256", "SHA-256 SHA2-256", ".sha256 .sha256sum SHA256SUMS SHA256SUM", htSHA256},
    {"SHA512", "SHA-512 SHA2-512", ".sha512 .sha512sum SHA512SUMS SHA512SUM", htSHA512},
    {"ED2K", "EDONKEY", ".ed2k .emulecollection", htED2K},
    {"MD4", "MD-4", ".md4 .md4sum MD4SUMS", htMD4},
    {"RMD160", "RIPEMD160 RIPEMD-160 RMD-160", ".rmd160 .ripemd160 .rmd", htRIPEMD160},
    {"RMD128", "RIPEMD128 RIPEMD-128 RMD-128", ".rmd128 .ripemd128", htRIPEMD128},
    {"MD2", "MD-2", ".md2 MD2SUMS", htMD2},
    // Written by coreutils (sha224sum, sha384sum, cksum -a, b2sum), rhash, b3sum or xxhsum.
    {"SHA224", "SHA-224 SHA2-224", ".sha224 .sha224sum SHA224SUMS", htSHA224},
    {"SHA384", "SHA-384 SHA2-384", ".sha384 .sha384sum SHA384SUMS", htSHA384},
    {"SHA3-256", "SHA3_256", ".sha3 .sha3-256 SHA3-256SUMS", htSHA3_256},
    {"SHA3-512", "SHA3_512", ".sha3-512 SHA3-512SUMS", htSHA3_512},
    // b2sum tags the full length "BLAKE2b"; the shorter ones (-l 256: "BLAKE2b-256") are
    // the rows of ShortenedAlgorithms below.
    {"BLAKE2b", "BLAKE2b-512 BLAKE2b512 BLAKE2", ".b2 .blake2b .b2sum B2SUMS", htBLAKE2b},
    {"BLAKE2s", "BLAKE2s-256 BLAKE2s256", ".blake2s", htBLAKE2s},
    {"BLAKE3", "", ".b3 .blake3 .b3sum B3SUMS", htBLAKE3},
    {"XXH3", "XXH3_64 XXH3-64", ".xxh3", htXXH3},
    {"XXH128", "XXH3_128", ".xxh128", htXXH128},
    {"XXH64", "XXH", ".xxh64 .xxh", htXXH64},
    {"XXH32", "", ".xxh32", htXXH32},
    // Not computed here.
    {"SHA3-224", "SHA3_224", ".sha3-224", htNone},
    {"SHA3-384", "SHA3_384", ".sha3-384", htNone},
    {"SM3", "", ".sm3", htNone},
    {"CRC32C", "", ".crc32c", htNone},
    {"TIGER", "TIGER2", ".tiger", htNone},
    {"TTH", "", ".tth", htNone},
    {"BTIH", "", ".btih", htNone},
    {"AICH", "", ".aich", htNone},
    {"WHIRLPOOL", "", ".whirlpool", htNone},
    {"GOST94", "GOST94-CRYPTOPRO GOST GOST-CRYPTOPRO", ".gost94", htNone},
    {"GOST12-256", "GOST12-512", ".gost12", htNone},
    {"HAS-160", "HAS160", ".has160", htNone},
    {"SNEFRU-128", "SNEFRU-256 SNEFRU128 SNEFRU256", ".snefru", htNone},
    {"EDON-R256", "EDON-R512", ".edonr", htNone},
};

// BLAKE2 shortened to N bits (b2sum -l N: N a multiple of 8 below the full length), tagged
// "BLAKE2b-N". Digestor computes the full lengths only, so each shorter one is a row of its
// own that refuses its lines by their true name instead of as a digest of a wrong length.
struct TShortenedFamily {
  const char* Name;
  THashType Full;
};
const TShortenedFamily ShortenedFamilies[] = {{"BLAKE2b", htBLAKE2b}, {"BLAKE2s", htBLAKE2s}};

struct TShortenedAlgorithm {
  THashType Full;
  int HexDigits;
  QByteArray Name;
  TChecksumAlgorithm Row;  // named by Name
};

// A deque, as its rows never move: the rows' names point into them.
const std::deque<TShortenedAlgorithm>& ShortenedAlgorithms() {
  static const std::deque<TShortenedAlgorithm> Rows = [] {
    std::deque<TShortenedAlgorithm> Result;
    for (const TShortenedFamily& F : ShortenedFamilies)
      for (int Bits = 8; Bits < 8 * HashTypeDigestSizes[F.Full]; Bits += 8) {
        TShortenedAlgorithm& S = Result.emplace_back(
            TShortenedAlgorithm{F.Full, Bits / 4, QByteArray(F.Name) + '-' + QByteArray::number(Bits), {}});
        // BLAKE2b-256 is computed, as a type of its own.
        S.Row = {S.Name.constData(), "", "", F.Full == htBLAKE2b && Bits == 256 ? htBLAKE2b256 : htNone};
      }
    return Result;
  }();
  return Rows;
}

QList<QByteArray> Words(const char* Text) { return QByteArray(Text).split(' '); }

bool AsciiEqualNoCase(const QByteArray& A, const QByteArray& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

// A whole name matches as it is or with one more extension ("SHA256SUMS.txt"); an
// ".ext" matches at the end of the name, but never the whole name (".sfv" is no SFV).
bool NameMatches(const QByteArray& Name, const QByteArray& Pattern) {
  if (Pattern.isEmpty()) return false;
  if (Pattern.startsWith('.'))
    return Name.size() > Pattern.size() && AsciiEqualNoCase(Name.right(Pattern.size()), Pattern);
  if (AsciiEqualNoCase(Name, Pattern)) return true;
  const qsizetype Dot = Name.indexOf('.');
  return Dot == Pattern.size() && AsciiEqualNoCase(Name.left(Dot), Pattern);
}

}  // namespace

const TChecksumAlgorithm* FindChecksumAlgorithmByTag(const QByteArray& Tag) {
  if (Tag.isEmpty()) return nullptr;
  for (const TChecksumAlgorithm& A : Algorithms) {
    if (AsciiEqualNoCase(Tag, A.Name)) return &A;
    for (const QByteArray& W : Words(A.Tags))
      if (!W.isEmpty() && AsciiEqualNoCase(Tag, W)) return &A;
  }
  for (const TShortenedAlgorithm& S : ShortenedAlgorithms())
    if (AsciiEqualNoCase(Tag, S.Row.Name)) return &S.Row;
  return nullptr;
}

const TChecksumAlgorithm* FindChecksumAlgorithmByFileName(const QString& FileName) {
  const QByteArray Name = FileName.mid(FileName.lastIndexOf(QLatin1Char('/')) + 1).toUtf8();
  for (const TChecksumAlgorithm& A : Algorithms)
    for (const QByteArray& Pattern : Words(A.FileNames))
      if (NameMatches(Name, Pattern)) return &A;
  return nullptr;
}

const TChecksumAlgorithm* FindShortenedChecksumAlgorithm(THashType Full, int HexDigits) {
  for (const TShortenedAlgorithm& S : ShortenedAlgorithms())
    if (S.Full == Full && S.HexDigits == HexDigits) return &S.Row;
  return nullptr;
}

int DigestHexLength(THashType Type) {
  if (Type < FirstHashType || Type > LastHashType) return 0;
  return 2 * HashTypeDigestSizes[Type];
}

THashTypes HashTypesOfDigestLength(int HexDigits) {
  THashTypes Result;
  ForEachHashType([&](THashType T) {
    if (DigestHexLength(T) == HexDigits) Result.Include(T);
  });
  return Result;
}

THashType PreferredMatch(THashTypes Matched) {
  for (const TChecksumAlgorithm& A : Algorithms)
    if (A.Type != htNone && Matched.Contains(A.Type)) return A.Type;
  return htNone;
}
