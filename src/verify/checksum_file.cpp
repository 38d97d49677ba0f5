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
  std::string Name;
  std::string Hex;
  const ChecksumAlgorithm* Tag = nullptr;  // the tagged layout's algorithm
  std::int64_t Size = -1;
  int SumForm = 0;     // the sum layout: the blanks the line shows (ChecksumLineParser::sum_form_)
  THashTypes Types{};  // set: the layout chose the types itself (several digests of one file)
  const ChecksumAlgorithm* Unsupported = nullptr;  // the layout holds only digests Digestor lacks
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
std::string WrongLengthText(THashType type, int digits, int expected) {
  return FillPlaceholders(Translated(schecksumwronglength),
                          {HashTypeInfo(type).name, DecimalText(digits), DecimalText(expected)});
}
std::string UnknownLengthText(int digits) {
  return FillPlaceholders(Translated(schecksumunknownlength), {DecimalText(digits)});
}
std::string TypeConflictText(std::string_view tag, THashType forced) {
  return FillPlaceholders(Translated(schecksumtypeconflict), {tag, HashTypeInfo(forced).name});
}

// Shorter hexadecimal words are parts of names ("cafe babe.txt 1234abcd"), not digests.
constexpr Index ShortestDigest = 8;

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

bool IsBlank(char C) { return C == ' ' || C == '\t'; }
bool IsHex(char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsTagChar(char C) { return IsAsciiAlnum(C) || C == '-' || C == '_'; }
bool AllHex(std::string_view Text) {
  for (char C : Text)
    if (!IsHex(C)) return false;
  return !Text.empty();
}
bool AllAlnum(std::string_view Text) {
  for (char C : Text)
    if (!IsAsciiAlnum(C)) return false;
  return !Text.empty();
}
bool AllDigits(std::string_view Text) {
  for (char C : Text)
    if (!IsDigit(C)) return false;
  return !Text.empty();
}
Index HexRun(std::string_view Text, Index From = 0) {
  Index I = std::max<Index>(From, 0);
  while (I < Size(Text) && IsHex(Text[static_cast<std::size_t>(I)])) ++I;
  return std::max<Index>(I - From, 0);
}
std::string_view TrimmedRight(std::string_view Text) {
  while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
  return Text;
}

// The escaped form of md5sum and its family: "\\" for a backslash, "\n" and "\r" for the
// line breaks; any other escape makes the line unreadable, as there.
std::optional<std::string> Unescape(std::string_view Text) {
  std::string Result;
  Result.reserve(Text.size());
  for (std::size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != '\\') {
      Result += Text[I];
      continue;
    }
    if (++I == Text.size()) return std::nullopt;
    switch (Text[I]) {
      case '\\': Result += '\\'; break;
      case 'n': Result += '\n'; break;
      case 'r': Result += '\r'; break;
      default: return std::nullopt;
    }
  }
  return Result;
}

// "TAG (NAME) = DIGEST" as coreutils, rhash and xxhsum write it, blanks around the
// parentheses and "=" optional. Tag is the word before the "(" (any word, also one no
// algorithm has, such as openssl's "SHA2-512/256"), Name runs to the last ")" before the
// "=", so it may itself hold ") = ". nullopt for a line of another shape.
struct TaggedShape {
  std::string_view Tag;
  std::string_view Name;
  std::string_view Digest;
};
std::optional<TaggedShape> SplitTagged(std::string_view Body) {
  const Index Open = Find(Body, '(');
  const Index Equals = FindLast(Body, '=');
  if (Open <= 0 || Equals < Open) return std::nullopt;
  TaggedShape Shape;
  Shape.Tag = TrimmedRight(Left(Body, Open));
  if (Shape.Tag.empty()) return std::nullopt;
  for (char C : Shape.Tag)
    if (IsBlank(C)) return std::nullopt;
  Index DigestStart = Equals + 1;
  while (DigestStart < Size(Body) && IsBlank(Body[static_cast<std::size_t>(DigestStart)])) ++DigestStart;
  Shape.Digest = Mid(Body, DigestStart);
  const std::string_view BeforeEquals = TrimmedRight(Left(Body, Equals));
  if (!AllAlnum(Shape.Digest) || !BeforeEquals.ends_with(')') || Size(BeforeEquals) < Open + 2) return std::nullopt;
  Shape.Name = Mid(BeforeEquals, Open + 1, Size(BeforeEquals) - Open - 2);
  return Shape;
}

// The shape's algorithm; Known false for a tag no algorithm has (an improper line).
std::optional<ParsedLine> ParseTagged(const TaggedShape& Shape, bool& Known) {
  Known = false;
  for (char C : Shape.Tag)
    if (!IsTagChar(C)) return std::nullopt;
  const ChecksumAlgorithm* Algorithm = FindChecksumAlgorithmByTag(Shape.Tag);
  if (!Algorithm) return std::nullopt;
  Known = true;
  // Digests of algorithms Digestor lacks may be base32 (rhash's TTH and AICH).
  if ((Algorithm->Type != htNone && !AllHex(Shape.Digest)) || Shape.Name.empty()) return std::nullopt;
  return ParsedLine{std::string(Shape.Name), std::string(Shape.Digest), Algorithm};
}

// "HEX  NAME", "HEX *NAME" (binary marker) or "HEX NAME", as coreutils reads them: the
// first line of a list that has one of these forms decides it for the whole list. A list
// of "HEX NAME" lines keeps a name's leading blank or "*"; a list of the other two takes
// no line with one blank. Every character after the separator belongs to the name, its
// trailing blanks too.
std::optional<ParsedLine> ParseSum(std::string_view Body, int SumForm) {
  const Index Digits = HexRun(Body);
  if (Digits < ShortestDigest || Digits >= Size(Body) || !IsBlank(Body[static_cast<std::size_t>(Digits)]))
    return std::nullopt;
  const std::string_view Rest = Mid(Body, Digits + 1);
  if (Rest.empty()) return std::nullopt;
  ParsedLine Line;
  Line.Hex = Left(Body, Digits);
  if (Rest.size() == 1 || (Rest[0] != ' ' && Rest[0] != '*')) {
    if (SumForm == 1) return std::nullopt;
    Line.SumForm = 2;
    Line.Name = Rest;
  } else if (SumForm == 2) {
    Line.SumForm = 2;
    Line.Name = Rest;
  } else {
    Line.SumForm = 1;
    Line.Name = Rest.substr(1);
  }
  return Line;
}

// "NAME HEX": the digest is the last word; the name may hold blanks. The blanks around the
// digest separate it.
std::optional<ParsedLine> ParseSFV(std::string_view Line) {
  const std::string_view Body = TrimmedRight(Line);
  Index Blank = Size(Body) - 1;
  while (Blank >= 0 && !IsBlank(Body[static_cast<std::size_t>(Blank)])) --Blank;
  if (Blank <= 0) return std::nullopt;
  const std::string_view Hex = Mid(Body, Blank + 1);
  const std::string_view Name = TrimmedRight(Left(Body, Blank));
  if (Size(Hex) < ShortestDigest || !AllHex(Hex) || Name.empty()) return std::nullopt;
  return ParsedLine{std::string(Name), std::string(Hex)};
}

// md5deep -z and its family: "SIZE  HEX  NAME", the size right-aligned in ten columns.
std::optional<ParsedLine> ParseSizedSum(std::string_view Line) {
  const Index Length = Size(Line);
  Index I = 0;
  while (I < Length && Line[static_cast<std::size_t>(I)] == ' ') ++I;
  const Index SizeStart = I;
  while (I < Length && IsDigit(Line[static_cast<std::size_t>(I)])) ++I;
  if (I == SizeStart || I - SizeStart > 18 || Mid(Line, I, 2) != "  ") return std::nullopt;
  const std::int64_t FileSize = ToInt64(Mid(Line, SizeStart, I - SizeStart)).value_or(0);
  I += 2;
  const Index Digits = HexRun(Line, I);
  if (Digits < ShortestDigest || Mid(Line, I + Digits, 2) != "  " || I + Digits + 2 >= Length) return std::nullopt;
  ParsedLine Result{std::string(Mid(Line, I + Digits + 2)), std::string(Mid(Line, I, Digits))};
  Result.Size = FileSize;
  return Result;
}

// "ed2k://|file|NAME|SIZE|HASH|" then optional parts such as "h=AICH|" and a closing "/".
std::optional<ParsedLine> ParseED2KLink(std::string_view Body) {
  constexpr std::string_view Prefix("ed2k://|file|");
  if (!StartsWithNoCase(Body, Prefix)) return std::nullopt;
  const std::vector<std::string_view> Fields = Split(Body.substr(Prefix.size()), '|');
  if (Fields.size() < 4 || Fields.back() != "/") return std::nullopt;
  ParsedLine Result;
  Result.Name = PercentDecoded(Fields[0]);
  if (!AllDigits(Fields[1])) return std::nullopt;
  const std::optional<std::int64_t> FileSize = ToInt64(Fields[1]);
  if (!FileSize || Result.Name.empty()) return std::nullopt;
  Result.Size = *FileSize;
  Result.Hex = Fields[2];
  if (!AllHex(Result.Hex)) return std::nullopt;
  Result.Tag = FindChecksumAlgorithmByTag("ED2K");
  return Result;
}

// RFC 4648 base32 (magnet links give SHA1 so), as lower-case hex; nullopt for other text.
std::optional<std::string> Base32ToHex(std::string_view Text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string Hex;
  std::uint32_t Bits = 0;
  int Count = 0;
  for (char C : Text) {
    int Value;
    if (C >= 'A' && C <= 'Z')
      Value = C - 'A';
    else if (C >= 'a' && C <= 'z')
      Value = C - 'a';
    else if (C >= '2' && C <= '7')
      Value = C - '2' + 26;
    else
      return std::nullopt;
    Bits = (Bits << 5) | static_cast<std::uint32_t>(Value);
    Count += 5;
    if (Count >= 8) {
      Count -= 8;
      const unsigned Byte = (Bits >> Count) & 0xFF;
      Hex += kDigits[Byte >> 4];
      Hex += kDigits[Byte & 15];
    }
  }
  return Hex;
}

// The one digest a line of several digests of one file gives: the strongest one Digestor
// computes. Digests lists the digests with the algorithms each may be. A digest that may
// only be algorithms Digestor computes comes first; one that may also be another algorithm
// (rhash --simple's 64 digits may be GOST94) only when no digest is sure.
struct DigestChoice {
  std::string Hex;
  std::vector<const ChecksumAlgorithm*> Algorithms;
};
bool Choose(const std::vector<DigestChoice>& Digests, ParsedLine& Line, THashType Forced) {
  // --type names the digest to take.
  if (Forced != htNone) {
    for (const DigestChoice& D : Digests)
      for (const ChecksumAlgorithm* A : D.Algorithms)
        if (A->Type == Forced) {
          Line.Hex = AsciiLowered(D.Hex);
          Line.Types = THashTypes{Forced};
          return true;
        }
    return false;
  }
  for (const bool Sure : {true, false}) {
    THashType Best = htNone;
    for (const DigestChoice& D : Digests) {
      THashTypes Types;
      bool AllComputed = !D.Algorithms.empty();
      for (const ChecksumAlgorithm* A : D.Algorithms)
        if (A->Type == htNone)
          AllComputed = false;
        else
          Types.Include(A->Type);
      if (Types.IsEmpty() || (Sure && !AllComputed)) continue;
      const THashType Strongest = StrongestType(Types);
      if (Best == htNone || StrongestType(THashTypes{Best, Strongest}) == Strongest) {
        Best = Strongest;
        Line.Hex = AsciiLowered(D.Hex);
        Line.Types = Types;
      }
    }
    if (Best != htNone) return true;
  }
  for (const DigestChoice& D : Digests)
    if (!D.Algorithms.empty()) {
      Line.Unsupported = D.Algorithms.front();
      return true;
    }
  return false;
}

// "magnet:?xl=SIZE&dn=NAME&xt=urn:ALGORITHM:DIGEST&..." as rhash --magnet writes it.
std::optional<ParsedLine> ParseMagnet(std::string_view Body, THashType Forced) {
  constexpr std::string_view Prefix("magnet:?");
  if (!StartsWithNoCase(Body, Prefix)) return std::nullopt;
  ParsedLine Result;
  std::vector<DigestChoice> Digests;
  for (const std::string_view Part : Split(Body.substr(Prefix.size()), '&')) {
    const Index Equals = Find(Part, '=');
    if (Equals < 0) continue;
    const std::string Key = AsciiLowered(Left(Part, Equals));
    const std::string_view Value = Mid(Part, Equals + 1);
    if (Key == "dn") {
      std::string Spaced(Value);
      std::replace(Spaced.begin(), Spaced.end(), '+', ' ');
      Result.Name = PercentDecoded(Spaced);
    } else if (Key == "xl") {
      if (!AllDigits(Value) || Value.size() > 18) return std::nullopt;
      Result.Size = ToInt64(Value).value_or(0);
    } else if (Key == "xt") {
      if (!StartsWithNoCase(Value, "urn:")) return std::nullopt;
      const Index Colon = FindLast(Value, ':');
      std::string Algorithm = AsciiLowered(Mid(Value, 4, Colon - 4));
      std::string Digest(Mid(Value, Colon + 1));
      if (Algorithm == "tree:tiger") Algorithm = "TTH";
      if (!AllAlnum(Digest)) return std::nullopt;
      const ChecksumAlgorithm* A = FindChecksumAlgorithmByTag(Algorithm);
      if (!A) continue;  // a kind of link Digestor does not know
      if (A->Type != htNone && !AllHex(Digest)) {
        const std::optional<std::string> Hex = Base32ToHex(Digest);
        if (!Hex || Size(*Hex) != DigestHexLength(A->Type)) return std::nullopt;
        Digest = *Hex;
      }
      Digests.push_back({Digest, {A}});
    }
  }
  if (Result.Name.empty() || !Choose(Digests, Result, Forced)) return std::nullopt;
  return Result;
}

// rhash --simple with several algorithms: "NAME  HEX  HEX ...", the digests in rhash's own
// order of algorithms, whichever of them were chosen. A digest is taken only where its
// place in that order leaves no doubt about its algorithm among those Digestor lacks.
const char* const RhashOrder[] = {
    "CRC32",    "MD4",       "MD5",    "SHA1",       "TIGER",      "TTH",       "BTIH",       "ED2K",
    "AICH",     "WHIRLPOOL", "RMD160", "GOST94",     "GOST94",     "HAS-160",   "GOST12-256", "GOST12-512",
    "SHA224",   "SHA256",    "SHA384", "SHA512",     "EDON-R256",  "EDON-R512", "SHA3-224",   "SHA3-256",
    "SHA3-384", "SHA3-512",  "CRC32C", "SNEFRU-128", "SNEFRU-256", "BLAKE2s",   "BLAKE2b"};
constexpr int RhashCount = static_cast<int>(std::size(RhashOrder));

bool RhashFits(std::string_view Word, int Algorithm) {
  static const std::array<const ChecksumAlgorithm*, RhashCount> Rows = [] {
    std::array<const ChecksumAlgorithm*, RhashCount> R{};
    for (int I = 0; I < RhashCount; ++I) R[static_cast<std::size_t>(I)] = FindChecksumAlgorithmByTag(RhashOrder[I]);
    return R;
  }();
  const ChecksumAlgorithm* A = Rows[static_cast<std::size_t>(Algorithm)];
  const bool Base32 = A->Type == htNone && (std::strcmp(A->Name, "TTH") == 0 || std::strcmp(A->Name, "AICH") == 0);
  const int Digits = A->Type != htNone ? DigestHexLength(A->Type) : A->HexDigits;
  if (Size(Word) != Digits) return false;
  return Base32 ? Base32ToHex(Word).has_value() : AllHex(Word);
}

std::optional<ParsedLine> ParseRhashSimple(std::string_view Line, THashType Forced) {
  std::vector<std::string_view> Words;  // last first, turned round below
  Index End = Size(Line);
  while (End >= 2) {
    const std::size_t Found = Line.rfind("  ", static_cast<std::size_t>(End - 2));
    if (Found == std::string_view::npos) break;
    const Index Sep = static_cast<Index>(Found);
    const std::string_view Word = Mid(Line, Sep + 2, End - Sep - 2);
    if (Size(Word) < ShortestDigest || !AllAlnum(Word)) break;
    Words.push_back(Word);
    End = Sep;
  }
  std::reverse(Words.begin(), Words.end());
  if (Words.size() < 2 || End == 0) return std::nullopt;
  const int N = static_cast<int>(Words.size());
  // Fits[i][j]: words i.. fit rhash's algorithms j.. in order; Before[i][j]: words ..i-1 fit
  // algorithms ..j-1.
  std::vector<std::vector<char>> After(N + 1, std::vector<char>(RhashCount + 1, 0));
  std::vector<std::vector<char>> Before(N + 1, std::vector<char>(RhashCount + 1, 0));
  for (int J = 0; J <= RhashCount; ++J) After[N][J] = 1;
  for (int I = N - 1; I >= 0; --I)
    for (int J = RhashCount - 1; J >= 0; --J)
      After[I][J] = After[I][J + 1] || (RhashFits(Words[static_cast<std::size_t>(I)], J) && After[I + 1][J + 1]);
  for (int J = 0; J <= RhashCount; ++J) Before[0][J] = 1;
  for (int I = 1; I <= N; ++I)
    for (int J = 1; J <= RhashCount; ++J)
      Before[I][J] =
          Before[I][J - 1] || (RhashFits(Words[static_cast<std::size_t>(I - 1)], J - 1) && Before[I - 1][J - 1]);
  if (!After[0][0]) return std::nullopt;
  std::vector<DigestChoice> Digests;
  for (int I = 0; I < N; ++I) {
    DigestChoice D{std::string(Words[static_cast<std::size_t>(I)]), {}};
    for (int J = 0; J < RhashCount; ++J)
      if (Before[I][J] && RhashFits(Words[static_cast<std::size_t>(I)], J) && After[I + 1][J + 1]) {
        const ChecksumAlgorithm* A = FindChecksumAlgorithmByTag(RhashOrder[J]);
        if (std::find(D.Algorithms.begin(), D.Algorithms.end(), A) == D.Algorithms.end()) D.Algorithms.push_back(A);
      }
    Digests.push_back(D);
  }
  ParsedLine Result;
  Result.Name = Left(Line, End);
  if (!Choose(Digests, Result, Forced)) return std::nullopt;
  return Result;
}

std::string CoreutilsName(THashType Type) {
  const ChecksumAlgorithm* A = FindChecksumAlgorithmByTag(HashTypeInfo(Type).name);
  return std::string(A ? A->Name : HashTypeInfo(Type).name);
}

}  // namespace

// --- one list's lines ---

ChecksumLineParser::ChecksumLineParser(THashType ForcedType, const std::string& FileName)
    : forced_type_(ForcedType), name_(std::make_unique<ChecksumNameMatch>()) {
  list_file_name_ = Mid(FileName, FindLast(FileName, '/') + 1);
  if (ForcedType != htNone) {
    list_algorithm_ = CoreutilsName(ForcedType);
  } else if (!FileName.empty()) {
    *name_ = MatchChecksumFileName(FileName);
    if (name_->Algorithm) {
      name_type_ = name_->Algorithm->Type;
      list_algorithm_ = name_->Algorithm->Name;
      prefer_sfv_ = name_type_ == htCRC32;
    }
  }
}

ChecksumLineParser::~ChecksumLineParser() = default;

ChecksumProblem ChecksumLineParser::Improper(int Number) const {
  return {Number, cpImproper, ImproperLineText(), list_algorithm_};
}

ChecksumProblem ChecksumLineParser::OverlongLine(int Number) const { return Improper(Number); }

bool ChecksumLineParser::ReadHashdeepHeader(std::string_view Line) {
  if (Line.starts_with("%%%% HASHDEEP-")) {
    hashdeep_ = 1;
    columns_.clear();
    return true;
  }
  if (hashdeep_ != 1 || !Line.starts_with("%%%% ")) return false;
  const std::vector<std::string_view> Names = Split(TrimmedRight(Line.substr(5)), ',');
  if (Names.size() < 3 || Names.back() != "filename") return false;
  std::vector<const ChecksumAlgorithm*> Columns;
  for (std::size_t I = 0; I + 1 < Names.size(); ++I) {
    if (Names[I] == "size") {
      Columns.push_back(nullptr);
      continue;
    }
    const ChecksumAlgorithm* A = FindChecksumAlgorithmByTag(Names[I]);
    if (!A) return false;
    Columns.push_back(A);
  }
  columns_ = Columns;
  hashdeep_ = 2;
  return true;
}

struct ChecksumLineParser::TReading {
  std::optional<ParsedLine> Line;
  bool NameEscaped = false;
};

bool ChecksumLineParser::ReadLine(std::string_view Line, int Number, ChecksumItem& Item) {
  // As coreutils reads a line: one carriage return before the line feed goes, and the line
  // ends at a NUL byte. A "#" in the first column opens a comment; ";" does in an SFV file.
  if (Line.ends_with('\r')) Line.remove_suffix(1);
  const Index Nul = Find(Line, '\0');
  if (Nul == 0) {
    Item = ChecksumItem{true, {}, Improper(Number)};
    return true;
  }
  if (Nul > 0) Line = Line.substr(0, static_cast<std::size_t>(Nul));
  line_had_nul_ = Nul > 0;
  if (Line.empty() || Line[0] == '#') return false;
  std::size_t Start = 0;
  while (Start < Line.size() && IsBlank(Line[Start])) ++Start;
  if (Start == Line.size() || Line[Start] == ';') return false;  // blank line or SFV comment
  if (Line.starts_with("%%%%")) {
    if (ReadHashdeepHeader(Line)) return false;
    Item = ChecksumItem{true, {}, Improper(Number)};
    return true;
  }
  return ReadBody(Line.substr(Start), Number, Item);
}

bool ChecksumLineParser::ReadBody(std::string_view Plain, int Number, ChecksumItem& Item) {
  const bool Escaped = Plain.starts_with('\\');
  const std::string_view Body = Escaped ? Plain.substr(1) : Plain;
  const std::string_view Trimmed = TrimmedRight(Body);

  // The layouts that could have written the line, most likely first; the first one whose
  // digest also fits the line's type wins, otherwise the first one's fault is reported.
  // A link, a hashdeep list or a tag settles the layout: "SHA384 (a) = HEX" is a SHA384
  // line, not an SFV line naming "SHA384 (a) =", and a tag no algorithm has makes an
  // improper line. Only the tagged and the sum layout know the escaped form: an SFV
  // reading keeps a leading backslash as part of the name.
  std::vector<TReading> Readings;
  if (hashdeep_ == 2) {
    const std::vector<std::string_view> Fields = Split(Plain, ',');
    ParsedLine Row;
    std::vector<DigestChoice> Digests;
    if (Fields.size() >= columns_.size() + 1) {
      for (std::size_t I = 0; I < columns_.size(); ++I) {
        if (!columns_[I]) {
          if (!AllDigits(Fields[I]) || Fields[I].size() > 18) return Finish(Readings, Number, Item);
          Row.Size = ToInt64(Fields[I]).value_or(0);
        } else {
          if (!AllHex(Fields[I])) return Finish(Readings, Number, Item);
          Digests.push_back({std::string(Fields[I]), {columns_[I]}});
        }
      }
      Index NameStart = 0;
      for (std::size_t I = 0; I < columns_.size(); ++I) NameStart = Find(Plain, ',', NameStart) + 1;
      Row.Name = Mid(Plain, NameStart);
      if (!Row.Name.empty() && Choose(Digests, Row, forced_type_)) Readings.push_back({Row, false});
    }
    return Finish(Readings, Number, Item);
  }
  if (std::optional<ParsedLine> Link = Escaped ? std::nullopt : ParseED2KLink(Trimmed)) {
    Readings.push_back({Link, false});
    return Finish(Readings, Number, Item);
  }
  if (!Escaped && StartsWithNoCase(Trimmed, "magnet:?")) {
    Readings.push_back({ParseMagnet(Trimmed, forced_type_), false});
    return Finish(Readings, Number, Item);
  }
  if (const std::optional<TaggedShape> Shape = SplitTagged(Trimmed)) {
    bool Known = false;
    std::optional<ParsedLine> Tagged = ParseTagged(*Shape, Known);
    if (Known || !ParseSFV(Plain) || Shape->Tag.find('(') == std::string_view::npos) {
      Readings.push_back({Tagged, Escaped});
      return Finish(Readings, Number, Item);
    }
  }
  // xxhsum 0.8.2 and later write "XXH3_HEX  NAME" for XXH3, which has XXH64's length.
  if (Body.size() > 5 && StartsWithNoCase(Body, "XXH3_"))
    if (std::optional<ParsedLine> Xxh = ParseSum(Body.substr(5), sum_form_)) {
      Xxh->Tag = FindChecksumAlgorithmByTag("XXH3");
      Readings.push_back({Xxh, Escaped});
      return Finish(Readings, Number, Item);
    }
  // The other layouts, each read only when the ones before it did not fit.
  std::optional<ChecksumProblem> First;
  if (!Escaped) {
    if (IsDigit(Plain[0]) || Plain[0] == ' ')
      if (Try(ParseSizedSum(Plain), false, Number, Item, First)) return true;
    const std::size_t FirstPair = Trimmed.find("  ");
    const bool TwoPairs =
        FirstPair != std::string_view::npos && Trimmed.find("  ", FirstPair + 1) != std::string_view::npos;
    if (TwoPairs && Try(ParseRhashSimple(Trimmed, forced_type_), false, Number, Item, First)) return true;
  }
  if (prefer_sfv_) {
    if (Try(ParseSFV(Plain), false, Number, Item, First) ||
        Try(ParseSum(Body, sum_form_), Escaped, Number, Item, First))
      return true;
  } else {
    if (Try(ParseSum(Body, sum_form_), Escaped, Number, Item, First) ||
        Try(ParseSFV(Plain), false, Number, Item, First))
      return true;
  }
  // A download page's "x.iso.sha256" may hold the digest alone: of "x.iso" beside it, when
  // the digest is of the type the extension names.
  if (!Escaped && !line_had_nul_ && name_->Extension && AllHex(Trimmed) && Size(Trimmed) >= ShortestDigest &&
      !PickByFileName(*name_, static_cast<int>(Trimmed.size())).Types.IsEmpty()) {
    const std::string_view Listed = Left(list_file_name_, FindLast(list_file_name_, '.'));
    if (!Listed.empty() && Try(ParsedLine{std::string(Listed), std::string(Trimmed)}, false, Number, Item, First)) {
      Item.Entry.BesideList = true;
      return true;
    }
  }
  Item = ChecksumItem{true, {}, First ? *First : Improper(Number)};
  return true;
}

bool ChecksumLineParser::Finish(std::vector<TReading>& Readings, int Number, ChecksumItem& Item) {
  std::optional<ChecksumProblem> First;
  for (auto& [Reading, NameEscaped] : Readings)
    if (Try(std::move(Reading), NameEscaped, Number, Item, First)) return true;
  Item = ChecksumItem{true, {}, First ? *First : Improper(Number)};
  return true;
}

bool ChecksumLineParser::Try(std::optional<ParsedLine> Reading, bool NameEscaped, int Number, ChecksumItem& Item,
                             std::optional<ChecksumProblem>& First) {
  if (!Reading) return false;
  ChecksumEntry Entry;
  Entry.Line = Number;
  Entry.Size = Reading->Size;
  if (NameEscaped) {
    std::optional<std::string> Name = Unescape(Reading->Name);
    // As in coreutils, the blanks of a sum line decide for the list before its name is read.
    if (!Name && Reading->SumForm != 0 && sum_form_ == 0) sum_form_ = Reading->SumForm;
    if (!Name) return false;
    Entry.Name = *Name;
  } else {
    Entry.Name = Reading->Name;
  }
  if (Entry.Name.empty() || Entry.Name.find('\0') != std::string::npos)
    return false;  // no file name holds one (a decoded "%00")
  ChecksumProblem Problem;
  bool Fits = false;
  if (Reading->Unsupported) {
    const std::string Name = Reading->Unsupported->Name;
    Problem = {Number, cpUnsupported, UnsupportedTypeText(Name), Name};
  } else if (!Reading->Types.IsEmpty()) {
    if (forced_type_ != htNone && !Reading->Types.Contains(forced_type_)) {
      Problem = Improper(Number);
    } else {
      Entry.Candidates = forced_type_ != htNone ? THashTypes{forced_type_} : Reading->Types;
      Entry.Likely = PreferredMatch(Entry.Candidates);
      Entry.Digest = AsciiLowered(Reading->Hex);
      Fits = Size(Entry.Digest) == DigestHexLength(Entry.Likely);
      if (!Fits) Problem = Improper(Number);
    }
  } else {
    Fits = Resolve(Reading->Hex, Reading->Tag, Number, Entry, Problem);
  }
  if (Fits) {
    if (Reading->SumForm != 0) sum_form_ = Reading->SumForm;
    Item = ChecksumItem{false, std::move(Entry), {}};
    return true;
  }
  if (!First) First = Problem;
  return false;
}

bool ChecksumLineParser::Resolve(std::string_view Hex, const ChecksumAlgorithm* Tag, int Number, ChecksumEntry& Entry,
                                 ChecksumProblem& Problem) const {
  const int Digits = static_cast<int>(Hex.size());
  auto Unsupported = [&](const ChecksumAlgorithm* A) {
    const std::string Name = A->Name;
    Problem = {Number, cpUnsupported, UnsupportedTypeText(Name), Name};
    return false;
  };
  auto WrongLength = [&](THashType Type) {
    Problem = {Number, cpWrongLength, WrongLengthText(Type, Digits, DigestHexLength(Type)), list_algorithm_};
    return false;
  };
  THashTypes Types;
  if (Tag) {
    // b2sum takes any length under the tag "BLAKE2b": the digest's length is the length.
    if (Tag->Type != htNone && Digits != DigestHexLength(Tag->Type))
      if (const ChecksumAlgorithm* Shorter = FindShortenedChecksumAlgorithm(Tag->Type, Digits)) Tag = Shorter;
    if (Tag->Type == htNone) return Unsupported(Tag);
    if (forced_type_ != htNone && forced_type_ != Tag->Type) {
      Problem = {Number, cpImproper, TypeConflictText(Tag->Name, forced_type_), list_algorithm_};
      return false;
    }
    if (Digits != DigestHexLength(Tag->Type)) return WrongLength(Tag->Type);
    Types.Include(Tag->Type);
  } else if (forced_type_ != htNone) {
    if (Digits != DigestHexLength(forced_type_)) return WrongLength(forced_type_);
    Types.Include(forced_type_);
  } else {
    // The list's name picks among the types of the line's length; it never overrides the
    // length: a ".sha3" list of 128 digits is SHA3-512, "SHA256SUMS" of 40 digits SHA1.
    if (*name_) {
      const ChecksumFamilyPick Pick = PickByFileName(*name_, Digits);
      if (Pick.Types.IsEmpty() && Pick.Unsupported) return Unsupported(Pick.Unsupported);
      Types = Pick.Types;
      // An SFV file names its layout more than its type: rhash --sfv --md5 and Digestor's
      // own "Auto" lists put other digests in it, so there the length decides.
    }
    if (Types.IsEmpty()) Types = HashTypesOfDigestLength(Digits);
    if (Types.IsEmpty()) {
      Problem = {Number, cpWrongLength, UnknownLengthText(Digits), list_algorithm_};
      return false;
    }
  }
  Entry.Candidates = Types;
  Entry.Likely = PreferredMatch(Types);
  Entry.Digest = AsciiLowered(Hex);
  return true;
}

// --- a CRC-32 in a file's name ---

std::optional<std::string> EmbeddedCrc32(std::string_view FileName) {
  const std::string_view Name = FileName;
  auto IsCrcAt = [&](std::size_t At) { return At + 8 <= Name.size() && HexRun(Name.substr(At, 8)) == 8; };
  std::optional<std::string> Found;
  for (std::size_t I = 0; I + 9 < Name.size(); ++I) {
    const char Open = Name[I];
    const char Close = Open == '[' ? ']' : Open == '(' ? ')' : '\0';
    if (Close && IsCrcAt(I + 1) && Name[I + 9] == Close) Found = AsciiLowered(Name.substr(I + 1, 8));
  }
  return Found;
}
