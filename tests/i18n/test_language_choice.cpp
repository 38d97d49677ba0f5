// The command line's choice of catalogue: a table of environments over one Languages
// folder, the forms a locale name is tried in, and how a file is found in the folder.
#include "language_choice.h"
#include "po_catalogue.h"
#include "resource_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Gives each test a temporary folder of its own, which the test fills with files before asking
// which catalogue is chosen for a given environment. Where only the names matter the files are
// left empty; the test of the resource texts writes real entries and then reads a text through the
// chosen catalogue. That catalogue is state shared by the whole process, so the steps of that test
// build on each other. The folder and its contents are removed after each test.
class LanguageFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so the pattern has to be a writable string; afterwards
    // it holds the path of the new folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "language_choice_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  void Write(const std::string& name, const std::string& content = "") const {
    // The stream is a temporary and closes at the end of the statement, so the content is on file
    // before the code under test reads it. Empty content still creates the file.
    std::ofstream(folder_ / name, std::ios::binary) << content;
  }
  // The code of the chosen file, "" for English.
  std::string Chosen(const LocaleEnvironment& environment) const {
    const CatalogueChoice choice = ChooseCatalogue(folder_, environment);
    // The code and the file must be both set or both empty, which is checked for each environment
    // in the table.
    EXPECT_EQ(choice.code.empty(), choice.file.empty());
    return choice.file.empty() ? std::string() : choice.file.filename().string();
  }

  std::filesystem::path folder_;
};

// The files are picked so that a wrong order shows up as a wrong name. Both pt_BR and pt exist, so
// "pt_BR.UTF-8" must find the first and "pt_PT.UTF-8" fall back to the second. French exists only
// with the codeset in its name, so only the full form can find it. An environment of {} leaves all
// four variables empty.
TEST_F(LanguageFolder, TheEnvironmentChoosesAsGettextDoes) {
  Write("digestor.de.po");
  Write("digestor.pt_BR.po");
  Write("digestor.pt.po");
  Write("digestor.sr@latin.po");
  Write("digestor.fr_CA.UTF-8.po");
  const struct {
    const char* why;
    LocaleEnvironment environment;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    const char* file;
  } cases[] = {
      {"nothing set is English", {}, ""},
      {"LANG's language", {"", "", "", "de_DE.UTF-8"}, "digestor.de.po"},
      {"a bare language code", {"", "", "", "de"}, "digestor.de.po"},
      {"the territory's file before the language's", {"", "", "", "pt_BR.UTF-8"}, "digestor.pt_BR.po"},
      {"another territory falls back to the language", {"", "", "", "pt_PT.UTF-8"}, "digestor.pt.po"},
      {"the modifier's file", {"", "", "", "sr_RS.UTF-8@latin"}, "digestor.sr@latin.po"},
      {"a file with the codeset in its name", {"", "", "", "fr_CA.UTF-8"}, "digestor.fr_CA.UTF-8.po"},
      {"a language without a file is English", {"", "", "", "ja_JP.UTF-8"}, ""},
      {"LC_MESSAGES over LANG", {"", "", "de_DE.UTF-8", "pt_BR.UTF-8"}, "digestor.de.po"},
      {"LC_ALL over LC_MESSAGES", {"", "pt_BR.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8"}, "digestor.pt_BR.po"},
      {"LC_ALL=C is English whatever LANG says", {"", "C", "", "de_DE.UTF-8"}, ""},
      {"LC_ALL=POSIX is English", {"", "POSIX", "", "de_DE.UTF-8"}, ""},
      {"LANG=C.UTF-8 is English", {"", "", "", "C.UTF-8"}, ""},
      {"LANGUAGE over the locale", {"pt_BR:de", "", "", "de_DE.UTF-8"}, "digestor.pt_BR.po"},
      {"LANGUAGE's first code with a file", {"ja:it:de", "", "", "pt_BR.UTF-8"}, "digestor.de.po"},
      {"LANGUAGE without a file is English, not the locale", {"ja:it", "", "", "de_DE.UTF-8"}, ""},
      {"empty entries of LANGUAGE are skipped", {"::de:", "", "", "pt_BR.UTF-8"}, "digestor.de.po"},
      {"C in LANGUAGE stops the search", {"ja:C:de", "", "", "pt_BR.UTF-8"}, ""},
      {"LANGUAGE is ignored under LC_ALL=C", {"de", "C", "", "pt_BR.UTF-8"}, ""},
      {"LANGUAGE is ignored without a locale", {"de", "", "", ""}, ""},
      {"LANGUAGE counts under C.UTF-8, as in gettext", {"de", "", "", "C.UTF-8"}, "digestor.de.po"},
      {"a code that is no plain name is skipped", {"../de:pt", "", "", "de_DE.UTF-8"}, "digestor.pt.po"},
      {"a locale with a slash is skipped", {"", "", "", "de/../de"}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Chosen(c.environment), c.file) << c.why;
}

// The codeset is dropped first, then the territory, and the modifier last. Each optional part
// doubles the number of forms: "de_DE.UTF-8" has two such parts and gives 4,
// "ca_ES.UTF-8@valencia" has three and gives 8. C, POSIX and texts that are no proper locale name
// give an empty list.
TEST(LocaleForms, MostSpecificFirst) {
  const struct {
    const char* locale;
    std::vector<std::string> forms;
  } cases[] = {
      {"de", {"de"}},
      {"de_DE", {"de_DE", "de"}},
      {"de_DE.UTF-8", {"de_DE.UTF-8", "de_DE", "de.UTF-8", "de"}},
      {"sr_RS@latin", {"sr_RS@latin", "sr@latin", "sr_RS", "sr"}},
      {"ca_ES.UTF-8@valencia",
       {"ca_ES.UTF-8@valencia", "ca_ES@valencia", "ca.UTF-8@valencia", "ca@valencia", "ca_ES.UTF-8", "ca_ES",
        "ca.UTF-8", "ca"}},
      {"C.UTF-8", {}},
      {"POSIX", {}},
      {"", {}},
      {"_DE", {}},
      {"de DE", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(LocaleForms(c.locale), c.forms) << c.locale;
}

TEST_F(LanguageFolder, TheFirstFileEndingInTheCodeCountsLetterCaseIgnored) {
  // Written first but last by name, so the order of creation must not decide. The folder
  // "aaa.de.po" and the FIFO "aab.de.po" sort before both regular files and would win if the kind
  // of entry were not checked. The ".orig" file contains the code but does not end in it.
  Write("zzz.de.po");
  Write("digestor.DE.PO");
  Write("digestor.de.po.orig");
  std::filesystem::create_directory(folder_ / "aaa.de.po");       // a folder is no catalogue
  ASSERT_EQ(::mkfifo((folder_ / "aab.de.po").c_str(), 0600), 0);  // nor a FIFO
  EXPECT_EQ(FindCatalogueFile(folder_, "de"), folder_ / "digestor.DE.PO");
  EXPECT_EQ(FindCatalogueFile(folder_, "fr"), std::filesystem::path());
  // A missing folder and an empty code both give an empty path, not an exception.
  EXPECT_EQ(FindCatalogueFile(folder_ / "missing", "de"), std::filesystem::path());
  EXPECT_EQ(FindCatalogueFile(folder_, ""), std::filesystem::path());
}

// Each call replaces the catalogue of the step before, so a text that stays in the previous
// language would show that the old one was not dropped.
TEST_F(LanguageFolder, TheChosenCatalogueAnswersTheResourceTexts) {
  static constexpr ResourceText kFinished{"fMain", "sstatusfinished", "Finished"};
  Write("digestor.de.po",
        "#: fMain.sstatusfinished\nmsgctxt \"fMain.sstatusfinished\"\nmsgid \"Finished\"\nmsgstr \"Fertig\"\n");
  // This entry has neither a reference comment nor a context, so only its English text can lead to
  // the translation.
  Write("digestor.fr.po", "msgid \"Finished\"\nmsgstr \"Termin\xC3\xA9\"\n");
  // A file that can be read but holds no entry: zero bytes and a byte that is not valid UTF-8.
  Write("digestor.it.po", std::string(20, '\0') + "\xFF garbage");

  CatalogueChoice choice = UseCatalogueForResourceTexts(folder_, {"", "", "", "de_DE.UTF-8"});
  EXPECT_EQ(choice.code, "de");
  EXPECT_EQ(Translated(kFinished), "Fertig");

  choice = UseCatalogueForResourceTexts(folder_, {"", "", "", "fr_FR.UTF-8"});
  EXPECT_EQ(choice.code, "fr");
  EXPECT_EQ(Translated(kFinished), "Termin\xC3\xA9");

  choice = UseCatalogueForResourceTexts(folder_, {"", "", "", "it_IT.UTF-8"});
  EXPECT_EQ(choice.code, "it");  // chosen, read, and nothing in it answers
  EXPECT_EQ(Translated(kFinished), "Finished");

  // The German file is still in the folder, but LC_ALL=C rules out any catalogue.
  UseCatalogueForResourceTexts(folder_, {"", "C", "", "de_DE.UTF-8"});
  EXPECT_EQ(Translated(kFinished), "Finished");

  // A catalogue that is not read (here: over the size limit) leaves the texts in English.
  Write("digestor.de.po", std::string(kMaxCatalogueFileSize + 1, '\n'));
  // The name matches as in the first step and only the size differs, by one byte over the limit.
  // The choice must then come back without a file, so that the caller does not take German to be
  // in use.
  choice = UseCatalogueForResourceTexts(folder_, {"", "", "", "de_DE.UTF-8"});
  EXPECT_TRUE(choice.file.empty());
  EXPECT_EQ(Translated(kFinished), "Finished");
}

}  // namespace

namespace {

TEST_F(LanguageFolder, TheLanguagesFolderOfAnInstalledCopyOrBesideTheProgram) {
  namespace fs = std::filesystem;
  fs::create_directories(folder_ / "usr/bin");
  fs::create_directories(folder_ / "usr/share/digestor/Languages");
  fs::create_directories(folder_ / "opt/bin");  // no share/digestor beside it
  fs::create_directories(folder_ / "build/out");
  fs::create_directories(folder_ / "build/share/digestor");
  // The shared folder is taken only if the program folder is named "bin" and share/digestor exists
  // beside it. "opt/bin" fails the second condition and "build/out" the first, so both get a
  // Languages folder below themselves, which need not exist. The row with the trailing slash
  // matters because the last component of such a path is empty in std::filesystem.
  const struct {
    fs::path program_folder;
    fs::path languages;
  } cases[] = {
      {folder_ / "usr/bin", folder_ / "usr/share/digestor/Languages"},
      {folder_ / "usr/bin/", folder_ / "usr/share/digestor/Languages"},
      {folder_ / "opt/bin", folder_ / "opt/bin/Languages"},
      {folder_ / "build/out", folder_ / "build/out/Languages"},  // only a "bin" folder is an install
  };
  for (const auto& c : cases) EXPECT_EQ(LanguagesFolderFor(c.program_folder), c.languages) << c.program_folder;
  // Ties the test to the name of its own executable: renaming the program means changing this
  // line.
  EXPECT_TRUE(fs::is_regular_file(ProgramFolder() / "i18n_core_tests"));
}

}  // namespace
