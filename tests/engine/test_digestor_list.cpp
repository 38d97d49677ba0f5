// The factory and the list that runs every enabled digestor over one stream.
#include "digest_texts.h"
#include "digestor_errors.h"
#include "digestor_text.h"
#include "hash_list.h"

#include <gtest/gtest.h>

namespace {

// Raw texts of the empty message, in the letter case each digestor reports.
const struct {
  HashType Type;
  const char* Empty;
} EmptyDigests[] = {
    {htCRC32, "00000000"},
    {htMD2, "8350e5a3e24c153df2275c9f80692773"},
    {htMD4, "31d6cfe0d16ae931b73c59d7e0c089c0"},
    {htMD5, "d41d8cd98f00b204e9800998ecf8427e"},
    {htSHA1, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {htSHA256, "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
    {htSHA512,
     "CF83E1357EEFB8BDF1542850D66D8007D620E4050B5715DC83F4A921D36CE9CE47D0D13C5D85F2B0FF8318D2877EEC2F63B931BD47417A81A"
     "538327AF927DA3E"},
    {htRIPEMD128, "CDF26213A150DC3ECB610F18F6B38B46"},
    {htRIPEMD160, "9C1185A5C5E9FC54612808977EE8F548B2258D31"},
    {htED2K, "31d6cfe0d16ae931b73c59d7e0c089c0"},
};

}  // namespace

// The loop tries values on both sides of the valid ordinals: 0, the one just past the last type,
// and -1. Both factories must put the plain decimal ordinal into the message, so -1 has to end in
// "hash type: -1".
TEST(DigestorFactory, UnsupportedTypeNamesTheOrdinal) {
  for (int Bad : {0, static_cast<int>(kLastHashType) + 1, -1}) {
    const auto Type = static_cast<HashType>(Bad);
    try {
      Digestor::Create(Type);
      // FAIL also returns from the test body, so the values after a bad one are not tried.
      FAIL() << Bad;
    } catch (const UnsupportedHashType& E) {
      EXPECT_EQ(E.type(), Type);
      EXPECT_EQ(std::string(E.what()), "Not supported hash type: " + std::to_string(Bad));
    }
    // The worker's factory reports it as the engine's error, in the translated text.
    try {
      CreateReportedDigestor(Type);
      FAIL() << Bad;
    } catch (const DigestorError& E) {
      EXPECT_EQ(E.Message(), "Not supported hash type: " + std::to_string(Bad));
    }
  }
}

TEST(DigestorList, EmptyMessageGivesRawTextsOfEveryType) {
  DigestorList List;
  List.Init(AllHashTypes());
  List.Final();
  DigestList Result;
  StoreDigests(List, Result);
  // The comparison is case-sensitive, so it pins each digestor's own letter case: SHA256 in
  // capitals, SHA1 in small letters.
  for (const auto& C : EmptyDigests) EXPECT_EQ(Result.GetDigest(C.Type), C.Empty) << C.Type;
}

TEST(DigestorList, OnlyEnabledTypesRunAndOthersStayInTarget) {
  DigestorList List;
  List.Init({htMD5, htCRC32});
  List.UpdateText(TextOf("abc"));
  List.Final();
  DigestList Target;
  // The target is filled beforehand to show that storing merges: a type that ran overwrites its
  // old text, while SHA1, which did not run, keeps "kept".
  Target.SetDigest(htSHA1, "kept");
  Target.SetDigest(htMD5, "replaced");
  StoreDigests(List, Target);
  EXPECT_EQ(Target.HashTypes(), (HashTypeSet{htCRC32, htMD5, htSHA1}));
  EXPECT_EQ(Target.GetDigest(htSHA1), "kept");
  EXPECT_EQ(Target.GetDigest(htMD5), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Target.GetDigest(htCRC32), "352441C2");
}

TEST(DigestorList, AbandonedCycleLeavesNothingBehind) {
  DigestorList List;
  List.Init(AllHashTypes());
  // 100000 bytes are 1562 blocks of 64 plus 32 bytes, so SHA256, for one, is left with a
  // half-filled block as well as a changed state. The second Init must discard both, or the
  // digests of the empty message come out wrong.
  const QByteArray Junk(100000, 'j');
  List.UpdateText(TextOf(Junk));  // abandoned: no Final
  List.Init(AllHashTypes());
  List.Final();
  DigestList Result;
  StoreDigests(List, Result);
  for (const auto& C : EmptyDigests) EXPECT_EQ(Result.GetDigest(C.Type), C.Empty) << C.Type;
}

TEST(DigestorList, EmptySetComputesNothing) {
  DigestorList List;
  // With no type enabled, Update and Final must still be accepted, and storing must add no entry,
  // not even an empty text.
  List.Init({});
  List.UpdateText(TextOf("abc"));
  List.Final();
  DigestList Result;
  StoreDigests(List, Result);
  EXPECT_TRUE(Result.HashTypes().IsEmpty());
}
