#include "checksum_file.h"

#include "ascii.h"
#include "checksum_algorithms.h"
#include "checksum_file_texts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <optional>

// A line as one layout reads it, before its digest is checked against the types.
struct ParsedLine {
  std::string name;
  std::string hex;
  const ChecksumAlgorithm* tag = nullptr;  // the tagged layout's algorithm
  std::int64_t size = -1;
  int sum_form = 0;     // the sum layout: the blanks the line shows (ChecksumLineParser::sum_form_)
  HashTypeSet types{};  // set: the layout chose the types itself (several digests of one file)
  const ChecksumAlgorithm* unsupported = nullptr;  // the layout holds only digests Digestor lacks
};

void RegisterChecksumFileStrings() {
  RegisterResourceStrings({&schecksumfileempty, &snoproperchecksumlines, &simproperchecksumline,
                           &sunsupportedchecksumtype, &schecksumwronglength, &schecksumunknownlength,
                           &schecksumtypeconflict});
}

namespace {

using Index = std::ptrdiff_t;

// The reader's messages, translated.
std::string DecimalText(int value) {
  char text[16];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}
std::string ImproperLineText() { return Translated(simproperchecksumline); }
std::string UnsupportedTypeText(std::string_view algorithm) {
  return FillPlaceholders(Translated(sunsupportedchecksumtype), {algorithm});
}
std::string WrongLengthText(HashType type, int digits, int expected) {
  return FillPlaceholders(Translated(schecksumwronglength),
                          {HashTypeInfo(type).name, DecimalText(digits), DecimalText(expected)});
}
std::string UnknownLengthText(int digits) {
  return FillPlaceholders(Translated(schecksumunknownlength), {DecimalText(digits)});
}
std::string TypeConflictText(std::string_view tag, HashType forced) {
  return FillPlaceholders(Translated(schecksumtypeconflict), {tag, HashTypeInfo(forced).name});
}

// Shorter hexadecimal words are parts of names ("cafe babe.txt 1234abcd"), not digests.
constexpr Index kShortestDigest = 8;

// The bytes of Text from Position, Length of them (all the rest for a negative Length),
// clamped to the text: empty for a Position past its end.
std::string_view Mid(std::string_view text, Index position, Index length = -1) {
  const Index size = static_cast<Index>(text.size());
  if (position > size) return {};
  if (position < 0) {
    if (length < 0 || length + position >= size) return text;
    if (length + position <= 0) return {};
    length += position;
    position = 0;
  } else if (length < 0 || length > size - position) {
    length = size - position;
  }
  return text.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
}
std::string_view Left(std::string_view text, Index length) { return Mid(text, 0, length < 0 ? -1 : length); }
Index Size(std::string_view text) { return static_cast<Index>(text.size()); }
Index Find(std::string_view text, char c, Index from = 0) {
  const std::size_t at = text.find(c, static_cast<std::size_t>(from));
  return at == std::string_view::npos ? -1 : static_cast<Index>(at);
}
Index FindLast(std::string_view text, char c) {
  const std::size_t at = text.rfind(c);
  return at == std::string_view::npos ? -1 : static_cast<Index>(at);
}
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
  return true;
}
// The parts between the separators, empty ones too.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}
// A decimal number of digits only; nullopt when it does not fit.
std::optional<std::int64_t> ToInt64(std::string_view digits) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return c;
}
// "%XX" decoded as links write their names; a "%" with fewer than two bytes after it stays.
std::string PercentDecoded(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      result += static_cast<char>((HexValue(text[i + 1]) << 4) | HexValue(text[i + 2]));
      i += 2;
    } else {
      result += text[i];
    }
  }
  return result;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsTagChar(char c) { return IsAsciiAlnum(c) || c == '-' || c == '_'; }
bool AllHex(std::string_view text) {
  for (char c : text)
    if (!IsHex(c)) return false;
  return !text.empty();
}
bool AllAlnum(std::string_view text) {
  for (char c : text)
    if (!IsAsciiAlnum(c)) return false;
  return !text.empty();
}
bool AllDigits(std::string_view text) {
  for (char c : text)
    if (!IsDigit(c)) return false;
  return !text.empty();
}
Index HexRun(std::string_view text, Index from = 0) {
  Index i = std::max<Index>(from, 0);
  while (i < Size(text) && IsHex(text[static_cast<std::size_t>(i)])) ++i;
  return std::max<Index>(i - from, 0);
}
std::string_view TrimmedRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The escaped form of md5sum and its family: "\\" for a backslash, "\n" and "\r" for the
// line breaks; any other escape makes the line unreadable, as there.
std::optional<std::string> Unescape(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      result += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': result += '\\'; break;
      case 'n': result += '\n'; break;
      case 'r': result += '\r'; break;
      default: return std::nullopt;
    }
  }
  return result;
}

// "TAG (NAME) = DIGEST" as coreutils, rhash and xxhsum write it, blanks around the
// parentheses and "=" optional. Tag is the word before the "(" (any word, also one no
// algorithm has, such as openssl's "SHA2-512/256"), Name runs to the last ")" before the
// "=", so it may itself hold ") = ". nullopt for a line of another shape.
struct TaggedShape {
  std::string_view tag;
  std::string_view name;
  std::string_view digest;
};
std::optional<TaggedShape> SplitTagged(std::string_view body) {
  const Index open = Find(body, '(');
  const Index equals = FindLast(body, '=');
  if (open <= 0 || equals < open) return std::nullopt;
  TaggedShape shape;
  shape.tag = TrimmedRight(Left(body, open));
  if (shape.tag.empty()) return std::nullopt;
  for (char c : shape.tag)
    if (IsBlank(c)) return std::nullopt;
  Index digest_start = equals + 1;
  while (digest_start < Size(body) && IsBlank(body[static_cast<std::size_t>(digest_start)])) ++digest_start;
  shape.digest = Mid(body, digest_start);
  const std::string_view before_equals = TrimmedRight(Left(body, equals));
  if (!AllAlnum(shape.digest) || !before_equals.ends_with(')') || Size(before_equals) < open + 2) return std::nullopt;
  shape.name = Mid(before_equals, open + 1, Size(before_equals) - open - 2);
  return shape;
}

// The shape's algorithm; Known false for a tag no algorithm has (an improper line).
std::optional<ParsedLine> ParseTagged(const TaggedShape& shape, bool& known) {
  known = false;
  for (char c : shape.tag)
    if (!IsTagChar(c)) return std::nullopt;
  const ChecksumAlgorithm* algorithm = FindChecksumAlgorithmByTag(shape.tag);
  if (!algorithm) return std::nullopt;
  known = true;
  // Digests of algorithms Digestor lacks may be base32 (rhash's TTH and AICH).
  if ((algorithm->type != htNone && !AllHex(shape.digest)) || shape.name.empty()) return std::nullopt;
  return ParsedLine{std::string(shape.name), std::string(shape.digest), algorithm};
}

// "HEX  NAME", "HEX *NAME" (binary marker) or "HEX NAME", as coreutils reads them: the
// first line of a list that has one of these forms decides it for the whole list. A list
// of "HEX NAME" lines keeps a name's leading blank or "*"; a list of the other two takes
// no line with one blank. Every character after the separator belongs to the name, its
// trailing blanks too.
std::optional<ParsedLine> ParseSum(std::string_view body, int sum_form) {
  const Index digits = HexRun(body);
  if (digits < kShortestDigest || digits >= Size(body) || !IsBlank(body[static_cast<std::size_t>(digits)]))
    return std::nullopt;
  const std::string_view rest = Mid(body, digits + 1);
  if (rest.empty()) return std::nullopt;
  ParsedLine line;
  line.hex = Left(body, digits);
  if (rest.size() == 1 || (rest[0] != ' ' && rest[0] != '*')) {
    if (sum_form == 1) return std::nullopt;
    line.sum_form = 2;
    line.name = rest;
  } else if (sum_form == 2) {
    line.sum_form = 2;
    line.name = rest;
  } else {
    line.sum_form = 1;
    line.name = rest.substr(1);
  }
  return line;
}

// "NAME HEX": the digest is the last word; the name may hold blanks. The blanks around the
// digest separate it.
std::optional<ParsedLine> ParseSFV(std::string_view line) {
  const std::string_view body = TrimmedRight(line);
  Index blank = Size(body) - 1;
  while (blank >= 0 && !IsBlank(body[static_cast<std::size_t>(blank)])) --blank;
  if (blank <= 0) return std::nullopt;
  const std::string_view hex = Mid(body, blank + 1);
  const std::string_view name = TrimmedRight(Left(body, blank));
  if (Size(hex) < kShortestDigest || !AllHex(hex) || name.empty()) return std::nullopt;
  return ParsedLine{std::string(name), std::string(hex)};
}

// md5deep -z and its family: "SIZE  HEX  NAME", the size right-aligned in ten columns.
std::optional<ParsedLine> ParseSizedSum(std::string_view line) {
  const Index length = Size(line);
  Index i = 0;
  while (i < length && line[static_cast<std::size_t>(i)] == ' ') ++i;
  const Index size_start = i;
  while (i < length && IsDigit(line[static_cast<std::size_t>(i)])) ++i;
  if (i == size_start || i - size_start > 18 || Mid(line, i, 2) != "  ") return std::nullopt;
  const std::int64_t file_size = ToInt64(Mid(line, size_start, i - size_start)).value_or(0);
  i += 2;
  const Index digits = HexRun(line, i);
  if (digits < kShortestDigest || Mid(line, i + digits, 2) != "  " || i + digits + 2 >= length) return std::nullopt;
  ParsedLine result{std::string(Mid(line, i + digits + 2)), std::string(Mid(line, i, digits))};
  result.size = file_size;
  return result;
}

// "ed2k://|file|NAME|SIZE|HASH|" then optional parts such as "h=AICH|" and a closing "/".
std::optional<ParsedLine> ParseED2KLink(std::string_view body) {
  constexpr std::string_view kPrefix("ed2k://|file|");
  if (!StartsWithNoCase(body, kPrefix)) return std::nullopt;
  const std::vector<std::string_view> fields = Split(body.substr(kPrefix.size()), '|');
  if (fields.size() < 4 || fields.back() != "/") return std::nullopt;
  ParsedLine result;
  result.name = PercentDecoded(fields[0]);
  if (!AllDigits(fields[1])) return std::nullopt;
  const std::optional<std::int64_t> file_size = ToInt64(fields[1]);
  if (!file_size || result.name.empty()) return std::nullopt;
  result.size = *file_size;
  result.hex = fields[2];
  if (!AllHex(result.hex)) return std::nullopt;
  result.tag = FindChecksumAlgorithmByTag("ED2K");
  return result;
}

// RFC 4648 base32 (magnet links give SHA1 so), as lower-case hex; nullopt for other text.
std::optional<std::string> Base32ToHex(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int value;
    if (c >= 'A' && c <= 'Z')
      value = c - 'A';
    else if (c >= 'a' && c <= 'z')
      value = c - 'a';
    else if (c >= '2' && c <= '7')
      value = c - '2' + 26;
    else
      return std::nullopt;
    bits = (bits << 5) | static_cast<std::uint32_t>(value);
    count += 5;
    if (count >= 8) {
      count -= 8;
      const unsigned byte = (bits >> count) & 0xFF;
      hex += kDigits[byte >> 4];
      hex += kDigits[byte & 15];
    }
  }
  return hex;
}

// The one digest a line of several digests of one file gives: the strongest one Digestor
// computes. Digests lists the digests with the algorithms each may be. A digest that may
// only be algorithms Digestor computes comes first; one that may also be another algorithm
// (rhash --simple's 64 digits may be GOST94) only when no digest is sure.
struct DigestChoice {
  std::string hex;
  std::vector<const ChecksumAlgorithm*> algorithms;
};
bool Choose(const std::vector<DigestChoice>& digests, ParsedLine& line, HashType forced) {
  // --type names the digest to take.
  if (forced != htNone) {
    for (const DigestChoice& d : digests)
      for (const ChecksumAlgorithm* a : d.algorithms)
        if (a->type == forced) {
          line.hex = AsciiLowered(d.hex);
          line.types = HashTypeSet{forced};
          return true;
        }
    return false;
  }
  for (const bool sure : {true, false}) {
    HashType best = htNone;
    for (const DigestChoice& d : digests) {
      HashTypeSet types;
      bool all_computed = !d.algorithms.empty();
      for (const ChecksumAlgorithm* a : d.algorithms)
        if (a->type == htNone)
          all_computed = false;
        else
          types.Include(a->type);
      if (types.IsEmpty() || (sure && !all_computed)) continue;
      const HashType strongest = StrongestType(types);
      if (best == htNone || StrongestType(HashTypeSet{best, strongest}) == strongest) {
        best = strongest;
        line.hex = AsciiLowered(d.hex);
        line.types = types;
      }
    }
    if (best != htNone) return true;
  }
  for (const DigestChoice& d : digests)
    if (!d.algorithms.empty()) {
      line.unsupported = d.algorithms.front();
      return true;
    }
  return false;
}

// "magnet:?xl=SIZE&dn=NAME&xt=urn:ALGORITHM:DIGEST&..." as rhash --magnet writes it.
std::optional<ParsedLine> ParseMagnet(std::string_view body, HashType forced) {
  constexpr std::string_view kPrefix("magnet:?");
  if (!StartsWithNoCase(body, kPrefix)) return std::nullopt;
  ParsedLine result;
  std::vector<DigestChoice> digests;
  for (const std::string_view part : Split(body.substr(kPrefix.size()), '&')) {
    const Index equals = Find(part, '=');
    if (equals < 0) continue;
    const std::string key = AsciiLowered(Left(part, equals));
    const std::string_view value = Mid(part, equals + 1);
    if (key == "dn") {
      std::string spaced(value);
      std::replace(spaced.begin(), spaced.end(), '+', ' ');
      result.name = PercentDecoded(spaced);
    } else if (key == "xl") {
      if (!AllDigits(value) || value.size() > 18) return std::nullopt;
      result.size = ToInt64(value).value_or(0);
    } else if (key == "xt") {
      if (!StartsWithNoCase(value, "urn:")) return std::nullopt;
      const Index colon = FindLast(value, ':');
      std::string algorithm = AsciiLowered(Mid(value, 4, colon - 4));
      std::string digest(Mid(value, colon + 1));
      if (algorithm == "tree:tiger") algorithm = "TTH";
      if (!AllAlnum(digest)) return std::nullopt;
      const ChecksumAlgorithm* a = FindChecksumAlgorithmByTag(algorithm);
      if (!a) continue;  // a kind of link Digestor does not know
      if (a->type != htNone && !AllHex(digest)) {
        const std::optional<std::string> hex = Base32ToHex(digest);
        if (!hex || Size(*hex) != DigestHexLength(a->type)) return std::nullopt;
        digest = *hex;
      }
      digests.push_back({digest, {a}});
    }
  }
  if (result.name.empty() || !Choose(digests, result, forced)) return std::nullopt;
  return result;
}

// rhash --simple with several algorithms: "NAME  HEX  HEX ...", the digests in rhash's own
// order of algorithms, whichever of them were chosen. A digest is taken only where its
// place in that order leaves no doubt about its algorithm among those Digestor lacks.
const char* const RhashOrder[] = {
    "CRC32",    "MD4",       "MD5",    "SHA1",       "TIGER",      "TTH",       "BTIH",       "ED2K",
    "AICH",     "WHIRLPOOL", "RMD160", "GOST94",     "GOST94",     "HAS-160",   "GOST12-256", "GOST12-512",
    "SHA224",   "SHA256",    "SHA384", "SHA512",     "EDON-R256",  "EDON-R512", "SHA3-224",   "SHA3-256",
    "SHA3-384", "SHA3-512",  "CRC32C", "SNEFRU-128", "SNEFRU-256", "BLAKE2s",   "BLAKE2b"};
constexpr int kRhashCount = static_cast<int>(std::size(RhashOrder));

bool RhashFits(std::string_view word, int algorithm) {
  static const std::array<const ChecksumAlgorithm*, kRhashCount> rows = [] {
    std::array<const ChecksumAlgorithm*, kRhashCount> r{};
    for (int i = 0; i < kRhashCount; ++i) r[static_cast<std::size_t>(i)] = FindChecksumAlgorithmByTag(RhashOrder[i]);
    return r;
  }();
  const ChecksumAlgorithm* a = rows[static_cast<std::size_t>(algorithm)];
  const bool base32 = a->type == htNone && (std::strcmp(a->name, "TTH") == 0 || std::strcmp(a->name, "AICH") == 0);
  const int digits = a->type != htNone ? DigestHexLength(a->type) : a->hex_digits;
  if (Size(word) != digits) return false;
  return base32 ? Base32ToHex(word).has_value() : AllHex(word);
}

std::optional<ParsedLine> ParseRhashSimple(std::string_view line, HashType forced) {
  std::vector<std::string_view> words;  // last first, turned round below
  Index end = Size(line);
  while (end >= 2) {
    const std::size_t found = line.rfind("  ", static_cast<std::size_t>(end - 2));
    if (found == std::string_view::npos) break;
    const Index sep = static_cast<Index>(found);
    const std::string_view word = Mid(line, sep + 2, end - sep - 2);
    if (Size(word) < kShortestDigest || !AllAlnum(word)) break;
    words.push_back(word);
    end = sep;
  }
  std::reverse(words.begin(), words.end());
  if (words.size() < 2 || end == 0) return std::nullopt;
  const int n = static_cast<int>(words.size());
  // Fits[i][j]: words i.. fit rhash's algorithms j.. in order; Before[i][j]: words ..i-1 fit
  // algorithms ..j-1.
  std::vector<std::vector<char>> after(n + 1, std::vector<char>(kRhashCount + 1, 0));
  std::vector<std::vector<char>> before(n + 1, std::vector<char>(kRhashCount + 1, 0));
  for (int j = 0; j <= kRhashCount; ++j) after[n][j] = 1;
  for (int i = n - 1; i >= 0; --i)
    for (int j = kRhashCount - 1; j >= 0; --j)
      after[i][j] = after[i][j + 1] || (RhashFits(words[static_cast<std::size_t>(i)], j) && after[i + 1][j + 1]);
  for (int j = 0; j <= kRhashCount; ++j) before[0][j] = 1;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= kRhashCount; ++j)
      before[i][j] =
          before[i][j - 1] || (RhashFits(words[static_cast<std::size_t>(i - 1)], j - 1) && before[i - 1][j - 1]);
  if (!after[0][0]) return std::nullopt;
  std::vector<DigestChoice> digests;
  for (int i = 0; i < n; ++i) {
    DigestChoice d{std::string(words[static_cast<std::size_t>(i)]), {}};
    for (int j = 0; j < kRhashCount; ++j)
      if (before[i][j] && RhashFits(words[static_cast<std::size_t>(i)], j) && after[i + 1][j + 1]) {
        const ChecksumAlgorithm* a = FindChecksumAlgorithmByTag(RhashOrder[j]);
        if (std::find(d.algorithms.begin(), d.algorithms.end(), a) == d.algorithms.end()) d.algorithms.push_back(a);
      }
    digests.push_back(d);
  }
  ParsedLine result;
  result.name = Left(line, end);
  if (!Choose(digests, result, forced)) return std::nullopt;
  return result;
}

std::string CoreutilsName(HashType type) {
  const ChecksumAlgorithm* a = FindChecksumAlgorithmByTag(HashTypeInfo(type).name);
  return std::string(a ? a->name : HashTypeInfo(type).name);
}

}  // namespace

// --- one list's lines ---

ChecksumLineParser::ChecksumLineParser(HashType forced_type, const std::string& file_name)
    : forced_type_(forced_type), name_(std::make_unique<ChecksumNameMatch>()) {
  list_file_name_ = Mid(file_name, FindLast(file_name, '/') + 1);
  if (forced_type != htNone) {
    list_algorithm_ = CoreutilsName(forced_type);
  } else if (!file_name.empty()) {
    *name_ = MatchChecksumFileName(file_name);
    if (name_->algorithm) {
      name_type_ = name_->algorithm->type;
      list_algorithm_ = name_->algorithm->name;
      prefer_sfv_ = name_type_ == htCRC32;
    }
  }
}

ChecksumLineParser::~ChecksumLineParser() = default;

ChecksumProblem ChecksumLineParser::Improper(int number) const {
  return {number, cpImproper, ImproperLineText(), list_algorithm_};
}

ChecksumProblem ChecksumLineParser::OverlongLine(int number) const { return Improper(number); }

bool ChecksumLineParser::ReadHashdeepHeader(std::string_view line) {
  if (line.starts_with("%%%% HASHDEEP-")) {
    hashdeep_ = 1;
    columns_.clear();
    return true;
  }
  if (hashdeep_ != 1 || !line.starts_with("%%%% ")) return false;
  const std::vector<std::string_view> names = Split(TrimmedRight(line.substr(5)), ',');
  if (names.size() < 3 || names.back() != "filename") return false;
  std::vector<const ChecksumAlgorithm*> columns;
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    if (names[i] == "size") {
      columns.push_back(nullptr);
      continue;
    }
    const ChecksumAlgorithm* a = FindChecksumAlgorithmByTag(names[i]);
    if (!a) return false;
    columns.push_back(a);
  }
  columns_ = columns;
  hashdeep_ = 2;
  return true;
}

struct ChecksumLineParser::Reading {
  std::optional<ParsedLine> line;
  bool name_escaped = false;
};

bool ChecksumLineParser::ReadLine(std::string_view line, int number, ChecksumItem& item) {
  // As coreutils reads a line: one carriage return before the line feed goes, and the line
  // ends at a NUL byte. A "#" in the first column opens a comment; ";" does in an SFV file.
  if (line.ends_with('\r')) line.remove_suffix(1);
  const Index nul = Find(line, '\0');
  if (nul == 0) {
    item = ChecksumItem{true, {}, Improper(number)};
    return true;
  }
  if (nul > 0) line = line.substr(0, static_cast<std::size_t>(nul));
  line_had_nul_ = nul > 0;
  if (line.empty() || line[0] == '#') return false;
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  if (start == line.size() || line[start] == ';') return false;  // blank line or SFV comment
  if (line.starts_with("%%%%")) {
    if (ReadHashdeepHeader(line)) return false;
    item = ChecksumItem{true, {}, Improper(number)};
    return true;
  }
  return ReadBody(line.substr(start), number, item);
}

bool ChecksumLineParser::ReadBody(std::string_view plain, int number, ChecksumItem& item) {
  const bool escaped = plain.starts_with('\\');
  const std::string_view body = escaped ? plain.substr(1) : plain;
  const std::string_view trimmed = TrimmedRight(body);

  // The layouts that could have written the line, most likely first; the first one whose
  // digest also fits the line's type wins, otherwise the first one's fault is reported.
  // A link, a hashdeep list or a tag settles the layout: "SHA384 (a) = HEX" is a SHA384
  // line, not an SFV line naming "SHA384 (a) =", and a tag no algorithm has makes an
  // improper line. Only the tagged and the sum layout know the escaped form: an SFV
  // reading keeps a leading backslash as part of the name.
  std::vector<Reading> readings;
  if (hashdeep_ == 2) {
    const std::vector<std::string_view> fields = Split(plain, ',');
    ParsedLine row;
    std::vector<DigestChoice> digests;
    if (fields.size() >= columns_.size() + 1) {
      for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (!columns_[i]) {
          if (!AllDigits(fields[i]) || fields[i].size() > 18) return Finish(readings, number, item);
          row.size = ToInt64(fields[i]).value_or(0);
        } else {
          if (!AllHex(fields[i])) return Finish(readings, number, item);
          digests.push_back({std::string(fields[i]), {columns_[i]}});
        }
      }
      Index name_start = 0;
      for (std::size_t i = 0; i < columns_.size(); ++i) name_start = Find(plain, ',', name_start) + 1;
      row.name = Mid(plain, name_start);
      if (!row.name.empty() && Choose(digests, row, forced_type_)) readings.push_back({row, false});
    }
    return Finish(readings, number, item);
  }
  if (std::optional<ParsedLine> link = escaped ? std::nullopt : ParseED2KLink(trimmed)) {
    readings.push_back({link, false});
    return Finish(readings, number, item);
  }
  if (!escaped && StartsWithNoCase(trimmed, "magnet:?")) {
    readings.push_back({ParseMagnet(trimmed, forced_type_), false});
    return Finish(readings, number, item);
  }
  if (const std::optional<TaggedShape> shape = SplitTagged(trimmed)) {
    bool known = false;
    std::optional<ParsedLine> tagged = ParseTagged(*shape, known);
    if (known || !ParseSFV(plain) || shape->tag.find('(') == std::string_view::npos) {
      readings.push_back({tagged, escaped});
      return Finish(readings, number, item);
    }
  }
  // xxhsum 0.8.2 and later write "XXH3_HEX  NAME" for XXH3, which has XXH64's length.
  if (body.size() > 5 && StartsWithNoCase(body, "XXH3_"))
    if (std::optional<ParsedLine> xxh = ParseSum(body.substr(5), sum_form_)) {
      xxh->tag = FindChecksumAlgorithmByTag("XXH3");
      readings.push_back({xxh, escaped});
      return Finish(readings, number, item);
    }
  // The other layouts, each read only when the ones before it did not fit.
  std::optional<ChecksumProblem> first;
  if (!escaped) {
    if (IsDigit(plain[0]) || plain[0] == ' ')
      if (Try(ParseSizedSum(plain), false, number, item, first)) return true;
    const std::size_t first_pair = trimmed.find("  ");
    const bool two_pairs =
        first_pair != std::string_view::npos && trimmed.find("  ", first_pair + 1) != std::string_view::npos;
    if (two_pairs && Try(ParseRhashSimple(trimmed, forced_type_), false, number, item, first)) return true;
  }
  if (prefer_sfv_) {
    if (Try(ParseSFV(plain), false, number, item, first) ||
        Try(ParseSum(body, sum_form_), escaped, number, item, first))
      return true;
  } else {
    if (Try(ParseSum(body, sum_form_), escaped, number, item, first) ||
        Try(ParseSFV(plain), false, number, item, first))
      return true;
  }
  // A download page's "x.iso.sha256" may hold the digest alone: of "x.iso" beside it, when
  // the digest is of the type the extension names.
  if (!escaped && !line_had_nul_ && name_->extension && AllHex(trimmed) && Size(trimmed) >= kShortestDigest &&
      !PickByFileName(*name_, static_cast<int>(trimmed.size())).types.IsEmpty()) {
    const std::string_view listed = Left(list_file_name_, FindLast(list_file_name_, '.'));
    if (!listed.empty() && Try(ParsedLine{std::string(listed), std::string(trimmed)}, false, number, item, first)) {
      item.entry.beside_list = true;
      return true;
    }
  }
  item = ChecksumItem{true, {}, first ? *first : Improper(number)};
  return true;
}

bool ChecksumLineParser::Finish(std::vector<Reading>& readings, int number, ChecksumItem& item) {
  std::optional<ChecksumProblem> first;
  for (auto& [reading, name_escaped] : readings)
    if (Try(std::move(reading), name_escaped, number, item, first)) return true;
  item = ChecksumItem{true, {}, first ? *first : Improper(number)};
  return true;
}

bool ChecksumLineParser::Try(std::optional<ParsedLine> reading, bool name_escaped, int number, ChecksumItem& item,
                             std::optional<ChecksumProblem>& first) {
  if (!reading) return false;
  ChecksumEntry entry;
  entry.line = number;
  entry.size = reading->size;
  if (name_escaped) {
    std::optional<std::string> name = Unescape(reading->name);
    // As in coreutils, the blanks of a sum line decide for the list before its name is read.
    if (!name && reading->sum_form != 0 && sum_form_ == 0) sum_form_ = reading->sum_form;
    if (!name) return false;
    entry.name = *name;
  } else {
    entry.name = reading->name;
  }
  if (entry.name.empty() || entry.name.find('\0') != std::string::npos)
    return false;  // no file name holds one (a decoded "%00")
  ChecksumProblem problem;
  bool fits = false;
  if (reading->unsupported) {
    const std::string name = reading->unsupported->name;
    problem = {number, cpUnsupported, UnsupportedTypeText(name), name};
  } else if (!reading->types.IsEmpty()) {
    if (forced_type_ != htNone && !reading->types.Contains(forced_type_)) {
      problem = Improper(number);
    } else {
      entry.candidates = forced_type_ != htNone ? HashTypeSet{forced_type_} : reading->types;
      entry.likely = PreferredMatch(entry.candidates);
      entry.digest = AsciiLowered(reading->hex);
      fits = Size(entry.digest) == DigestHexLength(entry.likely);
      if (!fits) problem = Improper(number);
    }
  } else {
    fits = Resolve(reading->hex, reading->tag, number, entry, problem);
  }
  if (fits) {
    if (reading->sum_form != 0) sum_form_ = reading->sum_form;
    item = ChecksumItem{false, std::move(entry), {}};
    return true;
  }
  if (!first) first = problem;
  return false;
}

bool ChecksumLineParser::Resolve(std::string_view hex, const ChecksumAlgorithm* tag, int number, ChecksumEntry& entry,
                                 ChecksumProblem& problem) const {
  const int digits = static_cast<int>(hex.size());
  auto unsupported = [&](const ChecksumAlgorithm* a) {
    const std::string name = a->name;
    problem = {number, cpUnsupported, UnsupportedTypeText(name), name};
    return false;
  };
  auto wrong_length = [&](HashType type) {
    problem = {number, cpWrongLength, WrongLengthText(type, digits, DigestHexLength(type)), list_algorithm_};
    return false;
  };
  HashTypeSet types;
  if (tag) {
    // b2sum takes any length under the tag "BLAKE2b": the digest's length is the length.
    if (tag->type != htNone && digits != DigestHexLength(tag->type))
      if (const ChecksumAlgorithm* shorter = FindShortenedChecksumAlgorithm(tag->type, digits)) tag = shorter;
    if (tag->type == htNone) return unsupported(tag);
    if (forced_type_ != htNone && forced_type_ != tag->type) {
      problem = {number, cpImproper, TypeConflictText(tag->name, forced_type_), list_algorithm_};
      return false;
    }
    if (digits != DigestHexLength(tag->type)) return wrong_length(tag->type);
    types.Include(tag->type);
  } else if (forced_type_ != htNone) {
    if (digits != DigestHexLength(forced_type_)) return wrong_length(forced_type_);
    types.Include(forced_type_);
  } else {
    // The list's name picks among the types of the line's length; it never overrides the
    // length: a ".sha3" list of 128 digits is SHA3-512, "SHA256SUMS" of 40 digits SHA1.
    if (*name_) {
      const ChecksumFamilyPick pick = PickByFileName(*name_, digits);
      if (pick.types.IsEmpty() && pick.unsupported) return unsupported(pick.unsupported);
      types = pick.types;
      // An SFV file names its layout more than its type: rhash --sfv --md5 and Digestor's
      // own "Auto" lists put other digests in it, so there the length decides.
    }
    if (types.IsEmpty()) types = HashTypesOfDigestLength(digits);
    if (types.IsEmpty()) {
      problem = {number, cpWrongLength, UnknownLengthText(digits), list_algorithm_};
      return false;
    }
  }
  entry.candidates = types;
  entry.likely = PreferredMatch(types);
  entry.digest = AsciiLowered(hex);
  return true;
}

// --- a CRC-32 in a file's name ---

std::optional<std::string> EmbeddedCrc32(std::string_view file_name) {
  const std::string_view name = file_name;
  auto is_crc_at = [&](std::size_t at) { return at + 8 <= name.size() && HexRun(name.substr(at, 8)) == 8; };
  std::optional<std::string> found;
  for (std::size_t i = 0; i + 9 < name.size(); ++i) {
    const char open = name[i];
    const char close = open == '[' ? ']' : open == '(' ? ')' : '\0';
    if (close && is_crc_at(i + 1) && name[i + 9] == close) found = AsciiLowered(name.substr(i + 1, 8));
  }
  return found;
}
