// A command line's options, each declared once: its names, the value it takes (and that
// value's placeholder in the usage), its help and what it does. The parser and the option
// lines of the usage text are both made from the same table, so that no option is parsed
// without being explained, nor explained without being parsed.
//
// The syntax is the GNU one, less what digestor-cli never took: "--name value" or
// "--name=value" for a long option, "-x value" for a short one (no "-xvalue", no bundled
// "-xy"); options and operands may come in any order; "--" ends the options, after it
// every argument is an operand, and "-" alone is always one.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// What an option's action tells the parser.
enum class OptionVerdict {
  kContinue,  // go on with the next argument
  kStop,      // the command line is answered (--help): what follows is not looked at
  kRefused,   // the value is not one the option takes; the action has said why
};

struct CommandLineOption {
  // Stores the option. Name is the option as given ("-j" or "--jobs"); Value is empty for
  // an option without value. A refusal sets Error.
  using Action = std::function<OptionVerdict(const std::string& name, const std::string& value, std::string& error)>;

  std::string long_name{};   // "--jobs"
  std::string short_name{};  // "-j"; empty when there is none
  std::string value_name{};  // the value's placeholder in the usage ("N"); empty: the option takes no value
  // The option's help in each section of the usage it is explained in, by the section's
  // number: one option may be explained in two sections, in different words. Lines are
  // separated by "\n".
  std::vector<std::pair<int, std::string>> help{};
  Action action{};
};

using OptionTable = std::vector<CommandLineOption>;

enum class OptionError {
  kNone,
  kUnknownOption,    // an argument that begins with "-" names no option
  kMissingValue,     // the last argument is an option that takes a value
  kUnexpectedValue,  // "--name=value" for an option that takes none
  kRefused,          // an action refused its value
};

struct OptionParse {
  std::vector<std::string> operands;  // the arguments that are no options, in their order
  bool stopped = false;               // an action answered the command line; the operands are those before it
  OptionError error = OptionError::kNone;
  // kUnknownOption: the argument as given ("--verbose=2"); kMissingValue and
  // kUnexpectedValue: the option's name as given ("--type"); kRefused: the action's error.
  std::string detail;
  bool Ok() const { return error == OptionError::kNone; }
};

// Parses Arguments (without the program's name) by Table, calling each option's action in
// the order given; the first error ends the parse.
OptionParse ParseOptions(const OptionTable& table, const std::vector<std::string>& arguments);

// The option lines of a usage text: for each section, its heading (written as it is, ""
// for none) and then a line for each option explained in it, in the table's order:
// "  -j, --jobs N    hash up to N files", the help beginning in column 18 (or two blanks
// after a longer name) and its further lines there too.
std::string OptionUsage(const OptionTable& table, const std::vector<std::string>& section_headings);

// What is wrong with a table, one line each: a name that is no option name ("--x", "-x"),
// a name declared twice, an option without action, or one that no section of the usage
// explains. Empty for a sound table.
std::vector<std::string> OptionTableProblems(const OptionTable& table, int section_count);
