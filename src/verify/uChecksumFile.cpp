#include "uChecksumFile.h"

#include "ChecksumStream.h"
#include "uChecksumAlgorithms.h"

#include <QIODevice>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

void RegisterChecksumFileStrings() {
  RegisterResourceStrings({&schecksumfileempty, &snoproperchecksumlines, &simproperchecksumline,
                           &sunsupportedchecksumtype, &schecksumwronglength, &schecksumunknownlength,
                           &schecksumtypeconflict});
}

// A line as one layout reads it, before its digest is checked against the types.
struct TParsedLine {
  QByteArray Name;
  QByteArray Hex;
  const TChecksumAlgorithm* Tag = nullptr;  // the tagged layout's algorithm
  qint64 Size = -1;
  int SumForm = 0;     // the sum layout: the blanks the line shows (TChecksumLineParser::FSumForm)
  THashTypes Types{};  // set: the layout chose the types itself (several digests of one file)
  const TChecksumAlgorithm* Unsupported = nullptr;  // the layout holds only digests Digestor lacks
};

namespace {

// Shorter hexadecimal words are parts of names ("cafe babe.txt 1234abcd"), not digests.
constexpr qsizetype ShortestDigest = 8;

bool IsBlank(char C) { return C == ' ' || C == '\t'; }
bool IsHex(char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }
bool IsAlnum(char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsTagChar(char C) { return IsAlnum(C) || C == '-' || C == '_'; }
bool AllHex(const QByteArray& Text) {
  for (char C : Text)
    if (!IsHex(C)) return false;
  return !Text.isEmpty();
}
bool AllAlnum(const QByteArray& Text) {
  for (char C : Text)
    if (!IsAlnum(C)) return false;
  return !Text.isEmpty();
}
bool AllDigits(const QByteArray& Text) {
  for (char C : Text)
    if (!IsDigit(C)) return false;
  return !Text.isEmpty();
}
qsizetype HexRun(const QByteArray& Text, qsizetype From = 0) {
  qsizetype I = From;
  while (I < Text.size() && IsHex(Text[I])) ++I;
  return I - From;
}
QByteArray TrimmedRight(QByteArray Text) {
  while (!Text.isEmpty() && IsBlank(Text.back())) Text.chop(1);
  return Text;
}

// The escaped form of md5sum and its family: "\\" for a backslash, "\n" and "\r" for the
// line breaks; any other escape makes the line unreadable, as there.
std::optional<QByteArray> Unescape(const QByteArray& Text) {
  QByteArray Result;
  Result.reserve(Text.size());
  for (qsizetype I = 0; I < Text.size(); ++I) {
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
struct TTaggedShape {
  QByteArray Tag;
  QByteArray Name;
  QByteArray Digest;
};
std::optional<TTaggedShape> SplitTagged(const QByteArray& Body) {
  const qsizetype Open = Body.indexOf('(');
  const qsizetype Equals = Body.lastIndexOf('=');
  if (Open <= 0 || Equals < Open) return std::nullopt;
  TTaggedShape Shape;
  Shape.Tag = TrimmedRight(Body.left(Open));
  if (Shape.Tag.isEmpty()) return std::nullopt;
  for (char C : Shape.Tag)
    if (IsBlank(C)) return std::nullopt;
  qsizetype DigestStart = Equals + 1;
  while (DigestStart < Body.size() && IsBlank(Body[DigestStart])) ++DigestStart;
  Shape.Digest = Body.mid(DigestStart);
  const QByteArray BeforeEquals = TrimmedRight(Body.left(Equals));
  if (!AllAlnum(Shape.Digest) || !BeforeEquals.endsWith(')') || BeforeEquals.size() < Open + 2) return std::nullopt;
  Shape.Name = BeforeEquals.mid(Open + 1, BeforeEquals.size() - Open - 2);
  return Shape;
}

// The shape's algorithm; Known false for a tag no algorithm has (an improper line).
std::optional<TParsedLine> ParseTagged(const TTaggedShape& Shape, bool& Known) {
  Known = false;
  for (char C : Shape.Tag)
    if (!IsTagChar(C)) return std::nullopt;
  const TChecksumAlgorithm* Algorithm = FindChecksumAlgorithmByTag(Shape.Tag);
  if (!Algorithm) return std::nullopt;
  Known = true;
  // Digests of algorithms Digestor lacks may be base32 (rhash's TTH and AICH).
  if ((Algorithm->Type != htNone && !AllHex(Shape.Digest)) || Shape.Name.isEmpty()) return std::nullopt;
  return TParsedLine{Shape.Name, Shape.Digest, Algorithm};
}

// "HEX  NAME", "HEX *NAME" (binary marker) or "HEX NAME", as coreutils reads them: the
// first line of a list that has one of these forms decides it for the whole list. A list
// of "HEX NAME" lines keeps a name's leading blank or "*"; a list of the other two takes
// no line with one blank. Every character after the separator belongs to the name, its
// trailing blanks too.
std::optional<TParsedLine> ParseSum(const QByteArray& Body, int SumForm) {
  const qsizetype Digits = HexRun(Body);
  if (Digits < ShortestDigest || Digits >= Body.size() || !IsBlank(Body[Digits])) return std::nullopt;
  const QByteArray Rest = Body.mid(Digits + 1);
  if (Rest.isEmpty()) return std::nullopt;
  TParsedLine Line;
  Line.Hex = Body.left(Digits);
  if (Rest.size() == 1 || (Rest[0] != ' ' && Rest[0] != '*')) {
    if (SumForm == 1) return std::nullopt;
    Line.SumForm = 2;
    Line.Name = Rest;
  } else if (SumForm == 2) {
    Line.SumForm = 2;
    Line.Name = Rest;
  } else {
    Line.SumForm = 1;
    Line.Name = Rest.mid(1);
  }
  return Line;
}

// "NAME HEX": the digest is the last word; the name may hold blanks. The blanks around the
// digest separate it.
std::optional<TParsedLine> ParseSFV(const QByteArray& Line) {
  const QByteArray Body = TrimmedRight(Line);
  qsizetype Blank = Body.size() - 1;
  while (Blank >= 0 && !IsBlank(Body[Blank])) --Blank;
  if (Blank <= 0) return std::nullopt;
  const QByteArray Hex = Body.mid(Blank + 1);
  const QByteArray Name = TrimmedRight(Body.left(Blank));
  if (Hex.size() < ShortestDigest || !AllHex(Hex) || Name.isEmpty()) return std::nullopt;
  return TParsedLine{Name, Hex};
}

// md5deep -z and its family: "SIZE  HEX  NAME", the size right-aligned in ten columns.
std::optional<TParsedLine> ParseSizedSum(const QByteArray& Line) {
  qsizetype I = 0;
  while (I < Line.size() && Line[I] == ' ') ++I;
  const qsizetype SizeStart = I;
  while (I < Line.size() && IsDigit(Line[I])) ++I;
  if (I == SizeStart || I - SizeStart > 18 || Line.mid(I, 2) != "  ") return std::nullopt;
  const qint64 Size = Line.mid(SizeStart, I - SizeStart).toLongLong();
  I += 2;
  const qsizetype Digits = HexRun(Line, I);
  if (Digits < ShortestDigest || Line.mid(I + Digits, 2) != "  " || I + Digits + 2 >= Line.size()) return std::nullopt;
  TParsedLine Result{Line.mid(I + Digits + 2), Line.mid(I, Digits)};
  Result.Size = Size;
  return Result;
}

// "ed2k://|file|NAME|SIZE|HASH|" then optional parts such as "h=AICH|" and a closing "/".
std::optional<TParsedLine> ParseED2KLink(const QByteArray& Body) {
  static const QByteArray Prefix("ed2k://|file|");
  if (Body.size() < Prefix.size() || Body.left(Prefix.size()).compare(Prefix, Qt::CaseInsensitive) != 0)
    return std::nullopt;
  const QList<QByteArray> Fields = Body.mid(Prefix.size()).split('|');
  if (Fields.size() < 4 || Fields.back() != "/") return std::nullopt;
  TParsedLine Result;
  Result.Name = QByteArray::fromPercentEncoding(Fields[0]);
  bool SizeOk = false;
  if (!AllDigits(Fields[1])) return std::nullopt;
  Result.Size = Fields[1].toLongLong(&SizeOk);
  if (!SizeOk || Result.Name.isEmpty()) return std::nullopt;
  Result.Hex = Fields[2];
  if (!AllHex(Result.Hex)) return std::nullopt;
  Result.Tag = FindChecksumAlgorithmByTag("ED2K");
  return Result;
}

// RFC 4648 base32 (magnet links give SHA1 so), as lower-case hex; nullopt for other text.
std::optional<QByteArray> Base32ToHex(const QByteArray& Text) {
  QByteArray Bytes;
  quint32 Bits = 0;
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
    Bits = (Bits << 5) | static_cast<quint32>(Value);
    Count += 5;
    if (Count >= 8) {
      Count -= 8;
      Bytes += static_cast<char>((Bits >> Count) & 0xFF);
    }
  }
  return Bytes.toHex();
}

// The one digest a line of several digests of one file gives: the strongest one Digestor
// computes. Digests lists the digests with the algorithms each may be. A digest that may
// only be algorithms Digestor computes comes first; one that may also be another algorithm
// (rhash --simple's 64 digits may be GOST94) only when no digest is sure.
struct TDigestChoice {
  QByteArray Hex;
  QList<const TChecksumAlgorithm*> Algorithms;
};
bool Choose(const QList<TDigestChoice>& Digests, TParsedLine& Line, THashType Forced) {
  // --type names the digest to take.
  if (Forced != htNone) {
    for (const TDigestChoice& D : Digests)
      for (const TChecksumAlgorithm* A : D.Algorithms)
        if (A->Type == Forced) {
          Line.Hex = D.Hex.toLower();
          Line.Types = THashTypes{Forced};
          return true;
        }
    return false;
  }
  for (const bool Sure : {true, false}) {
    THashType Best = htNone;
    for (const TDigestChoice& D : Digests) {
      THashTypes Types;
      bool AllComputed = !D.Algorithms.isEmpty();
      for (const TChecksumAlgorithm* A : D.Algorithms)
        if (A->Type == htNone)
          AllComputed = false;
        else
          Types.Include(A->Type);
      if (Types.IsEmpty() || (Sure && !AllComputed)) continue;
      const THashType Strongest = StrongestType(Types);
      if (Best == htNone || StrongestType(THashTypes{Best, Strongest}) == Strongest) {
        Best = Strongest;
        Line.Hex = D.Hex.toLower();
        Line.Types = Types;
      }
    }
    if (Best != htNone) return true;
  }
  for (const TDigestChoice& D : Digests)
    if (!D.Algorithms.isEmpty()) {
      Line.Unsupported = D.Algorithms.front();
      return true;
    }
  return false;
}

// "magnet:?xl=SIZE&dn=NAME&xt=urn:ALGORITHM:DIGEST&..." as rhash --magnet writes it.
std::optional<TParsedLine> ParseMagnet(const QByteArray& Body, THashType Forced) {
  static const QByteArray Prefix("magnet:?");
  if (Body.size() < Prefix.size() || Body.left(Prefix.size()).compare(Prefix, Qt::CaseInsensitive) != 0)
    return std::nullopt;
  TParsedLine Result;
  QList<TDigestChoice> Digests;
  for (const QByteArray& Part : Body.mid(Prefix.size()).split('&')) {
    const qsizetype Equals = Part.indexOf('=');
    if (Equals < 0) continue;
    const QByteArray Key = Part.left(Equals).toLower();
    const QByteArray Value = Part.mid(Equals + 1);
    if (Key == "dn") {
      Result.Name = QByteArray::fromPercentEncoding(QByteArray(Value).replace('+', ' '));
    } else if (Key == "xl") {
      if (!AllDigits(Value) || Value.size() > 18) return std::nullopt;
      Result.Size = Value.toLongLong();
    } else if (Key == "xt") {
      if (!Value.toLower().startsWith("urn:")) return std::nullopt;
      const qsizetype Colon = Value.lastIndexOf(':');
      QByteArray Algorithm = Value.mid(4, Colon - 4).toLower();
      QByteArray Digest = Value.mid(Colon + 1);
      if (Algorithm == "tree:tiger") Algorithm = "TTH";
      if (!AllAlnum(Digest)) return std::nullopt;
      const TChecksumAlgorithm* A = FindChecksumAlgorithmByTag(Algorithm);
      if (!A) continue;  // a kind of link Digestor does not know
      if (A->Type != htNone && !AllHex(Digest)) {
        const std::optional<QByteArray> Hex = Base32ToHex(Digest);
        if (!Hex || Hex->size() != DigestHexLength(A->Type)) return std::nullopt;
        Digest = *Hex;
      }
      Digests.push_back({Digest, {A}});
    }
  }
  if (Result.Name.isEmpty() || !Choose(Digests, Result, Forced)) return std::nullopt;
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

bool RhashFits(const QByteArray& Word, int Algorithm) {
  static const std::array<const TChecksumAlgorithm*, RhashCount> Rows = [] {
    std::array<const TChecksumAlgorithm*, RhashCount> R{};
    for (int I = 0; I < RhashCount; ++I) R[I] = FindChecksumAlgorithmByTag(RhashOrder[I]);
    return R;
  }();
  const TChecksumAlgorithm* A = Rows[Algorithm];
  const bool Base32 = A->Type == htNone && (qstrcmp(A->Name, "TTH") == 0 || qstrcmp(A->Name, "AICH") == 0);
  const int Digits = A->Type != htNone ? DigestHexLength(A->Type) : A->HexDigits;
  if (Word.size() != Digits) return false;
  return Base32 ? Base32ToHex(Word).has_value() : AllHex(Word);
}

std::optional<TParsedLine> ParseRhashSimple(const QByteArray& Line, THashType Forced) {
  QList<QByteArray> Words;
  qsizetype End = Line.size();
  while (End >= 2) {
    const qsizetype Sep = Line.lastIndexOf("  ", End - 2);
    if (Sep < 0) break;
    const QByteArray Word = Line.mid(Sep + 2, End - Sep - 2);
    if (Word.size() < ShortestDigest || !AllAlnum(Word)) break;
    Words.prepend(Word);
    End = Sep;
  }
  if (Words.size() < 2 || End == 0) return std::nullopt;
  const int N = static_cast<int>(Words.size());
  // Fits[i][j]: words i.. fit rhash's algorithms j.. in order; Before[i][j]: words ..i-1 fit
  // algorithms ..j-1.
  std::vector<std::vector<char>> After(N + 1, std::vector<char>(RhashCount + 1, 0));
  std::vector<std::vector<char>> Before(N + 1, std::vector<char>(RhashCount + 1, 0));
  for (int J = 0; J <= RhashCount; ++J) After[N][J] = 1;
  for (int I = N - 1; I >= 0; --I)
    for (int J = RhashCount - 1; J >= 0; --J)
      After[I][J] = After[I][J + 1] || (RhashFits(Words[I], J) && After[I + 1][J + 1]);
  for (int J = 0; J <= RhashCount; ++J) Before[0][J] = 1;
  for (int I = 1; I <= N; ++I)
    for (int J = 1; J <= RhashCount; ++J)
      Before[I][J] = Before[I][J - 1] || (RhashFits(Words[I - 1], J - 1) && Before[I - 1][J - 1]);
  if (!After[0][0]) return std::nullopt;
  QList<TDigestChoice> Digests;
  for (int I = 0; I < N; ++I) {
    TDigestChoice D{Words[I], {}};
    for (int J = 0; J < RhashCount; ++J)
      if (Before[I][J] && RhashFits(Words[I], J) && After[I + 1][J + 1]) {
        const TChecksumAlgorithm* A = FindChecksumAlgorithmByTag(RhashOrder[J]);
        if (!D.Algorithms.contains(A)) D.Algorithms.push_back(A);
      }
    Digests.push_back(D);
  }
  TParsedLine Result;
  Result.Name = Line.left(End);
  if (!Choose(Digests, Result, Forced)) return std::nullopt;
  return Result;
}

QString CoreutilsName(THashType Type) {
  const TChecksumAlgorithm* A = FindChecksumAlgorithmByTag(QByteArray::fromStdString(HashTypeToString(Type)));
  return A ? QString::fromLatin1(A->Name) : QString::fromStdString(HashTypeToString(Type));
}

}  // namespace

// --- one list's lines ---

TChecksumLineParser::TChecksumLineParser(THashType ForcedType, const QString& FileName)
    : FForcedType(ForcedType), FName(std::make_unique<TChecksumNameMatch>()) {
  FListFileName = FileName.mid(FileName.lastIndexOf(QLatin1Char('/')) + 1).toUtf8();
  if (ForcedType != htNone) {
    FListAlgorithm = CoreutilsName(ForcedType);
  } else if (!FileName.isEmpty()) {
    *FName = MatchChecksumFileName(FileName);
    if (FName->Algorithm) {
      FNameType = FName->Algorithm->Type;
      FListAlgorithm = QString::fromLatin1(FName->Algorithm->Name);
      FPreferSFV = FNameType == htCRC32;
    }
  }
}

TChecksumLineParser::~TChecksumLineParser() = default;

TChecksumProblem TChecksumLineParser::Improper(int Number) const {
  return {Number, cpImproper, ResStr(simproperchecksumline), FListAlgorithm};
}

TChecksumProblem TChecksumLineParser::OverlongLine(int Number) const { return Improper(Number); }

bool TChecksumLineParser::ReadHashdeepHeader(const QByteArray& Line) {
  if (Line.startsWith("%%%% HASHDEEP-")) {
    FHashdeep = 1;
    FColumns.clear();
    return true;
  }
  if (FHashdeep != 1 || !Line.startsWith("%%%% ")) return false;
  const QList<QByteArray> Names = TrimmedRight(Line.mid(5)).split(',');
  if (Names.size() < 3 || Names.back() != "filename") return false;
  QList<const TChecksumAlgorithm*> Columns;
  for (int I = 0; I + 1 < Names.size(); ++I) {
    if (Names[I] == "size") {
      Columns.push_back(nullptr);
      continue;
    }
    const TChecksumAlgorithm* A = FindChecksumAlgorithmByTag(Names[I]);
    if (!A) return false;
    Columns.push_back(A);
  }
  FColumns = Columns;
  FHashdeep = 2;
  return true;
}

struct TChecksumLineParser::TReading {
  std::optional<TParsedLine> Line;
  bool NameEscaped = false;
};

bool TChecksumLineParser::ReadLine(QByteArray Line, int Number, TChecksumItem& Item) {
  // As coreutils reads a line: one carriage return before the line feed goes, and the line
  // ends at a NUL byte. A "#" in the first column opens a comment; ";" does in an SFV file.
  if (Line.endsWith('\r')) Line.chop(1);
  const qsizetype Nul = Line.indexOf('\0');
  if (Nul == 0) {
    Item = TChecksumItem{true, {}, Improper(Number)};
    return true;
  }
  if (Nul > 0) Line.truncate(Nul);
  FLineHadNul = Nul > 0;
  if (Line.isEmpty() || Line[0] == '#') return false;
  qsizetype Start = 0;
  while (Start < Line.size() && IsBlank(Line[Start])) ++Start;
  if (Start == Line.size() || Line[Start] == ';') return false;  // blank line or SFV comment
  if (Line.startsWith("%%%%")) {
    if (ReadHashdeepHeader(Line)) return false;
    Item = TChecksumItem{true, {}, Improper(Number)};
    return true;
  }
  return ReadBody(Line.mid(Start), Number, Item);
}

bool TChecksumLineParser::ReadBody(const QByteArray& Plain, int Number, TChecksumItem& Item) {
  const bool Escaped = Plain.startsWith('\\');
  const QByteArray Body = Escaped ? Plain.mid(1) : Plain;
  const QByteArray Trimmed = TrimmedRight(Body);

  // The layouts that could have written the line, most likely first; the first one whose
  // digest also fits the line's type wins, otherwise the first one's fault is reported.
  // A link, a hashdeep list or a tag settles the layout: "SHA384 (a) = HEX" is a SHA384
  // line, not an SFV line naming "SHA384 (a) =", and a tag no algorithm has makes an
  // improper line. Only the tagged and the sum layout know the escaped form: an SFV
  // reading keeps a leading backslash as part of the name.
  std::vector<TReading> Readings;
  if (FHashdeep == 2) {
    const QList<QByteArray> Fields = Plain.split(',');
    TParsedLine Row;
    QList<TDigestChoice> Digests;
    if (Fields.size() >= FColumns.size() + 1) {
      for (int I = 0; I < FColumns.size(); ++I) {
        if (!FColumns[I]) {
          if (!AllDigits(Fields[I]) || Fields[I].size() > 18) return Finish(Readings, Number, Item);
          Row.Size = Fields[I].toLongLong();
        } else {
          if (!AllHex(Fields[I])) return Finish(Readings, Number, Item);
          Digests.push_back({Fields[I], {FColumns[I]}});
        }
      }
      qsizetype NameStart = 0;
      for (int I = 0; I < FColumns.size(); ++I) NameStart = Plain.indexOf(',', NameStart) + 1;
      Row.Name = Plain.mid(NameStart);
      if (!Row.Name.isEmpty() && Choose(Digests, Row, FForcedType)) Readings.push_back({Row, false});
    }
    return Finish(Readings, Number, Item);
  }
  if (std::optional<TParsedLine> Link = Escaped ? std::nullopt : ParseED2KLink(Trimmed)) {
    Readings.push_back({Link, false});
    return Finish(Readings, Number, Item);
  }
  if (!Escaped && Trimmed.size() >= 8 && Trimmed.left(8).compare("magnet:?", Qt::CaseInsensitive) == 0) {
    Readings.push_back({ParseMagnet(Trimmed, FForcedType), false});
    return Finish(Readings, Number, Item);
  }
  if (const std::optional<TTaggedShape> Shape = SplitTagged(Trimmed)) {
    bool Known = false;
    std::optional<TParsedLine> Tagged = ParseTagged(*Shape, Known);
    if (Known || !ParseSFV(Plain) || !Shape->Tag.contains('(')) {
      Readings.push_back({Tagged, Escaped});
      return Finish(Readings, Number, Item);
    }
  }
  // xxhsum 0.8.2 and later write "XXH3_HEX  NAME" for XXH3, which has XXH64's length.
  if (Body.size() > 5 && Body.left(5).compare("XXH3_", Qt::CaseInsensitive) == 0)
    if (std::optional<TParsedLine> Xxh = ParseSum(Body.mid(5), FSumForm)) {
      Xxh->Tag = FindChecksumAlgorithmByTag("XXH3");
      Readings.push_back({Xxh, Escaped});
      return Finish(Readings, Number, Item);
    }
  // The other layouts, each read only when the ones before it did not fit.
  std::optional<TChecksumProblem> First;
  if (!Escaped) {
    if (IsDigit(Plain[0]) || Plain[0] == ' ')
      if (Try(ParseSizedSum(Plain), false, Number, Item, First)) return true;
    if (Trimmed.count("  ") >= 2 && Try(ParseRhashSimple(Trimmed, FForcedType), false, Number, Item, First))
      return true;
  }
  if (FPreferSFV) {
    if (Try(ParseSFV(Plain), false, Number, Item, First) || Try(ParseSum(Body, FSumForm), Escaped, Number, Item, First))
      return true;
  } else {
    if (Try(ParseSum(Body, FSumForm), Escaped, Number, Item, First) || Try(ParseSFV(Plain), false, Number, Item, First))
      return true;
  }
  // A download page's "x.iso.sha256" may hold the digest alone: of "x.iso" beside it, when
  // the digest is of the type the extension names.
  if (!Escaped && !FLineHadNul && FName->Extension && AllHex(Trimmed) && Trimmed.size() >= ShortestDigest &&
      !PickByFileName(*FName, static_cast<int>(Trimmed.size())).Types.IsEmpty()) {
    const QByteArray Listed = FListFileName.left(FListFileName.lastIndexOf('.'));
    if (!Listed.isEmpty() && Try(TParsedLine{Listed, Trimmed}, false, Number, Item, First)) {
      Item.Entry.BesideList = true;
      return true;
    }
  }
  Item = TChecksumItem{true, {}, First ? *First : Improper(Number)};
  return true;
}

bool TChecksumLineParser::Finish(std::vector<TReading>& Readings, int Number, TChecksumItem& Item) {
  std::optional<TChecksumProblem> First;
  for (auto& [Reading, NameEscaped] : Readings)
    if (Try(std::move(Reading), NameEscaped, Number, Item, First)) return true;
  Item = TChecksumItem{true, {}, First ? *First : Improper(Number)};
  return true;
}

bool TChecksumLineParser::Try(std::optional<TParsedLine> Reading, bool NameEscaped, int Number, TChecksumItem& Item,
                              std::optional<TChecksumProblem>& First) {
  if (!Reading) return false;
  TChecksumEntry Entry;
  Entry.Line = Number;
  Entry.Size = Reading->Size;
  if (NameEscaped) {
    std::optional<QByteArray> Name = Unescape(Reading->Name);
    // As in coreutils, the blanks of a sum line decide for the list before its name is read.
    if (!Name && Reading->SumForm != 0 && FSumForm == 0) FSumForm = Reading->SumForm;
    if (!Name) return false;
    Entry.Name = *Name;
  } else {
    Entry.Name = Reading->Name;
  }
  if (Entry.Name.isEmpty() || Entry.Name.contains('\0')) return false;  // no file name holds one (a decoded "%00")
  TChecksumProblem Problem;
  bool Fits = false;
  if (Reading->Unsupported) {
    const QString Name = QString::fromLatin1(Reading->Unsupported->Name);
    Problem = {Number, cpUnsupported, FormatText(ResStr(sunsupportedchecksumtype), {Name}), Name};
  } else if (!Reading->Types.IsEmpty()) {
    if (FForcedType != htNone && !Reading->Types.Contains(FForcedType)) {
      Problem = Improper(Number);
    } else {
      Entry.Candidates = FForcedType != htNone ? THashTypes{FForcedType} : Reading->Types;
      Entry.Likely = PreferredMatch(Entry.Candidates);
      Entry.Digest = QString::fromLatin1(Reading->Hex.toLower());
      Fits = Entry.Digest.size() == DigestHexLength(Entry.Likely);
      if (!Fits) Problem = Improper(Number);
    }
  } else {
    Fits = Resolve(Reading->Hex, Reading->Tag, Number, Entry, Problem);
  }
  if (Fits) {
    if (Reading->SumForm != 0) FSumForm = Reading->SumForm;
    Item = TChecksumItem{false, std::move(Entry), {}};
    return true;
  }
  if (!First) First = Problem;
  return false;
}

bool TChecksumLineParser::Resolve(const QByteArray& Hex, const TChecksumAlgorithm* Tag, int Number,
                                  TChecksumEntry& Entry, TChecksumProblem& Problem) const {
  const int Digits = static_cast<int>(Hex.size());
  auto Unsupported = [&](const TChecksumAlgorithm* A) {
    const QString Name = QString::fromLatin1(A->Name);
    Problem = {Number, cpUnsupported, FormatText(ResStr(sunsupportedchecksumtype), {Name}), Name};
    return false;
  };
  auto WrongLength = [&](THashType Type) {
    Problem = {
        Number, cpWrongLength,
        FormatText(ResStr(schecksumwronglength), {QString::fromStdString(HashTypeToString(Type)),
                                                  QString::number(Digits), QString::number(DigestHexLength(Type))}),
        FListAlgorithm};
    return false;
  };
  THashTypes Types;
  if (Tag) {
    // b2sum takes any length under the tag "BLAKE2b": the digest's length is the length.
    if (Tag->Type != htNone && Digits != DigestHexLength(Tag->Type))
      if (const TChecksumAlgorithm* Shorter = FindShortenedChecksumAlgorithm(Tag->Type, Digits)) Tag = Shorter;
    if (Tag->Type == htNone) return Unsupported(Tag);
    if (FForcedType != htNone && FForcedType != Tag->Type) {
      Problem = {Number, cpImproper,
                 FormatText(ResStr(schecksumtypeconflict),
                            {QString::fromLatin1(Tag->Name), QString::fromStdString(HashTypeToString(FForcedType))}),
                 FListAlgorithm};
      return false;
    }
    if (Digits != DigestHexLength(Tag->Type)) return WrongLength(Tag->Type);
    Types.Include(Tag->Type);
  } else if (FForcedType != htNone) {
    if (Digits != DigestHexLength(FForcedType)) return WrongLength(FForcedType);
    Types.Include(FForcedType);
  } else {
    // The list's name picks among the types of the line's length; it never overrides the
    // length: a ".sha3" list of 128 digits is SHA3-512, "SHA256SUMS" of 40 digits SHA1.
    if (*FName) {
      const TChecksumFamilyPick Pick = PickByFileName(*FName, Digits);
      if (Pick.Types.IsEmpty() && Pick.Unsupported) return Unsupported(Pick.Unsupported);
      Types = Pick.Types;
      // An SFV file names its layout more than its type: rhash --sfv --md5 and Digestor's
      // own "Auto" lists put other digests in it, so there the length decides.
    }
    if (Types.IsEmpty()) Types = HashTypesOfDigestLength(Digits);
    if (Types.IsEmpty()) {
      Problem = {Number, cpWrongLength, FormatText(ResStr(schecksumunknownlength), {QString::number(Digits)}),
                 FListAlgorithm};
      return false;
    }
  }
  Entry.Candidates = Types;
  Entry.Likely = PreferredMatch(Types);
  Entry.Digest = QString::fromLatin1(Hex.toLower());
  return true;
}

// --- the whole file ---

void TChecksumFileReader::Read(TChecksumStream& Stream) {
  FEntries.clear();
  FProblems.clear();
  FImproper = 0;
  TChecksumItem Item;
  while (Stream.Next(Item))
    if (Item.IsProblem)
      FProblems.push_back(std::move(Item.Problem));
    else
      FEntries.push_back(std::move(Item.Entry));
  FImproper = Stream.ImproperLineCount();
  FError = Stream.Error();
  FErrorMessage = Stream.ErrorMessage();
  FNameType = Stream.NameType();
  if (FError != cfNone) FEntries.clear();
}

void TChecksumFileReader::ReadFile(const QString& Path) {
  TChecksumStream Stream(ForcedType);
  if (!Stream.Open(Path)) {
    FEntries.clear();
    FProblems.clear();
    FImproper = 0;
    FError = Stream.Error();
    FErrorMessage = Stream.ErrorMessage();
    FNameType = htNone;
    return;
  }
  Read(Stream);
}

void TChecksumFileReader::ReadDevice(QIODevice& Device, const QString& FileName) {
  TChecksumStream Stream(ForcedType);
  Stream.OpenDevice(Device, FileName);
  Read(Stream);
}

void TChecksumFileReader::ReadData(const QByteArray& Data, const QString& FileName) {
  TChecksumStream Stream(ForcedType);
  Stream.OpenData(Data, FileName);
  Read(Stream);
}

// --- a CRC-32 in a file's name ---

std::optional<QByteArray> EmbeddedCrc32(const QByteArray& FileName) {
  const QByteArray& Name = FileName;
  auto IsCrcAt = [&](qsizetype At) { return At >= 0 && At + 8 <= Name.size() && HexRun(Name.mid(At, 8)) == 8; };
  std::optional<QByteArray> Found;
  for (qsizetype I = 0; I + 9 < Name.size(); ++I) {
    const char Open = Name[I];
    const char Close = Open == '[' ? ']' : Open == '(' ? ')' : '\0';
    if (Close && IsCrcAt(I + 1) && Name[I + 9] == Close) Found = Name.mid(I + 1, 8).toLower();
  }
  return Found;
}
