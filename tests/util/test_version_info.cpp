// The version resource built into the program, its parser and the version text rule.
#include "exceptions.h"
#include "version_info.h"

#include <gtest/gtest.h>

TEST(VersionText, ReleaseAndBuildAppearOnlyWhenNeeded) {
  struct Case {
    ProgramVersion version;
    const char* text;
  };
  const Case cases[] = {
      {{4, 1, 0, 0}, "4.1"},          {{4, 1, 2, 0}, "4.1.2"},
      {{4, 1, 0, 7}, "4.1.0.7 Beta"}, {{1, 2, 3, 4}, "1.2.3.4 Beta"},
      {{0, 0, 0, 0}, "0.0"},          {{65535, 65535, 65535, 65535}, "65535.65535.65535.65535 Beta"},
  };
  for (const Case& c : cases) EXPECT_EQ(VersionTextOf(c.version), c.text);
}

TEST(VersionInfo, TheBuiltInResourceCarriesTheProjectVersion) {
  VersionInfo info;
  info.LoadFromResource();
  const VersionFixedInfo& f = info.FixedInfo();
  // Two 16-bit numbers share each word, the first in the high half: 4.1 is 4 * 65536 + 1 =
  // 0x00040001.
  EXPECT_EQ(f.file_version_ms, 0x00040001u);
  EXPECT_EQ(f.file_version_ls, 0x00000000u);
  EXPECT_EQ(f.ProductVersion(), (ProgramVersion{4, 1, 0, 0}));
  EXPECT_EQ(f.file_flags, 0u);
  EXPECT_EQ(f.file_os, 0x40004u);
  EXPECT_EQ(f.file_type, 1u);

  ASSERT_EQ(info.Resource().string_tables.size(), 1u);
  const VersionStringTable& t = info.Resource().string_tables[0];
  // The name is the language and code page in hexadecimal, 0409 and 04E4 = 1252, matching the
  // translation entry checked below.
  EXPECT_EQ(t.name, "040904E4");
  EXPECT_EQ(t.Value("FileDescription"), "Digestor");
  EXPECT_EQ(t.Value("ProductName"), "Digestor");
  EXPECT_EQ(t.Value("FileVersion"), "4.1.0.0");
  EXPECT_EQ(t.Value("ProductVersion"), "4.1.0.0");
  EXPECT_EQ(t.Value("Comments"), "");
  ASSERT_EQ(info.Resource().translations.size(), 1u);
  EXPECT_EQ(info.Resource().translations[0].language, 0x0409);
  EXPECT_EQ(info.Resource().translations[0].code_page, 1252);

  EXPECT_EQ(GetProgramVersion(), (ProgramVersion{4, 1, 0, 0}));
  EXPECT_EQ(VersionText(), "4.1");
}

TEST(VersionInfo, ParsedNumbersDriveTheText) {
  VersionInfo info;
  // File and product versions differ here, so a mix-up of the two would show in the text.
  info.LoadFromBytes("[FixedFileInfo]\r\nFileVersion=4.1.0.7\r\nProductVersion=4.1.0.0\r\n");
  EXPECT_EQ(info.FixedInfo().file_version_ls, 0x00000007u);
  EXPECT_EQ(VersionTextOf(info.FixedInfo().FileVersion()), "4.1.0.7 Beta");
  // The same object is loaded again, and the single translation found below comes from this text.
  // LF line ends, a 0X prefix, blank lines and a missing final line end are accepted.
  info.LoadFromBytes("[FixedFileInfo]\nFileVersion=4.1.2.0\nFileOS=0X40004\n\n[VarFileInfo]\nTranslation=0x0407,65001");
  EXPECT_EQ(VersionTextOf(info.FixedInfo().FileVersion()), "4.1.2");
  EXPECT_EQ(info.FixedInfo().file_os, 0x40004u);
  ASSERT_EQ(info.Resource().translations.size(), 1u);
  EXPECT_EQ(info.Resource().translations[0].code_page, 65001);
}

TEST(VersionInfo, MissingOrDamagedResourceRaises) {
  VersionInfo info;
  EXPECT_THROW(info.LoadFromResource(2), OSError);
  const char* damaged[] = {
      "FileVersion=4.1.0.0\n",                 // before any section
      "[FixedFileInfo]\nFileVersion=4.1.0\n",  // three numbers
      "[FixedFileInfo]\nFileVersion=4.1.0.0.0\n",
      "[FixedFileInfo]\nFileVersion=4.1..0\n",
      "[FixedFileInfo]\nFileVersion=4.1.0.65536\n",
      "[FixedFileInfo]\nFileVersion=4.1.0.x\n",
      "[FixedFileInfo]\nFileVersion=4.1.0.+7\n",
      "[FixedFileInfo]\nFileVersion=4.1.0.-7\n",
      "[FixedFileInfo]\nFileFlags=99999999999999999999999\n",
      "[FixedFileInfo]\nFileFlags=0x100000000\n",
      "[FixedFileInfo]\nFileOS=0x\n",
      "[FixedFileInfo]\nColour=blue\n",
      "[FixedFileInfo]\n=4.1.0.0\n",
      "[Elsewhere]\nA=B\n",
      "[StringFileInfo\\]\nA=B\n",
      "[VarFileInfo]\nTranslation=0x0409\n",
      "[VarFileInfo]\nTranslation=0x0409,1252,1\n",
      "[FixedFileInfo]\nno equals sign\n",
  };
  // One object takes the texts in turn. A version number must fit 16 bits, so 65536 fails though
  // 65535 would fit; flags must fit 32 bits, so 0x100000000 fails. Signs, empty numbers, unknown
  // keys and unknown sections are refused, not skipped.
  for (const char* text : damaged) {
    EXPECT_THROW(info.LoadFromBytes(text), OSError) << text;
    EXPECT_EQ(info.FixedInfo().file_version_ms, 0u) << "a failed parse leaves nothing behind";
  }
  try {
    info.LoadFromBytes("[FixedFileInfo]\n\nFileType=one\n");
    FAIL();
  } catch (const OSError& e) {
    EXPECT_EQ(e.Message(), "The version resource is damaged (line 3).");
  }
}

TEST(ReleaseDate, IsTheThirdOfSeptember2020) { EXPECT_EQ(ReleaseDateText(), "2020-09-03"); }
