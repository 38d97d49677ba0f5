// The option table's parser and usage lines, on a small table of their own: what each
// argument becomes, each error with what it names, and the layout of the help.
#include "option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The separator goes between parts only, so {"a", "b"} with a space gives "a b", a single part
// comes back unchanged and an empty list gives "".
std::string Joined(const std::vector<std::string>& parts, char separator) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += separator;
    text += parts[i];
  }
  return text;
}

// One string per list of problems lets a single comparison check their number, order and wording:
// a second problem would show up after a line break, and no problems at all compare equal to "".
std::string Lines(const std::vector<std::string>& lines) { return Joined(lines, '\n'); }

// A table of a flag with a short name, a value option with one, a long-only value option
// whose action refuses "bad", and an option that answers the command line. Each call is
// recorded as "name=value".
struct RecordingTable {
  // In the order the parser ran the actions, under the name the parser handed over: "-v" is
  // recorded as "-v=", not as "--verbose=".
  std::vector<std::string> calls;
  OptionTable table;

  // The actions keep a pointer to this object, so it must stay in place while its table is used: a
  // copied table still records into the calls of the object it came from.
  RecordingTable() {
    // Makes one action per option. The verdict is captured by value because the action is called
    // long after this constructor has returned.
    const auto record = [this](OptionVerdict verdict) {
      return [this, verdict](const std::string& name, const std::string& value, std::string& error) {
        // Recorded before the value is judged, so a refused call is listed too: "--name bad"
        // leaves "--name=bad" in calls.
        calls.push_back(name + '=' + value);
        // The test sits in the shared action, so "bad" is refused for whichever option receives
        // it, in place of that option's own verdict.
        if (value == "bad") {
          // The parse hands this text on as its detail, which the kRefused case compares.
          error = "bad value for " + name;
          return OptionVerdict::kRefused;
        }
        return verdict;
      };
    };
    // The tests below pick entries by position, 0 for --verbose and 1 for --level, so new entries
    // belong at the end. The number in each help entry is the index of the usage section it is
    // printed in.
    table = {
        {.long_name = "--verbose",
         .short_name = "-v",
         .help = {{0, "say more"}},
         .action = record(OptionVerdict::kContinue)},
        {.long_name = "--level",
         .short_name = "-l",
         .value_name = "N",
         .help = {{0, "the level"}},
         .action = record(OptionVerdict::kContinue)},
        {.long_name = "--name",
         .value_name = "TEXT",
         .help = {{0, "a name"}},
         .action = record(OptionVerdict::kContinue)},
        {.long_name = "--help", .help = {{1, "show the help"}}, .action = record(OptionVerdict::kStop)},
    };
  }
};

}  // namespace

TEST(OptionTable, ArgumentsBecomeActionsAndOperands) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> calls;
    std::vector<std::string> operands;
    // Only the --help case sets this, as its action alone returns kStop.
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
    // A fresh table for each case, so that calls holds nothing from the case before.
    RecordingTable t;
    const OptionParse parse = ParseOptions(t.table, c.arguments);
    const std::string label = Joined(c.arguments, ' ');
    EXPECT_TRUE(parse.Ok()) << label << ": " << parse.detail;
    EXPECT_EQ(t.calls, c.calls) << label;
    EXPECT_EQ(parse.operands, c.operands) << label;
    EXPECT_EQ(parse.stopped, c.stopped) << label;
  }
}

TEST(OptionTable, ErrorsNameTheArgumentAndEndTheParse) {
  const struct {
    std::vector<std::string> arguments;
    OptionError error;
    // What is named depends on the error: the whole argument for an unknown option ("--bogus=1"),
    // the bare option name for an unexpected value ("--verbose" from "--verbose=yes"), the
    // action's own text for a refusal.
    const char* detail;
    std::vector<std::string> calls;  // the actions that ran before the error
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
    const std::string label = Joined(c.arguments, ' ');
    EXPECT_EQ(parse.error, c.error) << label;
    EXPECT_EQ(parse.detail, c.detail) << label;
    // Shows that the parse ends at the error: in the first case the "-v" after "--bogus" leaves no
    // call.
    EXPECT_EQ(t.calls, c.calls) << label;
  }
}

TEST(OptionTable, UsageLinesAlignTheHelpAndKeepTheSections) {
  RecordingTable t;
  // A second entry puts --level in both sections, and its line break must continue at the help
  // column, 18 characters in.
  t.table[1].help.push_back({1, "the level, here\nover two lines"});
  // Its label ends at character 22, past the help column, so the text follows after two spaces
  // while the second line returns to column 18. It stands after --help in the table yet prints
  // before it, since sections come first.
  t.table.push_back({.long_name = "--a-long-option-name", .help = {{0, "first\nsecond"}}, .action = t.table[0].action});
  EXPECT_EQ(OptionUsage(t.table, {"", "Section two:\n"}),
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
  // With one section only index 0 exists, and the single help entry of --help is in section 1.
  EXPECT_EQ(Lines(OptionTableProblems(t.table, 1)), "explained in no section of the usage: \"--help\"")
      << "a section the usage does not write";
  const struct {
    // Wrong in one way only, so that exactly one problem is expected.
    CommandLineOption option;
    const char* problem;
  } cases[] = {
      {{.long_name = "--quiet", .action = t.table[0].action}, "not explained in the usage: \"--quiet\""},
      {{.long_name = "--quiet", .help = {{0, " "}}, .action = t.table[0].action}, "an empty help: \"--quiet\""},
      {{.long_name = "--quiet", .help = {{0, "q"}}}, "no action: \"--quiet\""},
      {{.long_name = "--level", .help = {{0, "q"}}, .action = t.table[0].action}, "declared twice: \"--level\""},
      {{.long_name = "--quiet", .short_name = "-v", .help = {{0, "q"}}, .action = t.table[0].action},
       "declared twice: \"-v\""},
      {{.long_name = "-quiet", .help = {{0, "q"}}, .action = t.table[0].action}, "not a long option name: \"-quiet\""},
      {{.long_name = "--q=x", .help = {{0, "q"}}, .action = t.table[0].action}, "not a long option name: \"--q=x\""},
      {{.long_name = "--quiet", .short_name = "-qq", .help = {{0, "q"}}, .action = t.table[0].action},
       "not a short option name: \"-qq\""},
  };
  for (const auto& c : cases) {
    // A copy keeps the faulty options from piling up in t.table, which has no problems with two
    // sections, so whatever is reported comes from the option added here.
    OptionTable table = t.table;
    table.push_back(c.option);
    EXPECT_EQ(Lines(OptionTableProblems(table, 2)), c.problem);
  }
}
