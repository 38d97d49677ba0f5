/*
 * Converts between the system's bytes and QStrings without loss by giving each undecodable byte a
 * code unit of its own. PathFromNative makes these units, and PathToNative and PathForDisplay find
 * them again through IsEscapedByteAt, so all three depend on the same range, U+DC80 to U+DCFF. The
 * program's arguments pass through the same decoder and are kept in function-local statics.
 */
#include "path_codec.h"

#include "display_name.h"

#include <QCoreApplication>
#include <QUrl>

#include <cstring>

namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // escaped byte B is U+DC00 + B, B >= 0x80

// The same unit can be the second half of a real character: U+10080 is the pair D800 DC80. Only
// one without a high surrogate before it is an escape.
bool IsEscapedByteAt(const QString& path, qsizetype i) {
  const char16_t c = path[i].unicode();
  if (c < kEscapeBase + 0x80 || c > kEscapeBase + 0xFF) return false;
  // Part of a surrogate pair, it is a character of its own and not an escape.
  return i == 0 || !path[i - 1].isHighSurrogate();
}

QStringList& RememberedArguments() {
  static QStringList arguments;
  return arguments;
}
bool& ArgumentsRemembered() {
  static bool remembered = false;
  return remembered;
}

}  // namespace

QString PathFromNative(const QByteArray& native) {
  QString result;
  result.reserve(native.size());
  const auto* p = reinterpret_cast<const unsigned char*>(native.constData());
  const qsizetype size = native.size();
  const std::string_view view(native.constData(), static_cast<std::size_t>(size));
  qsizetype i = 0;
  while (i < size) {
    // Runs of valid UTF-8 go through Qt's decoder in one piece.
    qsizetype end = i;
    while (end < size) {
      const auto length = static_cast<qsizetype>(Utf8SequenceLength(view, static_cast<std::size_t>(end)));
      if (length == 0) break;
      end += length;
    }
    if (end > i) result += QString::fromUtf8(native.constData() + i, end - i);
    // Takes one invalid byte and moves past it, so the loop advances even when no valid run came
    // first. The bytes 61 E9 62 become "a", U+DCE9, "b".
    if (end < size) result += QChar(static_cast<char16_t>(kEscapeBase + p[end++]));
    i = end;
  }
  return result;
}

QString PathFromNative(std::string_view native) {
  // fromRawData copies nothing; the bytes only have to last until the decoder returns.
  return PathFromNative(QByteArray::fromRawData(native.data(), static_cast<qsizetype>(native.size())));
}

std::string PathToNativeString(const QString& path) { return PathToNative(path).toStdString(); }

QString PathFromNative(const char* native) {
  return PathFromNative(QByteArray::fromRawData(native, native ? static_cast<qsizetype>(std::strlen(native)) : 0));
}

QByteArray PathToNative(const QString& path) {
  if (!PathHasEscapedBytes(path)) return path.toUtf8();
  QByteArray result;
  result.reserve(path.size() + 8);
  qsizetype start = 0;
  for (qsizetype i = 0; i < path.size(); ++i) {
    if (!IsEscapedByteAt(path, i)) continue;
    // Writes the text since the last escape, then the single byte: U+DCE9 less U+DC00 is E9.
    result += QStringView(path).mid(start, i - start).toUtf8();
    result += static_cast<char>(path[i].unicode() - kEscapeBase);
    start = i + 1;
  }
  result += QStringView(path).mid(start).toUtf8();
  return result;
}

QString PathForDisplay(const QString& path) {
  if (!PathHasEscapedBytes(path)) return path;
  QString result = path;
  for (qsizetype i = 0; i < result.size(); ++i)
    if (IsEscapedByteAt(path, i)) result[i] = QChar::ReplacementCharacter;
  return result;
}

bool PathHasEscapedBytes(const QString& path) {
  for (qsizetype i = 0; i < path.size(); ++i)
    if (IsEscapedByteAt(path, i)) return true;
  return false;
}

QString PathFromFileUrl(const QUrl& url) {
  if (!url.isLocalFile()) return {};
  // toLocalFile() would decode the bytes as UTF-8 and lose those that are not.
  return PathFromNative(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

void RememberNativeArguments(int argc, char** argv) {
  QStringList& arguments = RememberedArguments();
  arguments.clear();
  for (int i = 1; i < argc; ++i) arguments.append(PathFromNative(argv[i]));
  // A flag of its own, since a program started without arguments leaves the list empty too.
  ArgumentsRemembered() = true;
}

QStringList NativeArguments() {
  if (ArgumentsRemembered()) return RememberedArguments();
  QStringList arguments = QCoreApplication::arguments();
  if (!arguments.isEmpty()) arguments.removeFirst();
  return arguments;
}
