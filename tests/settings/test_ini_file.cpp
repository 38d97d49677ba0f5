// The INI dialect of the settings file, read and written.
#include "ini_file.h"
#include "streams.h"

#include <gtest/gtest.h>

TEST(IniFile, WritesSectionsInOrderWithCrLfAndOneEmptyLineBetween) {
  IniFile Ini;
  Ini.WriteString(QStringLiteral("B"), QStringLiteral("Key"), QStringLiteral("v"));
  Ini.WriteBool(QStringLiteral("A"), QStringLiteral("On"), true);
  Ini.WriteBool(QStringLiteral("B"), QStringLiteral("Off"), false);
  Ini.WriteString(QStringLiteral("A"), QStringLiteral("Empty"), QString());
  // The existing key is found without regard to case. Its value changes, but the first spelling
  // and its place in the order remain.
  Ini.WriteString(QStringLiteral("b"), QStringLiteral("KEY"), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));  // same key
  EXPECT_EQ(Ini.ToBytes(), QByteArray("[B]\r\nKey=\xC3\xA9t\xC3\xA9\r\nOff=0\r\n\r\n[A]\r\nOn=1\r\nEmpty=\r\n"));
  MemoryStream S;
  Ini.SaveToStream(S);
  EXPECT_EQ(QByteArray::fromStdString(S.Data()), Ini.ToBytes());
  // A file without sections is empty, with no stray line end.
  EXPECT_EQ(IniFile().ToBytes(), QByteArray());
}

TEST(IniFile, ValuesAreOneLineEach) {
  IniFile Ini;
  Ini.WriteString(QStringLiteral("S"), QStringLiteral("FileName"), QStringLiteral("a\r\nStayOnTop=1\nb"));
  // A carriage return and a line feed each become one blank, so "\r\n" leaves two and "\n" one.
  // Without this the value would break into a second line and StayOnTop=1 would be read back as a
  // key of its own.
  EXPECT_EQ(Ini.ToBytes(), QByteArray("[S]\r\nFileName=a  StayOnTop=1 b\r\n"));
  IniFile Back;
  Back.Parse(Ini.ToBytes());
  EXPECT_FALSE(Back.ValueExists(QStringLiteral("S"), QStringLiteral("StayOnTop")));
}

TEST(IniFile, ReadsWhatTheTableOfRulesSays) {
  IniFile Ini;
  // The text mixes LF, CRLF and a lone CR as line ends, and each of them must end a line. Blanks
  // around section names, keys and values are dropped.
  Ini.Parse(
      "\xEF\xBB\xBF"
      "orphan=1\n"
      "  [ General ]  \r\n"
      "  StayOnTop = 1 \r"
      "UpperCaseHash=yes\n"
      "Blank=\n"
      "Spaced=  two words  \n"
      "noequals\n"
      "=nokey\n"
      "Path=C:\\Logs\\\n"
      "Next=after the backslash\n"
      "Dup=first\n"
      "dup=second\n"
      "[other]\n"
      "Tab=\tx\t\n"
      "[GENERAL]\n"
      "Late=yes\n"
      "Dup=third\n");
  const QString G = QStringLiteral("general");
  // An entry before the first header belongs to no section and is lost.
  EXPECT_FALSE(Ini.ValueExists(G, QStringLiteral("orphan")));
  EXPECT_TRUE(Ini.ReadBool(G, QStringLiteral("stayontop"), false));
  // A value that is present but not understood gives false, even against a default of true. Only
  // an empty or missing one yields the default.
  EXPECT_FALSE(Ini.ReadBool(G, QStringLiteral("UpperCaseHash"), true));
  EXPECT_TRUE(Ini.ReadBool(G, QStringLiteral("Blank"), true));
  EXPECT_FALSE(Ini.ReadBool(G, QStringLiteral("Blank"), false));
  EXPECT_TRUE(Ini.ReadBool(G, QStringLiteral("Missing"), true));
  // Strings differ from booleans here: an empty value is a real answer, and only a missing key
  // gives the default.
  EXPECT_EQ(Ini.ReadString(G, QStringLiteral("Blank"), QStringLiteral("default")), QString());
  EXPECT_EQ(Ini.ReadString(G, QStringLiteral("Missing"), QStringLiteral("default")), QStringLiteral("default"));
  EXPECT_EQ(Ini.ReadString(G, QStringLiteral("Spaced"), {}), QStringLiteral("two words"));
  EXPECT_FALSE(Ini.ValueExists(G, QStringLiteral("noequals")));
  EXPECT_EQ(Ini.ReadString(G, QStringLiteral("Path"), {}), QStringLiteral("C:\\Logs\\"));
  // A backslash at the end of a line joins nothing, so a folder path does not swallow the key
  // after it.
  EXPECT_EQ(Ini.ReadString(G, QStringLiteral("Next"), {}), QStringLiteral("after the backslash"));
  // The first entry wins, both within a section and when the section appears again further down.
  // "dup=second" and "Dup=third" are ignored.
  EXPECT_EQ(Ini.ReadString(G, QStringLiteral("DUP"), {}), QStringLiteral("first"));
  // A repeated header continues the earlier section, so new keys there are still found.
  EXPECT_EQ(Ini.ReadString(G, QStringLiteral("Late"), {}), QStringLiteral("yes"));
  EXPECT_EQ(Ini.ReadString(QStringLiteral("Other"), QStringLiteral("tab"), {}), QStringLiteral("x"));
  EXPECT_TRUE(Ini.SectionExists(QStringLiteral("OTHER")));
  EXPECT_FALSE(Ini.SectionExists(QStringLiteral("orphan")));
}

TEST(IniFile, NamesMatchOnlyAsciiLettersWithoutCase) {
  IniFile Ini;
  // U+017F LATIN SMALL LETTER LONG S folds to "s" in Unicode, but is no "s" of a key name.
  Ini.Parse("[General]\n\xC5\xBFtayOnTop=1\nK\xC3\x89Y=1\n");
  EXPECT_FALSE(Ini.ValueExists(QStringLiteral("General"), QStringLiteral("StayOnTop")));
  // Outside ASCII the bytes must agree: the file has a capital letter, C3 89, and the small one,
  // C3 A9, is another name.
  EXPECT_FALSE(Ini.ValueExists(QStringLiteral("General"), QString::fromUtf8("k\xC3\xA9y")));
  EXPECT_TRUE(Ini.ValueExists(QStringLiteral("General"), QString::fromUtf8("k\xC3\x89y")));
}

TEST(IniFile, BooleansReadTheirFirstCharacter) {
  struct TCase {
    const char* Value;
    bool Default;
    bool Read;
  };
  // Blanks are trimmed first, then one character decides. "10" and "1abc" are true, "-1" begins
  // with a minus and is false, and an empty value returns whichever default was given.
  const TCase Cases[] = {{"1", false, true},   {"0", true, false},    {"10", false, true}, {"1abc", false, true},
                         {"yes", true, false}, {"true", true, false}, {"", true, true},    {"", false, false},
                         {" 1 ", false, true}, {"-1", true, false}};
  for (const TCase& C : Cases) {
    IniFile Ini;
    Ini.Parse(QByteArray("[S]\nB=") + C.Value + "\n");
    EXPECT_EQ(Ini.ReadBool(QStringLiteral("S"), QStringLiteral("B"), C.Default), C.Read) << '"' << C.Value << '"';
  }
}

TEST(IniFile, ParsingReplacesEverythingBefore) {
  IniFile Ini;
  Ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
  // Even an empty text clears what was written before, so nothing of an old file can mix with a
  // new one.
  Ini.Parse("");
  EXPECT_FALSE(Ini.SectionExists(QStringLiteral("S")));
  Ini.Parse("[S]");  // no line end at all
  EXPECT_TRUE(Ini.SectionExists(QStringLiteral("S")));
  // The lone "[" has no equals sign either, so it is skipped and does not disturb the section
  // before it.
  Ini.Parse("[]\nK=v\n[");  // an empty section name is a name too; "[" alone is not a header
  EXPECT_EQ(Ini.ReadString(QString(), QStringLiteral("K"), {}), QStringLiteral("v"));
}
