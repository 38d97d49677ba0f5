// The separators the window takes from the current Qt locale reach the size and speed
// texts, and the command line's table in standard C++ gives what Qt gives for every
// locale name and environment.
#include "locale_separators.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace {

// LocaleSeparators reads the process-wide default locale, which the tests here change freely;
// saved_ captures it at construction, before a test body runs.
class LocaleSeparatorsTest : public ::testing::Test {
 protected:
  void TearDown() override { QLocale::setDefault(saved_); }
  QLocale saved_;
};

// The separators are fetched again after each change of the default, so a value kept from the
// first call would fail the German lines.
TEST_F(LocaleSeparatorsTest, AreTheDefaultLocales) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(FormatSize(std::int64_t{1} << 40, LocaleSeparators()), "1,024.00 GB");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(FormatSize(std::int64_t{1} << 40, LocaleSeparators()), "1.024,00 GB");
  EXPECT_EQ(FormatSpeed(1048576, LocaleSeparators()), "1,00 MB/s");
  EXPECT_EQ(FormatFixed2(-1234.5, LocaleSeparators()), "-1.234,50");
  // Every character the locale writes, as UTF-8: Swedish groups with a non-breaking space
  // and writes its minus sign as U+2212.
  const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
  QLocale::setDefault(swedish);
  // The minus and group signs are taken from Qt and not typed in, so the expectation follows Qt's
  // own locale data; only the digits and the decimal comma are fixed.
  const QString expected =
      swedish.negativeSign() + QStringLiteral("1") + swedish.groupSeparator() + QStringLiteral("234,50");
  EXPECT_EQ(QString::fromStdString(FormatFixed2(-1234.5, LocaleSeparators())), expected);
  // Makes sure that the comparison above did test a separator other than the plain ASCII space.
  EXPECT_NE(swedish.groupSeparator(), QStringLiteral(" "));
}

}  // namespace

// --- the standard-C++ table against Qt ---

#include "number_separators.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <set>

namespace {

// Puts Qt's answer into the same struct, as UTF-8 and in the order decimal point, group separator,
// minus sign, so that both sides compare with ==.
NumberSeparators QtSeparators(const QLocale& locale) {
  return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString(),
          locale.negativeSign().toStdString()};
}

// Every locale name Qt knows, with the codesets, modifiers and hyphens a POSIX name may
// carry, and languages paired with territories they are not written in.
std::set<std::string> Names() {
  // These are mostly names the loops below do not build: empty parts, doubled underscores, codes
  // too short or too long, numeric territories, unknown languages and other codesets.
  std::set<std::string> names{"",
                              "C",
                              "POSIX",
                              "C.UTF-8",
                              "xx",
                              "xx_YY",
                              "de_",
                              "_DE",
                              "de__DE",
                              "de_DE_",
                              "d",
                              "deut",
                              "de_D",
                              "de_DEU",
                              "de_419",
                              "es_419",
                              "pt-BR",
                              "sr_RS@latin",
                              "sr_Latn_RS.UTF-8",
                              "zh_TW.Big5",
                              "en_US.ISO-8859-1",
                              "de_DE@euro",
                              "123"};
  const QList<QLocale> locales =
      QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
  std::set<std::string> languages;
  for (const QLocale& locale : locales) {
    // The C locale is skipped because its spellings are already listed by hand above.
    if (locale.language() == QLocale::C) continue;
    const std::string language = QLocale::languageToCode(locale.language()).toStdString();
    const std::string script = QLocale::scriptToCode(locale.script()).toStdString();
    const std::string territory = QLocale::territoryToCode(locale.territory()).toStdString();
    languages.insert(language);
    // Four forms per locale, for example de, de_Latn, de_DE and de_Latn_DE, each also with a
    // codeset and with a modifier. The set drops the repeats that locales of one language produce.
    for (const std::string& name :
         {language, language + '_' + script, language + '_' + territory, language + '_' + script + '_' + territory}) {
      names.insert(name);
      names.insert(name + ".UTF-8");
      names.insert(name + "@euro");
    }
    names.insert(language + '-' + territory);
  }
  // Pairs such as sv_JP that Qt may have no data for, so the table must fall back to the same
  // locale as Qt does. The last two entries add a script as well.
  for (const std::string& language : languages)
    for (const char* territory : {"US", "DE", "FR", "CH", "IN", "BR", "JP", "RU", "EG", "CN", "Latn_US", "Cyrl_DE"})
      names.insert(language + '_' + territory);
  return names;
}

TEST(NumberSeparatorsForLocale, AreWhatQLocaleGivesForEveryName) {
  const std::set<std::string> names = Names();
  // Guards against a pass that proves little: if Qt listed hardly any locales, the loop would have
  // almost nothing to compare.
  ASSERT_GT(names.size(), 3000u);
  int differing = 0;
  for (const std::string& name : names) {
    const NumberSeparators qt = QtSeparators(QLocale(QString::fromStdString(name)));
    const NumberSeparators ours = NumberSeparatorsForLocale(name);
    // The count goes up only on a mismatch, because && evaluates its right side only then.
    // Messages stop after 20, but counting goes on, so the check after the loop reports the full
    // number.
    if (!(ours == qt) && ++differing <= 20)
      ADD_FAILURE() << "\"" << name << "\": " << ours.decimal_point << " " << ours.group_separator << " "
                    << ours.negative_sign << " instead of " << qt.decimal_point << " " << qt.group_separator << " "
                    << qt.negative_sign;
  }
  EXPECT_EQ(differing, 0);
  // Fixed expectations that do not depend on Qt's data; the C locale must equal a
  // default-constructed NumberSeparators.
  EXPECT_EQ(NumberSeparatorsForLocale("de_DE.UTF-8"), (NumberSeparators{",", ".", "-"}));
  EXPECT_EQ(NumberSeparatorsForLocale("C.UTF-8"), NumberSeparators());
}

// The first variable that is set and not empty wins. An empty one counts as unset, so "" for
// LC_ALL lets fr_FR from LC_NUMERIC through, and with nothing set the name is empty.
TEST(NumericLocaleName, LcAllThenLcNumericThenLang) {
  struct Case {
    const char* lc_all;
    const char* lc_numeric;
    const char* lang;
    const char* name;
  };
  const Case cases[] = {{"de_DE", "fr_FR", "sv_SE", "de_DE"},
                        {"", "fr_FR", "sv_SE", "fr_FR"},
                        {nullptr, nullptr, "sv_SE", "sv_SE"},
                        {"", "", "", ""},
                        {nullptr, nullptr, nullptr, ""}};
  for (const Case& c : cases) {
    // The lookup is passed in, so the process environment is neither read nor changed. Any
    // variable other than these three answers ja_JP, which would show up in the result if it were
    // used.
    const std::string name = NumericLocaleName([&](const char* variable) -> const char* {
      // Wrapped in a string_view so that == compares the characters; on two char pointers it would
      // compare addresses.
      const std::string_view v(variable);
      return v == "LC_ALL" ? c.lc_all : v == "LC_NUMERIC" ? c.lc_numeric : v == "LANG" ? c.lang : "ja_JP";
    });
    EXPECT_EQ(name, c.name);
  }
}

// Run in a child process with the environment under test: Qt reads it once per process.
TEST(NumberSeparatorsFromEnvironment, ChildCompareWithTheSystemLocale) {
  // In an ordinary run the marker variable is not set and the test skips; only the process started
  // by the next test gets as far as the comparison.
  if (!std::getenv("DIGESTOR_SEPARATORS_CHILD")) GTEST_SKIP() << "runs in the child of AreQtsSystemLocale";
  EXPECT_EQ(NumberSeparatorsFromEnvironment(), QtSeparators(QLocale::system()));
}

TEST(NumberSeparatorsFromEnvironment, AreQtsSystemLocale) {
  // A null pointer means the variable is removed and "" means it is set but empty; the two are
  // separate states of an environment and both are tried.
  struct Case {
    const char* lc_all;
    const char* lc_numeric;
    const char* lang;
  };
  const Case cases[] = {{"de_DE.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8"},
                        {"", "fr_FR.UTF-8", "de_CH.UTF-8"},
                        {nullptr, nullptr, "de_CH.UTF-8"},
                        {nullptr, "ar_EG", "de_DE"},
                        {nullptr, nullptr, "C.UTF-8"},
                        {nullptr, nullptr, nullptr},
                        {nullptr, "", "sv_SE"}};
  for (const Case& c : cases) {
    // Starts from a copy of the parent's environment, so the child keeps everything else it may
    // need to run. The three locale variables are then set or removed one by one, or the parent's
    // values would leak into the case.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the first element names std::pair: the list takes its type from that one, and the
    // braced ones after it convert to it.
    for (const auto& [variable, value] :
         {std::pair{"LC_ALL", c.lc_all}, {"LC_NUMERIC", c.lc_numeric}, {"LANG", c.lang}}) {
      if (value)
        environment.insert(QString::fromLatin1(variable), QString::fromLatin1(value));
      else
        environment.remove(QString::fromLatin1(variable));
    }
    environment.insert(QStringLiteral("DIGESTOR_SEPARATORS_CHILD"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    // /proc/self/exe is the running test program itself. The filter picks the comparing test
    // alone, so the child does not start children of its own.
    child.start(QStringLiteral("/proc/self/exe"),
                {QStringLiteral("--gtest_filter=NumberSeparatorsFromEnvironment.ChildCompareWithTheSystemLocale")});
    ASSERT_TRUE(child.waitForFinished(30000));
    const QByteArray output = child.readAllStandardOutput();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code is also 0 when the child skips its test or the filter matches none, so the
    // output must say that one test really passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
  }
}

}  // namespace
