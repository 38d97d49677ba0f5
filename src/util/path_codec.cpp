#include "path_codec.h"

#include <QCoreApplication>
#include <QUrl>

#include <cstring>

namespace {

constexpr char16_t EscapeBase = 0xDC00;  // escaped byte B is U+DC00 + B, B >= 0x80

bool IsContinuation(unsigned char B) { return (B & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence at P (Left bytes available), 0 when it is not one.
// Strict: no overlong forms, no surrogates, nothing above U+10FFFF.
int SequenceLength(const unsigned char* P, qsizetype Left) {
  const unsigned char B = P[0];
  if (B < 0x80) return 1;
  int Length;
  unsigned char Low = 0x80, High = 0xBF;  // range of the second byte
  if (B >= 0xC2 && B <= 0xDF) {
    Length = 2;
  } else if (B >= 0xE0 && B <= 0xEF) {
    Length = 3;
    if (B == 0xE0) Low = 0xA0;
    if (B == 0xED) High = 0x9F;
  } else if (B >= 0xF0 && B <= 0xF4) {
    Length = 4;
    if (B == 0xF0) Low = 0x90;
    if (B == 0xF4) High = 0x8F;
  } else {
    return 0;
  }
  if (Left < Length || P[1] < Low || P[1] > High) return 0;
  for (int I = 2; I < Length; ++I)
    if (!IsContinuation(P[I])) return 0;
  return Length;
}

bool IsEscapedByteAt(const QString& Path, qsizetype I) {
  const char16_t C = Path[I].unicode();
  if (C < EscapeBase + 0x80 || C > EscapeBase + 0xFF) return false;
  // Part of a surrogate pair, it is a character of its own and not an escape.
  return I == 0 || !Path[I - 1].isHighSurrogate();
}

QStringList& RememberedArguments() {
  static QStringList Arguments;
  return Arguments;
}
bool& ArgumentsRemembered() {
  static bool Remembered = false;
  return Remembered;
}

}  // namespace

QString PathFromNative(const QByteArray& Native) {
  QString Result;
  Result.reserve(Native.size());
  const auto* P = reinterpret_cast<const unsigned char*>(Native.constData());
  const qsizetype Size = Native.size();
  qsizetype I = 0;
  while (I < Size) {
    // Runs of valid UTF-8 go through Qt's decoder in one piece.
    qsizetype End = I;
    while (End < Size) {
      const int Length = SequenceLength(P + End, Size - End);
      if (Length == 0) break;
      End += Length;
    }
    if (End > I) Result += QString::fromUtf8(Native.constData() + I, End - I);
    if (End < Size) Result += QChar(static_cast<char16_t>(EscapeBase + P[End++]));
    I = End;
  }
  return Result;
}

QString PathFromNative(std::string_view Native) {
  return PathFromNative(QByteArray::fromRawData(Native.data(), static_cast<qsizetype>(Native.size())));
}

std::string PathToNativeString(const QString& Path) { return PathToNative(Path).toStdString(); }

QString PathFromNative(const char* Native) {
  return PathFromNative(QByteArray::fromRawData(Native, Native ? static_cast<qsizetype>(std::strlen(Native)) : 0));
}

QByteArray PathToNative(const QString& Path) {
  if (!PathHasEscapedBytes(Path)) return Path.toUtf8();
  QByteArray Result;
  Result.reserve(Path.size() + 8);
  qsizetype Start = 0;
  for (qsizetype I = 0; I < Path.size(); ++I) {
    if (!IsEscapedByteAt(Path, I)) continue;
    Result += QStringView(Path).mid(Start, I - Start).toUtf8();
    Result += static_cast<char>(Path[I].unicode() - EscapeBase);
    Start = I + 1;
  }
  Result += QStringView(Path).mid(Start).toUtf8();
  return Result;
}

QString PathForDisplay(const QString& Path) {
  if (!PathHasEscapedBytes(Path)) return Path;
  QString Result = Path;
  for (qsizetype I = 0; I < Result.size(); ++I)
    if (IsEscapedByteAt(Path, I)) Result[I] = QChar::ReplacementCharacter;
  return Result;
}

bool PathHasEscapedBytes(const QString& Path) {
  for (qsizetype I = 0; I < Path.size(); ++I)
    if (IsEscapedByteAt(Path, I)) return true;
  return false;
}

QString PathFromFileUrl(const QUrl& Url) {
  if (!Url.isLocalFile()) return {};
  // toLocalFile() would decode the bytes as UTF-8 and lose those that are not.
  return PathFromNative(QByteArray::fromPercentEncoding(Url.path(QUrl::FullyEncoded).toLatin1()));
}

void RememberNativeArguments(int Argc, char** Argv) {
  QStringList& Arguments = RememberedArguments();
  Arguments.clear();
  for (int I = 1; I < Argc; ++I) Arguments.append(PathFromNative(Argv[I]));
  ArgumentsRemembered() = true;
}

QStringList NativeArguments() {
  if (ArgumentsRemembered()) return RememberedArguments();
  QStringList Arguments = QCoreApplication::arguments();
  if (!Arguments.isEmpty()) Arguments.removeFirst();
  return Arguments;
}
