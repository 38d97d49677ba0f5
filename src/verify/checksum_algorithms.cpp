#include "checksum_algorithms.h"

#include "ascii.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

// An algorithm Digestor does not compute, which a list may still name; its words are
// blank-separated, as the algorithm table's.
struct UnsupportedAlgorithm {
  const char* name;
  std::string_view tags;
  std::string_view file_names;
  std::string_view family;
  int hex_digits;
};
const UnsupportedAlgorithm UnsupportedAlgorithms[] = {
    {"SHA3-224", "SHA3_224", "sha3-224", "SHA3", 56},
    {"SHA3-384", "SHA3_384", "sha3-384", "SHA3", 96},
    {"SM3", "", "sm3", "", 64},
    {"CRC32C", "", "crc32c", "CRC", 8},
    {"TIGER", "TIGER2", "tiger", "", 48},
    {"TTH", "", "tth", "", 39},
    {"BTIH", "", "btih", "", 40},
    {"AICH", "", "aich", "", 32},
    {"WHIRLPOOL", "", "whirlpool", "", 128},
    {"GOST94", "GOST GOST94-CRYPTOPRO GOST-CRYPTOPRO", "gost94", "", 64},
    {"GOST12-256", "", "gost12-256", "GOST12", 64},
    {"GOST12-512", "", "gost12 gost12-512", "GOST12", 128},
    {"HAS-160", "HAS160", "has160", "", 40},
    {"SNEFRU-128", "SNEFRU128", "snefru128", "SNEFRU", 32},
    {"SNEFRU-256", "SNEFRU256", "snefru snefru256", "SNEFRU", 64},
    {"EDON-R256", "", "edonr256", "EDONR", 64},
    {"EDON-R512", "", "edonr edonr512", "EDONR", 128},
};

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> result;
  ForEachWord(text, [&](std::string_view w) { result.push_back(w); });
  return result;
}

std::vector<std::string_view> Words(std::string_view first, std::string_view second) {
  std::vector<std::string_view> result = Words(first);
  ForEachWord(second, [&](std::string_view w) { result.push_back(w); });
  return result;
}

// A row of the reader: its algorithm and every spelling of it.
struct ReaderRow {
  ChecksumAlgorithm algorithm;
  std::vector<std::string_view> tags;        // further spellings of the tag
  std::vector<std::string_view> file_names;  // words a checksum file's name holds
};

// The algorithms Digestor computes in the order of their preference, which is the order of
// preference among several matching candidates and so the order in which a digest's
// candidates are tried; then those it does not compute. A deque, as its rows never move.
const std::deque<ReaderRow>& Algorithms() {
  static const std::deque<ReaderRow> rows = [] {
    std::vector<const AlgorithmInfo*> computed;
    ForEachHashType([&](HashType t) { computed.push_back(&HashTypeInfo(t)); });
    std::sort(computed.begin(), computed.end(),
              [](const AlgorithmInfo* l, const AlgorithmInfo* r) { return l->preference < r->preference; });
    std::deque<ReaderRow> result;
    for (const AlgorithmInfo* a : computed)
      result.push_back({{a->tag.data(), a->type, a->family, 2 * a->digest_size},
                        Words(a->aliases, a->tag_aliases),
                        Words(a->file_words)});
    for (const UnsupportedAlgorithm& u : UnsupportedAlgorithms)
      result.push_back({{u.name, htNone, u.family, u.hex_digits}, Words(u.tags), Words(u.file_names)});
    return result;
  }();
  return rows;
}

const ChecksumAlgorithm* FindRowByName(std::string_view name) {
  for (const ReaderRow& r : Algorithms())
    if (AsciiEqualNoCase(name, r.algorithm.name)) return &r.algorithm;
  return nullptr;
}

// BLAKE2 shortened to N bits (b2sum -l N: N a multiple of 8 below the full length), tagged
// "BLAKE2b-N". A length Digestor computes is a row of the algorithm table; each other one is
// a row of its own that refuses its lines by their true name instead of as a digest of a
// wrong length. The family of the shortened rows is the full algorithm's, named by its tag.
const HashType ShortenedFamilies[] = {htBLAKE2b, htBLAKE2s};

struct ShortenedAlgorithm {
  HashType full;
  std::string name;
  ChecksumAlgorithm row;  // named by Name
};

std::string ShortenedName(HashType full, int bits) {
  char number[16];
  const auto [end, error] = std::to_chars(number, number + sizeof number, bits);
  (void)error;  // a few digits always fit
  std::string name(HashTypeInfo(full).tag);
  name += '-';
  name.append(number, end);
  return name;
}

// A deque, as its rows never move: the rows' names point into them.
const std::deque<ShortenedAlgorithm>& ShortenedAlgorithms() {
  static const std::deque<ShortenedAlgorithm> rows = [] {
    std::deque<ShortenedAlgorithm> result;
    for (const HashType full : ShortenedFamilies)
      for (int bits = 8; bits < 8 * kHashTypeDigestSizes[full]; bits += 8) {
        std::string name = ShortenedName(full, bits);
        if (FindRowByName(name)) continue;
        ShortenedAlgorithm& s = result.emplace_back(ShortenedAlgorithm{full, std::move(name), {}});
        s.row = {s.name.c_str(), htNone, HashTypeInfo(full).family, bits / 4};
      }
    return result;
  }();
  return rows;
}

// Words of a list's name that stand for a family only: the length of each line picks the
// member (".xxh": XXH32, XXH64 and XXH3, XXH128; ".sha3": SHA3-256, SHA3-512).
struct FamilyWord {
  const char* word;
  std::string_view family;
};
const FamilyWord FamilyWords[] = {{"xxh", "XXH"}, {"xxhsum", "XXH"}, {"sha3", "SHA3"}, {"sha2", "SHA2"}};

struct NameWord {
  std::string word;  // lower case
  const ChecksumAlgorithm* algorithm;
  std::string_view family;
};

// Every word a list's name may hold, the longest first. "SHA256SUMS" and "md5sum" are
// "sha256" and "md5": the "sum" or "sums" after a word is allowed anyway.
const std::vector<NameWord>& NameWords() {
  static const std::vector<NameWord> result = [] {
    std::vector<NameWord> words;
    auto add = [&](std::string_view spelling, const ChecksumAlgorithm* a, std::string_view family) {
      std::string word = AsciiLowered(spelling);
      for (const std::string_view sum : {"sums", "sum"})
        if (word.size() > sum.size() + 1 && std::string_view(word).ends_with(sum)) {
          word.resize(word.size() - sum.size());
          break;
        }
      for (const NameWord& w : words)
        if (w.word == word) return;
      words.push_back({std::move(word), a, family});
    };
    for (const FamilyWord& f : FamilyWords) add(f.word, nullptr, f.family);
    for (const ReaderRow& r : Algorithms()) {
      const ChecksumAlgorithm* a = &r.algorithm;
      add(a->name, a, a->family);
      for (const std::string_view w : r.tags) add(w, a, a->family);
      for (const std::string_view w : r.file_names) add(w, a, a->family);
    }
    std::stable_sort(words.begin(), words.end(),
                     [](const NameWord& l, const NameWord& r) { return l.word.size() > r.word.size(); });
    return words;
  }();
  return result;
}

}  // namespace

const ChecksumAlgorithm* FindChecksumAlgorithmByTag(std::string_view tag) {
  // Looked up once a line: every spelling in lower case, sorted, the rows' own names before
  // the shortened lengths where two rows share a spelling (the first one added stays).
  using TagEntry = std::pair<std::string, const ChecksumAlgorithm*>;
  static const std::vector<TagEntry> tags = [] {
    std::vector<TagEntry> result;
    auto add = [&](std::string_view word, const ChecksumAlgorithm* a) { result.emplace_back(AsciiLowered(word), a); };
    for (const ReaderRow& r : Algorithms()) {
      add(r.algorithm.name, &r.algorithm);
      for (const std::string_view w : r.tags) add(w, &r.algorithm);
    }
    for (const ShortenedAlgorithm& s : ShortenedAlgorithms()) add(s.row.name, &s.row);
    std::stable_sort(result.begin(), result.end(),
                     [](const TagEntry& l, const TagEntry& r) { return l.first < r.first; });
    result.erase(std::unique(result.begin(), result.end(),
                             [](const TagEntry& l, const TagEntry& r) { return l.first == r.first; }),
                 result.end());
    return result;
  }();
  if (tag.empty() || tag.size() > 32) return nullptr;
  const std::string key = AsciiLowered(tag);
  const auto found = std::lower_bound(tags.begin(), tags.end(), key,
                                      [](const TagEntry& e, const std::string& k) { return e.first < k; });
  return found != tags.end() && found->first == key ? found->second : nullptr;
}

ChecksumNameMatch MatchChecksumFileName(std::string_view file_name) {
  const std::size_t slash = file_name.rfind('/');
  const std::string name = AsciiLowered(slash == std::string_view::npos ? file_name : file_name.substr(slash + 1));
  const std::string_view view(name);
  for (const NameWord& w : NameWords()) {
    // The last place the word stands as a word of its own: an extension is the most telling.
    for (std::size_t at = view.rfind(w.word); at != std::string_view::npos;
         at = at > 0 ? view.rfind(w.word, at - 1) : std::string_view::npos) {
      if (at > 0 && IsAsciiAlnum(view[at - 1])) continue;
      std::size_t end = at + w.word.size();
      if (view.substr(end).starts_with("sums"))
        end += 4;
      else if (view.substr(end).starts_with("sum"))
        end += 3;
      if (end < view.size() && IsAsciiAlnum(view[end])) continue;
      ChecksumNameMatch match;
      match.algorithm = w.algorithm;
      match.family = w.family;
      match.extension = end == view.size() && at > 1 && view[at - 1] == '.';
      return match;
    }
  }
  return {};
}

const ChecksumAlgorithm* FindChecksumAlgorithmByFileName(std::string_view file_name) {
  return MatchChecksumFileName(file_name).algorithm;
}

ChecksumFamilyPick PickByFileName(const ChecksumNameMatch& match, int hex_digits) {
  ChecksumFamilyPick pick;
  if (match.algorithm && match.algorithm->hex_digits == hex_digits) {
    if (match.algorithm->type != htNone)
      pick.types.Include(match.algorithm->type);
    else
      pick.unsupported = match.algorithm;
    return pick;
  }
  if (match.family.empty()) return pick;
  auto consider = [&](const ChecksumAlgorithm& a) {
    if (match.family != a.family || a.hex_digits != hex_digits) return;
    if (a.type != htNone)
      pick.types.Include(a.type);
    else if (!pick.unsupported)
      pick.unsupported = &a;
  };
  for (const ReaderRow& r : Algorithms()) consider(r.algorithm);
  for (const ShortenedAlgorithm& s : ShortenedAlgorithms()) consider(s.row);
  if (!pick.types.IsEmpty()) pick.unsupported = nullptr;
  return pick;
}

const ChecksumAlgorithm* FindShortenedChecksumAlgorithm(HashType full, int hex_digits) {
  for (const HashType f : ShortenedFamilies)
    if (f == full && hex_digits < DigestHexLength(full))
      if (const ChecksumAlgorithm* a = FindRowByName(ShortenedName(full, hex_digits * 4))) return a;
  for (const ShortenedAlgorithm& s : ShortenedAlgorithms())
    if (s.full == full && s.row.hex_digits == hex_digits) return &s.row;
  return nullptr;
}

int DigestHexLength(HashType type) {
  if (type < kFirstHashType || type > kLastHashType) return 0;
  return 2 * kHashTypeDigestSizes[type];
}

HashTypeSet HashTypesOfDigestLength(int HexDigits) {
  HashTypeSet Result;
  ForEachHashType([&](HashType t) {
    if (DigestHexLength(t) == HexDigits) Result.Include(t);
  });
  return Result;
}

HashType PreferredMatch(HashTypeSet matched) {
  HashType best = htNone;
  ForEachHashType([&](HashType t) {
    if (matched.Contains(t) && (best == htNone || HashTypeInfo(t).preference < HashTypeInfo(best).preference)) best = t;
  });
  return best;
}

HashType StrongestType(HashTypeSet types) {
  // The ranked ones first, the strongest of them; the others by preference.
  HashType best = htNone;
  ForEachHashType([&](HashType t) {
    const int strength = HashTypeInfo(t).strength;
    if (types.Contains(t) && strength > 0 && (best == htNone || strength < HashTypeInfo(best).strength)) best = t;
  });
  return best != htNone ? best : PreferredMatch(types);
}
