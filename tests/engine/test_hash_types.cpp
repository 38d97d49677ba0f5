// Hash-type names, sets and the digest-text helpers.
#include "digest_texts.h"
#include "digestor_text.h"
#include "uHashTypes.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

TEST(HashTypes, NamesMatchExactlyAndCaseSensitively) {
  const struct {
    const char* Text;
    THashType Expected;
  } Cases[] = {
      {"RipeMD128", htRIPEMD128}, {"RIPEMD128", htNone}, {"ripemd128", htNone}, {" RipeMD128", htNone},
      {"CRC32", htCRC32},         {"ED2K", htED2K},      {"", htNone},          {"MD5 ", htNone},
  };
  for (const auto& C : Cases) EXPECT_EQ(StringToHashType(QString::fromLatin1(C.Text)), C.Expected) << C.Text;
  ForEachHashType([](THashType T) { EXPECT_EQ(StringToHashType(HashTypeToString(T)), T); });
  EXPECT_EQ(HashTypeToString(htNone), QString());
}

TEST(HashTypes, SetTexts) {
  EXPECT_EQ(HashTypesToString(AllHashTypes()),
            QStringLiteral("CRC32,MD2,MD4,MD5,SHA1,SHA256,SHA512,RipeMD128,RipeMD160,ED2K"));
  EXPECT_EQ(HashTypesToString({}), QString());
  EXPECT_EQ(HashTypesToString({htNone, htSHA1, htMD5}), QStringLiteral("MD5,SHA1"));

  const THashTypes Mixed = StringToHashTypes(QStringLiteral("MD5,nonsense"));
  EXPECT_EQ(Mixed, (THashTypes{htNone, htMD5}));
  EXPECT_EQ(CountHashTypes(Mixed), 1);
  EXPECT_EQ(StringToHashTypes(QStringLiteral("MD5,,SHA1,")), (THashTypes{htMD5, htSHA1}));
  EXPECT_TRUE(StringToHashTypes(QString()).IsEmpty());
  EXPECT_EQ(StringToHashTypes(QStringLiteral("md5")), THashTypes{htNone});
  EXPECT_EQ(CountHashTypes(AllHashTypes()), 10);
  EXPECT_FALSE(AllHashTypes().Contains(htNone));
}

// Each digestor writes the digest size and case its table row gives, for messages long
// enough that every hex letter is likely to show up; the row name is a control name.
TEST(HashTypes, DigestorsProduceTheTextTheirRowDescribes) {
  ForEachHashType([](THashType T) {
    const THashTypeInfo& Row = HashTypeInfo(T);
    SCOPED_TRACE(Row.Name);
    EXPECT_EQ(Row.Type, T);
    EXPECT_EQ(HashTypeDigestSizes[T], Row.DigestSize);
    EXPECT_TRUE(QString::fromLatin1(Row.RowName).contains(QRegularExpression(QStringLiteral("^[A-Z][A-Z0-9_]*$"))));
    const auto D = Digestor::Create(T);
    bool SawLetter = false;
    for (int Length = 0; Length < 40; ++Length) {
      D->Init();
      D->UpdateText(TextOf(QByteArray(Length, 'x')));
      D->Final();
      const QString Text = HexText(*D);
      ASSERT_EQ(Text.size(), 2 * Row.DigestSize);
      for (QChar C : Text) {
        SawLetter = SawLetter || C.isLetter();
        ASSERT_TRUE(C.isDigit() || (Row.TextCase == hcUpper ? C >= u'A' && C <= u'F' : C >= u'a' && C <= u'f'))
            << Text.toStdString();
      }
    }
    EXPECT_TRUE(SawLetter);
  });
  EXPECT_EQ(HashTypeInfo(static_cast<THashType>(HashTypeCount)).Type, htNone);
  EXPECT_EQ(HashTypeToString(static_cast<THashType>(HashTypeCount)), QString());
}

TEST(DigestText, SameDigestIgnoresOnlyAsciiLetterCase) {
  EXPECT_TRUE(SameDigest(QStringLiteral("4c2750bd"), QStringLiteral("4C2750BD")));
  EXPECT_FALSE(SameDigest(QStringLiteral("4c2750bd"), QStringLiteral("4C2750BD ")));
  EXPECT_FALSE(SameDigest(QStringLiteral("ab"), QStringLiteral("ac")));
  EXPECT_FALSE(SameDigest(QStringLiteral("\u00e9"), QStringLiteral("\u00c9")));  // only a..z fold
  EXPECT_TRUE(SameDigest(QString(), QString()));
}

TEST(DigestText, CleanAndFormat) {
  EXPECT_EQ(CleanDigest(QStringLiteral("  4C27 50BD\t\r\n")), QStringLiteral("4C2750BD"));
  EXPECT_EQ(CleanDigest(QStringLiteral("a-b:c\u00e9")), QStringLiteral("a-b:c\u00e9"));
  EXPECT_EQ(CleanDigest(QString::fromUtf8("\x01x\x1fy")), QStringLiteral("xy"));
  EXPECT_EQ(FormatDigest(QString(), true), QString());
  EXPECT_EQ(FormatDigest(QString(), false), QString());
  EXPECT_EQ(FormatDigest(QStringLiteral("4C2750BD"), false), QStringLiteral("4c2750bd"));
  EXPECT_EQ(FormatDigest(QStringLiteral("d41d8c-x"), true), QStringLiteral("D41D8C-X"));
}

TEST(DigestText, BytesToHex) {
  const unsigned char Bytes[] = {0x00, 0x0f, 0xa5, 0xff};
  EXPECT_EQ(BytesToHex(Bytes, 4), QStringLiteral("000FA5FF"));
  EXPECT_EQ(BytesToLowerHex(Bytes, 4), QStringLiteral("000fa5ff"));
  EXPECT_EQ(BytesToHex(Bytes, 0), QString());
}
