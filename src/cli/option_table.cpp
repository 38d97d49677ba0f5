/*
 * Parses arguments against a table of options, lays out the help from the same table and checks
 * the table itself for mistakes. ParseOptions goes from left to right and runs an option's action
 * as soon as it is met, so the effects of earlier options stand even when a later argument fails.
 * OptionTableProblems gathers its findings instead of stopping at the first, and the parser does
 * not call it.
 */
#include "option_table.h"

#include "ascii.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace {

// The help begins in this column; a longer name is followed by kMinGap blanks instead.
constexpr size_t kIndent = 2;
constexpr size_t kHelpColumn = 18;
constexpr size_t kMinGap = 2;

// Points into the table, or is null for an unknown name; the first match in table order wins.
const CommandLineOption* FindOption(const OptionTable& table, std::string_view name) {
  for (const CommandLineOption& option : table)
    if (name == option.long_name || (!option.short_name.empty() && name == option.short_name)) return &option;
  return nullptr;
}

// The range from tab to carriage return also covers newline, vertical tab and form feed.
bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// At least three characters, since "--" alone ends the options; no '=', since ParseOptions cuts
// the name there and could not find it.
bool IsLongName(const std::string& name) {
  if (name.size() < 3 || !name.starts_with("--") || name[2] == '-') return false;
  return std::none_of(name.begin(), name.end(), [](char c) { return c == '=' || IsAsciiSpace(c); });
}

bool IsShortName(const std::string& name) { return name.size() == 2 && name[0] == '-' && IsAsciiAlnum(name[1]); }

std::string NamesColumn(const CommandLineOption& option) {
  std::string names = option.short_name.empty() ? option.long_name : option.short_name + ", ";
  if (!option.short_name.empty()) names += option.long_name;
  if (!option.value_name.empty()) names += ' ' + option.value_name;
  return names;
}

// Gives at least one line, even for an empty text, so OptionUsage may take the front. A newline at
// the end adds an empty line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t begin = 0;
  for (;;) {
    const size_t end = text.find('\n', begin);
    lines.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    if (end == std::string::npos) return lines;
    begin = end + 1;
  }
}

std::string Trimmed(const std::string& text) {
  const auto first = std::find_if_not(text.begin(), text.end(), IsAsciiSpace);
  // In a text of blanks only, first is the end and last the beginning, so the comparison below
  // yields an empty string.
  const auto last = std::find_if_not(text.rbegin(), text.rend(), IsAsciiSpace).base();
  return first < last ? std::string(first, last) : std::string();
}

}  // namespace

OptionParse ParseOptions(const OptionTable& table, const std::vector<std::string>& arguments) {
  OptionParse parse;
  const auto fail = [&parse](OptionError error, const std::string& detail) {
    parse.error = error;
    parse.detail = detail;
    // Returns a copy that keeps the operands gathered so far.
    return parse;
  };
  bool options_ended = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" is an operand, as is an empty argument; after "--" everything is.
    if (options_ended || !argument.starts_with('-') || argument == "-") {
      parse.operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    // "--name=value"; a short option's value is always the next argument.
    const size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
    // The first '=' cuts: "--type=a=b" gives the name "--type" and the value "a=b". "-t=x" is
    // looked up whole.
    const std::string name = argument.substr(0, equals);
    const CommandLineOption* option = FindOption(table, name);
    if (!option) return fail(OptionError::kUnknownOption, argument);
    std::string value;
    if (option->value_name.empty()) {
      if (equals != std::string::npos) return fail(OptionError::kUnexpectedValue, name);
    } else if (equals != std::string::npos) {
      // "--type=" passes an empty value on to the action; it does not count as missing.
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];  // whatever it is: "--type --" names the type "--"
    } else {
      return fail(OptionError::kMissingValue, name);
    }
    std::string error;
    // The action receives the name as it was typed, short or long.
    switch (option->action(name, value, error)) {
      case OptionVerdict::kContinue: break;
      // The arguments after this one stay unread.
      case OptionVerdict::kStop: parse.stopped = true; return parse;
      case OptionVerdict::kRefused: return fail(OptionError::kRefused, error);
    }
  }
  return parse;
}

std::string OptionUsage(const OptionTable& table, const std::vector<std::string>& section_headings) {
  std::string text;
  for (size_t section = 0; section < section_headings.size(); ++section) {
    text += section_headings[section];
    for (const CommandLineOption& option : table)
      for (const auto& [help_section, help] : option.help) {
        // One option may have help in several sections; a section number without a heading prints
        // nothing.
        if (help_section < 0 || static_cast<size_t>(help_section) != section) continue;
        std::string names = std::string(kIndent, ' ') + NamesColumn(option);
        // Names 8 wide with the indent get 10 blanks, and 16 wide get 2, both reaching column 18.
        // At 17 the gap stays 2 and the help starts one column late.
        names += std::string(names.size() + kMinGap > kHelpColumn ? kMinGap : kHelpColumn - names.size(), ' ');
        const std::vector<std::string> lines = SplitLines(help);
        text += names + lines.front() + '\n';
        // Further lines start at the help column even where a long name pushed the first one past
        // it.
        for (size_t line = 1; line < lines.size(); ++line) text += std::string(kHelpColumn, ' ') + lines[line] + '\n';
      }
  }
  return text;
}

std::vector<std::string> OptionTableProblems(const OptionTable& table, int section_count) {
  std::vector<std::string> problems;
  std::set<std::string> names;
  for (const CommandLineOption& option : table) {
    const std::string label = '"' + (option.long_name.empty() ? option.short_name : option.long_name) + '"';
    if (!IsLongName(option.long_name)) problems.push_back("not a long option name: " + label);
    if (!option.short_name.empty() && !IsShortName(option.short_name))
      problems.push_back("not a short option name: \"" + option.short_name + '"');
    for (const std::string& name : {option.long_name, option.short_name}) {
      if (name.empty()) continue;
      // Long and short names share one set, so a clash shows within an option as well as between
      // two.
      if (!names.insert(name).second) problems.push_back("declared twice: \"" + name + '"');
    }
    if (!option.action) problems.push_back("no action: " + label);
    if (option.help.empty()) problems.push_back("not explained in the usage: " + label);
    for (const auto& [section, help] : option.help) {
      // The same bounds as in OptionUsage, provided section_count matches the number of headings.
      if (section < 0 || section >= section_count)
        problems.push_back("explained in no section of the usage: " + label);
      else if (Trimmed(help).empty())
        problems.push_back("an empty help: " + label);
    }
  }
  return problems;
}
