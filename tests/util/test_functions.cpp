// Size, speed, count and attribute texts, text to bytes, rectangles and panel hit-testing.
#include "uFileProperties.h"
#include "uFunctions.h"

#include <gtest/gtest.h>
#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// Pins the locale whose separators "#,##0.00" uses, and restores the previous one.
class LocaleTest : public ::testing::Test {
 protected:
  // The default locale is shared by the whole process, so a test may switch it again and still
  // leave nothing behind: TearDown puts back what was there before.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void TearDown() override { QLocale::setDefault(Saved); }
  // Default-constructed, so it holds the default locale in force when googletest builds the
  // fixture, which happens before SetUp replaces it.
  QLocale Saved;
};

// Text is UTF-8 and an empty Text stands for "nothing to show", the answer for negative sizes.
struct TSizeCase {
  std::int64_t Size;
  const char* Text;
};

// Two upper-case digits per byte with one space between bytes, so 0x61 0x3F reads "61 3F"; no
// bytes give an empty string.
QString Hex(const QByteArray& Bytes) { return QString::fromLatin1(Bytes.toHex(' ')).toUpper(); }

}  // namespace

using FormatSizeTest = LocaleTest;

// The unit is chosen by decimal limits (1000, 1000000, 1000000000) but the division uses 1024,
// 1024² or 1024³. So 1000 already counts as kilobytes and shows 1000 / 1024 = 0.98. There is no
// unit above GB, which is why 2^40 gives 1,024.00 GB.
TEST_F(FormatSizeTest, LadderStepsAtPowersOfTenAndDividesByPowersOfTwo) {
  const TSizeCase Cases[] = {
      {-1, ""},
      {std::numeric_limits<std::int64_t>::min(), ""},
      {0, "0 B"},
      {999, "999 B"},
      {1000, "0.98 KB"},
      {1536, "1.50 KB"},
      {1152, "1.13 KB"},  // 1.125 exactly: halves round away from zero
      {999999, "976.56 KB"},
      {1000000, "0.95 MB"},  // the megabyte step starts below 1 MiB
      {1048575, "1.00 MB"},
      {999999999, "953.67 MB"},
      {1000000000, "0.93 GB"},
      {std::int64_t{1} << 40, "1,024.00 GB"},
      {std::numeric_limits<std::int64_t>::max(), "8,589,934,592.00 GB"},
  };
  for (const TSizeCase& C : Cases) EXPECT_EQ(FormatSize(C.Size), QString::fromUtf8(C.Text)) << C.Size;
}

// The switch to German overrides what SetUp pinned. 2^40 then swaps both separators, while the
// plain byte count keeps its comma because it does not consult the locale.
TEST_F(FormatSizeTest, SeparatorsComeFromTheLocaleButByteCountsAlwaysUseComma) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(FormatSize(std::int64_t{1} << 40), QStringLiteral("1.024,00 GB"));
  EXPECT_EQ(FormatSize(1536), QStringLiteral("1,50 KB"));
  EXPECT_EQ(FormatSpeed(1048576), QStringLiteral("1,00 MB/s"));
  EXPECT_EQ(FormatSizeInBytes(1234567), QStringLiteral("1,234,567 bytes"));
}

TEST_F(FormatSizeTest, UnitsAreTheCurrentResourceStrings) {
  SetResourceTranslation(ResourceStringKey(ssizekb), QStringLiteral("KiB"));
  // The %s receives the number already grouped, so 1000 arrives as "1,000"; the translation
  // decides only the words around it.
  SetResourceTranslation(ResourceStringKey(ssizeinbytes), QStringLiteral("%s octets"));
  EXPECT_EQ(FormatSize(1536), QStringLiteral("1.50 KiB"));
  EXPECT_EQ(FormatSizeInBytes(1000), QStringLiteral("1,000 octets"));
  // Translations stay in force until cleared; without this call the replaced units would reach
  // later tests in the same process.
  ClearResourceTranslations();
  EXPECT_EQ(FormatSize(1536), QStringLiteral("1.50 KB"));
}

using FormatSpeedTest = LocaleTest;

TEST_F(FormatSpeedTest, LadderWithHalvesBelowOneThousandToEven) {
  struct TCase {
    double Speed;
    const char* Text;
  };
  const TCase Cases[] = {
      {-0.001, ""},
      {std::nan(""), ""},
      {std::numeric_limits<double>::infinity(), ""},
      {0, "0 B/s"},
      {0.5, "0 B/s"},
      {1.5, "2 B/s"},
      {2.5, "2 B/s"},
      {999.4, "999 B/s"},
      {999.5, "1000 B/s"},
      {1000, "0.98 KB/s"},
      {1048576, "1.00 MB/s"},
      {12.34 * 1048576, "12.34 MB/s"},
      {1e9, "0.93 GB/s"},
      {1e15, "931,322.57 GB/s"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(FormatSpeed(C.Speed), QString::fromUtf8(C.Text)) << C.Speed;
}

// The sign is not counted as a digit, so -100 gets no separator after its minus. The smallest
// 64-bit value is included because its magnitude does not fit in the signed type, so simply
// negating it would overflow.
TEST(InsertThousandSeparators, GroupsOfThreeFromTheRightWithTheGivenCharacter) {
  struct TCase {
    std::int64_t Value;
    const char* Text;
  };
  const TCase Cases[] = {{0, "0"},
                         {123, "123"},
                         {1000, "1,000"},
                         {100000, "100,000"},
                         {1234567, "1,234,567"},
                         {-1000, "-1,000"},
                         {-100, "-100"},
                         {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"}};
  for (const TCase& C : Cases)
    EXPECT_EQ(InsertThousandSeparators(QLatin1Char(','), C.Value), QString::fromLatin1(C.Text)) << C.Value;
  // The separator comes from the caller, not from the locale, so this test needs no pinned locale.
  EXPECT_EQ(InsertThousandSeparators(QLatin1Char('.'), 1234567), QStringLiteral("1.234.567"));
  EXPECT_EQ(FormatSizeInBytes(0), QStringLiteral("0 bytes"));
}

// Each letter has its own fixed position and a dash when its bit is clear, so the text is seven
// characters long whatever the value.
TEST(FormatAttributes, SevenLettersInFixedOrderOtherBitsIgnored) {
  EXPECT_EQ(FormatAttributes(0), QStringLiteral("-------"));
  EXPECT_EQ(FormatAttributes(faArchive), QStringLiteral("-----A-"));
  EXPECT_EQ(FormatAttributes(faArchive | faReadOnly), QStringLiteral("R----A-"));
  EXPECT_EQ(FormatAttributes(faHidden | faSysFile | faDirectory), QStringLiteral("-HS-D--"));
  EXPECT_EQ(FormatAttributes(faSymLink | faVolumeId), QStringLiteral("---V--L"));
  // 0x43F has seven bits set, one for each letter. With exactly these removed, all the remaining
  // bits together must still show nothing.
  EXPECT_EQ(FormatAttributes(0xFFFFFFFFu & ~0x43Fu), QStringLiteral("-------"));
  EXPECT_EQ(FormatAttributes(0xFFFFFFFFu), QStringLiteral("RHSVDAL"));
}

// Effective is the text that the bytes really stand for. It differs from the input only where the
// ANSI encoding had to put "?" for a character it lacks, as in "a?b".
TEST(TextToBytes, EachEncodingGivesItsBytesAndWhatTheySay) {
  struct TCase {
    QString Text;
    TTextEncoding Encoding;
    const char* HexBytes;
    QString Effective;
  };
  const QString Clef = QString::fromUtf8("\xF0\x9D\x84\x9E");  // U+1D11E, beyond U+FFFF
  const QString Euro = QString::fromUtf8("\xE2\x82\xAC");
  // The literal is split because a hex escape takes in every hex digit that follows: written
  // together, the "b" would become part of \xAD.
  const QString Chinese = QString::fromUtf8(
      "a\xE4\xB8\xAD"
      "b");
  // teUnicode writes UTF-16 with the low byte first and no byte order mark. U+1D11E is the pair
  // D834 DD1E and so gives 34 D8 1E DD. In ANSI the same pair is one character and gives a single
  // 3F, not two.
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
  // The counter is an int because a char cannot reach 256, and the loop would not end.
  for (int B = 0; B < 256; ++B) All += static_cast<char>(B);
  const QString Text = DecodeWindows1252(All);
  // Fatal on a mismatch, since the lines below index the text up to 0xA0.
  ASSERT_EQ(Text.size(), 256);
  EXPECT_EQ(EncodeWindows1252(Text), All);
  // The 0x80..0x9F block is where the code page differs from Latin-1.
  EXPECT_EQ(Text[0x80].unicode(), 0x20AC);
  EXPECT_EQ(Text[0x9F].unicode(), 0x0178);
  // From 0xA0 upwards the byte and the code point agree again, as in Latin-1.
  EXPECT_EQ(Text[0xA0].unicode(), 0x00A0);
  // C1 controls the code page replaced with printable characters have no byte of their own.
  EXPECT_EQ(EncodeWindows1252(QString(QChar(0x0080))), QByteArray("?"));
  // U+0100 must not be cut down to its low byte, which would give a zero byte instead of "?".
  EXPECT_EQ(EncodeWindows1252(QString(QChar(0x0100))), QByteArray("?"));
  // A lone surrogate is no character either.
  EXPECT_EQ(EncodeWindows1252(QString(QChar(0xD800)) + QLatin1Char('x')), QByteArray("?x"));
}

// The new Left is Bounds.Left plus half the difference of the widths, and Top likewise with the
// heights: 100 + (40 - 16) / 2 = 112 and 2 + (20 - 16) / 2 = 4.
TEST(Rectangles, SizeRectAndCenterRectMoveOnlyTheTopLeftCorner) {
  EXPECT_EQ(SizeRect(16, 9), (TRect{0, 0, 16, 9}));
  struct TCase {
    TRect Rect;
    TRect Bounds;
    int Left;
    int Top;
  };
  const TCase Cases[] = {
      {SizeRect(16, 16), {100, 2, 140, 22}, 112, 4},
      {SizeRect(15, 15), {0, 0, 20, 20}, 2, 2},    // odd difference: truncated
      {SizeRect(30, 30), {10, 10, 21, 21}, 1, 1},  // larger than Bounds: -19 div 2 = -9
      {{5, 5, 21, 21}, {0, 0, 16, 16}, 0, 0},      // the old position plays no part
  };
  for (const TCase& C : Cases) {
    TRect R = C.Rect;
    // CenterRect changes R in place but leaves Right alone, so Right - Left is no longer the width
    // afterwards. Code that needs the size must take it before the call.
    const int OldRight = R.Right;
    CenterRect(R, C.Bounds);
    EXPECT_EQ(R.Left, C.Left);
    EXPECT_EQ(R.Top, C.Top);
    EXPECT_EQ(R.Right, OldRight);
  }
}

TEST(GetStatusPanelAt, WalksPanelWidthsInsideTheBar) {
  // A bar 300 wide and 20 high whose panels cover x 0 to 99, 100 to 149 and 150 to 209; the space
  // from 210 on belongs to no panel.
  const TStatusPanelLayout Bar{300, 20, {100, 50, 60}};
  struct TCase {
    int X;
    int Y;
    int Panel;
  };
  // The bar's own edge still counts as inside, so y = 20 hits a panel and y = 21 does not. Between
  // panels the left edge belongs to the panel on the right: x = 100 is already panel 1.
  const TCase Cases[] = {{-1, 5, -1}, {5, -1, -1}, {301, 5, -1}, {5, 21, -1}, {0, 0, 0},    {99, 20, 0},
                         {100, 5, 1}, {149, 5, 1}, {150, 5, 2},  {209, 5, 2}, {210, 5, -1}, {300, 5, -1}};
  for (const TCase& C : Cases) EXPECT_EQ(GetStatusPanelAt(Bar, C.X, C.Y), C.Panel) << C.X << "," << C.Y;
  EXPECT_EQ(GetStatusPanelAt({300, 20, {}}, 5, 5), -1);
  // With a negative width no x lies inside the bar, so the panel of 100 is not reached even at x =
  // 0.
  EXPECT_EQ(GetStatusPanelAt({-1, 20, {100}}, 0, 5), -1);
}
