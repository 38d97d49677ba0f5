// The window's view of the catalogue (POFile, in QStrings) says what the catalogue says:
// for the shipped German translation, hostile files, and mutants of the German file made
// from a fixed seed, both hold the same entries (a leading byte order mark kept as a
// character, flags byte for byte) and give the same answer to every lookup by each
// entry's identifier (as written and in other letter case, the window's asked as
// QStrings) and by its English text. The catalogue lower-cases identifiers as Qt does,
// which is how the window has always matched them.
#include "po_catalogue.h"
#include "po_file.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QStringDecoder>

#include <random>
#include <string>
#include <vector>

namespace {

// DIGESTOR_SOURCE_DIR is a string literal from the build, joined to the path by the preprocessor's
// neighbouring literals, so the file comes from the source tree.
std::string ShippedGerman() {
  QFile f(QStringLiteral(DIGESTOR_SOURCE_DIR "/Languages/digestor.de.po"));
  // EXPECT, because ASSERT returns without a value and so cannot stand in a function that returns
  // a string. A failed open is recorded and the function goes on.
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll().toStdString();
}

// A literal with the NUL bytes it holds.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
  // N counts the NUL that ends the literal, hence N - 1. The length has to be given: a string
  // built from the pointer alone would end at the first NUL inside.
  return std::string(literal, N - 1);
}

// Both readers are compared as UTF-8 bytes, the form the catalogue already has; only the window's
// side is converted.
std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

std::vector<std::string> Utf8(const QStringList& texts) {
  std::vector<std::string> result;
  for (const QString& t : texts) result.push_back(Utf8(t));
  return result;
}

// POFile keeps a flag's bytes as Latin-1 characters.
std::vector<std::string> Latin1(const QStringList& texts) {
  // Latin-1 maps each byte to one character and back. The flag bytes C3 A9 FF come back as the
  // same three bytes, while Utf8 would turn them into the six bytes C3 83 C2 A9 C3 BF.
  std::vector<std::string> result;
  for (const QString& t : texts) result.push_back(t.toLatin1().toStdString());
  return result;
}

// A query as POFile is asked it. QString::fromUtf8 would drop a leading byte order
// mark, which the reader keeps in the texts it reads.
QString Query(const std::string& text) {
  // A new decoder for each call, because a decoder keeps state and treats only the start of its
  // input as the place for a byte order mark.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  return decoder.decode(QByteArray::fromStdString(text));
}

// Touches only the ASCII letters, so UTF-8 sequences stay whole: "fMain.sone" becomes
// "FmAIN.SONE".
std::string SwapAsciiCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Compares both readers over data; returns the number of lookups compared.
int ExpectSameAnswers(const std::string& data, const std::string& what) {
  POFile qt;
  qt.LoadFromData(QByteArray::fromStdString(data));
  PoCatalogue po;
  po.LoadFromData(data);

  EXPECT_EQ(po.entries().size(), qt.Entries().size()) << what;
  EXPECT_EQ(po.usable_count(), static_cast<std::size_t>(qt.UsableCount())) << what;
  // The loop below indexes both lists by the same i, so it must not run when the lengths differ.
  // That failure is already recorded above; the 0 also fails a caller that asks for a minimum
  // number of lookups.
  if (po.entries().size() != qt.Entries().size()) return 0;
  for (std::size_t i = 0; i < po.entries().size(); ++i) {
    const CatalogueEntry& e = po.entries()[i];
    const POEntry& q = qt.Entries()[i];
    EXPECT_EQ(e.identifier, Utf8(q.identifier)) << what << ", entry " << i;
    EXPECT_EQ(e.context, Utf8(q.context)) << what << ", entry " << i;
    EXPECT_EQ(e.original, Utf8(q.original)) << what << ", entry " << i;
    EXPECT_EQ(e.original_plural, Utf8(q.original_plural)) << what << ", entry " << i;
    EXPECT_EQ(e.translations, Utf8(q.translations)) << what << ", entry " << i;
    // Flags need Latin1 where the other texts need Utf8, because POFile does not decode them.
    EXPECT_EQ(e.flags, Latin1(q.flags)) << what << ", entry " << i;
    EXPECT_EQ(e.fuzzy, q.fuzzy) << what << ", entry " << i;
    EXPECT_EQ(e.bad_format, q.bad_format) << what << ", entry " << i;
    EXPECT_EQ(e.Usable(), q.Usable()) << what << ", entry " << i;
  }

  // Three fixed questions, asked even of a file without entries: a common identifier, nothing at
  // all, and a miss on both keys. With the six added for each entry, a file of n entries gives 3 +
  // 6n lookups.
  std::vector<std::pair<std::string, std::string>> queries = {
      {"fMain.sstatusfinished", "Finished"}, {"", ""}, {"no.such.identifier", "no such text"}};
  for (const CatalogueEntry& e : po.entries()) {
    queries.emplace_back(e.identifier, e.original);
    // Here and in the next query the English text is empty, so a translation has to come through
    // the identifier.
    queries.emplace_back(SwapAsciiCase(e.identifier), "");
    // Upper-casing as Qt does it reaches letters beyond ASCII and can change the length, as with
    // the German sharp s, which becomes SS. Such a query may find nothing; what counts is that
    // both readers agree.
    queries.emplace_back(Utf8(Query(e.identifier).toUpper()), "");
    queries.emplace_back("", e.original);
    // The identifier misses, so this asks for the step from identifier to English text.
    queries.emplace_back("no.such.identifier", e.original);
    queries.emplace_back(e.identifier, "no such text");
  }
  for (const auto& [identifier, english] : queries) {
    QString qt_text;
    const bool qt_found = qt.FindTranslation(Query(identifier), Query(english), qt_text);
    std::string text;
    const bool found = po.FindTranslation(identifier, english, &text);
    EXPECT_EQ(found, qt_found) << what << ": " << identifier << " / " << english;
    // The texts are compared only when both found one. If just one did, the expectation above has
    // already failed.
    if (found && qt_found) {
      EXPECT_EQ(text, Utf8(qt_text)) << what << ": " << identifier << " / " << english;
    }
    // Translate is asked on a miss too, where both must give the English text back.
    EXPECT_EQ(po.Translate(identifier, english), Utf8(qt.Translate(Query(identifier), Query(english))))
        << what << ": " << identifier << " / " << english;
  }
  return static_cast<int>(queries.size());
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text. With "\n" replaced by "\r\n", starting again at
  // the same place would find the new line feed for ever; in "a\nb" the match is at 1 and the next
  // search starts at 3. from must not be empty.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST(PoCatalogueEquivalence, IdentifiersAreLowerCasedAsQtDoes) {
  int differing = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // Surrogates are halves of UTF-16 pairs, not characters, and have no valid UTF-8 form.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const QString text = QString::fromUcs4(&c, 1);
    const std::string folded = FoldIdentifier(Utf8(text));
    // differing is raised only when the foldings differ, and every difference is counted, but only
    // the first ten are printed, so a wrong table does not flood the report.
    if (folded != Utf8(text.toLower()) && ++differing <= 10) ADD_FAILURE() << "U+" << std::hex << unsigned(c);
  }
  EXPECT_EQ(differing, 0);
  // Bytes that are not UTF-8 are no letters.
  EXPECT_EQ(FoldIdentifier("A\xFF\xC3"
                           "B\xE2\x84"),
            "a\xFF\xC3"
            "b\xE2\x84");
}

TEST(PoCatalogueEquivalence, TheShippedGermanTranslation) {
  const std::string german = ShippedGerman();
  // Keeps the comparisons from passing on an empty or tiny file. The step of the cutting loop
  // below, size / 23, needs it too: from 1001 bytes on it is at least 43, never 0.
  ASSERT_GT(german.size(), 1000u);
  // More than 1000 lookups means at least 167 entries, as 3 + 6 * 167 is 1005.
  EXPECT_GT(ExpectSameAnswers(german, "digestor.de.po"), 1000);
  PoCatalogue po;
  po.LoadFromData(german);
  EXPECT_GT(po.usable_count(), 250u);  // the comparison is over a real translation
  ExpectSameAnswers(ReplaceAll(german, "\n", "\r\n"), "digestor.de.po with CR LF");
  ExpectSameAnswers(ReplaceAll(german, "\n", "\r"), "digestor.de.po with CR");
  ExpectSameAnswers("\xEF\xBB\xBF" + german, "digestor.de.po with a byte order mark");
  // Cuts at even distances, wherever they fall: inside a keyword, a string or a UTF-8 sequence. A
  // file of 2300 bytes would be cut at 7, 107 and so on up to 2207, 23 times.
  for (std::size_t cut = 7; cut < german.size(); cut += german.size() / 23)
    ExpectSameAnswers(german.substr(0, cut), "digestor.de.po cut at " + std::to_string(cut));
}

// No row states a right answer; each asks only that both readers treat the bytes alike. What the
// rules are is tested with the catalogue itself.
TEST(PoCatalogueEquivalence, HostileFiles) {
  const struct {
    const char* what;
    // In the row on UTF-8 limits, F4 8F BF BF is the last code point, U+10FFFF, and F4 90 80 80
    // lies just past it; ED 9F BF is the last before the surrogates, ED BF BF the last surrogate.
    // In the row on letter case, neighbouring entries differ only in case, so the readers must
    // also agree on which of two answers.
    std::string po;
  } cases[] = {
      {"a byte order mark inside fields",
       "#: \xEF\xBB\xBF"
       "fMain.sone\nmsgid \"\xEF\xBB\xBFOne\"\nmsgstr \"\xEF\xBB\xBF"
       "Eins\"\n\n"
       "msgid \"One\"\nmsgstr \"Eins ohne\"\n"},
      {"NUL bytes in lines and escapes",
       Bytes("#: fMain.sn\0ul\nmsgid \"N\0U\"\nmsgstr \"\\0\\x00\\000a\"\n\nmsgid \"x\\0\"\nmsgstr \"y\"\n")},
      {"UTF-8 at its limits",
       "msgid \"a\"\nmsgstr \"\xEF\xBF\xBE\"\n\nmsgid \"b\"\nmsgstr \"\xF4\x8F\xBF\xBF\"\n\n"
       "msgid \"c\"\nmsgstr \"\xF4\x90\x80\x80\"\n\nmsgid \"d\"\nmsgstr \"\xE0\x80\xAF\"\n\n"
       "msgid \"e\"\nmsgstr \"\xED\x9F\xBF\"\n\nmsgid \"f\"\nmsgstr \"\xED\xBF\xBF\"\n\n"
       "msgid \"g\"\nmsgstr \"\xF0\x8F\xBF\xBF\"\n\nmsgid \"h\"\nmsgstr \"\xC2\x80\xDF\xBF\"\n\n"
       "msgid \"i\"\nmsgstr \"\xF8\x88\x80\x80\x80\"\n\nmsgid \"j\"\nmsgstr \"\xE2\x82\"\n"},
      {"identifiers in other letter case, beyond ASCII too",
       "#: \xC3\x84rger\nmsgid \"a\"\nmsgstr \"1\"\n\n#: \xC3\xA4RGER\nmsgid \"b\"\nmsgstr \"2\"\n\n"
       "#: \xC4\xB0\nmsgid \"c\"\nmsgstr \"3\"\n\n#: i\xCC\x87\nmsgid \"d\"\nmsgstr \"4\"\n\n"
       "#: \xCE\xA3\xCE\xA3\nmsgid \"e\"\nmsgstr \"5\"\n\n#: \xCF\x83\xCF\x82\nmsgid \"f\"\nmsgstr \"6\"\n\n"
       "#: \xF0\x90\x90\x80\nmsgid \"g\"\nmsgstr \"7\"\n\n#: \xF0\x90\x90\xA8\nmsgid \"h\"\nmsgstr \"8\"\n"},
      {"identifiers in ASCII letter case and the Kelvin sign",
       "#: fMain.sKey\nmsgid \"a\"\nmsgstr \"1\"\n\n#: FMAIN.SKEY\nmsgid \"b\"\nmsgstr \"2\"\n\n"
       "#: fmain.s\xE2\x84\xAA"
       "ey\nmsgid \"c\"\nmsgstr \"3\"\n\n#: \xE2\x84\xAA\nmsgid \"d\"\nmsgstr \"4\"\n"},
      {"odd plural indexes",
       "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[5] \"x\"\n\nmsgid \"b\"\nmsgstr[] \"x\"\n\n"
       "msgid \"c\"\nmsgstr[01] \"x\"\n\nmsgid \"d\"\nmsgstr[ab] \"x\"\n\nmsgid \"e\"\nmsgstr[0\"x\"\n\n"
       "msgid \"f\"\nmsgstr[99] \"x\"\nmsgstr[0] \"y\"\n\nmsgid \"g\"\nmsgstr[0] \"x\"\nmsgstr \"z\"\n"},
      {"keywords glued and half-written",
       "msgid\"a\"\nmsgstr\"x\"\n\nmsgidx \"b\"\nmsgstr \"y\"\n\nmsgctxt\nmsgid \"c\"\nmsgstr \"z\"\n\n"
       "msgid \"d\"\nmsgstr\n\nmsgid \"e\" \"f\"\nmsgstr \"w\"\n\nmsgctxt \"k\"\nmsgctxt \"l\"\nmsgid \"g\"\nmsgstr "
       "\"v\"\n"},
      {"comments between the fields",
       "#: fMain.sa\nmsgid \"a\"\n#, fuzzy\nmsgstr \"x\"\n\n#: fMain.sb\n#~ msgid \"b\"\nmsgid \"b\"\n#. note\n"
       "msgstr \"y\"\n\n#, fuzzy\n\n#: fMain.sc\nmsgid \"c\"\nmsgstr \"z\"\n"},
      {"escapes at the ends",
       "msgid \"a\\\"\nmsgstr \"x\"\n\nmsgid \"b\\\\\"\nmsgstr \"\\\\\"\n\nmsgid \"c\"\nmsgstr \"\\x\"\n\n"
       "msgid \"d\"\nmsgstr \"\\777\\8\\x1g\"\n\nmsgid \"e\"\nmsgstr \"\\\"\"\"\n"},
      {"flags in any case and with blanks",
       "#,FUZZY\nmsgid \"a\"\nmsgstr \"x\"\n\n#, , BadFormat ,\nmsgid \"b\"\nmsgstr \"y\"\n\n"
       "#, fuzzy-not\nmsgid \"c\"\nmsgstr \"z\"\n\n#, \xC3\xA9\xFF\nmsgid \"d\"\nmsgstr \"w\"\n"},
      {"only junk", Bytes("\xFF\xFE\x00\x01 not a PO file at all\n\"\"\n]]]\n#")},
      {"an empty file", ""},
  };
  for (const auto& c : cases) ExpectSameAnswers(c.po, c.what);
}

TEST(PoCatalogueEquivalence, MutantsOfTheGermanTranslation) {
  const std::string german = ShippedGerman();
  // Bytes that matter to the reader, and some that do not.
  static const char kAlphabet[] = "\"\\\n\r #,:~[]0x7msgidtrctxplural\xC3\xA4\xFF\xE2\x84\xAA\t";
  // The standard fixes the numbers mt19937 gives for a seed, and taking them with % keeps the
  // choices the same with every standard library. Each draw has its own statement, so the order is
  // fixed as well; one draw more or less changes all the mutants after it.
  std::mt19937 random(20261221);
  for (int mutant = 0; mutant < 150; ++mutant) {
    // Each mutant starts from the unchanged file, so the edits do not pile up.
    std::string data = german;
    // Between 1 and 40 edits. Each removes at most 8 bytes, so a mutant loses at most 320.
    const int edits = 1 + static_cast<int>(random() % 40);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = random() % data.size();
      // The - 1 leaves out the NUL that ends the literal.
      const char byte = kAlphabet[random() % (sizeof kAlphabet - 1)];
      switch (random() % 3) {
        case 0: data[at] = byte; break;
        case 1: data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), byte); break;
        // erase stops at the end of the string, so a count that reaches past it does no harm.
        default: data.erase(at, 1 + random() % 8);
      }
    }
    ExpectSameAnswers(data, "mutant " + std::to_string(mutant));
    if (::testing::Test::HasFailure()) break;  // one mutant's report is enough
  }
}

}  // namespace
