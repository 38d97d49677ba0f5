// The standard-C++ PO catalogue: each reading rule is one case of a table, a small file
// and the answer a lookup gets from it; then the loading of files (missing, a folder, the
// size limit).
#include "po_catalogue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// An entry with its identifier as reference comment and as context.
std::string Entry(const std::string& identifier, const std::string& english, const std::string& translation) {
  // The arguments go in as they are, with no escaping, so a caller who wants a PO escape writes it
  // out: "a\\nb" in C++ puts a backslash and an n into the file. The blank line at the end lets
  // results be joined with + into a file of several entries.
  return "#: " + identifier + "\nmsgctxt \"" + identifier + "\"\nmsgid \"" + english + "\"\nmsgstr \"" + translation +
         "\"\n\n";
}

// The header is an entry with an empty msgid. Its msgstr starts empty and is filled by the
// continuation line, which gives "Language: de" and a line feed.
const std::string kHeader = "msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\n";

// One row of the table: a whole PO file, one question to it and the answer. Where expected equals
// english, the row says that no entry answered, because Translate then hands the English text
// back.
struct RuleCase {
  // Printed when the row fails; the only thing that tells which row it was.
  const char* rule;
  // A std::string, not a literal pointer, because many rows build their file from Entry and +.
  std::string po;
  const char* identifier;
  // Both the text to look up and the fallback. Rows that test the identifier pass "Other", which
  // no entry has as msgid, so a translation can only have come through the identifier.
  const char* english;
  std::string expected;
};

TEST(PoCatalogue, ReadingRules) {
  // Some literals are split because a C++ hex escape takes every hex digit that follows: "\xAA"
  // and "ey" in one literal would read the e as part of the number. In the octal row, \303\274
  // gives the two bytes of one UTF-8 letter, and \0618 stops after three digits: \061 is "1" and
  // the 8 stays, hence "ck18". In the hex row, \x414 is \x41, "A", followed by a plain 4, and \xq
  // has no digit, so the x stands for itself.
  const RuleCase cases[] = {
      {"the msgctxt is the identifier, not the reference",
       "#: reference.word\nmsgctxt \"context.word\"\nmsgid \"Same\"\nmsgstr \"Kontext\"\n", "context.word", "Other",
       "Kontext"},
      {"the reference does not answer where a msgctxt exists",
       "#: reference.word\nmsgctxt \"context.word\"\nmsgid \"Same\"\nmsgstr \"Kontext\"\n", "reference.word", "Other",
       "Other"},
      {"without msgctxt the first word of the first reference is the identifier",
       "#: fMain.sfirst src/a.cpp:12\n#: fMain.ssecond\nmsgid \"Same\"\nmsgstr \"Erste\"\n", "fMain.sfirst", "Other",
       "Erste"},
      {"a later reference is no identifier",
       "#: fMain.sfirst src/a.cpp:12\n#: fMain.ssecond\nmsgid \"Same\"\nmsgstr \"Erste\"\n", "fMain.ssecond", "Other",
       "Other"},
      {"an empty reference leaves the next one the identifier",
       "#:\n#: fMain.ssecond\nmsgid \"Same\"\nmsgstr \"Zweite\"\n", "fMain.ssecond", "Other", "Zweite"},
      {"identifiers match without regard to letter case", Entry("fMain.sStatusFinished", "Finished", "Fertig"),
       "FMAIN.SSTATUSFINISHED", "Other", "Fertig"},
      {"the Kelvin sign is a k",
       Entry("fMain.s\xE2\x84\xAA"
             "ey",
             "Key", "Schl\xC3\xBCssel"),
       "fmain.skey", "Other", "Schl\xC3\xBCssel"},
      {"letters beyond ASCII are matched without regard to case", Entry("fMain.s\xC3\x84\xCE\xA3", "A", "Ae"),
       "FMAIN.S\xC3\xA4\xCF\x83", "Other", "Ae"},
      {"without an identifier match the English text finds the entry", Entry("fMain.sone", "Finished", "Fertig"),
       "fMain.sother", "Finished", "Fertig"},
      {"the first of two entries with the same English text answers",
       Entry("fMain.sone", "Finished", "Fertig") + Entry("fMain.stwo", "Finished", "Beendet"), "", "Finished",
       "Fertig"},
      {"the first of two entries with the same identifier answers",
       Entry("fMain.sone", "Finished", "Fertig") + Entry("FMAIN.SONE", "Finished", "Beendet"), "fmain.sone", "",
       "Fertig"},
      {"a fuzzy entry is not used", "#: fMain.sone\n#, c-format, Fuzzy\nmsgid \"Rough\"\nmsgstr \"Grob\"\n",
       "fMain.sone", "Rough", "Rough"},
      {"a badformat entry is not used", "#: fMain.sone\n#, badformat\nmsgid \"Bad %s\"\nmsgstr \"Schlecht\"\n",
       "fMain.sone", "Bad %s", "Bad %s"},
      {"other flags do no harm", "#: fMain.sone\n#,c-format,no-wrap\nmsgid \"%s\"\nmsgstr \"%s!\"\n", "fMain.sone",
       "%s", "%s!"},
      {"an empty msgstr is not used and leaves the text to the next entry",
       Entry("fMain.sone", "Cancel", "") + Entry("fOther.stwo", "Cancel", "Abbrechen"), "fMain.sone", "Cancel",
       "Abbrechen"},
      {"the header is not used", kHeader, "", "", ""},
      {"the header is not used under its reference", "#: fMain.sheader\nmsgid \"\"\nmsgstr \"Language: de\"\n",
       "fMain.sheader", "x", "x"},
      {"a plural entry answers with its first form",
       "#: fMain.sfiles\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"%d Datei\"\nmsgstr[1] \"%d "
       "Dateien\"\n",
       "fMain.sfiles", "%d file", "%d Datei"},
      {"a plural entry without its first form is not used",
       "#: fMain.sfiles\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\nmsgstr[1] \"%d Dateien\"\n", "fMain.sfiles",
       "%d file", "%d file"},
      {"msgid_plural after msgstr breaks the entry",
       "#: fMain.sfiles\nmsgid \"%d file\"\nmsgstr[0] \"%d Datei\"\nmsgid_plural \"%d files\"\n", "fMain.sfiles",
       "%d file", "%d file"},
      {"a plural index of three digits breaks the entry",
       "#: fMain.sfiles\nmsgid \"f\"\nmsgid_plural \"fs\"\nmsgstr[0] \"D\"\nmsgstr[100] \"Ds\"\n", "fMain.sfiles", "f",
       "f"},
      {"a negative plural index breaks the entry",
       "#: fMain.sfiles\nmsgid \"f\"\nmsgid_plural \"fs\"\nmsgstr[0] \"D\"\nmsgstr[-1] \"Ds\"\n", "fMain.sfiles", "f",
       "f"},
      {"an obsolete entry is skipped", "#: fMain.sold\n#~ msgid \"Obsolete\"\n#~ msgstr \"Veraltet\"\n", "fMain.sold",
       "Obsolete", "Obsolete"},
      {"continuation lines join",
       "#: fMain.smulti\nmsgid \"\"\n\"First \"\n\"line\"\nmsgstr \"\"\n\"Erste \"\n\"Zeile\"\n", "", "First line",
       "Erste Zeile"},
      {"an unterminated string breaks its entry, not the next",
       "#: fMain.sone\nmsgid \"One\"\nmsgstr \"Eins\n\n" + Entry("fMain.stwo", "Two", "Zwei"), "fMain.sone", "One",
       "One"},
      {"the entry after an unterminated string is used",
       "#: fMain.sone\nmsgid \"One\"\nmsgstr \"Eins\n\n" + Entry("fMain.stwo", "Two", "Zwei"), "fMain.stwo", "Two",
       "Zwei"},
      {"a file cut off inside a string loses that entry",
       Entry("fMain.sone", "One", "Eins") + "msgid \"Two\"\nmsgstr \"Zw", "", "Two", "Two"},
      {"a file cut off keeps the entries before", Entry("fMain.sone", "One", "Eins") + "msgid \"Two\"\nmsgstr \"Zw",
       "fMain.sone", "One", "Eins"},
      {"text after the closing quote breaks the entry", "#: fMain.sone\nmsgid \"One\"\nmsgstr \"Eins\" extra\n",
       "fMain.sone", "One", "One"},
      {"text outside quotes breaks the entry", "#: fMain.sone\nmsgid \"One\"\nmsgstr \"Eins\"\nstray words\n",
       "fMain.sone", "One", "One"},
      {"a keyword without its quotes breaks the entry", "#: fMain.sone\nmsgid \"One\"\nmsgstr Eins\n", "fMain.sone",
       "One", "One"},
      {"a continuation line after a comment breaks the entry",
       "#: fMain.sone\nmsgid \"One\"\n# comment\n\"more\"\nmsgstr \"Eins\"\n", "fMain.sone", "One", "One"},
      {"an invalid UTF-8 translation breaks the entry", Entry("fMain.sone", "One", "Ein\xC3"), "fMain.sone", "One",
       "One"},
      {"an escaped invalid UTF-8 byte breaks the entry", Entry("fMain.sone", "One", "Ein\\377s"), "fMain.sone", "One",
       "One"},
      {"a surrogate in UTF-8 breaks the entry", Entry("fMain.sone", "One", "\xED\xA0\x80"), "fMain.sone", "One", "One"},
      {"an overlong form breaks the entry", Entry("fMain.sone", "One", "\xC0\xAF"), "fMain.sone", "One", "One"},
      {"invalid UTF-8 in the reference breaks the entry", "#: fMain.s\xFF\nmsgid \"One\"\nmsgstr \"Eins\"\n", "", "One",
       "One"},
      {"escapes \\n \\t \\\" \\\\ are resolved", Entry("fMain.sesc", "x", "a\\nb\\tc\\\"d\\\\e"), "fMain.sesc", "x",
       "a\nb\tc\"d\\e"},
      {"escapes \\r \\a \\b \\f \\v are resolved", Entry("fMain.sesc", "x", "\\r\\a\\b\\f\\v"), "fMain.sesc", "x",
       "\r\a\b\f\v"},
      {"octal escapes of up to three digits", Entry("fMain.sesc", "x", "R\\303\\274ck\\0618"), "fMain.sesc", "x",
       "R\xC3\xBC"
       "ck18"},
      {"hex escapes of up to two digits", Entry("fMain.sesc", "x", "\\x41\\x4a\\x414\\xq"), "fMain.sesc", "x",
       "AJA4xq"},
      {"an unknown escape is the character itself", Entry("fMain.sesc", "x", "\\'\\?\\z"), "fMain.sesc", "x", "'?z"},
      {"the English text is matched after its escapes", Entry("fMain.sesc", "Line\\none", "Zeile\\neins"), "",
       "Line\none", "Zeile\neins"},
      {"CR LF line ends", "#: fMain.sone\r\nmsgid \"One\"\r\nmsgstr \"Eins\"\r\n", "fMain.sone", "One", "Eins"},
      {"CR alone ends a line", "#: fMain.sone\rmsgid \"One\"\rmsgstr \"Eins\"\r", "fMain.sone", "One", "Eins"},
      {"a byte order mark at the start of the file", "\xEF\xBB\xBF" + Entry("fMain.sone", "One", "Eins"), "fMain.sone",
       "One", "Eins"},
      {"blanks around keywords and strings", " \t#: fMain.sone\n\tmsgid\t\"One\" \nmsgstr   \"Eins\"\t\n", "fMain.sone",
       "One", "Eins"},
      {"an empty msgctxt is an empty identifier", "#: fMain.sone\nmsgctxt \"\"\nmsgid \"One\"\nmsgstr \"Eins\"\n",
       "fMain.sone", "Other", "Other"},
      {"an empty identifier asks by English text only", "msgid \"One\"\nmsgstr \"Eins\"\n", "", "One", "Eins"},
  };
  for (const RuleCase& c : cases) {
    // A new catalogue for each row, so that no entry of an earlier row can answer.
    PoCatalogue po;
    po.LoadFromData(c.po);
    // EXPECT rather than ASSERT: a failing row does not keep the later ones from running.
    EXPECT_EQ(po.Translate(c.identifier, c.english), c.expected) << c.rule;
  }
}

// Entries that no lookup may use are still stored with all their fields. The file holds three: the
// header, a fuzzy plural entry and a plain one.
TEST(PoCatalogue, EntriesKeepTheirFields) {
  PoCatalogue po;
  po.LoadFromData(kHeader +
                  "#: fMain.sfiles src/a.cpp:3\n#, fuzzy, c-format\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n"
                  "msgstr[0] \"%d Datei\"\nmsgstr[1] \"%d Dateien\"\n\n" +
                  Entry("fMain.sone", "One", "Eins"));
  // ASSERT, because the lines below index the entries and must not run on a shorter list.
  ASSERT_EQ(po.entries().size(), 3u);
  // Entries stay in file order, so the header comes first. It is recognised by its empty msgid.
  EXPECT_TRUE(po.entries()[0].original.empty());
  EXPECT_EQ(po.entries()[0].Translation(), "Language: de\n");
  const CatalogueEntry& plural = po.entries()[1];
  // Only the first word of the reference line counts; "src/a.cpp:3" is not part of the identifier.
  EXPECT_EQ(plural.identifier, "fMain.sfiles");
  EXPECT_EQ(plural.original_plural, "%d files");
  // The position in the list is the plural index: msgstr[0] comes first, msgstr[1] second.
  EXPECT_EQ(plural.translations, (std::vector<std::string>{"%d Datei", "%d Dateien"}));
  // The flag line is split at its commas and the blanks are dropped, with the order kept.
  EXPECT_EQ(plural.flags, (std::vector<std::string>{"fuzzy", "c-format"}));
  EXPECT_TRUE(plural.fuzzy);
  // Both plural forms are filled, so it is the fuzzy flag alone that rules this entry out.
  EXPECT_FALSE(plural.Usable());
  EXPECT_EQ(po.entries()[2].context, "fMain.sone");
  // Three entries are stored but one counts: the header and the fuzzy entry are left out.
  EXPECT_EQ(po.usable_count(), 1u);
}

// GoogleTest makes a new fixture object for each TEST_F, so each test writes into a folder of its
// own and cannot see another's files.
class PoCatalogueFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp wants six X at the end of the name and overwrites them in place with the ones it
    // chose. The string must therefore be modifiable, and it holds the real name after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "po_catalogue_XXXXXX").string();
    // A fatal failure here makes GoogleTest skip the test body. folder_ is set only after success,
    // so TearDown never gets a name that SetUp did not create.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Returns the path so that a test can write and load in one expression. The stream is a
  // temporary, closed at the end of its statement, so the content has been handed over before the
  // path is returned. Binary mode keeps the file as long as content, which the size limit test
  // relies on.
  std::filesystem::path Write(const std::string& name, const std::string& content) const {
    const std::filesystem::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  std::filesystem::path folder_;
};

TEST_F(PoCatalogueFile, MissingFilesAndFoldersTranslateNothing) {
  PoCatalogue po;
  EXPECT_FALSE(po.LoadFromFile(folder_ / "missing.po"));
  // On Linux a folder can be opened for reading like a file, so a successful open alone does not
  // show that there is a catalogue to read.
  EXPECT_FALSE(po.LoadFromFile(folder_));
  EXPECT_EQ(po.Translate("fMain.sone", "One"), "One");
}

// The limit is inclusive: a file of exactly kMaxCatalogueFileSize bytes is read, one byte more is
// refused.
TEST_F(PoCatalogueFile, FilesOverTheSizeLimitAreNotRead) {
  const std::string entry = Entry("fMain.sone", "One", "Eins");
  std::string at_limit = entry;
  // Pads with line feeds, which are blank lines to the reader, so the entry at the front stays
  // valid while the file reaches the limit exactly. This needs a limit larger than the entry; a
  // smaller one would cut it.
  at_limit.resize(kMaxCatalogueFileSize, '\n');

  // One object takes both loads on purpose: only so can the second show that a refused file also
  // clears the entries of the one before.
  PoCatalogue po;
  ASSERT_TRUE(po.LoadFromFile(Write("limit.po", at_limit)));
  EXPECT_EQ(po.Translate("fMain.sone", "One"), "Eins");

  ASSERT_FALSE(po.LoadFromFile(Write("over.po", at_limit + "\n")));
  EXPECT_EQ(po.Translate("fMain.sone", "One"), "One");  // and what was read before is gone
  EXPECT_TRUE(po.entries().empty());
}

TEST_F(PoCatalogueFile, ADeviceWithoutEndIsRefused) {
  // /dev/zero has no size and never ends: the limit still holds.
  PoCatalogue po;
  // The size asked for before reading cannot give this file away, so the bytes must be counted
  // while they are read. Without such a bound the test would not fail but run on until memory is
  // gone.
  EXPECT_FALSE(po.LoadFromFile("/dev/zero"));
}

}  // namespace
