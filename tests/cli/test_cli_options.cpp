#include "uCliOptions.h"

#include <gtest/gtest.h>

namespace {
bool Parse(const QStringList& Args, TCliOptions& O, QString& E) { return ParseCliOptions(Args, O, E); }
}  // namespace

TEST(CliOptions, DefaultsAreAutoOverAllTypesInSumFormat) {
  TCliOptions O;
  QString E;
  ASSERT_TRUE(Parse({"file"}, O, E));
  EXPECT_EQ(O.WrittenType, htNone);
  EXPECT_EQ(O.ComputedTypes, AllHashTypes());
  EXPECT_EQ(O.Format, vfSUM);
  EXPECT_FALSE(O.UpperCase);
  EXPECT_FALSE(O.FullPath);
  EXPECT_EQ(O.Paths, QStringList{"file"});
}

TEST(CliOptions, TypeAloneIsAlsoTheComputedSet) {
  TCliOptions O;
  QString E;
  ASSERT_TRUE(Parse({"--type", "RipeMD160", "--format", "sfv", "--upper", "--full-path", "a", "b"}, O, E));
  EXPECT_EQ(O.WrittenType, htRIPEMD160);
  EXPECT_EQ(O.ComputedTypes, THashTypes{htRIPEMD160});
  EXPECT_EQ(O.Format, vfSFV);
  EXPECT_TRUE(O.UpperCase && O.FullPath);
  EXPECT_EQ(O.Paths, (QStringList{"a", "b"}));
  ASSERT_TRUE(Parse({"--compute", "MD5,SHA1", "--", "--odd-name"}, O, E));
  EXPECT_EQ(O.ComputedTypes, (THashTypes{htMD5, htSHA1}));
  EXPECT_EQ(O.Paths, QStringList{"--odd-name"});
  ASSERT_TRUE(Parse({"--compute", "all", "--type", "ED2K", "x"}, O, E));
  EXPECT_EQ(O.ComputedTypes, AllHashTypes());
}

TEST(CliOptions, BadUsage) {
  const QStringList Bad[] = {
      {},                                   // no path
      {"--type", "md5", "x"},               // names are matched exactly
      {"--type"},                           // missing value
      {"--compute", "MD5,nope", "x"},
      {"--compute", "", "x"},
      {"--format", "SFV", "x"},
      {"--type", "SHA1", "--compute", "MD5", "x"},  // writing a type that is not computed
      {"--verbose", "x"},
  };
  for (const QStringList& Args : Bad) {
    TCliOptions O;
    QString E;
    EXPECT_FALSE(Parse(Args, O, E)) << Args.join(' ').toStdString();
    EXPECT_FALSE(E.isEmpty());
  }
}
