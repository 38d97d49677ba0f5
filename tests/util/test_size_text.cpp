// Size, speed and count texts and the attribute letters, in standard C++: the ladder of
// units, the separators the caller gives, the translated units.
#include "file_properties.h"
#include "size_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace {

const NumberSeparators kEnglish;                     // "." and ","
const NumberSeparators kGerman{",", ".", "-"};       // as QLocale(German) writes numbers
const NumberSeparators kFrench{",", "\u202F", "-"};  // a group separator of more than one byte

struct SizeCase {
  std::int64_t size;
  const char* text;
};

// The unit is picked by decimal size, KB from 1000, MB from 1000000 and GB from 1000000000, but
// the number is divided by 1024, 1048576 or 1073741824. So 1000 bytes read 1000 / 1024 = 0.98 KB.
// GB is the last step, so 2^40 bytes stay 1,024.00 GB. A negative size gives an empty text.
TEST(FormatSize, LadderStepsAtPowersOfTenAndDividesByPowersOfTwo) {
  const SizeCase cases[] = {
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
  for (const SizeCase& c : cases) EXPECT_EQ(FormatSize(c.size, kEnglish), c.text) << c.size;
}

TEST(FormatSize, SeparatorsAreTheCallersButByteCountsAlwaysUseComma) {
  // 2^40 / 2^30 = 1024, the smallest whole GB count in this test that shows both the group and the
  // decimal separator.
  EXPECT_EQ(FormatSize(std::int64_t{1} << 40, kGerman), "1.024,00 GB");
  EXPECT_EQ(FormatSize(1536, kGerman), "1,50 KB");
  EXPECT_EQ(FormatSize(std::int64_t{1} << 40, kFrench), "1\u202F024,00 GB");
  EXPECT_EQ(FormatSpeed(1048576, kGerman), "1,00 MB/s");
  EXPECT_EQ(FormatFixed2(-1234.5, kGerman), "-1.234,50");
  // The third member is the sign text, so a minus of several bytes must come through whole before
  // the first digit.
  EXPECT_EQ(FormatFixed2(-1234.5, {".", ",", "\u2212"}), "\u22121,234.50");
  EXPECT_EQ(FormatSizeInBytes(1234567), "1,234,567 bytes");
}

TEST(FormatSize, UnitsAreTheCurrentTranslations) {
  const std::map<std::string, std::string> table{{ResourceTextKey(ssizekb), "KiB"},
                                                 {ResourceTextKey(ssizeinbytes), "%s octets"},
                                                 {ResourceTextKey(sspeedpersecmb), "Mo/s"}};
  // The lambda holds table by reference, so the lookup must be taken out again before this test
  // returns.
  SetResourceTranslationLookup([&](std::string_view identifier, std::string_view, std::string* translation) {
    const auto found = table.find(std::string(identifier));
    if (found == table.end()) return false;
    *translation = found->second;
    return true;
  });
  EXPECT_EQ(FormatSize(1536, kEnglish), "1.50 KiB");
  // This text is a pattern with the count at its %s, while the KB and MB/s texts are bare units
  // set after the number.
  EXPECT_EQ(FormatSizeInBytes(1000), "1,000 octets");
  EXPECT_EQ(FormatSpeed(1048576, kEnglish), "1.00 Mo/s");
  SetResourceTranslationLookup(nullptr);
  // The English unit is back at once, so a unit text must not be kept from one call to the next.
  EXPECT_EQ(FormatSize(1536, kEnglish), "1.50 KB");
}

// The step is chosen before rounding: 999.5 is below 1000, stays in bytes and becomes 1000 B/s,
// without a group separator. Halves go to the even neighbour, so 1.5 and 2.5 both give 2.
// Negative, NaN and infinite speeds give an empty text.
TEST(FormatSpeed, LadderWithHalvesBelowOneThousandToEven) {
  struct Case {
    double speed;
    const char* text;
  };
  const Case cases[] = {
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
  for (const Case& c : cases) EXPECT_EQ(FormatSpeed(c.speed, kEnglish), c.text) << c.speed;
}

// 0.125 is an exact tie in binary and goes to 0.13, where rounding to even would give 0.12. Unlike
// FormatSpeed, NaN and the infinities come out as words.
TEST(FormatFixed2, RoundsTheValueHalfAwayFromZero) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0.00"},
      {0.005, "0.01"},  // the double just above 0.005
      {0.125, "0.13"},
      {-0.125, "-0.13"},
      {-0.001, "0.00"},  // rounds to zero: no minus sign
      {999.995, "1,000.00"},
      {1234567.891, "1,234,567.89"},
      {1e17, "100,000,000,000,000,000.00"},  // beyond the exact path
      {-1e17, "-100,000,000,000,000,000.00"},
      {std::nan(""), "nan"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFixed2(c.value, kEnglish), c.text) << c.value;
}

// The sign must not count as a digit, or -100 would become -,100. The smallest int64 has no
// positive counterpart in its type, so plain negation cannot supply its digits.
TEST(InsertThousandSeparators, GroupsOfThreeFromTheRightWithTheGivenSeparator) {
  struct Case {
    std::int64_t value;
    const char* text;
  };
  const Case cases[] = {{0, "0"},
                        {123, "123"},
                        {1000, "1,000"},
                        {100000, "100,000"},
                        {1234567, "1,234,567"},
                        {-1000, "-1,000"},
                        {-100, "-100"},
                        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"}};
  for (const Case& c : cases) EXPECT_EQ(InsertThousandSeparators(",", c.value), c.text) << c.value;
  EXPECT_EQ(InsertThousandSeparators(".", 1234567), "1.234.567");
  EXPECT_EQ(InsertThousandSeparators("\u202F", 1234567), "1\u202F234\u202F567");
  EXPECT_EQ(FormatSizeInBytes(0), "0 bytes");
}

// Each letter has a fixed place in RHSVDAL and a dash stands there while its bit is clear, so the
// order of the flags in a call does not matter.
TEST(FormatAttributes, SevenLettersInFixedOrderOtherBitsIgnored) {
  EXPECT_EQ(FormatAttributes(0), "-------");
  EXPECT_EQ(FormatAttributes(faArchive), "-----A-");
  EXPECT_EQ(FormatAttributes(faArchive | faReadOnly), "R----A-");
  EXPECT_EQ(FormatAttributes(faHidden | faSysFile | faDirectory), "-HS-D--");
  EXPECT_EQ(FormatAttributes(faSymLink | faVolumeId), "---V--L");
  // 0x43F has seven bits set, one for each letter; with those cleared, the other 25 must leave
  // only dashes.
  EXPECT_EQ(FormatAttributes(0xFFFFFFFFu & ~0x43Fu), "-------");
  EXPECT_EQ(FormatAttributes(0xFFFFFFFFu), "RHSVDAL");
}

}  // namespace
