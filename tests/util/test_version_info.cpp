// The version resource built into the program, its parser and the version text rule.
#include "date_time_view.h"
#include "uExceptions.h"
#include "uVersionInfo.h"

#include <gtest/gtest.h>
#include <QDate>

TEST(VersionText, ReleaseAndBuildAppearOnlyWhenNeeded) {
  struct TCase {
    TProgramVersion Version;
    const char* Text;
  };
  const TCase Cases[] = {
      {{4, 1, 0, 0}, "4.1"},          {{4, 1, 2, 0}, "4.1.2"},
      {{4, 1, 0, 7}, "4.1.0.7 Beta"}, {{1, 2, 3, 4}, "1.2.3.4 Beta"},
      {{0, 0, 0, 0}, "0.0"},          {{65535, 65535, 65535, 65535}, "65535.65535.65535.65535 Beta"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(VersionTextOf(C.Version), QString::fromLatin1(C.Text));
}

TEST(VersionInfo, TheBuiltInResourceCarriesTheProjectVersion) {
  TVersionInfo Info;
  Info.LoadFromResource();
  const TVersionFixedInfo& F = Info.FixedInfo();
  EXPECT_EQ(F.FileVersionMS, 0x00040001u);
  EXPECT_EQ(F.FileVersionLS, 0x00000000u);
  EXPECT_EQ(F.ProductVersion(), (TProgramVersion{4, 1, 0, 0}));
  EXPECT_EQ(F.FileFlags, 0u);
  EXPECT_EQ(F.FileOS, 0x40004u);
  EXPECT_EQ(F.FileType, 1u);

  ASSERT_EQ(Info.Resource().StringTables.size(), 1u);
  const TVersionStringTable& T = Info.Resource().StringTables[0];
  EXPECT_EQ(T.Name, QStringLiteral("040904E4"));
  EXPECT_EQ(T.Value(QStringLiteral("FileDescription")), QStringLiteral("Digestor"));
  EXPECT_EQ(T.Value(QStringLiteral("ProductName")), QStringLiteral("Digestor"));
  EXPECT_EQ(T.Value(QStringLiteral("FileVersion")), QStringLiteral("4.1.0.0"));
  EXPECT_EQ(T.Value(QStringLiteral("ProductVersion")), QStringLiteral("4.1.0.0"));
  EXPECT_EQ(T.Value(QStringLiteral("Comments")), QString());
  ASSERT_EQ(Info.Resource().Translations.size(), 1u);
  EXPECT_EQ(Info.Resource().Translations[0].Language, 0x0409);
  EXPECT_EQ(Info.Resource().Translations[0].CodePage, 1252);

  EXPECT_EQ(GetProgramVersion(), (TProgramVersion{4, 1, 0, 0}));
  EXPECT_EQ(VersionText(), QStringLiteral("4.1"));
}

TEST(VersionInfo, ParsedNumbersDriveTheText) {
  TVersionInfo Info;
  Info.LoadFromBytes("[FixedFileInfo]\r\nFileVersion=4.1.0.7\r\nProductVersion=4.1.0.0\r\n");
  EXPECT_EQ(Info.FixedInfo().FileVersionLS, 0x00000007u);
  EXPECT_EQ(VersionTextOf(Info.FixedInfo().FileVersion()), QStringLiteral("4.1.0.7 Beta"));
  Info.LoadFromBytes("[FixedFileInfo]\nFileVersion=4.1.2.0\n");
  EXPECT_EQ(VersionTextOf(Info.FixedInfo().FileVersion()), QStringLiteral("4.1.2"));
}

TEST(VersionInfo, MissingOrDamagedResourceRaises) {
  TVersionInfo Info;
  EXPECT_THROW(Info.LoadFromResource(2), EOSError);
  const char* Damaged[] = {
      "FileVersion=4.1.0.0\n",                 // before any section
      "[FixedFileInfo]\nFileVersion=4.1.0\n",  // three numbers
      "[FixedFileInfo]\nFileVersion=4.1.0.65536\n",
      "[FixedFileInfo]\nFileVersion=4.1.0.x\n",
      "[FixedFileInfo]\nFileOS=0x\n",
      "[FixedFileInfo]\nColour=blue\n",
      "[Elsewhere]\nA=B\n",
      "[VarFileInfo]\nTranslation=0x0409\n",
      "[FixedFileInfo]\nno equals sign\n",
  };
  for (const char* Text : Damaged) {
    EXPECT_THROW(Info.LoadFromBytes(Text), EOSError) << Text;
    EXPECT_EQ(Info.FixedInfo().FileVersionMS, 0u) << "a failed parse leaves nothing behind";
  }
  try {
    Info.LoadFromBytes("[FixedFileInfo]\n\nFileType=one\n");
    FAIL();
  } catch (const EOSError& E) {
    EXPECT_EQ(E.Message(), "The version resource is damaged (line 3).");
  }
}

TEST(ReleaseDate, IsTheThirdOfSeptember2020) {
  EXPECT_EQ(ReleaseDateText(), QStringLiteral("2020-09-03"));
  EXPECT_EQ(DateTimeToQDateTime(ReleaseDate()).date(), QDate(2020, 9, 3));
}
