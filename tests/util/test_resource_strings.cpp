// The translation point and the safe placeholder substitution used for translated texts.
#include "resource_strings.h"

#include <gtest/gtest.h>

DIGESTOR_RESOURCESTRING(stestgreeting, "uTest", "Hello %s, %d files");
DIGESTOR_RESOURCESTRING(stestuntranslated, "uTest", "Left as it is");

TEST(FormatText, SubstitutesLeftToRightWithoutPrintf) {
  const struct {
    const char* Pattern;
    std::initializer_list<QString> Args;
    const char* Expected;
  } Cases[] = {
      {"Not supported hash type: %s", {QStringLiteral("0")}, "Not supported hash type: 0"},
      {"%d out of %d", {QStringLiteral("2"), QStringLiteral("3")}, "2 out of 3"},
      {"100%% done", {}, "100% done"},
      {"%s and %s", {QStringLiteral("a")}, "a and "},                     // missing argument: empty
      {"only %s", {QStringLiteral("a"), QStringLiteral("b")}, "only a"},  // surplus dropped
      {"%n %x %", {QStringLiteral("a")}, "%n %x %"},                      // not placeholders here
      {"%s", {QStringLiteral("%s%d")}, "%s%d"},                           // arguments are not rescanned
  };
  for (const auto& C : Cases)
    EXPECT_EQ(FormatText(QString::fromUtf8(C.Pattern), C.Args), QString::fromUtf8(C.Expected)) << C.Pattern;
}

TEST(FormatText, PlaceholderSignature) {
  EXPECT_EQ(PlaceholderSignature(QStringLiteral("%d out of %d")), QStringLiteral("dd"));
  EXPECT_EQ(PlaceholderSignature(QStringLiteral("%s: %d%%")), QStringLiteral("sd"));
  EXPECT_EQ(PlaceholderSignature(QStringLiteral("none")), QString());
}

TEST(ResourceStrings, TranslationReplacesTheCurrentValueUntilCleared) {
  EXPECT_EQ(ResStr(stestgreeting), QStringLiteral("Hello %s, %d files"));
  EXPECT_EQ(ResourceStringKey(stestgreeting), QStringLiteral("utest.stestgreeting"));
  SetResourceTranslation(QStringLiteral("UTEST.STESTGREETING"), QStringLiteral("Hallo %s, %d Dateien"));
  EXPECT_EQ(ResStr(stestgreeting), QStringLiteral("Hallo %s, %d Dateien"));
  ClearResourceTranslations();
  EXPECT_EQ(ResStr(stestgreeting), QStringLiteral("Hello %s, %d files"));
}

// The core's texts (Translated) read the window's table in the window: a worker's message
// is as translated as the window's own.
TEST(ResourceStrings, TheCoreReadsTheWindowsTable) {
  RegisterResourceStrings({&stestgreeting, &stestuntranslated});
  SetResourceTranslation(QStringLiteral("utest.stestgreeting"), QStringLiteral("Hallo %s, %d Dateien"));
  EXPECT_EQ(Translated(stestgreeting), "Hallo %s, %d Dateien");
  EXPECT_EQ(Translated(stestuntranslated), "Left as it is");
  // A translation the table holds but whose placeholders differ is not used.
  SetResourceTranslation(QStringLiteral("utest.stestuntranslated"), QStringLiteral("Unver\u00e4ndert %s"));
  EXPECT_EQ(Translated(stestuntranslated), "Left as it is");
  ClearResourceTranslations();
  EXPECT_EQ(Translated(stestgreeting), "Hello %s, %d files");
}

TEST(ResourceStrings, RegistrationKeepsEachStringOnce) {
  RegisterResourceStrings({&stestgreeting, &stestgreeting});
  int Seen = 0;
  for (const ResourceText* S : RegisteredResourceStrings()) Seen += S == &stestgreeting;
  EXPECT_EQ(Seen, 1);
}
