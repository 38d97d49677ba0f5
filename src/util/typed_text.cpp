/*
 * Turns typed text into the bytes of a chosen encoding and reports the text those bytes stand for.
 * UTF-8 and UTF-16 hand the text on as it came; the ANSI branch encodes and then decodes its own
 * result, so a replaced character shows up in the effective text. Both directions share one table
 * for 0x80..0x9F, which keeps them in step there.
 */
#include "typed_text.h"

#include <array>

namespace {

// 0x80..0x9F. The five bytes the code page leaves unassigned stand for the C1 control
// characters of the same number, as the desktop's own converter treats them.
constexpr std::array<char16_t, 32> kWindows1252High{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char EncodeChar(char32_t c) {
  // Below 0x80 and from 0xA0 to 0xFF the code page equals Unicode, so only the 32 codes between
  // need the table: U+20AC sits at index 0 and becomes 0x80.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kWindows1252High.size(); ++i)
    if (kWindows1252High[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

QByteArray EncodeWindows1252(const QString& text) {
  QByteArray result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      ++i;  // one character beyond U+FFFF: one "?"
      result += '?';
      continue;
    }
    // A lone surrogate is no character the code page could have.
    result += QChar::isSurrogate(u) ? '?' : EncodeChar(u);
  }
  return result;
}

QString DecodeWindows1252(const QByteArray& bytes) {
  QString result;
  result.reserve(bytes.size());
  for (char byte : bytes) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and miss
    // the table.
    const auto b = static_cast<unsigned char>(byte);
    result += (b >= 0x80 && b < 0xA0) ? QChar(kWindows1252High[b - 0x80]) : QChar(b);
  }
  return result;
}

void TextToBytes(const QString& text, TextEncoding encoding, QByteArray& bytes, QString& effective_text) {
  switch (encoding) {
    case teUnicode: {
      bytes.resize(text.size() * 2);
      for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Low byte first by arithmetic, whatever the host's byte order: U+20AC gives AC 20.
        bytes[2 * i] = static_cast<char>(u & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(u >> 8);
      }
      effective_text = text;
      return;
    }
    case teANSI:
      bytes = EncodeWindows1252(text);
      effective_text = DecodeWindows1252(bytes);
      return;
    case teUTF8:
    default:
      bytes = text.toUtf8();
      effective_text = text;
      return;
  }
}
