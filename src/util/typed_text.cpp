#include "typed_text.h"

#include <array>

namespace {

// 0x80..0x9F. The five bytes the code page leaves unassigned stand for the C1 control
// characters of the same number, as the desktop's own converter treats them.
constexpr std::array<char16_t, 32> Windows1252High{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char EncodeChar(char32_t C) {
  if (C < 0x80 || (C >= 0xA0 && C <= 0xFF)) return static_cast<char>(C);
  for (std::size_t I = 0; I < Windows1252High.size(); ++I)
    if (Windows1252High[I] == C) return static_cast<char>(0x80 + I);
  return '?';
}

}  // namespace

QByteArray EncodeWindows1252(const QString& Text) {
  QByteArray Result;
  Result.reserve(Text.size());
  for (qsizetype I = 0; I < Text.size(); ++I) {
    const char16_t U = Text[I].unicode();
    if (QChar::isHighSurrogate(U) && I + 1 < Text.size() && QChar::isLowSurrogate(Text[I + 1].unicode())) {
      ++I;  // one character beyond U+FFFF: one "?"
      Result += '?';
      continue;
    }
    // A lone surrogate is no character the code page could have.
    Result += QChar::isSurrogate(U) ? '?' : EncodeChar(U);
  }
  return Result;
}

QString DecodeWindows1252(const QByteArray& Bytes) {
  QString Result;
  Result.reserve(Bytes.size());
  for (char Byte : Bytes) {
    const auto B = static_cast<unsigned char>(Byte);
    Result += (B >= 0x80 && B < 0xA0) ? QChar(Windows1252High[B - 0x80]) : QChar(B);
  }
  return Result;
}

void TextToBytes(const QString& Text, TextEncoding Encoding, QByteArray& Bytes, QString& EffectiveText) {
  switch (Encoding) {
    case teUnicode: {
      Bytes.resize(Text.size() * 2);
      for (qsizetype I = 0; I < Text.size(); ++I) {
        const char16_t U = Text[I].unicode();
        Bytes[2 * I] = static_cast<char>(U & 0xFF);
        Bytes[2 * I + 1] = static_cast<char>(U >> 8);
      }
      EffectiveText = Text;
      return;
    }
    case teANSI:
      Bytes = EncodeWindows1252(Text);
      EffectiveText = DecodeWindows1252(Bytes);
      return;
    case teUTF8:
    default:
      Bytes = Text.toUtf8();
      EffectiveText = Text;
      return;
  }
}
