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

inline constexpr int kHashTypeCount = kAlgorithmCount + 1;  // htNone included
inline constexpr HashType kFirstHashType = htCRC32;
inline constexpr HashType kLastHashType = static_cast<HashType>(kAlgorithmCount);

// The ten keep their ordinals whatever is appended.
static_assert(htCRC32 == 1 && htSHA1 == 5 && htRIPEMD160 == 9 && htED2K == 10);
// The last of the ten classic types; the default selection is htCRC32 .. LastClassicHashType.
inline constexpr HashType kLastClassicHashType = htED2K;
static_assert(kHashTypeCount < 32, "THashTypes holds one bit per ordinal in 32 bits");

// Stored names by type, and digest sizes in bytes by type (columns of the table).
inline constexpr std::array<const char*, kHashTypeCount> kHashTypeNames = [] {
  std::array<const char*, kHashTypeCount> names{};
  for (int t = 0; t < kHashTypeCount; ++t) names[t] = kAlgorithms[t].name.data();
  return names;
}();
inline constexpr std::array<int, kHashTypeCount> kHashTypeDigestSizes = [] {
  std::array<int, kHashTypeCount> sizes{};
  for (int t = 0; t < kHashTypeCount; ++t) sizes[t] = kAlgorithms[t].digest_size;
  return sizes;
}();

// A set of hash types, one bit per ordinal.
class HashTypeSet {
 public:
  constexpr HashTypeSet() = default;
  constexpr HashTypeSet(std::initializer_list<HashType> types) {
    for (HashType t : types) Include(t);
  }
  constexpr bool Contains(HashType t) const { return (bits_ >> t) & 1u; }
  constexpr void Include(HashType t) { bits_ |= 1u << t; }
  constexpr void Exclude(HashType t) { bits_ &= ~(1u << t); }
  constexpr bool IsEmpty() const { return bits_ == 0; }
  constexpr std::uint32_t Mask() const { return bits_; }
  static constexpr HashTypeSet FromMask(std::uint32_t m) {
    HashTypeSet s;
    s.bits_ = m & ((1u << kHashTypeCount) - 1);
    return s;
  }
  friend constexpr bool operator==(HashTypeSet a, HashTypeSet b) = default;

 private:
  std::uint32_t bits_ = 0;
};

// Iterates the table's types, htCRC32 .. LastHashType, in ordinal order.
template <typename F>
void ForEachHashType(F&& body) {
  for (int t = kFirstHashType; t <= kLastHashType; ++t) body(static_cast<HashType>(t));
}

// The stored name of a type; empty for htNone and values outside the table.
std::string HashTypeToString(HashType hash_type);
// The type of a stored name, matched exactly; htNone for any other text.
HashType StringToHashType(std::string_view text);
// Stored names joined by ",", in ordinal order.
std::string HashTypesToString(HashTypeSet types);
HashTypeSet StringToHashTypes(std::string_view text);
int CountHashTypes(HashTypeSet types);
// The ten classic types, the default selection of the settings and of `all` on the command line.
HashTypeSet AllHashTypes();
// Every type of the table.
HashTypeSet EveryHashType();
// The suffix of the window's row controls of a type ("RMD128"); empty for htNone.
inline const char* HashTypeRowName(HashType t) { return HashTypeInfo(t).row_name.data(); }

// The digest texts are ASCII hexadecimal; other text passes through as UTF-8 bytes.
// Equal but for the case of ASCII letters.
bool SameDigest(std::string_view a, std::string_view b);
// Text without blanks and control characters.
std::string CleanDigest(std::string_view text);
// Text with its ASCII letters in upper or lower case.
std::string FormatDigest(std::string_view text, bool upper_case);
// 2 x Count characters "0123456789ABCDEF", high nibble first.
std::string BytesToHex(const void* data, int count);
// The same in lower case.
std::string BytesToLowerHex(const void* data, int count);
