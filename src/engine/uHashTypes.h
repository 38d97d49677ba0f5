// The vocabulary of the hash engine: hash types, their names, sets of them and the
// helpers that clean, compare and case digest texts.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

enum THashType : int {
  htNone = 0,
  htCRC32,
  htMD2,
  htMD4,
  htMD5,
  htSHA1,
  htSHA256,
  htSHA512,
  htRIPEMD128,
  htRIPEMD160,
  htED2K,
};
inline constexpr int HashTypeCount = 11;  // htNone included
inline constexpr THashType FirstHashType = htCRC32;
inline constexpr THashType LastHashType = htED2K;

// Fixed names by type; note the mixed case of "RipeMD128" and "RipeMD160".
inline constexpr std::array<const char*, HashTypeCount> HashTypeNames{
    "", "CRC32", "MD2", "MD4", "MD5", "SHA1", "SHA256", "SHA512", "RipeMD128", "RipeMD160", "ED2K"};
// Digest sizes in bytes by type.
inline constexpr std::array<int, HashTypeCount> HashTypeDigestSizes{0, 4, 16, 16, 16, 20, 32, 64, 16, 20, 16};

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
    S.Bits = M & 0x7FFu;
    return S;
  }
  friend constexpr bool operator==(THashTypes A, THashTypes B) = default;

 private:
  std::uint32_t Bits = 0;
};

// Iterates htCRC32 .. htED2K in ordinal order.
template <typename F>
void ForEachHashType(F&& Body) {
  for (int T = FirstHashType; T <= LastHashType; ++T) Body(static_cast<THashType>(T));
}

QString HashTypeToString(THashType HashType);
THashType StringToHashType(const QString& Text);
QString HashTypesToString(THashTypes Types);
THashTypes StringToHashTypes(const QString& Text);
int CountHashTypes(THashTypes Types);
THashTypes AllHashTypes();

bool SameDigest(const QString& A, const QString& B);
QString CleanDigest(const QString& Text);
QString FormatDigest(const QString& Text, bool UpperCase);
// 2 x Count characters "0123456789ABCDEF", high nibble first.
QString BytesToHex(const void* Data, int Count);
// The same in lower case.
QString BytesToLowerHex(const void* Data, int Count);
