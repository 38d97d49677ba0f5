// The PO reader: which entry answers Translate, and that no content of a file - broken,
// cut off, not UTF-8, huge - does more than leave texts in English.
#include "po_file.h"
#include "po_test_files.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>

namespace {

// The sample has two layers of escapes: \n in the C++ text ends a line of the file, while \\n puts
// a backslash and an n into it, which the reader resolves. Several entries are there as pairs:
// "Add Files" occurs twice with different translations, and "Cancel" first with an empty msgstr,
// then with a filled one. Other tests here cut this text and rewrite its line ends, so a change to
// it reaches them too.
const QByteArray Sample =
    "# a translator's comment\n"
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Language: de\\n\"\n"
    "\n"
    "#: fMain.sstatusfinished\n"
    "msgctxt \"fMain.sstatusfinished\"\n"
    "msgid \"Finished\"\n"
    "msgstr \"Fertig\"\n"
    "\n"
    "#: TFormMain.ActionAddFiles.Caption\n"
    "msgid \"Add Files\"\n"
    "msgstr \"Dateien hinzuf\xC3\xBCgen\"\n"
    "\n"
    "#: TFormMain.ActionAddFiles.Hint src/other.cpp:12\n"
    "msgctxt \"TFormMain.ActionAddFiles.Hint\"\n"
    "msgid \"Add Files\"\n"
    "msgstr \"F\xC3\xBCgt Dateien hinzu\"\n"
    "\n"
    "#: reference.is.not.the.identifier\n"
    "msgctxt \"context.wins\"\n"
    "msgid \"Context\"\n"
    "msgstr \"Kontext\"\n"
    "\n"
    "#: fMain.sfuzzy\n"
    "#, fuzzy, c-format\n"
    "msgid \"Rough\"\n"
    "msgstr \"Grob\"\n"
    "\n"
    "#: fMain.sbadformat\n"
    "#, badformat\n"
    "msgid \"Bad %s\"\n"
    "msgstr \"Schlecht\"\n"
    "\n"
    "#: fMain.suntranslated\n"
    "msgid \"Cancel\"\n"
    "msgstr \"\"\n"
    "\n"
    "#: fOther.scancel\n"
    "msgid \"Cancel\"\n"
    "msgstr \"Abbrechen\"\n"
    "\n"
    "#: fMain.sfiles\n"
    "msgid \"%d file\"\n"
    "msgid_plural \"%d files\"\n"
    "msgstr[0] \"%d Datei\"\n"
    "msgstr[1] \"%d Dateien\"\n"
    "\n"
    "#: fMain.smultiline\n"
    "msgid \"\"\n"
    "\"First line\\n\"\n"
    "\"Second line\"\n"
    "msgstr \"\"\n"
    "\"Erste Zeile\\n\"\n"
    "\"Zweite Zeile\"\n"
    "\n"
    "#: fMain.sescapes\n"
    "msgid \"Tab\\there \\\"quoted\\\" back\\\\slash\"\n"
    "msgstr \"Tab\\thier \\\"zitiert\\\" R\\303\\274ck\\\\strich \\x41\"\n"
    "\n"
    "#~ msgid \"Obsolete\"\n"
    "#~ msgstr \"Veraltet\"\n";

TEST(POFile, TranslateFindsTheEntryByIdentifierThenByText) {
  POFile Po;
  Po.LoadFromData(Sample);
  // Where Expected repeats Original, no entry may answer. Rows with "x" or an empty Original can
  // get a translation only through the identifier.
  const struct {
    const char* Identifier;
    const char* Original;
    const char* Expected;
  } Cases[] = {
      {"fMain.sstatusfinished", "Finished", "Fertig"},
      {"FMAIN.SSTATUSFINISHED", "changed English", "Fertig"},  // identifier, letter case ignored
      {"tformmain.actionaddfiles.caption", "Add Files", "Dateien hinzuf\xC3\xBCgen"},
      {"TFORMMAIN.ACTIONADDFILES.HINT", "Add Files", "F\xC3\xBCgt Dateien hinzu"},  // same msgid, own entry
      {"unknown.identifier", "Add Files", "Dateien hinzuf\xC3\xBCgen"},             // by text: the first
      {"", "Finished", "Fertig"},
      {"context.wins", "x", "Kontext"},
      {"reference.is.not.the.identifier", "x", "x"},
      {"fMain.sfuzzy", "Rough", "Rough"},              // fuzzy: not used
      {"fMain.sbadformat", "Bad %s", "Bad %s"},        // badformat: not used
      {"fMain.suntranslated", "Cancel", "Abbrechen"},  // empty msgstr: the text finds another entry
      {"fMain.sfiles", "%d file", "%d Datei"},
      {"fMain.smultiline", "", "Erste Zeile\nZweite Zeile"},
      {"", "First line\nSecond line", "Erste Zeile\nZweite Zeile"},
      {"fMain.sescapes", "",
       "Tab\thier \"zitiert\" R\xC3\xBC"
       "ck\\strich A"},
      {"", "Obsolete", "Obsolete"},
      {"", "", ""},  // the header is no translation
      {"nothing", "Nothing at all", "Nothing at all"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(Po.Translate(QString::fromUtf8(C.Identifier), QString::fromUtf8(C.Original)),
              QString::fromUtf8(C.Expected))
        << C.Identifier << " / " << C.Original;
  // The header cannot be had through Translate, as the row with two empty texts shows, but it is
  // kept and can be read here.
  EXPECT_EQ(Po.Header(), QStringLiteral("Language: de\n"));
}

TEST(POFile, LineEndsAndByteOrderMarkDoNotMatter) {
  QByteArray Crlf = Sample;
  // Only real line ends are replaced. The escapes in the strings are a backslash and an n, not
  // line feeds, so the translations expected below still hold "\n".
  Crlf.replace("\n", "\r\n");
  // Three files: CR LF, a byte order mark in front, and CR alone. The last works on a copy because
  // replace changes its object and Sample is const.
  for (const QByteArray& Data : {Crlf, QByteArray("\xEF\xBB\xBF") + Sample, QByteArray(Sample).replace("\n", "\r")}) {
    POFile Po;
    Po.LoadFromData(Data);
    // The English text is empty, so the lookup has to succeed by identifier; a miss would give an
    // empty string.
    EXPECT_EQ(Po.Translate(QStringLiteral("fmain.sstatusfinished"), QString()), QStringLiteral("Fertig"));
    EXPECT_EQ(Po.Translate(QStringLiteral("fmain.smultiline"), QString()), QStringLiteral("Erste Zeile\nZweite Zeile"));
  }
}

// Every prefix of a good file: no crash, and what answers is the whole translation or, for
// a multi-line text cut between its lines, the start of it; never anything else.
TEST(POFile, AFileCutAnywhereGivesEnglishOrTheTranslationsRead) {
  // Read from the whole sample, this gives the answers that each cut file is measured against.
  POFile Full;
  Full.LoadFromData(Sample);
  const QString Ids[] = {QStringLiteral("fMain.sstatusfinished"), QStringLiteral("TFormMain.ActionAddFiles.Caption"),
                         QStringLiteral("fMain.smultiline"), QStringLiteral("fMain.sescapes"),
                         QStringLiteral("fMain.sfiles")};
  // This text is neither a msgid nor a translation in the sample, so getting it back shows clearly
  // that nothing answered.
  const QString English = QStringLiteral("<english>");
  // Both ends are included: 0 is the empty file and Sample.size() the whole one.
  for (qsizetype Cut = 0; Cut <= Sample.size(); ++Cut) {
    POFile Po;
    Po.LoadFromData(Sample.left(Cut));
    for (const QString& Id : Ids) {
      const QString Got = Po.Translate(Id, English);
      const QString Want = Full.Translate(Id, English);
      // A cut between the two lines of fMain.smultiline leaves "Erste Zeile\n", a valid start of
      // the full text. The check for an empty answer is needed because every string starts with
      // the empty one; without it, a translation lost to nothing would pass.
      EXPECT_TRUE(Got == English || (!Got.isEmpty() && Want.startsWith(Got)))
          << "cut " << Cut << ": " << qPrintable(Got);
    }
  }
}

// Each broken piece stands between two good entries: the one before shows that nothing already
// read is lost, the one after that the reader finds its way back.
TEST(POFile, BrokenEntriesAreLeftOutAndTheRestIsUsed) {
  const QByteArray Good = "#: good.one\nmsgid \"One\"\nmsgstr \"Eins\"\n\n";
  // Starts with a line feed, which puts a blank line between the broken piece and the next entry.
  const QByteArray Tail = "\n#: good.two\nmsgid \"Two\"\nmsgstr \"Zwei\"\n";
  const struct {
    const char* What;
    // A QByteArray, so that the NUL row can append '\0' as a single character; inside a plain
    // literal it would end the text.
    QByteArray Broken;
  } Cases[] = {
      {"unterminated msgstr", "#: bad\nmsgid \"Bad\"\nmsgstr \"Schl\n"},
      {"text after the literal", "#: bad\nmsgid \"Bad\"\nmsgstr \"Schlecht\" trailing\n"},
      {"no quotes", "#: bad\nmsgid Bad\nmsgstr Schlecht\n"},
      {"msgstr without msgid", "#: bad\nmsgstr \"Schlecht\"\n"},
      {"continuation without keyword", "\"floating\"\n"},
      {"unknown keyword", "#: bad\nmsgid \"Bad\"\nmsgtranslation \"Schlecht\"\n"},
      {"bad plural index", "#: bad\nmsgid \"Bad\"\nmsgid_plural \"Bads\"\nmsgstr[x] \"Schlecht\"\n"},
      {"negative plural index", "#: bad\nmsgid \"Bad\"\nmsgid_plural \"Bads\"\nmsgstr[-1] \"S\"\n"},
      {"signed plural index", "#: bad\nmsgid \"Bad\"\nmsgid_plural \"Bads\"\nmsgstr[+1] \"S\"\n"},
      {"plural index too large", "#: bad\nmsgid \"Bad\"\nmsgid_plural \"Bads\"\nmsgstr[999999999999] \"S\"\n"},
      {"backslash at the end", "#: bad\nmsgid \"Bad\"\nmsgstr \"Schlecht\\\"\n"},
      {"not UTF-8 (Latin-1)",
       "#: bad\nmsgid \"Bad\"\nmsgstr \"Schl\xE4"
       "cht\"\n"},
      {"not UTF-8 (cut sequence)", "#: bad\nmsgid \"Bad\"\nmsgstr \"Schl\xC3\"\n"},
      {"not UTF-8 (overlong)", "#: bad\nmsgid \"Bad\"\nmsgstr \"\xC0\xAF\"\n"},
      {"NUL bytes", QByteArray("#: bad\nmsgid \"Bad\"\nmsgstr \"Sch") + '\0' + "lecht\"\n"},
      {"msgid_plural after msgstr", "#: bad\nmsgid \"Bad\"\nmsgstr \"S\"\nmsgid_plural \"Bads\"\n"},
  };
  for (const auto& C : Cases) {
    POFile Po;
    Po.LoadFromData(Good + C.Broken + Tail);
    EXPECT_EQ(Po.Translate(QStringLiteral("good.one"), QStringLiteral("One")), QStringLiteral("Eins")) << C.What;
    EXPECT_EQ(Po.Translate(QStringLiteral("good.two"), QStringLiteral("Two")), QStringLiteral("Zwei")) << C.What;
    const QString Bad = Po.Translate(QStringLiteral("bad"), QStringLiteral("Bad"));
    // The second answer is for the NUL row: a NUL is valid UTF-8, so that entry may be used, but
    // then with its whole text and not cut at the NUL.
    EXPECT_TRUE(Bad == QStringLiteral("Bad") || Bad == QStringLiteral("Sch") + QChar(0) + QStringLiteral("lecht"))
        << C.What << ": " << qPrintable(Bad);
  }
}

TEST(POFile, GarbageNeverCrashes) {
  // A fixed seed, so a crash comes back in the same round on the next run.
  QRandomGenerator Random(20240501);
  // The letters of the keywords, quotes, line ends and stray UTF-8 bytes: made of these, the data
  // gets further into the reader than random bytes would.
  const char Alphabet[] = "msgidtrctx_plural[]0123 \"\\\n\r#:,~\xC3\xBC\xFF";
  for (int Round = 0; Round < 300; ++Round) {
    QByteArray Data;
    // The upper bound of bounded is exclusive, so sizes run from 1 to 1999.
    const int Size = Random.bounded(1, 2000);
    for (int I = 0; I < Size; ++I)
      Data += Round % 2 ? static_cast<char>(Random.bounded(256)) : Alphabet[Random.bounded(int(sizeof Alphabet) - 1)];
    POFile Po;
    Po.LoadFromData(Data);
    // What comes back does not matter, only that looking up whatever was read from junk does not
    // crash.
    for (const POEntry& E : Po.Entries()) (void)Po.Translate(E.identifier, E.original);
  }
  POFile Long;
  // 4 << 20 is 4194304: one line with a translation of that many characters, which must come back
  // complete.
  Long.LoadFromData("msgid \"Long\"\nmsgstr \"" + QByteArray(4 << 20, 'x') + "\"\n");
  EXPECT_EQ(Long.Translate(QString(), QStringLiteral("Long")).size(), 4 << 20);
}

TEST(POFile, AFileOverTheSizeLimitIsNotRead) {
  LanguageFolder Folder;
  // A good entry stands at the front, so reading even the start of the file would give "Gross"
  // below. The # at the end opens a comment that takes in all the padding.
  QByteArray Huge = "#: big\nmsgid \"Big\"\nmsgstr \"Gross\"\n#";
  // The padding alone is as long as the limit, so with the entry in front the file is over it.
  Huge += QByteArray(kMaxPoFileSize, ' ');
  POFile Po;
  EXPECT_FALSE(Po.LoadFromFile(Folder.Write(QStringLiteral("huge.de.po"), Huge)));
  EXPECT_EQ(Po.Translate(QStringLiteral("big"), QStringLiteral("Big")), QStringLiteral("Big"));
  EXPECT_FALSE(Po.LoadFromFile(Folder.File(QStringLiteral("missing.de.po"))));
  // The same object that refused two files then loads a good one: a refusal leaves nothing behind
  // that hinders the next load.
  EXPECT_TRUE(Po.LoadFromFile(Folder.Write(QStringLiteral("small.de.po"), Sample)));
  EXPECT_EQ(Po.Translate(QStringLiteral("fmain.sstatusfinished"), QString()), QStringLiteral("Fertig"));
}

}  // namespace
