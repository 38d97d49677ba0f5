// The option table's parser and usage lines, on a small table of their own: what each
// argument becomes, each error with what it names, and the layout of the help.
#include "option_table.h"

#include <gtest/gtest.h>

namespace {

std::string Lines(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }

// A table of a flag with a short name, a value option with one, a long-only value option
// whose action refuses "bad", and an option that answers the command line. Each call is
// recorded as "name=value".
struct RecordingTable {
  QStringList calls;
  OptionTable table;

  RecordingTable() {
    const auto record = [this](OptionVerdict verdict) {
      return [this, verdict](const QString& name, const QString& value, QString& error) {
        calls << name + QLatin1Char('=') + value;
        if (value == QLatin1String("bad")) {
          error = QStringLiteral("bad value for ") + name;
          return OptionVerdict::kRefused;
        }
        return verdict;
      };
    };
    table = {
        {.long_name = QStringLiteral("--verbose"),
         .short_name = QStringLiteral("-v"),
         .help = {{0, QStringLiteral("say more")}},
         .action = record(OptionVerdict::kContinue)},
        {.long_name = QStringLiteral("--level"),
         .short_name = QStringLiteral("-l"),
         .value_name = QStringLiteral("N"),
         .help = {{0, QStringLiteral("the level")}},
         .action = record(OptionVerdict::kContinue)},
        {.long_name = QStringLiteral("--name"),
         .value_name = QStringLiteral("TEXT"),
         .help = {{0, QStringLiteral("a name")}},
         .action = record(OptionVerdict::kContinue)},
        {.long_name = QStringLiteral("--help"),
         .help = {{1, QStringLiteral("show the help")}},
         .action = record(OptionVerdict::kStop)},
    };
  }
};

}  // namespace

TEST(OptionTable, ArgumentsBecomeActionsAndOperands) {
  const struct {
    QStringList arguments;
    QStringList calls;
    QStringList operands;
    bool stopped = false;
  } cases[] = {
      {{"a", "--verbose", "b"}, {"--verbose="}, {"a", "b"}},  // options and operands mixed
      {{"-v", "-l", "3"}, {"-v=", "-l=3"}, {}},               // short names, given as such
      {{"--level", "3", "--level=4"}, {"--level=3", "--level=4"}, {}},
      {{"--name="}, {"--name="}, {}},                                              // an empty value
      {{"--name=a=b"}, {"--name=a=b"}, {}},                                        // the first "=" ends the name
      {{"--name", "--verbose"}, {"--name=--verbose"}, {}},                         // a value is never an option
      {{"--name", "--"}, {"--name=--"}, {}},                                       // nor the end of them
      {{"-", "--", "--verbose", "-v", "--"}, {}, {"-", "--verbose", "-v", "--"}},  // "--" ends options
      {{"x", "--help", "--unknown", "y"}, {"--help="}, {"x"}, true},               // nothing after it counts
  };
  for (const auto& c : cases) {
    RecordingTable t;
    const OptionParse parse = ParseOptions(t.table, c.arguments);
    const std::string label = c.arguments.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(parse.Ok()) << label << ": " << parse.detail.toStdString();
    EXPECT_EQ(t.calls, c.calls) << label;
    EXPECT_EQ(parse.operands, c.operands) << label;
    EXPECT_EQ(parse.stopped, c.stopped) << label;
  }
}

TEST(OptionTable, ErrorsNameTheArgumentAndEndTheParse) {
  const struct {
    QStringList arguments;
    OptionError error;
    const char* detail;
    QStringList calls;  // the actions that ran before the error
  } cases[] = {
      {{"--verbose", "--bogus", "-v"}, OptionError::kUnknownOption, "--bogus", {"--verbose="}},
      {{"--bogus=1"}, OptionError::kUnknownOption, "--bogus=1", {}},
      {{"-x"}, OptionError::kUnknownOption, "-x", {}},
      {{"-vl"}, OptionError::kUnknownOption, "-vl", {}},        // no bundled short options
      {{"-l3"}, OptionError::kUnknownOption, "-l3", {}},        // nor a value joined to one
      {{"-l=3"}, OptionError::kUnknownOption, "-l=3", {}},      // "=" belongs to long options
      {{"--verb"}, OptionError::kUnknownOption, "--verb", {}},  // no abbreviations
      {{"---verbose"}, OptionError::kUnknownOption, "---verbose", {}},
      {{"a", "--level"}, OptionError::kMissingValue, "--level", {}},
      {{"-l"}, OptionError::kMissingValue, "-l", {}},
      {{"--verbose=yes"}, OptionError::kUnexpectedValue, "--verbose", {}},
      {{"--verbose="}, OptionError::kUnexpectedValue, "--verbose", {}},
      {{"--help=1"}, OptionError::kUnexpectedValue, "--help", {}},
      {{"--name", "bad", "--verbose"}, OptionError::kRefused, "bad value for --name", {"--name=bad"}},
  };
  for (const auto& c : cases) {
    RecordingTable t;
    const OptionParse parse = ParseOptions(t.table, c.arguments);
    const std::string label = c.arguments.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(parse.error, c.error) << label;
    EXPECT_EQ(parse.detail, QString::fromUtf8(c.detail)) << label;
    EXPECT_EQ(t.calls, c.calls) << label;
  }
}

TEST(OptionTable, UsageLinesAlignTheHelpAndKeepTheSections) {
  RecordingTable t;
  t.table[1].help.push_back({1, QStringLiteral("the level, here\nover two lines")});
  t.table.push_back({.long_name = QStringLiteral("--a-long-option-name"),
                     .help = {{0, QStringLiteral("first\nsecond")}},
                     .action = t.table[0].action});
  EXPECT_EQ(OptionUsage(t.table, {QString(), QStringLiteral("Section two:\n")}).toStdString(),
            "  -v, --verbose   say more\n"
            "  -l, --level N   the level\n"
            "  --name TEXT     a name\n"
            "  --a-long-option-name  first\n"
            "                  second\n"
            "Section two:\n"
            "  -l, --level N   the level, here\n"
            "                  over two lines\n"
            "  --help          show the help\n");
}

TEST(OptionTable, ProblemsNameTheOptionsThatWouldGoAstray) {
  RecordingTable t;
  EXPECT_EQ(Lines(OptionTableProblems(t.table, 2)), "");
  EXPECT_EQ(Lines(OptionTableProblems(t.table, 1)), "explained in no section of the usage: \"--help\"")
      << "a section the usage does not write";
  const struct {
    CommandLineOption option;
    const char* problem;
  } cases[] = {
      {{.long_name = QStringLiteral("--quiet"), .action = t.table[0].action},
       "not explained in the usage: \"--quiet\""},
      {{.long_name = QStringLiteral("--quiet"), .help = {{0, QStringLiteral(" ")}}, .action = t.table[0].action},
       "an empty help: \"--quiet\""},
      {{.long_name = QStringLiteral("--quiet"), .help = {{0, QStringLiteral("q")}}}, "no action: \"--quiet\""},
      {{.long_name = QStringLiteral("--level"), .help = {{0, QStringLiteral("q")}}, .action = t.table[0].action},
       "declared twice: \"--level\""},
      {{.long_name = QStringLiteral("--quiet"),
        .short_name = QStringLiteral("-v"),
        .help = {{0, QStringLiteral("q")}},
        .action = t.table[0].action},
       "declared twice: \"-v\""},
      {{.long_name = QStringLiteral("-quiet"), .help = {{0, QStringLiteral("q")}}, .action = t.table[0].action},
       "not a long option name: \"-quiet\""},
      {{.long_name = QStringLiteral("--q=x"), .help = {{0, QStringLiteral("q")}}, .action = t.table[0].action},
       "not a long option name: \"--q=x\""},
      {{.long_name = QStringLiteral("--quiet"),
        .short_name = QStringLiteral("-qq"),
        .help = {{0, QStringLiteral("q")}},
        .action = t.table[0].action},
       "not a short option name: \"-qq\""},
  };
  for (const auto& c : cases) {
    OptionTable table = t.table;
    table.push_back(c.option);
    EXPECT_EQ(Lines(OptionTableProblems(table, 2)), c.problem);
  }
}
