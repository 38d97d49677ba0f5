// The compare dialog takes a whole line copied from a checksum file as well as a bare
// digest: the line is read by the checksum file reader and its digest compared.
#include "compare_dialog.h"

#include <gtest/gtest.h>

namespace {

const QString Md5 = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");

struct LineCase {
  const char* Text;
  const char* Digest;
};

class UserDigestLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(UserDigestLine, GivesTheDigestToCompare) {
  EXPECT_EQ(DigestOfUserText(QString::fromUtf8(GetParam().Text)), QLatin1String(GetParam().Digest));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, UserDigestLine,
    ::testing::Values(LineCase{"900150983cd24fb0d6963f7d28e17f72", "900150983cd24fb0d6963f7d28e17f72"},
                      // A digest in groups is one digest, not an SFV line of the last group.
                      LineCase{"90015098 3cd24fb0 d6963f7d 28e17f72", "900150983cd24fb0d6963f7d28e17f72"},
                      LineCase{"900150983cd24fb0d6963f7d28e17f72  abc.txt", "900150983cd24fb0d6963f7d28e17f72"},
                      LineCase{"900150983CD24FB0D6963F7D28E17F72 *abc.txt\r\n", "900150983cd24fb0d6963f7d28e17f72"},
                      LineCase{"MD5 (my file.txt) = 900150983cd24fb0d6963f7d28e17f72",
                               "900150983cd24fb0d6963f7d28e17f72"},
                      LineCase{"  abc.txt 352441C2  ", "352441c2"},
                      // Nothing a reader takes: compared as typed, without its blanks (and so no match).
                      LineCase{"not a digest at all", "notadigestatall"}, LineCase{"a  b\nc  d", "abcd"}));

TEST(CompareUserDigest, AWholeChecksumLineMatchesTheDigestItHolds) {
  DigestList Available;
  EXPECT_TRUE(
      CompareUserDigest(QStringLiteral("900150983cd24fb0d6963f7d28e17f72  abc.txt"), htMD5, Md5, false, Available)
          .match);
  EXPECT_TRUE(CompareUserDigest(QStringLiteral("MD5 (abc.txt) = 900150983CD24FB0D6963F7D28E17F72"), htMD5, Md5, false,
                                Available)
                  .match);
  EXPECT_FALSE(
      CompareUserDigest(QStringLiteral("d41d8cd98f00b204e9800998ecf8427e  abc.txt"), htMD5, Md5, false, Available)
          .match);
  // With any type allowed, an SFV line finds the CRC-32 among the file's digests.
  Available.SetDigest(htCRC32, "352441c2");
  Available.SetDigest(htMD5, Md5.toStdString());
  const DigestComparison Any = CompareUserDigest(QStringLiteral("abc.txt 352441C2"), htMD5, Md5, true, Available);
  EXPECT_TRUE(Any.match);
  EXPECT_EQ(Any.type_text, QStringLiteral("matches the CRC32"));
}

}  // namespace
