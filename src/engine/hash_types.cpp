#include "hash_types.h"

#include "ascii.h"

std::string HashTypeToString(THashType HashType) { return std::string(HashTypeInfo(HashType).name); }

THashType StringToHashType(std::string_view Text) {
  for (int T = FirstHashType; T <= LastHashType; ++T)
    if (Text == kAlgorithms[T].name) return static_cast<THashType>(T);
  return htNone;
}

std::string HashTypesToString(THashTypes Types) {
  std::string Result;
  ForEachHashType([&](THashType T) {
    if (!Types.Contains(T)) return;
    if (!Result.empty()) Result += ',';
    Result += HashTypeInfo(T).name;
  });
  return Result;
}

THashTypes StringToHashTypes(std::string_view Text) {
  THashTypes Result;
  while (!Text.empty()) {
    const std::size_t Comma = std::min(Text.find(','), Text.size());
    if (Comma > 0) Result.Include(StringToHashType(Text.substr(0, Comma)));
    Text.remove_prefix(Comma < Text.size() ? Comma + 1 : Comma);
  }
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
    if (T <= LastClassicHashType) S.Include(T);
  });
  return S;
}

THashTypes EveryHashType() {
  THashTypes S;
  ForEachHashType([&](THashType T) { S.Include(T); });
  return S;
}

bool SameDigest(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t I = 0; I < A.size(); ++I)
    if (AsciiUpper(A[I]) != AsciiUpper(B[I])) return false;
  return true;
}

std::string CleanDigest(std::string_view Text) {
  std::string Result;
  Result.reserve(Text.size());
  for (char C : Text)
    if (static_cast<unsigned char>(C) > 32) Result += C;
  return Result;
}

std::string FormatDigest(std::string_view Text, bool UpperCase) {
  std::string Result(Text);
  for (char& C : Result) C = UpperCase ? AsciiUpper(C) : AsciiLower(C);
  return Result;
}

namespace {
std::string Hex(const void* Data, int Count, const char* Alphabet) {
  const auto* P = static_cast<const unsigned char*>(Data);
  std::string Result(2 * static_cast<std::size_t>(Count), '\0');
  for (int I = 0; I < Count; ++I) {
    Result[2 * I] = Alphabet[P[I] >> 4];
    Result[2 * I + 1] = Alphabet[P[I] & 15];
  }
  return Result;
}
}  // namespace

std::string BytesToHex(const void* Data, int Count) { return Hex(Data, Count, "0123456789ABCDEF"); }
std::string BytesToLowerHex(const void* Data, int Count) { return Hex(Data, Count, "0123456789abcdef"); }
