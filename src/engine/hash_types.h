// The vocabulary of the hash engine: hash types, their names, sets of them and the
// helpers that clean, compare and case digest texts. The types are the rows of the
// algorithm table (algorithm_table.h).
#pragma once

#include "algorithm_table.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

inline constexpr int HashTypeCount = kAlgorithmCount + 1;  // htNone included
inline constexpr THashType FirstHashType = htCRC32;
inline constexpr THashType LastHashType = static_cast<THashType>(kAlgorithmCount);

// The ten keep their ordinals whatever is appended.
static_assert(htCRC32 == 1 && htSHA1 == 5 && htRIPEMD160 == 9 && htED2K == 10);
// The last of the ten classic types; the default selection is htCRC32 .. LastClassicHashType.
inline constexpr THashType LastClassicHashType = htED2K;
static_assert(HashTypeCount < 32, "THashTypes holds one bit per ordinal in 32 bits");

// Stored names by type, and digest sizes in bytes by type (columns of the table).
inline constexpr std::array<const char*, HashTypeCount> HashTypeNames = [] {
  std::array<const char*, HashTypeCount> names{};
  for (int t = 0; t < HashTypeCount; ++t) names[t] = kAlgorithms[t].name.data();
  return names;
}();
inline constexpr std::array<int, HashTypeCount> HashTypeDigestSizes = [] {
  std::array<int, HashTypeCount> sizes{};
  for (int t = 0; t < HashTypeCount; ++t) sizes[t] = kAlgorithms[t].digest_size;
  return sizes;
}();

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

// The stored name of a type; empty for htNone and values outside the table.
std::string HashTypeToString(THashType HashType);
// The type of a stored name, matched exactly; htNone for any other text.
THashType StringToHashType(std::string_view Text);
// Stored names joined by ",", in ordinal order.
std::string HashTypesToString(THashTypes Types);
THashTypes StringToHashTypes(std::string_view Text);
int CountHashTypes(THashTypes Types);
// The ten classic types, the default selection of the settings and of `all` on the command line.
THashTypes AllHashTypes();
// Every type of the table.
THashTypes EveryHashType();
// The suffix of the window's row controls of a type ("RMD128"); empty for htNone.
inline const char* HashTypeRowName(THashType T) { return HashTypeInfo(T).row_name.data(); }

// The digest texts are ASCII hexadecimal; other text passes through as UTF-8 bytes.
// Equal but for the case of ASCII letters.
bool SameDigest(std::string_view A, std::string_view B);
// Text without blanks and control characters.
std::string CleanDigest(std::string_view Text);
// Text with its ASCII letters in upper or lower case.
std::string FormatDigest(std::string_view Text, bool UpperCase);
// 2 x Count characters "0123456789ABCDEF", high nibble first.
std::string BytesToHex(const void* Data, int Count);
// The same in lower case.
std::string BytesToLowerHex(const void* Data, int Count);
