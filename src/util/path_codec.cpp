#include "path_codec.h"

#include "display_name.h"

#include <QCoreApplication>
#include <QUrl>

#include <cstring>

namespace {

constexpr char16_t EscapeBase = 0xDC00;  // escaped byte B is U+DC00 + B, B >= 0x80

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
  const std::string_view View(Native.constData(), static_cast<std::size_t>(Size));
  qsizetype I = 0;
  while (I < Size) {
    // Runs of valid UTF-8 go through Qt's decoder in one piece.
    qsizetype End = I;
    while (End < Size) {
      const auto Length = static_cast<qsizetype>(Utf8SequenceLength(View, static_cast<std::size_t>(End)));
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
