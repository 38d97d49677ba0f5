/*
 * Converts hash types and sets of them to and from their stored names, and cleans, compares and
 * cases digest texts. The name functions read the table columns of the header, so an appended row
 * needs no change here. Case changes touch ASCII letters only, which keeps results independent of
 * the locale.
 */
#include "uHashTypes.h"

#include <QStringList>

QString HashTypeToString(THashType HashType) { return QString::fromLatin1(HashTypeInfo(HashType).Name); }

// The match is exact, including case: "RipeMD128" is found, while "RIPEMD128" gives htNone.
THashType StringToHashType(const QString& Text) {
  for (int T = htNone; T <= LastHashType; ++T)
    if (Text == QLatin1String(HashTypeNames[T])) return static_cast<THashType>(T);
  return htNone;
}

QString HashTypesToString(THashTypes Types) {
  QString Result;
  // Names come out in ordinal order, however the set was built: SHA1 and CRC32 give "CRC32,SHA1".
  ForEachHashType([&](THashType T) {
    if (!Types.Contains(T)) return;
    if (!Result.isEmpty()) Result += QLatin1Char(',');
    Result += QLatin1String(HashTypeNames[T]);
  });
  return Result;
}

THashTypes StringToHashTypes(const QString& Text) {
  THashTypes Result;
  for (const QString& Piece : Text.split(QLatin1Char(','), Qt::SkipEmptyParts)) Result.Include(StringToHashType(Piece));
  return Result;
}

int CountHashTypes(THashTypes Types) {
  int N = 0;
  ForEachHashType([&](THashType T) { N += Types.Contains(T) ? 1 : 0; });
  return N;
}

THashTypes AllHashTypes() {
  THashTypes S;
  ForEachHashType([&](THashType T) {
    // The bound keeps appended types out of the default selection; ordinals 1 to 10 give the mask
    // 0x7FE.
    if (T <= LastClassicHashType) S.Include(T);
  });
  return S;
}

THashTypes EveryHashType() {
  THashTypes S;
  ForEachHashType([&](THashType T) { S.Include(T); });
  return S;
}

namespace {
char16_t AsciiUpper(char16_t C) { return (C >= u'a' && C <= u'z') ? static_cast<char16_t>(C - 32) : C; }
char16_t AsciiLower(char16_t C) { return (C >= u'A' && C <= u'Z') ? static_cast<char16_t>(C + 32) : C; }
}  // namespace

bool SameDigest(const QString& A, const QString& B) {
  // Spaces count as differences here, so pasted text needs CleanDigest first.
  if (A.size() != B.size()) return false;
  for (qsizetype I = 0; I < A.size(); ++I)
    if (AsciiUpper(A[I].unicode()) != AsciiUpper(B[I].unicode())) return false;
  return true;
}

QString CleanDigest(const QString& Text) {
  QString Result;
  Result.reserve(Text.size());
  for (QChar C : Text)
    if (C.unicode() > 32) Result += C;
  return Result;
}

QString FormatDigest(const QString& Text, bool UpperCase) {
  QString Result = Text;
  for (QChar& C : Result) C = QChar(UpperCase ? AsciiUpper(C.unicode()) : AsciiLower(C.unicode()));
  return Result;
}

namespace {
QString Hex(const void* Data, int Count, const char* Alphabet) {
  const auto* P = static_cast<const unsigned char*>(Data);
  // The text starts uninitialized because the loop writes both characters of each byte; 0xAF gives
  // index 10, then 15.
  QString Result(2 * Count, Qt::Uninitialized);
  for (int I = 0; I < Count; ++I) {
    Result[2 * I] = QLatin1Char(Alphabet[P[I] >> 4]);
    Result[2 * I + 1] = QLatin1Char(Alphabet[P[I] & 15]);
  }
  return Result;
}
}  // namespace

QString BytesToHex(const void* Data, int Count) { return Hex(Data, Count, "0123456789ABCDEF"); }
QString BytesToLowerHex(const void* Data, int Count) { return Hex(Data, Count, "0123456789abcdef"); }
