// Every fact of an algorithm Digestor computes, in one row of one table: its names and
// spellings, the words a checksum list uses for it, its digest, its cost and its digestor
// class. The hash types, the checksum reader's tags and file-name words, the command line's
// --type names, the pipeline's costs and the factory all derive from these rows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string_view>

// The case of the hexadecimal text a digestor produces.
enum HashTextCase : int { hcNone, hcUpper, hcLower };

// One row per algorithm in ordinal order: the hash type, the digestor class (the factory,
// digestor_errors.cpp), then the columns of AlgorithmInfo below. The ordinals follow the rows and
// keep their values (settings and logs store sets of them), so a new algorithm is appended
// as a new last row.
// clang-format off
#define DIGESTOR_ALGORITHMS(ROW)                                                                        \
  ROW(htCRC32, Crc32Digestor,                                                                          \
      .name = "CRC32", .row_name = "CRC32", .tag = "CRC32", .aliases = "CRC-32", .type_aliases = "crc", \
      .file_words = "sfv crc crc32", .family = "CRC",                                                  \
      .digest_size = 4, .text_case = hcUpper, .megabytes_per_second = 20000, .preference = 1)         \
  ROW(htMD2, Md2Digestor,                                                                              \
      .name = "MD2", .row_name = "MD2", .tag = "MD2", .aliases = "MD-2",                               \
      .file_words = "md2 MD2SUMS",                                                                     \
      .digest_size = 16, .text_case = hcLower, .megabytes_per_second = 10, .preference = 10)          \
  ROW(htMD4, DigestorMD4,                                                                              \
      .name = "MD4", .row_name = "MD4", .tag = "MD4", .aliases = "MD-4",                               \
      .file_words = "md4 md4sum MD4SUMS",                                                              \
      .digest_size = 16, .text_case = hcLower, .megabytes_per_second = 1100, .preference = 7)         \
  ROW(htMD5, DigestorMD5,                                                                              \
      .name = "MD5", .row_name = "MD5", .tag = "MD5", .aliases = "MD-5",                               \
      .file_words = "md5 md5sum MD5SUMS MD5SUM",                                                       \
      .digest_size = 16, .text_case = hcLower, .megabytes_per_second = 650, .preference = 2,          \
      .strength = 12)                                                                                   \
  ROW(htSHA1, DigestorSHA1,                                                                            \
      .name = "SHA1", .row_name = "SHA1", .tag = "SHA1", .aliases = "SHA-1", .type_aliases = "sha160", \
      .file_words = "sha1 sha1sum SHA1SUMS SHA1SUM",                                                   \
      .digest_size = 20, .text_case = hcLower, .megabytes_per_second = 1500, .preference = 3,         \
      .strength = 10)                                                                                   \
  ROW(htSHA256, DigestorSHA256,                                                                        \
      .name = "SHA256", .row_name = "SHA256", .tag = "SHA256", .aliases = "SHA-256 SHA2-256",          \
      .file_words = "sha256 sha256sum SHA256SUMS SHA256SUM", .family = "SHA2",                         \
      .digest_size = 32, .text_case = hcUpper, .megabytes_per_second = 1450, .preference = 4,         \
      .strength = 6)                                                                                    \
  ROW(htSHA512, DigestorSHA512,                                                                        \
      .name = "SHA512", .row_name = "SHA512", .tag = "SHA512", .aliases = "SHA-512 SHA2-512",          \
      .file_words = "sha512 sha512sum SHA512SUMS SHA512SUM", .family = "SHA2",                         \
      .digest_size = 64, .text_case = hcUpper, .megabytes_per_second = 560, .preference = 5,          \
      .strength = 1)                                                                                    \
  ROW(htRIPEMD128, DigestorRIPEMD128,                                                                  \
      .name = "RipeMD128", .row_name = "RMD128", .tag = "RMD128",                                      \
      .aliases = "RIPEMD128 RIPEMD-128 RMD-128", .file_words = "rmd128 ripemd128",                     \
      .digest_size = 16, .text_case = hcUpper, .megabytes_per_second = 630, .preference = 9)          \
  ROW(htRIPEMD160, DigestorRIPEMD160,                                                                  \
      .name = "RipeMD160", .row_name = "RMD160", .tag = "RMD160",                                      \
      .aliases = "RIPEMD160 RIPEMD-160 RMD-160", .file_words = "rmd160 ripemd160 rmd",                 \
      .digest_size = 20, .text_case = hcUpper, .megabytes_per_second = 400, .preference = 8,          \
      .strength = 11)                                                                                   \
  ROW(htED2K, Ed2kDigestor,                                                                            \
      .name = "ED2K", .row_name = "ED2K", .tag = "ED2K", .aliases = "EDONKEY",                         \
      .file_words = "ed2k emulecollection",                                                            \
      .digest_size = 16, .text_case = hcLower, .megabytes_per_second = 1100, .preference = 6)         \
  ROW(htSHA224, DigestorSHA224,                                                                        \
      .name = "SHA224", .row_name = "SHA224", .tag = "SHA224", .aliases = "SHA-224 SHA2-224",          \
      .file_words = "sha224 sha224sum SHA224SUMS", .family = "SHA2",                                   \
      .digest_size = 28, .text_case = hcLower, .megabytes_per_second = 1450, .preference = 11,        \
      .strength = 9)                                                                                    \
  ROW(htSHA384, DigestorSHA384,                                                                        \
      .name = "SHA384", .row_name = "SHA384", .tag = "SHA384", .aliases = "SHA-384 SHA2-384",          \
      .file_words = "sha384 sha384sum SHA384SUMS", .family = "SHA2",                                   \
      .digest_size = 48, .text_case = hcLower, .megabytes_per_second = 560, .preference = 12,         \
      .strength = 4)                                                                                    \
  ROW(htSHA3_256, DigestorSHA3_256,                                                                    \
      .name = "SHA3-256", .row_name = "SHA3_256", .tag = "SHA3-256", .aliases = "SHA3_256",            \
      .file_words = "sha3-256 sha3_256 SHA3-256SUMS", .family = "SHA3",                                \
      .digest_size = 32, .text_case = hcLower, .megabytes_per_second = 400, .preference = 13,         \
      .strength = 5)                                                                                    \
  ROW(htSHA3_512, DigestorSHA3_512,                                                                    \
      .name = "SHA3-512", .row_name = "SHA3_512", .tag = "SHA3-512", .aliases = "SHA3_512",            \
      .file_words = "sha3-512 sha3_512 SHA3-512SUMS", .family = "SHA3",                                \
      .digest_size = 64, .text_case = hcLower, .megabytes_per_second = 220, .preference = 14,         \
      .strength = 2)                                                                                    \
  ROW(htBLAKE2b, DigestorBLAKE2b,                                                                      \
      .name = "BLAKE2b", .row_name = "BLAKE2B", .tag = "BLAKE2b", .aliases = "BLAKE2b-512 BLAKE2b512", \
      .type_aliases = "b2", .tag_aliases = "BLAKE2", .file_words = "b2 blake2b b2sum B2SUMS",          \
      .family = "BLAKE2b",                                                                              \
      .digest_size = 64, .text_case = hcLower, .megabytes_per_second = 800, .preference = 15,         \
      .strength = 3)                                                                                    \
  ROW(htBLAKE2s, DigestorBLAKE2s,                                                                      \
      .name = "BLAKE2s", .row_name = "BLAKE2S", .tag = "BLAKE2s", .aliases = "BLAKE2s-256 BLAKE2s256", \
      .file_words = "blake2s", .family = "BLAKE2s",                                                    \
      .digest_size = 32, .text_case = hcLower, .megabytes_per_second = 500, .preference = 16,         \
      .strength = 8)                                                                                    \
  ROW(htBLAKE3, Blake3Digestor,                                                                        \
      .name = "BLAKE3", .row_name = "BLAKE3", .tag = "BLAKE3", .type_aliases = "b3",                   \
      .file_words = "b3 blake3 b3sum B3SUMS",                                                          \
      .digest_size = 32, .text_case = hcLower, .megabytes_per_second = 1000, .preference = 17,        \
      .strength = 7)                                                                                    \
  ROW(htXXH3, DigestorXXH3,                                                                            \
      .name = "XXH3", .row_name = "XXH3", .tag = "XXH3", .aliases = "XXH3_64 XXH3-64",                 \
      .file_words = "xxh3", .family = "XXH",                                                           \
      .digest_size = 8, .text_case = hcLower, .megabytes_per_second = 20000, .preference = 20)        \
  ROW(htXXH128, DigestorXXH128,                                                                        \
      .name = "XXH128", .row_name = "XXH128", .tag = "XXH128", .aliases = "XXH3_128",                  \
      .file_words = "xxh128", .family = "XXH",                                                         \
      .digest_size = 16, .text_case = hcLower, .megabytes_per_second = 20000, .preference = 21)       \
  ROW(htXXH32, DigestorXXH32,                                                                          \
      .name = "XXH32", .row_name = "XXH32", .tag = "XXH32",                                            \
      .file_words = "xxh32", .family = "XXH",                                                          \
      .digest_size = 4, .text_case = hcLower, .megabytes_per_second = 7000, .preference = 22)         \
  ROW(htXXH64, DigestorXXH64,                                                                          \
      .name = "XXH64", .row_name = "XXH64", .tag = "XXH64", .tag_aliases = "XXH",                      \
      .file_words = "xxh64", .family = "XXH",                                                          \
      .digest_size = 8, .text_case = hcLower, .megabytes_per_second = 14000, .preference = 19)        \
  ROW(htBLAKE2b256, Blake2b256Digestor,                                                                \
      .name = "BLAKE2b-256", .row_name = "BLAKE2B256", .tag = "BLAKE2b-256", .aliases = "BLAKE2b256",  \
      .type_aliases = "b2-256", .file_words = "blake2b-256 b2-256", .family = "BLAKE2b",               \
      .digest_size = 32, .text_case = hcLower, .megabytes_per_second = 750, .preference = 18)
// clang-format on

#define DIGESTOR_ALGORITHM_TYPE(Type, Class, ...) Type,
enum HashType : int { htNone = 0, DIGESTOR_ALGORITHMS(DIGESTOR_ALGORITHM_TYPE) };
#undef DIGESTOR_ALGORITHM_TYPE

// The columns. Words are blank-separated; every text is a literal, so name, row_name and tag
// end in a NUL and their data() is a C string as well.
struct AlgorithmInfo {
  HashType type = htNone;
  std::string_view name{};          // the stored name: settings, log columns, lists ("RipeMD160")
  std::string_view row_name{};      // the suffix of the window's row controls ("RMD128")
  std::string_view tag{};           // the tag of a tagged (BSD) line as coreutils or rhash writes it
  std::string_view aliases{};       // further spellings of both --type and a tagged line's tag
  std::string_view type_aliases{};  // spellings --type alone takes ("b2")
  std::string_view tag_aliases{};   // spellings only a tagged line uses, too vague for --type ("XXH")
  std::string_view file_words{};    // words a checksum file's name holds for it ("sha256", "sfv")
  std::string_view family{};        // algorithms a list's name may stand for together ("SHA2"); "" none
  int digest_size = 0;              // bytes
  HashTextCase text_case = hcNone;
  int megabytes_per_second = 0;  // one core (bench_digestors): the relative cost in the pipeline
  // The rank among the candidates of one line that match the same file, the more common
  // algorithm first, and so the order in which a digest's candidates are tried: 1, 2, ...
  int preference = 0;
  // The rank among several digests a list gives one file, the strongest first; 0: ranked
  // after all of those, by preference.
  int strength = 0;
};

#define DIGESTOR_ALGORITHM_INFO(Type, Class, ...) AlgorithmInfo{.type = Type, __VA_ARGS__},
// Row 0 is htNone's, with empty texts.
inline constexpr AlgorithmInfo kAlgorithms[] = {AlgorithmInfo{.name = "", .row_name = "", .tag = ""},
                                                DIGESTOR_ALGORITHMS(DIGESTOR_ALGORITHM_INFO)};
#undef DIGESTOR_ALGORITHM_INFO

inline constexpr int kAlgorithmCount = static_cast<int>(std::size(kAlgorithms)) - 1;  // htNone left out

// The row of a type; htNone's for values outside the table.
constexpr const AlgorithmInfo& HashTypeInfo(HashType type) {
  return kAlgorithms[type > htNone && type <= kAlgorithmCount ? type : htNone];
}

// Calls body(word) for each blank-separated word of words.
template <typename Body>
constexpr void ForEachWord(std::string_view words, Body&& body) {
  while (!words.empty()) {
    const std::size_t start = words.find_first_not_of(' ');
    if (start == std::string_view::npos) return;
    words.remove_prefix(start);
    const std::size_t end = std::min(words.find(' '), words.size());
    body(words.substr(0, end));
    words.remove_prefix(end);
  }
}

// Whether two --type spellings are one: ASCII case, "-", "_" and blanks do not count, so
// "SHA-256", "sha_256" and "Sha256" are one name.
constexpr bool SameTypeName(std::string_view a, std::string_view b) {
  auto next = [](std::string_view text, std::size_t& at) -> int {
    while (at < text.size() && (text[at] == '-' || text[at] == '_' || text[at] == ' ')) ++at;
    if (at == text.size()) return -1;
    const char c = text[at++];
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : static_cast<unsigned char>(c);
  };
  std::size_t i = 0;
  std::size_t j = 0;
  for (;;) {
    const int x = next(a, i);
    if (x != next(b, j)) return false;
    if (x < 0) return true;
  }
}

// Calls body(spelling) for each spelling --type takes for the row: its name, its tag, its
// aliases and its type aliases.
template <typename Body>
constexpr void ForEachTypeName(const AlgorithmInfo& row, Body&& body) {
  body(row.name);
  body(row.tag);
  ForEachWord(row.aliases, body);
  ForEachWord(row.type_aliases, body);
}

// The type --type means by a spelling (see SameTypeName); nothing for a spelling no row has.
constexpr std::optional<HashType> FindHashTypeByTypeName(std::string_view spelling) {
  for (int t = 1; t <= kAlgorithmCount; ++t) {
    bool found = false;
    ForEachTypeName(kAlgorithms[t], [&](std::string_view name) { found = found || SameTypeName(name, spelling); });
    if (found) return static_cast<HashType>(t);
  }
  return std::nullopt;
}

namespace algorithm_table_detail {
constexpr bool RowsAreSound() {
  for (int t = 0; t <= kAlgorithmCount; ++t) {
    const AlgorithmInfo& row = kAlgorithms[t];
    if (row.type != t) return false;  // rows in ordinal order
    // The texts handed on as C strings end where the view does.
    for (std::string_view text : {row.name, row.row_name, row.tag})
      if (!text.data() || text.data()[text.size()] != '\0' || text.empty() != (t == htNone)) return false;
    if (t == htNone) continue;
    if (row.digest_size <= 0 || row.digest_size > 64 || row.text_case == hcNone || row.megabytes_per_second <= 0)
      return false;
    // Each preference rank is one row's; each strength too.
    for (int u = 1; u < t; ++u)
      if (kAlgorithms[u].preference == row.preference || (row.strength && kAlgorithms[u].strength == row.strength))
        return false;
    if (row.preference < 1 || row.preference > kAlgorithmCount) return false;
  }
  return true;
}
// No --type spelling of a row is one of another row's.
constexpr bool TypeNamesAreUnique() {
  for (int t = 1; t <= kAlgorithmCount; ++t) {
    bool clash = false;
    ForEachTypeName(kAlgorithms[t], [&](std::string_view name) {
      const std::optional<HashType> owner = FindHashTypeByTypeName(name);
      clash = clash || !owner || *owner != t;
    });
    if (clash) return false;
  }
  return true;
}
}  // namespace algorithm_table_detail
static_assert(algorithm_table_detail::RowsAreSound());
static_assert(algorithm_table_detail::TypeNamesAreUnique());
