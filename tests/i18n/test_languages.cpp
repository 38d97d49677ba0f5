// The language catalogue: which files are language files, what their headers give, the
// order of display and the lookups by code.
#include "languages.h"
#include "po_test_files.h"

#include <gtest/gtest.h>

namespace {

// Follows a language file from its name to a code, from its header to the fields, and from the
// fields to the caption and flag shown for it. The catalogue tests write small PO files into a
// temporary folder, load it and compare the codes in display order. The others call the functions
// for names, headers and captions directly, mostly with tables of inputs and expected results.
QStringList Codes(const LanguageList& L) {
  QStringList R;
  for (const LanguageInfo& I : L.items) R << I.code;
  return R;
}

class Catalogue : public ::testing::Test {
 protected:
  // Reads the folder as it is now, so a test has to write its files first. The Flags folder is
  // never created: loading only puts the flag names together.
  void Load() { L.LoadLanguages(Folder.Path(), Folder.File(QStringLiteral("Flags"))); }
  LanguageFolder Folder;
  LanguageList L;
};

TEST_F(Catalogue, SortedByLanguageNameThenCountryName) {
  // File names in the opposite order, so only the sort can put them right.
  Folder.WriteLanguage(QStringLiteral("a.fr.po"), QStringLiteral("French"));
  Folder.WriteLanguage(QStringLiteral("b.de.po"), QStringLiteral("German"));
  Folder.WriteLanguage(QStringLiteral("a.pt_PT.po"), QStringLiteral("Portuguese"), QStringLiteral("PT"),
                       QStringLiteral("Portugal"));
  // The small "p" is deliberate. The two names must tie without regard to letter case, so that the
  // country decides and Brazil comes before Portugal. A comparison of bytes would put "Portuguese"
  // first and reverse the two.
  Folder.WriteLanguage(QStringLiteral("b.pt_BR.po"), QStringLiteral("portuguese"), QStringLiteral("BR"),
                       QStringLiteral("Brazil"));
  Load();
  EXPECT_EQ(Codes(L), (QStringList{"fr", "de", "pt_BR", "pt_PT"}));
}

TEST_F(Catalogue, OnlyNameDotCodeDotPoWithAHeaderIsALanguageFile) {
  // There is no name before the code here, so this is no language file. Of the others, "y.it.pot"
  // has the wrong ending and "sub/z.fr.po" lies in a subfolder.
  Folder.WriteLanguage(QStringLiteral("de.po"), QStringLiteral("German"));
  Folder.WriteLanguage(QStringLiteral("x.DE.po"), QStringLiteral("German"));
  Folder.WriteLanguage(QStringLiteral("x.AUTOMATIC.po"), QStringLiteral("Automatic"));
  Folder.WriteLanguage(QStringLiteral("x.DEFAULT.po"), QStringLiteral("Default"));
  Folder.WriteLanguage(QStringLiteral("y.it.pot"), QStringLiteral("Italian"));
  Folder.WriteLanguage(QStringLiteral("sub/z.fr.po"), QStringLiteral("French"));
  // The first entry has a text of its own instead of the empty msgid that marks a header; the next
  // file has the empty msgid but no msgstr.
  Folder.Write(QStringLiteral("noheader.es.po"), "#: a\nmsgid \"A\"\nmsgstr \"B\"\n");
  Folder.Write(QStringLiteral("nomsgstr.nl.po"), "msgid \"\"\n\"Language: nl\\n\"\n");
  Load();
  EXPECT_EQ(Codes(L), (QStringList{"AUTOMATIC", "DEFAULT", "DE"}));  // by name: Automatic, Default, German

  LanguageInfo Info;
  ASSERT_TRUE(L.GetLanguageInfo(QStringLiteral("de"), Info));
  EXPECT_EQ(Info.code, QStringLiteral("DE"));
  EXPECT_EQ(Info.po_file_name, Folder.File(QStringLiteral("x.DE.po")));
  // The two reserved codes are listed when such files exist, but a lookup refuses them in any
  // letter case, because as settings they do not name a language.
  for (const char* Special : {"automatic", "AUTOMATIC", "Default"})
    EXPECT_FALSE(L.GetLanguageInfo(QString::fromLatin1(Special), Info)) << Special;
  EXPECT_FALSE(L.GetLanguageInfo(QStringLiteral("fr"), Info));
}

TEST_F(Catalogue, HeaderFieldsAndFlag) {
  // Field names are matched without letter case, values lose the blanks and tabs around them, and
  // a repeated field keeps its last value. The empty line ends the header, so the language name
  // after it must not replace "Portuguese".
  Folder.Write(QStringLiteral("app.pt_BR.po"),
               "# comment\n"
               "msgid \"\"\n"
               "msgstr \"\"\n"
               "\"Project-Id-Version: Digestor\\n\"\n"
               "\"language: pt_BR\\n\"\n"
               "\"x-language-name: Portuguese   \\n\"\n"
               "\"X-Language-Name-Native: Portugu\xC3\xAAs\\n\"\n"
               "\"X-COUNTRY: BR\\n\"\n"
               "\"X-Country-Name:\\tBrazil\\n\"\n"
               "\"X-Translators: Ana Lima, Jo\xC3\xA3o Silva  \\n\"\n"
               "\"X-Translators: Later Wins\\n\"\n"
               "\n"
               "\"X-Language-Name: After the header\\n\"\n");
  Load();
  ASSERT_EQ(L.items.size(), 1u);
  const LanguageInfo& I = L.items[0];
  EXPECT_EQ(I.code, QStringLiteral("pt_BR"));
  EXPECT_EQ(I.language, QStringLiteral("pt_BR"));
  EXPECT_EQ(I.language_name, QStringLiteral("Portuguese"));
  EXPECT_EQ(I.language_name_native, QString::fromUtf8("Portugu\xC3\xAAs"));
  EXPECT_EQ(I.country, QStringLiteral("BR"));
  EXPECT_EQ(I.country_name, QStringLiteral("Brazil"));
  EXPECT_EQ(I.translators, QStringLiteral("Later Wins"));
  // The flag comes from the country and not from the language: "BR" gives "br.png".
  EXPECT_EQ(I.flag_file_name, Folder.Path() + QStringLiteral("/Flags/br.png"));
  EXPECT_EQ(GetLanguageCaption(I), QString::fromUtf8("Portuguese - Portugu\xC3\xAAs"));
}

// A field ends with its quoted line, not with an escaped line break inside it. The value therefore
// runs on as "German", CR LF and "X-Country: DE", and with no country found there is no flag name
// either.
TEST_F(Catalogue, TwoFieldsInOneQuotedLineGiveTheFirstTheRest) {
  Folder.Write(QStringLiteral("x.de.po"), "msgid \"\"\nmsgstr \"X-Language-Name: German\\nX-Country: DE\\n\"\n");
  Load();
  ASSERT_EQ(L.items.size(), 1u);
  EXPECT_EQ(L.items[0].language_name, QStringLiteral("German\r\nX-Country: DE"));
  EXPECT_EQ(L.items[0].country, QString());
  EXPECT_EQ(L.items[0].flag_file_name, QString());
}

TEST_F(Catalogue, MissingFolderGivesAnEmptyCatalogue) {
  // An entry put in beforehand shows that loading empties the list even when the folder cannot be
  // read.
  L.items.push_back(LanguageInfo{});
  L.LoadLanguages(Folder.File(QStringLiteral("missing")), QString());
  EXPECT_TRUE(L.items.empty());
}

TEST(LanguageFiles, FindLanguageFileMatchesTheCodeWithoutLetterCase) {
  LanguageFolder Folder;
  Folder.Write(QStringLiteral("digestor.De.PO"), "");
  Folder.Write(QStringLiteral("digestor.pt_BR.po"), "");
  Folder.Write(QStringLiteral("odd..po"), "");
  Folder.Write(QStringLiteral("sub/other.fr.po"), "");
  QString File;
  EXPECT_TRUE(FindLanguageFile(Folder.Path(), QStringLiteral("de"), File));
  EXPECT_EQ(File, Folder.File(QStringLiteral("digestor.De.PO")));
  // The whole code has to match: "pt" does not find the file for "pt_BR". The failed search also
  // clears the path left by the one before.
  EXPECT_FALSE(FindLanguageFile(Folder.Path(), QStringLiteral("pt"), File));
  EXPECT_TRUE(File.isEmpty());
  EXPECT_FALSE(FindLanguageFile(Folder.Path(), QStringLiteral("fr"), File));  // not in subfolders
  EXPECT_FALSE(FindLanguageFile(Folder.Path(), QStringLiteral("*"), File));   // no wildcards
  EXPECT_TRUE(FindLanguageFile(Folder.Path(), QString(), File));              // an empty code: "..po"
  EXPECT_EQ(File, Folder.File(QStringLiteral("odd..po")));
  QStringList All;
  FindLanguageFiles(Folder.Path(), All);
  // The files for De, pt_BR and the empty code count; the one in the subfolder does not.
  EXPECT_EQ(All.size(), 3);
}

// The code is what stands between the last two dots of the file name. Dots in a folder name do not
// count, so "/x.de/y.po" has no code, and "/x/a.b.de.po" gives "de", not "b.de".
TEST(LanguageFiles, LanguageCodeFromFileName) {
  const std::pair<const char*, const char*> Cases[] = {
      {"/x/a.b.de.po", "de"}, {"/x/app.pt_BR.po", "pt_BR"},
      {"x.DE.PO", "DE"},      {"/x/de.po", ""},
      {"/x/name..po", ""},    {"/x/y.de.pot", ""},
      {"/x.de/po", ""},       {"/x.de/y.po", ""},
      {"/x/y.de.po.bak", ""}, {"", ""},
  };
  for (const auto& [Path, Code] : Cases)
    EXPECT_EQ(LanguageCodeFromFileName(QString::fromLatin1(Path)), QString::fromLatin1(Code)) << Path;
}

// Escapes are resolved in one pass from left to right. In \\n the first two characters make one
// backslash and the n stays a letter, where a plain search for \n would find a line break. A real
// \n becomes CR LF, an unknown escape loses only its backslash (\r gives the letter r), and a lone
// backslash at the end is dropped.
TEST(LanguageFiles, UnescapePOString) {
  const std::pair<const char*, const char*> Cases[] = {
      {R"(say \"hi\")", "say \"hi\""},
      {R"(a\\b)", "a\\b"},
      {R"(one\ntwo)", "one\r\ntwo"},
      {R"(a\tb)", "a\tb"},
      {R"(\q\'\r)", "q'r"},
      {"end\\", "end"},
      {R"(\\n)", "\\n"},
      {"", ""},
  };
  for (const auto& [In, Out] : Cases)
    EXPECT_EQ(UnescapePOString(QString::fromLatin1(In)), QString::fromLatin1(Out)) << In;
}

// The first input ends its lines with CR LF, a lone CR and a lone LF, and all three must separate
// lines. The text on the msgstr line is the first element, here an empty one, and the next msgid
// ends the header.
TEST(LanguageFiles, ReadPOHeaderGivesTheQuotedLines) {
  QStringList Lines;
  ASSERT_TRUE(
      ReadPOHeaderFromData("msgid \"\"\r\nmsgstr \"\"\r\n\"Language: de\\n\"\r\"X-A: 1\\n\"\nmsgid \"a\"\n", Lines));
  EXPECT_EQ(Lines, (QStringList{"", "Language: de\r\n", "X-A: 1\r\n"}));
  ASSERT_TRUE(ReadPOHeaderFromData("msgid \"\"\n# skipped\nmsgstr \"Language: fr\\n\"", Lines));
  EXPECT_EQ(Lines, (QStringList{"Language: fr\r\n"}));
  // The refused inputs: a first msgid that is not empty, a header without msgstr, and a keyword in
  // capitals.
  EXPECT_FALSE(ReadPOHeaderFromData("msgid \"a\"\nmsgstr \"b\"\n", Lines));
  EXPECT_FALSE(ReadPOHeaderFromData("msgid \"\"\n\"Language: de\"\n", Lines));
  EXPECT_FALSE(ReadPOHeaderFromData("MSGID \"\"\nmsgstr \"\"\n", Lines));
  EXPECT_TRUE(ReadPOHeaderFromData("msgid \"\"\nmsgstr \"", Lines));  // cut off: still a header
  EXPECT_EQ(Lines, (QStringList{""}));
}

TEST(LanguageFiles, CaptionFlagAndBase) {
  LanguageInfo I;
  I.code = QStringLiteral("xx");
  EXPECT_EQ(GetLanguageCaption(I), QStringLiteral("[xx]"));
  // A native name alone is not enough for a caption; without the English name the code in brackets
  // stays.
  I.language_name_native = QStringLiteral("Native");
  EXPECT_EQ(GetLanguageCaption(I), QStringLiteral("[xx]"));
  I.language_name = QStringLiteral("German");
  EXPECT_EQ(GetLanguageCaption(I), QStringLiteral("German - Native"));
  I.language_name_native.clear();
  EXPECT_EQ(GetLanguageCaption(I), QStringLiteral("German"));

  EXPECT_EQ(GetFlagFileName(QStringLiteral("/f"), QStringLiteral("BR")), QStringLiteral("/f/br.png"));
  // The slash is added only where the folder does not already end in one.
  EXPECT_EQ(GetFlagFileName(QStringLiteral("/f/"), QStringLiteral("De")), QStringLiteral("/f/de.png"));
  // Only the letters A to Z are lowered: the X becomes x, the capital umlaut stays as it is.
  EXPECT_EQ(GetFlagFileName(QStringLiteral("/f"), QString::fromUtf8("\xC3\x84X")),
            QString::fromUtf8("/f/\xC3\x84x.png"));

  EXPECT_EQ(ExtractLanguageBase(QStringLiteral("pt_BR")), QStringLiteral("pt"));
  EXPECT_EQ(ExtractLanguageBase(QStringLiteral("de_DE.UTF-8")), QStringLiteral("de"));
  // A code without an underscore, or with nothing before it, gives an empty base and not the code
  // itself.
  EXPECT_EQ(ExtractLanguageBase(QStringLiteral("de")), QString());
  EXPECT_EQ(ExtractLanguageBase(QStringLiteral("_x")), QString());
}

}  // namespace
