/*
 * Converts hash types and sets of them to and from their stored names, and cleans, compares and
 * formats digest texts. The name functions read the algorithm table, and walking it in ordinal
 * order gives joined names a fixed order, whatever order the set was filled in. The two public hex
 * functions share one routine and differ only in the alphabet they pass.
 */
#include "hash_types.h"

#include "ascii.h"

std::string HashTypeToString(HashType hash_type) { return std::string(HashTypeInfo(hash_type).name); }

HashType StringToHashType(std::string_view text) {
  for (int t = kFirstHashType; t <= kLastHashType; ++t)
    if (text == kAlgorithms[t].name) return static_cast<HashType>(t);
  return htNone;
}

std::string HashTypesToString(HashTypeSet types) {
  std::string result;
  ForEachHashType([&](HashType t) {
    if (!types.Contains(t)) return;
    if (!result.empty()) result += ',';
    result += HashTypeInfo(t).name;
  });
  return result;
}

HashTypeSet StringToHashTypes(std::string_view text) {
  HashTypeSet result;
  while (!text.empty()) {
    // Without a comma, find gives npos and min turns it into the text's length. For "a,b" the
    // first pass takes "a" and drops two characters; the second takes "b" and empties the text.
    const std::size_t comma = std::min(text.find(','), text.size());
    if (comma > 0) result.Include(StringToHashType(text.substr(0, comma)));
    text.remove_prefix(comma < text.size() ? comma + 1 : comma);
  }
  return result;
}

int CountHashTypes(HashTypeSet types) {
  int n = 0;
  ForEachHashType([&](HashType t) { n += types.Contains(t) ? 1 : 0; });
  return n;
}

HashTypeSet AllHashTypes() {
  HashTypeSet s;
  ForEachHashType([&](HashType t) {
    if (t <= kLastClassicHashType) s.Include(t);
  });
  return s;
}

HashTypeSet EveryHashType() {
  HashTypeSet s;
  ForEachHashType([&](HashType t) { s.Include(t); });
  return s;
}

bool SameDigest(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

std::string CleanDigest(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  // The cast keeps bytes from 128 up, which would compare as negative where char is signed and be
  // dropped.
  for (char c : text)
    if (static_cast<unsigned char>(c) > 32) result += c;
  return result;
}

std::string FormatDigest(std::string_view text, bool upper_case) {
  std::string result(text);
  for (char& c : result) c = upper_case ? AsciiUpper(c) : AsciiLower(c);
  return result;
}

namespace {
std::string Hex(const void* data, int count, const char* alphabet) {
  const auto* p = static_cast<const unsigned char*>(data);
  std::string result(2 * static_cast<std::size_t>(count), '\0');
  for (int i = 0; i < count; ++i) {
    // Byte 0x3A gives alphabet[3] and then alphabet[10], so "3A" in the upper-case alphabet.
    result[2 * i] = alphabet[p[i] >> 4];
    result[2 * i + 1] = alphabet[p[i] & 15];
  }
  return result;
}
}  // namespace

std::string BytesToHex(const void* data, int count) { return Hex(data, count, "0123456789ABCDEF"); }
std::string BytesToLowerHex(const void* data, int count) { return Hex(data, count, "0123456789abcdef"); }
