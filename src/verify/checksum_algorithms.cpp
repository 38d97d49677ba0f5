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
  const char* Name;
  std::string_view Tags;
  std::string_view FileNames;
  std::string_view Family;
  int HexDigits;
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
  ChecksumAlgorithm Algorithm;
  std::vector<std::string_view> Tags;       // further spellings of the tag
  std::vector<std::string_view> FileNames;  // words a checksum file's name holds
};

// The algorithms Digestor computes in the order of their preference, which is the order of
// preference among several matching candidates and so the order in which a digest's
// candidates are tried; then those it does not compute. A deque, as its rows never move.
const std::deque<ReaderRow>& Algorithms() {
  static const std::deque<ReaderRow> rows = [] {
    std::vector<const AlgorithmInfo*> computed;
    ForEachHashType([&](THashType t) { computed.push_back(&HashTypeInfo(t)); });
    std::sort(computed.begin(), computed.end(),
              [](const AlgorithmInfo* l, const AlgorithmInfo* r) { return l->preference < r->preference; });
    std::deque<ReaderRow> result;
    for (const AlgorithmInfo* a : computed)
      result.push_back({{a->tag.data(), a->type, a->family, 2 * a->digest_size},
                        Words(a->aliases, a->tag_aliases),
                        Words(a->file_words)});
    for (const UnsupportedAlgorithm& u : UnsupportedAlgorithms)
      result.push_back({{u.Name, htNone, u.Family, u.HexDigits}, Words(u.Tags), Words(u.FileNames)});
    return result;
  }();
  return rows;
}

const ChecksumAlgorithm* FindRowByName(std::string_view name) {
  for (const ReaderRow& r : Algorithms())
    if (AsciiEqualNoCase(name, r.Algorithm.Name)) return &r.Algorithm;
  return nullptr;
}

// BLAKE2 shortened to N bits (b2sum -l N: N a multiple of 8 below the full length), tagged
// "BLAKE2b-N". A length Digestor computes is a row of the algorithm table; each other one is
// a row of its own that refuses its lines by their true name instead of as a digest of a
// wrong length. The family of the shortened rows is the full algorithm's, named by its tag.
const THashType ShortenedFamilies[] = {htBLAKE2b, htBLAKE2s};

struct ShortenedAlgorithm {
  THashType Full;
  std::string Name;
  ChecksumAlgorithm Row;  // named by Name
};

std::string ShortenedName(THashType full, int bits) {
  char number[16];
  const auto [End, Error] = std::to_chars(number, number + sizeof number, bits);
  (void)Error;  // a few digits always fit
  std::string name(HashTypeInfo(full).tag);
  name += '-';
  name.append(number, End);
  return name;
}

// A deque, as its rows never move: the rows' names point into them.
const std::deque<ShortenedAlgorithm>& ShortenedAlgorithms() {
  static const std::deque<ShortenedAlgorithm> rows = [] {
    std::deque<ShortenedAlgorithm> result;
    for (const THashType full : ShortenedFamilies)
      for (int bits = 8; bits < 8 * kHashTypeDigestSizes[full]; bits += 8) {
        std::string name = ShortenedName(full, bits);
        if (FindRowByName(name)) continue;
        ShortenedAlgorithm& s = result.emplace_back(ShortenedAlgorithm{full, std::move(name), {}});
        s.Row = {s.Name.c_str(), htNone, HashTypeInfo(full).family, bits / 4};
      }
    return result;
  }();
  return rows;
}

// Words of a list's name that stand for a family only: the length of each line picks the
// member (".xxh": XXH32, XXH64 and XXH3, XXH128; ".sha3": SHA3-256, SHA3-512).
struct FamilyWord {
  const char* Word;
  std::string_view Family;
};
const FamilyWord FamilyWords[] = {{"xxh", "XXH"}, {"xxhsum", "XXH"}, {"sha3", "SHA3"}, {"sha2", "SHA2"}};

struct NameWord {
  std::string Word;  // lower case
  const ChecksumAlgorithm* Algorithm;
  std::string_view Family;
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
        if (w.Word == word) return;
      words.push_back({std::move(word), a, family});
    };
    for (const FamilyWord& f : FamilyWords) add(f.Word, nullptr, f.Family);
    for (const ReaderRow& r : Algorithms()) {
      const ChecksumAlgorithm* a = &r.Algorithm;
      add(a->Name, a, a->Family);
      for (const std::string_view w : r.Tags) add(w, a, a->Family);
      for (const std::string_view w : r.FileNames) add(w, a, a->Family);
    }
    std::stable_sort(words.begin(), words.end(),
                     [](const NameWord& l, const NameWord& r) { return l.Word.size() > r.Word.size(); });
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
      add(r.Algorithm.Name, &r.Algorithm);
      for (const std::string_view w : r.Tags) add(w, &r.Algorithm);
    }
    for (const ShortenedAlgorithm& s : ShortenedAlgorithms()) add(s.Row.Name, &s.Row);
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
    for (std::size_t at = view.rfind(w.Word); at != std::string_view::npos;
         at = at > 0 ? view.rfind(w.Word, at - 1) : std::string_view::npos) {
      if (at > 0 && IsAsciiAlnum(view[at - 1])) continue;
      std::size_t end = at + w.Word.size();
      if (view.substr(end).starts_with("sums"))
        end += 4;
      else if (view.substr(end).starts_with("sum"))
        end += 3;
      if (end < view.size() && IsAsciiAlnum(view[end])) continue;
      ChecksumNameMatch match;
      match.Algorithm = w.Algorithm;
      match.Family = w.Family;
      match.Extension = end == view.size() && at > 1 && view[at - 1] == '.';
      return match;
    }
  }
  return {};
}

const ChecksumAlgorithm* FindChecksumAlgorithmByFileName(std::string_view file_name) {
  return MatchChecksumFileName(file_name).Algorithm;
}

ChecksumFamilyPick PickByFileName(const ChecksumNameMatch& match, int HexDigits) {
  ChecksumFamilyPick pick;
  if (match.Algorithm && match.Algorithm->HexDigits == HexDigits) {
    if (match.Algorithm->Type != htNone)
      pick.Types.Include(match.Algorithm->Type);
    else
      pick.Unsupported = match.Algorithm;
    return pick;
  }
  if (match.Family.empty()) return pick;
  auto consider = [&](const ChecksumAlgorithm& a) {
    if (match.Family != a.Family || a.HexDigits != HexDigits) return;
    if (a.Type != htNone)
      pick.Types.Include(a.Type);
    else if (!pick.Unsupported)
      pick.Unsupported = &a;
  };
  for (const ReaderRow& r : Algorithms()) consider(r.Algorithm);
  for (const ShortenedAlgorithm& s : ShortenedAlgorithms()) consider(s.Row);
  if (!pick.Types.IsEmpty()) pick.Unsupported = nullptr;
  return pick;
}

const ChecksumAlgorithm* FindShortenedChecksumAlgorithm(THashType full, int hex_digits) {
  for (const THashType f : ShortenedFamilies)
    if (f == full && hex_digits < DigestHexLength(full))
      if (const ChecksumAlgorithm* a = FindRowByName(ShortenedName(full, hex_digits * 4))) return a;
  for (const ShortenedAlgorithm& s : ShortenedAlgorithms())
    if (s.Full == full && s.Row.HexDigits == hex_digits) return &s.Row;
  return nullptr;
}

int DigestHexLength(THashType type) {
  if (type < kFirstHashType || type > kLastHashType) return 0;
  return 2 * kHashTypeDigestSizes[type];
}

THashTypes HashTypesOfDigestLength(int HexDigits) {
  THashTypes Result;
  ForEachHashType([&](THashType t) {
    if (DigestHexLength(t) == HexDigits) Result.Include(t);
  });
  return Result;
}

THashType PreferredMatch(THashTypes matched) {
  THashType best = htNone;
  ForEachHashType([&](THashType t) {
    if (matched.Contains(t) && (best == htNone || HashTypeInfo(t).preference < HashTypeInfo(best).preference)) best = t;
  });
  return best;
}

THashType StrongestType(THashTypes types) {
  // The ranked ones first, the strongest of them; the others by preference.
  THashType best = htNone;
  ForEachHashType([&](THashType t) {
    const int strength = HashTypeInfo(t).strength;
    if (types.Contains(t) && strength > 0 && (best == htNone || strength < HashTypeInfo(best).strength)) best = t;
  });
  return best != htNone ? best : PreferredMatch(types);
}
