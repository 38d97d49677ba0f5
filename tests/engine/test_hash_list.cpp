// Digest lists, file records and the log of the run.
#include "digestor_errors.h"
#include "hash_list.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

TEST(HashList, FreshListHasNothing) {
  DigestList L;
  EXPECT_EQ(L.GetFirstDigest(), std::string());
  ForEachHashType([&](HashType T) { EXPECT_FALSE(L.HasDigest(T)); });
  // Searching for the empty text must also give htNone: a type without a digest reads back as
  // empty, but that does not count as a match.
  EXPECT_EQ(L.FindDigest(std::string("abc")), htNone);
  EXPECT_EQ(L.FindDigest(std::string()), htNone);
}

// Presence is kept apart from the text: a stored empty MD5 and an SHA1 that was never set both
// read back as empty, and only HasDigest tells them apart.
TEST(HashList, EmptyTextStillMarksPresence) {
  DigestList L;
  L.SetDigest(htMD5, std::string());
  EXPECT_TRUE(L.HasDigest(htMD5));
  EXPECT_EQ(L.GetDigest(htMD5), std::string());
  EXPECT_EQ(L.GetDigest(htSHA1), std::string());
  L.Clear();
  EXPECT_FALSE(L.HasDigest(htMD5));
}

TEST(HashList, FirstAndFindFollowOrdinalOrder) {
  DigestList L;
  L.SetDigest(htSHA1, std::string("sha1text"));
  L.SetDigest(htCRC32, std::string("CRCTEXT"));
  // CRC32 was set after SHA1 but has the lower ordinal, so it comes first.
  EXPECT_EQ(L.GetFirstDigest(), std::string("CRCTEXT"));
  EXPECT_EQ(L.FindDigest(std::string("SHA1TEXT")), htSHA1);
  L.SetDigest(htMD4, std::string("same"));
  L.SetDigest(htED2K, std::string("SAME"));
  // Both texts match when case is ignored. MD4 wins because its ordinal is lower than that of
  // ED2K.
  EXPECT_EQ(L.FindDigest(std::string("Same")), htMD4);
}

TEST(HashList, EveryTypeKeepsItsOwnDigestWhateverTheOrderOfSetting) {
  // Set from the last type to the first, every third first, then one overwritten: each
  // type reads back its own text, and a copy keeps what it had when the original changes.
  std::vector<HashType> Order;
  // Three descending passes with step 3 visit each ordinal once. If the ordinals ran from 1 to 10,
  // the order would be 8, 5, 2, then 9, 6, 3, then 10, 7, 4, 1, so later digests go in before,
  // between and after those already there.
  for (int Start = 2; Start >= 0; --Start)
    for (int T = kLastHashType - Start; T >= kFirstHashType; T -= 3) Order.push_back(static_cast<HashType>(T));
  DigestList L;
  for (HashType T : Order) L.SetDigest(T, HashTypeToString(T) + "-text");
  const DigestList Copy = L;
  L.SetDigest(htSHA256, std::string("changed"));
  ForEachHashType([&](HashType T) {
    const std::string Own = HashTypeToString(T) + "-text";
    EXPECT_TRUE(L.HasDigest(T)) << T;
    EXPECT_EQ(L.GetDigest(T), T == htSHA256 ? std::string("changed") : Own) << T;
    EXPECT_EQ(Copy.GetDigest(T), Own) << T;
  });
  // EveryHashType is the set that ForEachHashType walks. It is wider than AllHashTypes, which
  // lacks XXH128, for example.
  EXPECT_EQ(L.HashTypes(), EveryHashType());
  EXPECT_EQ(L.GetFirstDigest(), std::string("CRC32-text"));
  EXPECT_EQ(L.FindDigest(std::string("xxh128-TEXT")), htXXH128);
}

TEST(HashList, Compare) {
  DigestList A, B;
  HashTypeSet M, X;
  A.SetDigest(htMD5, std::string("aa"));
  B.SetDigest(htSHA1, std::string("bb"));
  // Only types present in both lists are compared. MD5 against SHA1 leaves nothing to compare,
  // which counts as no match and reports neither a matching nor a differing type.
  EXPECT_FALSE(A.Compare(B, M, X));
  EXPECT_TRUE(M.IsEmpty());
  EXPECT_TRUE(X.IsEmpty());

  B.SetDigest(htMD5, std::string("AA"));
  // "aa" and "AA" are the same digest, and SHA1, which only B has, does not spoil the result.
  EXPECT_TRUE(A.Compare(B, M, X));
  EXPECT_EQ(M, HashTypeSet{htMD5});

  A.SetDigest(htCRC32, std::string("01"));
  B.SetDigest(htCRC32, std::string("02"));
  // One differing type makes the whole result false, even though MD5 still matches and is reported
  // in M.
  EXPECT_FALSE(A.Compare(B, M, X));
  EXPECT_EQ(M, HashTypeSet{htMD5});
  EXPECT_EQ(X, HashTypeSet{htCRC32});
}

// The other variant of a digest sits beside the list's digests without disturbing them,
// goes with a new digest of its type, and a copy keeps its own.
TEST(HashList, AlternateDigestBelongsToTheDigestOfItsType) {
  DigestList L;
  L.SetDigest(htED2K, std::string("ours"));
  L.SetDigest(htSHA1, std::string("sha1"));
  EXPECT_EQ(L.AlternateDigest(htED2K), std::string());
  L.SetAlternateDigest(htED2K, std::string("theirs"));
  L.SetDigest(htCRC32, std::string("crc"));  // set after: ranks below and above
  L.SetDigest(htXXH64, std::string("xxh64"));
  // CRC32 ranks below ED2K and XXH64 above it, so the variant must stay tied to its type however
  // the digests around it shift.
  EXPECT_EQ(L.AlternateDigest(htED2K), std::string("theirs"));
  EXPECT_EQ(L.AlternateDigest(htMD4), std::string());
  EXPECT_EQ(L.AlternateDigest(htNone), std::string());
  EXPECT_EQ(L.HashTypes(), (HashTypeSet{htCRC32, htSHA1, htED2K, htXXH64}));
  for (auto [T, Text] : {std::pair{htCRC32, "crc"}, {htSHA1, "sha1"}, {htED2K, "ours"}, {htXXH64, "xxh64"}})
    EXPECT_EQ(L.GetDigest(T), std::string(Text)) << T;
  EXPECT_EQ(L.FindDigest(std::string("theirs")), htNone) << "only the list's own digests are found";

  const DigestList Copy = L;
  // A new ED2K digest belongs to another message, so the old variant must go with the old digest;
  // the copy taken before still has both.
  L.SetDigest(htED2K, std::string("next"));
  EXPECT_EQ(L.AlternateDigest(htED2K), std::string());
  EXPECT_EQ(L.GetDigest(htXXH64), std::string("xxh64"));
  EXPECT_EQ(Copy.AlternateDigest(htED2K), std::string("theirs"));
  EXPECT_EQ(Copy.GetDigest(htED2K), std::string("ours"));

  L.SetAlternateDigest(htED2K, std::string("a"));
  // A second variant replaces the first, and setting an empty one below removes it, in both cases
  // without touching the digests beside it.
  L.SetAlternateDigest(htED2K, std::string("b"));
  EXPECT_EQ(L.AlternateDigest(htED2K), std::string("b"));
  L.SetAlternateDigest(htED2K, std::string());
  EXPECT_EQ(L.AlternateDigest(htED2K), std::string());
  EXPECT_EQ(L.GetDigest(htXXH64), std::string("xxh64"));
  L.SetAlternateDigest(htED2K, std::string("c"));
  L.Clear();
  EXPECT_EQ(L.AlternateDigest(htED2K), std::string());
  // A list used again after Clear must not find its new digest displaced by a leftover variant.
  L.SetDigest(htMD5, std::string("md5"));
  EXPECT_EQ(L.GetDigest(htMD5), std::string("md5"));
}

TEST(HashFileList, OwnsRecordsInOrderAndFindsPredecessor) {
  HashFileList Log;
  HashedFile* Records[3];
  for (int I = 0; I < 3; ++I) {
    auto R = std::make_unique<HashedFile>(std::string("/f") + static_cast<char>('0' + I));
    // The raw pointer has to be taken before the move, since R is null once the list owns the
    // record. Add returns the index of the new record, counted from 0.
    Records[I] = R.get();
    EXPECT_EQ(Log.Add(std::move(R)), I);
  }
  EXPECT_EQ(Log.Count(), 3);
  EXPECT_EQ(Log.Items(1), Records[1]);
  // Null stands for two cases: the first record has no predecessor, and a record outside the list,
  // such as Outside below, has no position at all.
  EXPECT_EQ(Log.GetPrevious(Records[0]), nullptr);
  EXPECT_EQ(Log.GetPrevious(Records[2]), Records[1]);
  HashedFile Outside(std::string("/elsewhere"));
  EXPECT_EQ(Log.GetPrevious(&Outside), nullptr);
  // The list held the only owning pointers, so the pointers in Records must not be used after
  // this.
  Log.Clear();
  EXPECT_EQ(Log.Count(), 0);
}

TEST(HashFile, ReadPropertiesOfMissingFileRaisesAndKeepsProperties) {
  QTemporaryDir Dir;
  // The directory exists but the file was never created, so the read fails on the file itself. The
  // error must leave the properties marked as not valid.
  HashedFile R(Dir.filePath(QStringLiteral("vanished")).toStdString());
  try {
    R.ReadProperties();
    FAIL() << "no error";
  } catch (const DigestorError& E) {
    EXPECT_EQ(E.Message(), "Failed to read file properties");
  }
  EXPECT_FALSE(R.properties.valid);
}

TEST(HashFile, ReadPropertiesOfFile) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("five.bin"));
  QFile F(Path);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write("12345");
  // QFile buffers what is written, so without the close the size on disk could still be 0 instead
  // of 5 when the properties are read.
  F.close();
  HashedFile R(Path.toStdString());
  R.ReadProperties();
  EXPECT_TRUE(R.properties.valid);
  EXPECT_EQ(R.properties.size, 5);
  EXPECT_GT(R.properties.modified, 40000.0);  // after 2009
}

// Copies share their digests until one of them changes: whichever changes, the other
// keeps what it had, the alternate digest included.
TEST(HashList, ACopyAndItsOriginalChangeApart) {
  DigestList Original;
  Original.SetDigest(htMD5, "md5");
  Original.SetDigest(htED2K, "ours");
  Original.SetAlternateDigest(htED2K, "theirs");
  for (const bool ChangeCopy : {true, false}) {
    SCOPED_TRACE(ChangeCopy ? "copy changed" : "original changed");
    // Both lists start from Original in each pass, so the second pass also relies on the first
    // having left Original unchanged.
    DigestList A = Original;
    DigestList B = A;
    DigestList& Changed = ChangeCopy ? B : A;
    const DigestList& Kept = ChangeCopy ? A : B;
    // The three changes cover replacing a digest, adding a type and removing the variant; each
    // must leave Kept as it was.
    Changed.SetDigest(htMD5, "other");
    Changed.SetDigest(htCRC32, "crc");
    Changed.SetAlternateDigest(htED2K, std::string());
    EXPECT_EQ(Kept.GetDigest(htMD5), "md5");
    EXPECT_FALSE(Kept.HasDigest(htCRC32));
    EXPECT_EQ(Kept.AlternateDigest(htED2K), "theirs");
    EXPECT_EQ(Changed.GetDigest(htMD5), "other");
    EXPECT_EQ(Changed.GetDigest(htED2K), "ours");
    EXPECT_EQ(Changed.AlternateDigest(htED2K), std::string());
    // Clear is a change too: emptying one copy must not empty the list it was copied from.
    DigestList Cleared = Kept;
    Cleared.Clear();
    EXPECT_EQ(Kept.GetDigest(htED2K), "ours");
  }
}
