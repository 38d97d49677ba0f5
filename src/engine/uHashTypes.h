// The vocabulary of the hash engine: hash types, their names, sets of them and the
// helpers that clean, compare and case digest texts.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>

// The table of hash types, one row per type in ordinal order: value, stored name (settings,
// log columns, verification files; note the mixed case of "RipeMD128" and "RipeMD160"), the
// suffix of the window's row controls, digest bytes, the case of the text from GetDigest
// and the digestor class (the factory, uDigestor.cpp). Everything that lists types derives
// from it. The ordinals follow the rows and must keep their values, so a new type is
// appended as a new last row.
#define DIGESTOR_HASH_TYPES(ROW)                                           \
  ROW(htCRC32, "CRC32", "CRC32", 4, hcUpper, TDigestorCRC32)               \
  ROW(htMD2, "MD2", "MD2", 16, hcLower, TDigestorMD2)                      \
  ROW(htMD4, "MD4", "MD4", 16, hcLower, TDigestorMD4)                      \
  ROW(htMD5, "MD5", "MD5", 16, hcLower, TDigestorMD5)                      \
  ROW(htSHA1, "SHA1", "SHA1", 20, hcLower, TDigestorSHA1)                  \
  ROW(htSHA256, "SHA256", "SHA256", 32, hcUpper, TDigestorSHA256)          \
  ROW(htSHA512, "SHA512", "SHA512", 64, hcUpper, TDigestorSHA512)          \
  ROW(htRIPEMD128, "RipeMD128", "RMD128", 16, hcUpper, TDigestorRIPEMD128) \
  ROW(htRIPEMD160, "RipeMD160", "RMD160", 20, hcUpper, TDigestorRIPEMD160) \
  ROW(htED2K, "ED2K", "ED2K", 16, hcLower, TDigestorED2K)                  \
  ROW(htSHA224, "SHA224", "SHA224", 28, hcLower, TDigestorSHA224)          \
  ROW(htSHA384, "SHA384", "SHA384", 48, hcLower, TDigestorSHA384)          \
  ROW(htSHA3_256, "SHA3-256", "SHA3_256", 32, hcLower, TDigestorSHA3_256)  \
  ROW(htSHA3_512, "SHA3-512", "SHA3_512", 64, hcLower, TDigestorSHA3_512)  \
  ROW(htBLAKE2b, "BLAKE2b", "BLAKE2B", 64, hcLower, TDigestorBLAKE2b)      \
  ROW(htBLAKE2s, "BLAKE2s", "BLAKE2S", 32, hcLower, TDigestorBLAKE2s)      \
  ROW(htBLAKE3, "BLAKE3", "BLAKE3", 32, hcLower, TDigestorBLAKE3)          \
  ROW(htXXH3, "XXH3", "XXH3", 8, hcLower, TDigestorXXH3)                   \
  ROW(htXXH128, "XXH128", "XXH128", 16, hcLower, TDigestorXXH128)          \
  ROW(htXXH32, "XXH32", "XXH32", 4, hcLower, TDigestorXXH32)               \
  ROW(htXXH64, "XXH64", "XXH64", 8, hcLower, TDigestorXXH64)               \
  ROW(htBLAKE2b256, "BLAKE2b-256", "BLAKE2B256", 32, hcLower, TDigestorBLAKE2b256)

#define DIGESTOR_HASH_TYPE_VALUE(Type, Name, RowName, Size, Case, Class) Type,
enum THashType : int { htNone = 0, DIGESTOR_HASH_TYPES(DIGESTOR_HASH_TYPE_VALUE) };
#undef DIGESTOR_HASH_TYPE_VALUE

// The case of the hexadecimal text a digestor produces.
enum THashTextCase : int { hcNone, hcUpper, hcLower };

struct THashTypeInfo {
  THashType Type;
  const char* Name;     // the stored name
  const char* RowName;  // the suffix of the window's row controls ("RMD128")
  int DigestSize;       // bytes
  THashTextCase TextCase;
};

#define DIGESTOR_HASH_TYPE_INFO(Type, Name, RowName, Size, Case, Class) THashTypeInfo{Type, Name, RowName, Size, Case},
inline constexpr THashTypeInfo HashTypeTable[] = {THashTypeInfo{htNone, "", "", 0, hcNone},
                                                  DIGESTOR_HASH_TYPES(DIGESTOR_HASH_TYPE_INFO)};
#undef DIGESTOR_HASH_TYPE_INFO

inline constexpr int HashTypeCount = static_cast<int>(std::size(HashTypeTable));  // htNone included
inline constexpr THashType FirstHashType = htCRC32;
inline constexpr THashType LastHashType = static_cast<THashType>(HashTypeCount - 1);

// The row of a type; htNone for values outside the table.
constexpr const THashTypeInfo& HashTypeInfo(THashType T) {
  return HashTypeTable[T > htNone && T <= LastHashType ? T : htNone];
}

namespace hashtypedetail {
template <typename TValue, typename TField>
constexpr std::array<TValue, HashTypeCount> Column(TField Field) {
  std::array<TValue, HashTypeCount> Result{};
  for (int T = 0; T < HashTypeCount; ++T) Result[T] = HashTypeTable[T].*Field;
  return Result;
}
constexpr bool RowsInOrdinalOrder() {
  for (int T = 0; T < HashTypeCount; ++T)
    if (HashTypeTable[T].Type != T) return false;
  return true;
}
}  // namespace hashtypedetail
static_assert(hashtypedetail::RowsInOrdinalOrder());
// The ten keep their ordinals whatever is appended.
static_assert(htCRC32 == 1 && htSHA1 == 5 && htRIPEMD160 == 9 && htED2K == 10);
// The last of the ten classic types; the default selection is htCRC32 .. LastClassicHashType.
inline constexpr THashType LastClassicHashType = htED2K;
static_assert(HashTypeCount < 32, "THashTypes holds one bit per ordinal in 32 bits");

// Fixed names by type, and digest sizes in bytes by type (columns of the table).
inline constexpr std::array<const char*, HashTypeCount> HashTypeNames =
    hashtypedetail::Column<const char*>(&THashTypeInfo::Name);
inline constexpr std::array<int, HashTypeCount> HashTypeDigestSizes =
    hashtypedetail::Column<int>(&THashTypeInfo::DigestSize);

// A set of hash types, one bit per ordinal.
class THashTypes {
 public:
  constexpr THashTypes() = default;
  constexpr THashTypes(std::initializer_list<THashType> Types) {
    for (THashType T : Types) Include(T);
  }
  constexpr bool Contains(THashType T) const { return (Bits >> T) & 1u; }
  constexpr void Include(THashType T) { Bits |= 1u << T; }
  constexpr void Exclude(THashType T) { Bits &= ~(1u << T); }
  constexpr bool IsEmpty() const { return Bits == 0; }
  constexpr std::uint32_t Mask() const { return Bits; }
  static constexpr THashTypes FromMask(std::uint32_t M) {
    THashTypes S;
    S.Bits = M & ((1u << HashTypeCount) - 1);
    return S;
  }
  friend constexpr bool operator==(THashTypes A, THashTypes B) = default;

 private:
  std::uint32_t Bits = 0;
};

// Iterates the table's types, htCRC32 .. LastHashType, in ordinal order.
template <typename F>
void ForEachHashType(F&& Body) {
  for (int T = FirstHashType; T <= LastHashType; ++T) Body(static_cast<THashType>(T));
}

QString HashTypeToString(THashType HashType);
THashType StringToHashType(const QString& Text);
QString HashTypesToString(THashTypes Types);
THashTypes StringToHashTypes(const QString& Text);
int CountHashTypes(THashTypes Types);
// The ten classic types, the default selection of the settings and of `all` on the command line.
THashTypes AllHashTypes();
// Every type of the table.
THashTypes EveryHashType();
// The suffix of the window's row controls of a type ("RMD128"); empty for htNone.
inline const char* HashTypeRowName(THashType T) { return HashTypeInfo(T).RowName; }

bool SameDigest(const QString& A, const QString& B);
QString CleanDigest(const QString& Text);
QString FormatDigest(const QString& Text, bool UpperCase);
// 2 x Count characters "0123456789ABCDEF", high nibble first.
QString BytesToHex(const void* Data, int Count);
// The same in lower case.
QString BytesToLowerHex(const void* Data, int Count);
