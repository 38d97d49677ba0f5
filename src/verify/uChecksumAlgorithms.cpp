#include "uChecksumAlgorithms.h"

#include <QList>
#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

namespace {

// One row per algorithm; the order of the rows with a type is the order of preference
// among several matching candidates, and so the order in which a digest's candidates are
// tried. Adding an algorithm is adding its row.
const TChecksumAlgorithm Algorithms[] = {
    {"CRC32", "CRC-32", "sfv crc crc32", htCRC32, "CRC", 0},
    {"MD5", "MD-5", "md5 md5sum MD5SUMS MD5SUM", htMD5, "", 0},
    {"SHA1", "SHA-1", "sha1 sha1sum SHA1SUMS SHA1SUM", htSHA1, "", 0},
    {"SHA256", "SHA-256 SHA2-256", "sha256 sha256sum SHA256SUMS SHA256SUM", htSHA256, "SHA2", 0},
    {"SHA512", "SHA-512 SHA2-512", "sha512 sha512sum SHA512SUMS SHA512SUM", htSHA512, "SHA2", 0},
    {"ED2K", "EDONKEY", "ed2k emulecollection", htED2K, "", 0},
    {"MD4", "MD-4", "md4 md4sum MD4SUMS", htMD4, "", 0},
    {"RMD160", "RIPEMD160 RIPEMD-160 RMD-160", "rmd160 ripemd160 rmd", htRIPEMD160, "", 0},
    {"RMD128", "RIPEMD128 RIPEMD-128 RMD-128", "rmd128 ripemd128", htRIPEMD128, "", 0},
    {"MD2", "MD-2", "md2 MD2SUMS", htMD2, "", 0},
    // Written by coreutils (sha224sum, sha384sum, cksum -a, b2sum), rhash, b3sum or xxhsum.
    {"SHA224", "SHA-224 SHA2-224", "sha224 sha224sum SHA224SUMS", htSHA224, "SHA2", 0},
    {"SHA384", "SHA-384 SHA2-384", "sha384 sha384sum SHA384SUMS", htSHA384, "SHA2", 0},
    {"SHA3-256", "SHA3_256", "sha3-256 sha3_256 SHA3-256SUMS", htSHA3_256, "SHA3", 0},
    {"SHA3-512", "SHA3_512", "sha3-512 sha3_512 SHA3-512SUMS", htSHA3_512, "SHA3", 0},
    // b2sum tags the full length "BLAKE2b"; the shorter ones (-l 256: "BLAKE2b-256") are
    // the rows of ShortenedAlgorithms below.
    {"BLAKE2b", "BLAKE2b-512 BLAKE2b512 BLAKE2", "b2 blake2b b2sum B2SUMS", htBLAKE2b, "BLAKE2b", 0},
    {"BLAKE2s", "BLAKE2s-256 BLAKE2s256", "blake2s", htBLAKE2s, "BLAKE2s", 0},
    {"BLAKE3", "", "b3 blake3 b3sum B3SUMS", htBLAKE3, "", 0},
    {"XXH3", "XXH3_64 XXH3-64", "xxh3", htXXH3, "XXH", 0},
    {"XXH128", "XXH3_128", "xxh128", htXXH128, "XXH", 0},
    // Not computed here.
    {"SHA3-224", "SHA3_224", "sha3-224", htNone, "SHA3", 56},
    {"SHA3-384", "SHA3_384", "sha3-384", htNone, "SHA3", 96},
    {"XXH32", "", "xxh32", htNone, "XXH", 8},
    {"XXH64", "XXH", "xxh64", htNone, "XXH", 16},
    {"SM3", "", "sm3", htNone, "", 64},
    {"CRC32C", "", "crc32c", htNone, "CRC", 8},
    {"TIGER", "TIGER2", "tiger", htNone, "", 48},
    {"TTH", "", "tth", htNone, "", 39},
    {"BTIH", "", "btih", htNone, "", 40},
    {"AICH", "", "aich", htNone, "", 32},
    {"WHIRLPOOL", "", "whirlpool", htNone, "", 128},
    {"GOST94", "GOST GOST94-CRYPTOPRO GOST-CRYPTOPRO", "gost94", htNone, "", 64},
    {"GOST12-256", "", "gost12-256", htNone, "GOST12", 64},
    {"GOST12-512", "", "gost12 gost12-512", htNone, "GOST12", 128},
    {"HAS-160", "HAS160", "has160", htNone, "", 40},
    {"SNEFRU-128", "SNEFRU128", "snefru128", htNone, "SNEFRU", 32},
    {"SNEFRU-256", "SNEFRU256", "snefru snefru256", htNone, "SNEFRU", 64},
    {"EDON-R256", "", "edonr256", htNone, "EDONR", 64},
    {"EDON-R512", "", "edonr edonr512", htNone, "EDONR", 128},
};

// Words of a list's name that stand for a family only: the length of each line picks the
// member (".xxh": XXH32, XXH64 and XXH3, XXH128; ".sha3": SHA3-256, SHA3-512).
struct TFamilyWord {
  const char* Word;
  const char* Family;
};
const TFamilyWord FamilyWords[] = {{"xxh", "XXH"}, {"xxhsum", "XXH"}, {"sha3", "SHA3"}, {"sha2", "SHA2"}};

// The order in which one digest of a file is chosen when a list gives it several.
const THashType Strength[] = {htSHA512, htSHA3_512, htBLAKE2b, htSHA384, htSHA3_256,  htSHA256,
                              htBLAKE3, htBLAKE2s,  htSHA224,  htSHA1,   htRIPEMD160, htMD5};

int RowDigits(const TChecksumAlgorithm& A) { return A.Type != htNone ? DigestHexLength(A.Type) : A.HexDigits; }

bool AsciiEqualNoCase(const QByteArray& A, const QByteArray& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

const TChecksumAlgorithm* FindRowByName(const QByteArray& Name) {
  for (const TChecksumAlgorithm& A : Algorithms)
    if (AsciiEqualNoCase(Name, A.Name)) return &A;
  return nullptr;
}

// BLAKE2 shortened to N bits (b2sum -l N: N a multiple of 8 below the full length), tagged
// "BLAKE2b-N". A length Digestor computes is a row of Algorithms; each other one is a row of
// its own that refuses its lines by their true name instead of as a digest of a wrong length.
struct TShortenedFamily {
  const char* Name;
  THashType Full;
};
const TShortenedFamily ShortenedFamilies[] = {{"BLAKE2b", htBLAKE2b}, {"BLAKE2s", htBLAKE2s}};

struct TShortenedAlgorithm {
  THashType Full;
  QByteArray Name;
  TChecksumAlgorithm Row;  // named by Name
};

// A deque, as its rows never move: the rows' names point into them.
const std::deque<TShortenedAlgorithm>& ShortenedAlgorithms() {
  static const std::deque<TShortenedAlgorithm> Rows = [] {
    std::deque<TShortenedAlgorithm> Result;
    for (const TShortenedFamily& F : ShortenedFamilies)
      for (int Bits = 8; Bits < 8 * HashTypeDigestSizes[F.Full]; Bits += 8) {
        const QByteArray Name = QByteArray(F.Name) + '-' + QByteArray::number(Bits);
        if (FindRowByName(Name)) continue;
        TShortenedAlgorithm& S = Result.emplace_back(TShortenedAlgorithm{F.Full, Name, {}});
        S.Row = {S.Name.constData(), "", "", htNone, F.Name, Bits / 4};
      }
    return Result;
  }();
  return Rows;
}

QList<QByteArray> Words(const char* Text) {
  QList<QByteArray> Result;
  for (const QByteArray& W : QByteArray(Text).split(' '))
    if (!W.isEmpty()) Result.push_back(W);
  return Result;
}

bool IsAlnum(char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }

struct TNameWord {
  QByteArray Word;  // lower case
  const TChecksumAlgorithm* Algorithm;
  const char* Family;
};

// Every word a list's name may hold, the longest first. "SHA256SUMS" and "md5sum" are
// "sha256" and "md5": the "sum" or "sums" after a word is allowed anyway.
const std::vector<TNameWord>& NameWords() {
  static const std::vector<TNameWord> Result = [] {
    std::vector<TNameWord> Words_;
    auto Add = [&](QByteArray Word, const TChecksumAlgorithm* A, const char* Family) {
      Word = Word.toLower();
      for (const char* Sum : {"sums", "sum"})
        if (Word.size() > qsizetype(std::strlen(Sum)) + 1 && Word.endsWith(Sum)) {
          Word.chop(qsizetype(std::strlen(Sum)));
          break;
        }
      for (const TNameWord& W : Words_)
        if (W.Word == Word) return;
      Words_.push_back({Word, A, Family});
    };
    for (const TFamilyWord& F : FamilyWords) Add(F.Word, nullptr, F.Family);
    for (const TChecksumAlgorithm& A : Algorithms) {
      Add(A.Name, &A, A.Family);
      for (const QByteArray& W : Words(A.Tags)) Add(W, &A, A.Family);
      for (const QByteArray& W : Words(A.FileNames)) Add(W, &A, A.Family);
    }
    std::stable_sort(Words_.begin(), Words_.end(),
                     [](const TNameWord& L, const TNameWord& R) { return L.Word.size() > R.Word.size(); });
    return Words_;
  }();
  return Result;
}

}  // namespace

const TChecksumAlgorithm* FindChecksumAlgorithmByTag(const QByteArray& Tag) {
  if (Tag.isEmpty()) return nullptr;
  for (const TChecksumAlgorithm& A : Algorithms) {
    if (AsciiEqualNoCase(Tag, A.Name)) return &A;
    for (const QByteArray& W : Words(A.Tags))
      if (AsciiEqualNoCase(Tag, W)) return &A;
  }
  for (const TShortenedAlgorithm& S : ShortenedAlgorithms())
    if (AsciiEqualNoCase(Tag, S.Row.Name)) return &S.Row;
  return nullptr;
}

TChecksumNameMatch MatchChecksumFileName(const QString& FileName) {
  const QByteArray Name = FileName.mid(FileName.lastIndexOf(QLatin1Char('/')) + 1).toUtf8().toLower();
  for (const TNameWord& W : NameWords()) {
    // The last place the word stands as a word of its own: an extension is the most telling.
    for (qsizetype At = Name.lastIndexOf(W.Word); At >= 0; At = At > 0 ? Name.lastIndexOf(W.Word, At - 1) : -1) {
      if (At > 0 && IsAlnum(Name[At - 1])) continue;
      qsizetype End = At + W.Word.size();
      if (Name.mid(End).startsWith("sums"))
        End += 4;
      else if (Name.mid(End).startsWith("sum"))
        End += 3;
      if (End < Name.size() && IsAlnum(Name[End])) continue;
      TChecksumNameMatch Match;
      Match.Algorithm = W.Algorithm;
      Match.Family = W.Family;
      Match.Extension = End == Name.size() && At > 1 && Name[At - 1] == '.';
      return Match;
    }
  }
  return {};
}

const TChecksumAlgorithm* FindChecksumAlgorithmByFileName(const QString& FileName) {
  return MatchChecksumFileName(FileName).Algorithm;
}

TChecksumFamilyPick PickByFileName(const TChecksumNameMatch& Match, int HexDigits) {
  TChecksumFamilyPick Pick;
  if (Match.Algorithm && RowDigits(*Match.Algorithm) == HexDigits) {
    if (Match.Algorithm->Type != htNone)
      Pick.Types.Include(Match.Algorithm->Type);
    else
      Pick.Unsupported = Match.Algorithm;
    return Pick;
  }
  const QByteArray Family(Match.Family);
  if (Family.isEmpty()) return Pick;
  auto Consider = [&](const TChecksumAlgorithm& A) {
    if (Family != A.Family || RowDigits(A) != HexDigits) return;
    if (A.Type != htNone)
      Pick.Types.Include(A.Type);
    else if (!Pick.Unsupported)
      Pick.Unsupported = &A;
  };
  for (const TChecksumAlgorithm& A : Algorithms) Consider(A);
  for (const TShortenedAlgorithm& S : ShortenedAlgorithms()) Consider(S.Row);
  if (!Pick.Types.IsEmpty()) Pick.Unsupported = nullptr;
  return Pick;
}

const TChecksumAlgorithm* FindShortenedChecksumAlgorithm(THashType Full, int HexDigits) {
  for (const TShortenedFamily& F : ShortenedFamilies)
    if (F.Full == Full && HexDigits < DigestHexLength(Full))
      if (const TChecksumAlgorithm* A = FindRowByName(QByteArray(F.Name) + '-' + QByteArray::number(HexDigits * 4)))
        return A;
  for (const TShortenedAlgorithm& S : ShortenedAlgorithms())
    if (S.Full == Full && S.Row.HexDigits == HexDigits) return &S.Row;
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

THashType StrongestType(THashTypes Types) {
  for (THashType T : Strength)
    if (Types.Contains(T)) return T;
  return PreferredMatch(Types);
}
