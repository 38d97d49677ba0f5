// The hash-text window's typed text in its three encodings, and the Windows-1252 table.
#include "typed_text.h"

#include <gtest/gtest.h>

namespace {

QString Hex(const QByteArray& Bytes) { return QString::fromLatin1(Bytes.toHex(' ')).toUpper(); }

TEST(TextToBytes, EachEncodingGivesItsBytesAndWhatTheySay) {
  struct TCase {
    QString Text;
    TextEncoding Encoding;
    const char* HexBytes;
    QString Effective;
  };
  const QString Clef = QString::fromUtf8("\xF0\x9D\x84\x9E");  // U+1D11E, beyond U+FFFF
  const QString Euro = QString::fromUtf8("\xE2\x82\xAC");
  const QString Chinese = QString::fromUtf8(
      "a\xE4\xB8\xAD"
      "b");
  const TCase Cases[] = {
      {QString(), teUTF8, "", QString()},
      {QString(), teUnicode, "", QString()},
      {QString(), teANSI, "", QString()},
      {QStringLiteral("abc"), teUTF8, "61 62 63", QStringLiteral("abc")},
      {QStringLiteral("abc"), teANSI, "61 62 63", QStringLiteral("abc")},
      {QStringLiteral("abc"), teUnicode, "61 00 62 00 63 00", QStringLiteral("abc")},
      {QString::fromUtf8("\xC3\xA9"), teUTF8, "C3 A9", QString::fromUtf8("\xC3\xA9")},
      {QString::fromUtf8("\xC3\xA9"), teUnicode, "E9 00", QString::fromUtf8("\xC3\xA9")},
      {QString::fromUtf8("\xC3\xA9"), teANSI, "E9", QString::fromUtf8("\xC3\xA9")},
      {Euro, teANSI, "80", Euro},
      {Chinese, teANSI, "61 3F 62", QStringLiteral("a?b")},
      {Clef, teUnicode, "34 D8 1E DD", Clef},
      {Clef, teUTF8, "F0 9D 84 9E", Clef},
      {Clef, teANSI, "3F", QStringLiteral("?")},
  };
  for (const TCase& C : Cases) {
    QByteArray Bytes;
    QString Effective;
    TextToBytes(C.Text, C.Encoding, Bytes, Effective);
    EXPECT_EQ(Hex(Bytes), QString::fromLatin1(C.HexBytes)) << C.Text.toStdString() << " / " << C.Encoding;
    EXPECT_EQ(Effective, C.Effective) << C.Text.toStdString() << " / " << C.Encoding;
  }
}

TEST(TextToBytes, Windows1252RoundTripsEveryByteItAssigns) {
  QByteArray All;
  for (int B = 0; B < 256; ++B) All += static_cast<char>(B);
  const QString Text = DecodeWindows1252(All);
  ASSERT_EQ(Text.size(), 256);
  EXPECT_EQ(EncodeWindows1252(Text), All);
  // The 0x80..0x9F block is where the code page differs from Latin-1.
  EXPECT_EQ(Text[0x80].unicode(), 0x20AC);
  EXPECT_EQ(Text[0x9F].unicode(), 0x0178);
  EXPECT_EQ(Text[0xA0].unicode(), 0x00A0);
  // C1 controls the code page replaced with printable characters have no byte of their own.
  EXPECT_EQ(EncodeWindows1252(QString(QChar(0x0080))), QByteArray("?"));
  EXPECT_EQ(EncodeWindows1252(QString(QChar(0x0100))), QByteArray("?"));
  // A lone surrogate is no character either.
  EXPECT_EQ(EncodeWindows1252(QString(QChar(0xD800)) + QLatin1Char('x')), QByteArray("?x"));
}

}  // namespace
