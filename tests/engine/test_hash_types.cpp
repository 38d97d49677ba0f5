// Hash-type names, sets and the digest-text helpers.
#include "digest_texts.h"
#include "digestor_text.h"
#include "hash_types.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

// The lookup neither trims nor folds case, so a space before or after a name is enough to give
// htNone.
TEST(HashTypes, NamesMatchExactlyAndCaseSensitively) {
  const struct {
    const char* Text;
    HashType Expected;
  } Cases[] = {
      {"RipeMD128", htRIPEMD128}, {"RIPEMD128", htNone}, {"ripemd128", htNone}, {" RipeMD128", htNone},
      {"CRC32", htCRC32},         {"ED2K", htED2K},      {"", htNone},          {"MD5 ", htNone},
  };
  for (const auto& C : Cases) EXPECT_EQ(StringToHashType(C.Text), C.Expected) << C.Text;
  ForEachHashType([](HashType T) { EXPECT_EQ(StringToHashType(HashTypeToString(T)), T); });
  EXPECT_EQ(HashTypeToString(htNone), "");
}

TEST(HashTypes, SetTexts) {
  EXPECT_EQ(HashTypesToString(AllHashTypes()), "CRC32,MD2,MD4,MD5,SHA1,SHA256,SHA512,RipeMD128,RipeMD160,ED2K");
  EXPECT_EQ(HashTypesToString({}), "");
  // The text follows ordinal order, not the order of the initializer, and htNone adds no name and
  // no comma.
  EXPECT_EQ(HashTypesToString({htNone, htSHA1, htMD5}), "MD5,SHA1");

  // An unknown name is not dropped silently: it puts htNone into the set as a mark, which
  // CountHashTypes leaves out of its count. Empty pieces, as in "MD5,,SHA1,", leave no such mark.
  const HashTypeSet Mixed = StringToHashTypes("MD5,nonsense");
  EXPECT_EQ(Mixed, (HashTypeSet{htNone, htMD5}));
  EXPECT_EQ(CountHashTypes(Mixed), 1);
  EXPECT_EQ(StringToHashTypes("MD5,,SHA1,"), (HashTypeSet{htMD5, htSHA1}));
  EXPECT_TRUE(StringToHashTypes("").IsEmpty());
  EXPECT_EQ(StringToHashTypes("md5"), HashTypeSet{htNone});
  EXPECT_EQ(CountHashTypes(AllHashTypes()), 10);
  EXPECT_FALSE(AllHashTypes().Contains(htNone));
}

// Each digestor writes the digest size and case its table row gives, for messages long
// enough that every hex letter is likely to show up; the row name is a control name.
TEST(HashTypes, DigestorsProduceTheTextTheirRowDescribes) {
  ForEachHashType([](HashType T) {
    const AlgorithmInfo& Row = HashTypeInfo(T);
    SCOPED_TRACE(std::string(Row.name));
    EXPECT_EQ(Row.type, T);
    EXPECT_EQ(kHashTypeDigestSizes[T], Row.digest_size);
    EXPECT_TRUE(QString::fromLatin1(Row.row_name).contains(QRegularExpression(QStringLiteral("^[A-Z][A-Z0-9_]*$"))));
    const auto D = Digestor::Create(T);
    bool SawLetter = false;
    // One digestor serves all 40 lengths, so Init has to reset it fully each time. A failed ASSERT
    // leaves only the lambda, and the walk goes on with the next type.
    for (int Length = 0; Length < 40; ++Length) {
      D->Init();
      D->UpdateText(TextOf(QByteArray(Length, 'x')));
      D->Final();
      const QString Text = HexText(*D);
      ASSERT_EQ(Text.size(), 2 * Row.digest_size);
      for (QChar C : Text) {
        SawLetter = SawLetter || C.isLetter();
        ASSERT_TRUE(C.isDigit() || (Row.text_case == hcUpper ? C >= u'A' && C <= u'F' : C >= u'a' && C <= u'f'))
            << Text.toStdString();
      }
    }
    // Digits pass the case check under either setting, so without a single letter the check above
    // would have proved nothing.
    EXPECT_TRUE(SawLetter);
  });
  // kHashTypeCount is one past the last type; the lookups must fall back to the htNone row instead
  // of reading beyond the table.
  EXPECT_EQ(HashTypeInfo(static_cast<HashType>(kHashTypeCount)).type, htNone);
  EXPECT_EQ(HashTypeToString(static_cast<HashType>(kHashTypeCount)), "");
  EXPECT_STREQ(HashTypeRowName(htNone), "");
  EXPECT_STREQ(kHashTypeNames[htNone], "");
}

TEST(DigestText, SameDigestIgnoresOnlyAsciiLetterCase) {
  EXPECT_TRUE(SameDigest("4c2750bd", "4C2750BD"));
  EXPECT_FALSE(SameDigest("4c2750bd", "4C2750BD "));
  EXPECT_FALSE(SameDigest("ab", "ac"));
  // In UTF-8 the two letters are C3 A9 and C3 89, which differ by 32 in the second byte just as
  // ASCII cases do, yet they must not match.
  EXPECT_FALSE(SameDigest("\u00e9", "\u00c9"));  // only a..z fold
  // 0x61 + 0x20 is 0x81, so a comparison that accepted any difference of 32 would wrongly call
  // these equal.
  EXPECT_FALSE(SameDigest("a", "\x81"));         // 'a' + 32 is no letter of another case
  EXPECT_TRUE(SameDigest("", ""));
}

TEST(DigestText, CleanAndFormat) {
  // Whitespace goes from the middle as well as the ends, so a digest pasted in groups becomes one
  // run; other separators stay, as the next check shows.
  EXPECT_EQ(CleanDigest("  4C27 50BD\t\r\n"), "4C2750BD");
  EXPECT_EQ(CleanDigest("a-b:c\u00e9"), "a-b:c\u00e9");
  EXPECT_EQ(CleanDigest("\x01x\x1fy"), "xy");
  EXPECT_EQ(FormatDigest("", true), "");
  EXPECT_EQ(FormatDigest("", false), "");
  EXPECT_EQ(FormatDigest("4C2750BD", false), "4c2750bd");
  EXPECT_EQ(FormatDigest("d41d8c-x", true), "D41D8C-X");
  // These four are the direct neighbours of A..Z and a..z. A range one too wide would turn "`"
  // into "@" or "{" into "[".
  EXPECT_EQ(FormatDigest("\u00e9@[`{", true), "\u00e9@[`{");  // non-letters next to the ranges stay
}

TEST(DigestText, BytesToHex) {
  // 0x0f shows that a byte below 16 keeps its leading zero, and 0xa5 that the high half is written
  // first.
  const unsigned char Bytes[] = {0x00, 0x0f, 0xa5, 0xff};
  EXPECT_EQ(BytesToHex(Bytes, 4), "000FA5FF");
  EXPECT_EQ(BytesToLowerHex(Bytes, 4), "000fa5ff");
  EXPECT_EQ(BytesToHex(Bytes, 0), "");
}
