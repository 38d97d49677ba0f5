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

std::vector<std::string_view> Words(std::string_view Text) {
  std::vector<std::string_view> Result;
  ForEachWord(Text, [&](std::string_view W) { Result.push_back(W); });
  return Result;
}

std::vector<std::string_view> Words(std::string_view First, std::string_view Second) {
  std::vector<std::string_view> Result = Words(First);
  ForEachWord(Second, [&](std::string_view W) { Result.push_back(W); });
  return Result;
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
  static const std::deque<ReaderRow> Rows = [] {
    std::vector<const AlgorithmInfo*> Computed;
    ForEachHashType([&](THashType T) { Computed.push_back(&HashTypeInfo(T)); });
    std::sort(Computed.begin(), Computed.end(),
              [](const AlgorithmInfo* L, const AlgorithmInfo* R) { return L->preference < R->preference; });
    std::deque<ReaderRow> Result;
    for (const AlgorithmInfo* A : Computed)
      Result.push_back({{A->tag.data(), A->type, A->family, 2 * A->digest_size},
                        Words(A->aliases, A->tag_aliases),
                        Words(A->file_words)});
    for (const UnsupportedAlgorithm& U : UnsupportedAlgorithms)
      Result.push_back({{U.Name, htNone, U.Family, U.HexDigits}, Words(U.Tags), Words(U.FileNames)});
    return Result;
  }();
  return Rows;
}

const ChecksumAlgorithm* FindRowByName(std::string_view Name) {
  for (const ReaderRow& R : Algorithms())
    if (AsciiEqualNoCase(Name, R.Algorithm.Name)) return &R.Algorithm;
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

std::string ShortenedName(THashType Full, int Bits) {
  char Number[16];
  const auto [End, Error] = std::to_chars(Number, Number + sizeof Number, Bits);
  (void)Error;  // a few digits always fit
  std::string Name(HashTypeInfo(Full).tag);
  Name += '-';
  Name.append(Number, End);
  return Name;
}

// A deque, as its rows never move: the rows' names point into them.
const std::deque<ShortenedAlgorithm>& ShortenedAlgorithms() {
  static const std::deque<ShortenedAlgorithm> Rows = [] {
    std::deque<ShortenedAlgorithm> Result;
    for (const THashType Full : ShortenedFamilies)
      for (int Bits = 8; Bits < 8 * HashTypeDigestSizes[Full]; Bits += 8) {
        std::string Name = ShortenedName(Full, Bits);
        if (FindRowByName(Name)) continue;
        ShortenedAlgorithm& S = Result.emplace_back(ShortenedAlgorithm{Full, std::move(Name), {}});
        S.Row = {S.Name.c_str(), htNone, HashTypeInfo(Full).family, Bits / 4};
      }
    return Result;
  }();
  return Rows;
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
  static const std::vector<NameWord> Result = [] {
    std::vector<NameWord> Words_;
    auto Add = [&](std::string_view Spelling, const ChecksumAlgorithm* A, std::string_view Family) {
      std::string Word = AsciiLowered(Spelling);
      for (const std::string_view Sum : {"sums", "sum"})
        if (Word.size() > Sum.size() + 1 && std::string_view(Word).ends_with(Sum)) {
          Word.resize(Word.size() - Sum.size());
          break;
        }
      for (const NameWord& W : Words_)
        if (W.Word == Word) return;
      Words_.push_back({std::move(Word), A, Family});
    };
    for (const FamilyWord& F : FamilyWords) Add(F.Word, nullptr, F.Family);
    for (const ReaderRow& R : Algorithms()) {
      const ChecksumAlgorithm* A = &R.Algorithm;
      Add(A->Name, A, A->Family);
      for (const std::string_view W : R.Tags) Add(W, A, A->Family);
      for (const std::string_view W : R.FileNames) Add(W, A, A->Family);
    }
    std::stable_sort(Words_.begin(), Words_.end(),
                     [](const NameWord& L, const NameWord& R) { return L.Word.size() > R.Word.size(); });
    return Words_;
  }();
  return Result;
}

}  // namespace

const ChecksumAlgorithm* FindChecksumAlgorithmByTag(std::string_view Tag) {
  // Looked up once a line: every spelling in lower case, sorted, the rows' own names before
  // the shortened lengths where two rows share a spelling (the first one added stays).
  using TagEntry = std::pair<std::string, const ChecksumAlgorithm*>;
  static const std::vector<TagEntry> Tags = [] {
    std::vector<TagEntry> Result;
    auto Add = [&](std::string_view Word, const ChecksumAlgorithm* A) { Result.emplace_back(AsciiLowered(Word), A); };
    for (const ReaderRow& R : Algorithms()) {
      Add(R.Algorithm.Name, &R.Algorithm);
      for (const std::string_view W : R.Tags) Add(W, &R.Algorithm);
    }
    for (const ShortenedAlgorithm& S : ShortenedAlgorithms()) Add(S.Row.Name, &S.Row);
    std::stable_sort(Result.begin(), Result.end(),
                     [](const TagEntry& L, const TagEntry& R) { return L.first < R.first; });
    Result.erase(std::unique(Result.begin(), Result.end(),
                             [](const TagEntry& L, const TagEntry& R) { return L.first == R.first; }),
                 Result.end());
    return Result;
  }();
  if (Tag.empty() || Tag.size() > 32) return nullptr;
  const std::string Key = AsciiLowered(Tag);
  const auto Found = std::lower_bound(Tags.begin(), Tags.end(), Key,
                                      [](const TagEntry& E, const std::string& K) { return E.first < K; });
  return Found != Tags.end() && Found->first == Key ? Found->second : nullptr;
}

ChecksumNameMatch MatchChecksumFileName(std::string_view FileName) {
  const std::size_t Slash = FileName.rfind('/');
  const std::string Name = AsciiLowered(Slash == std::string_view::npos ? FileName : FileName.substr(Slash + 1));
  const std::string_view View(Name);
  for (const NameWord& W : NameWords()) {
    // The last place the word stands as a word of its own: an extension is the most telling.
    for (std::size_t At = View.rfind(W.Word); At != std::string_view::npos;
         At = At > 0 ? View.rfind(W.Word, At - 1) : std::string_view::npos) {
      if (At > 0 && IsAsciiAlnum(View[At - 1])) continue;
      std::size_t End = At + W.Word.size();
      if (View.substr(End).starts_with("sums"))
        End += 4;
      else if (View.substr(End).starts_with("sum"))
        End += 3;
      if (End < View.size() && IsAsciiAlnum(View[End])) continue;
      ChecksumNameMatch Match;
      Match.Algorithm = W.Algorithm;
      Match.Family = W.Family;
      Match.Extension = End == View.size() && At > 1 && View[At - 1] == '.';
      return Match;
    }
  }
  return {};
}

const ChecksumAlgorithm* FindChecksumAlgorithmByFileName(std::string_view FileName) {
  return MatchChecksumFileName(FileName).Algorithm;
}

ChecksumFamilyPick PickByFileName(const ChecksumNameMatch& Match, int HexDigits) {
  ChecksumFamilyPick Pick;
  if (Match.Algorithm && Match.Algorithm->HexDigits == HexDigits) {
    if (Match.Algorithm->Type != htNone)
      Pick.Types.Include(Match.Algorithm->Type);
    else
      Pick.Unsupported = Match.Algorithm;
    return Pick;
  }
  if (Match.Family.empty()) return Pick;
  auto Consider = [&](const ChecksumAlgorithm& A) {
    if (Match.Family != A.Family || A.HexDigits != HexDigits) return;
    if (A.Type != htNone)
      Pick.Types.Include(A.Type);
    else if (!Pick.Unsupported)
      Pick.Unsupported = &A;
  };
  for (const ReaderRow& R : Algorithms()) Consider(R.Algorithm);
  for (const ShortenedAlgorithm& S : ShortenedAlgorithms()) Consider(S.Row);
  if (!Pick.Types.IsEmpty()) Pick.Unsupported = nullptr;
  return Pick;
}

const ChecksumAlgorithm* FindShortenedChecksumAlgorithm(THashType Full, int HexDigits) {
  for (const THashType F : ShortenedFamilies)
    if (F == Full && HexDigits < DigestHexLength(Full))
      if (const ChecksumAlgorithm* A = FindRowByName(ShortenedName(Full, HexDigits * 4))) return A;
  for (const ShortenedAlgorithm& S : ShortenedAlgorithms())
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
  THashType Best = htNone;
  ForEachHashType([&](THashType T) {
    if (Matched.Contains(T) && (Best == htNone || HashTypeInfo(T).preference < HashTypeInfo(Best).preference)) Best = T;
  });
  return Best;
}

THashType StrongestType(THashTypes Types) {
  // The ranked ones first, the strongest of them; the others by preference.
  THashType Best = htNone;
  ForEachHashType([&](THashType T) {
    const int Strength = HashTypeInfo(T).strength;
    if (Types.Contains(T) && Strength > 0 && (Best == htNone || Strength < HashTypeInfo(Best).strength)) Best = T;
  });
  return Best != htNone ? Best : PreferredMatch(Types);
}
