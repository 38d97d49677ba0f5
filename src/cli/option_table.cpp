#include "option_table.h"

#include <QSet>
#include <algorithm>

namespace {

// The help begins in this column; a longer name is followed by kMinGap blanks instead.
constexpr qsizetype kIndent = 2;
constexpr qsizetype kHelpColumn = 18;
constexpr qsizetype kMinGap = 2;

const CommandLineOption* FindOption(const OptionTable& table, const QString& name) {
  for (const CommandLineOption& option : table)
    if (name == option.long_name || (!option.short_name.isEmpty() && name == option.short_name)) return &option;
  return nullptr;
}

bool IsLongName(const QString& name) {
  if (name.size() < 3 || !name.startsWith(QLatin1String("--")) || name.at(2) == QLatin1Char('-')) return false;
  for (const QChar c : name)
    if (c == QLatin1Char('=') || c.isSpace()) return false;
  return true;
}

bool IsShortName(const QString& name) {
  return name.size() == 2 && name.at(0) == QLatin1Char('-') && name.at(1).isLetterOrNumber();
}

QString NamesColumn(const CommandLineOption& option) {
  QString names = option.short_name.isEmpty() ? option.long_name : option.short_name + QStringLiteral(", ");
  if (!option.short_name.isEmpty()) names += option.long_name;
  if (!option.value_name.isEmpty()) names += QLatin1Char(' ') + option.value_name;
  return names;
}

}  // namespace

OptionParse ParseOptions(const OptionTable& table, const QStringList& arguments) {
  OptionParse parse;
  const auto fail = [&parse](OptionError error, const QString& detail) {
    parse.error = error;
    parse.detail = detail;
    return parse;
  };
  bool options_ended = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (options_ended || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
      parse.operands.append(argument);
      continue;
    }
    if (argument == QLatin1String("--")) {
      options_ended = true;
      continue;
    }
    // "--name=value"; a short option's value is always the next argument.
    const qsizetype equals =
        argument.startsWith(QLatin1String("--")) ? argument.indexOf(QLatin1Char('=')) : qsizetype{-1};
    const QString name = equals < 0 ? argument : argument.left(equals);
    const CommandLineOption* option = FindOption(table, name);
    if (!option) return fail(OptionError::kUnknownOption, argument);
    QString value;
    if (option->value_name.isEmpty()) {
      if (equals >= 0) return fail(OptionError::kUnexpectedValue, name);
    } else if (equals >= 0) {
      value = argument.mid(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];  // whatever it is: "--type --" names the type "--"
    } else {
      return fail(OptionError::kMissingValue, name);
    }
    QString error;
    switch (option->action(name, value, error)) {
      case OptionVerdict::kContinue: break;
      case OptionVerdict::kStop: parse.stopped = true; return parse;
      case OptionVerdict::kRefused: return fail(OptionError::kRefused, error);
    }
  }
  return parse;
}

QString OptionUsage(const OptionTable& table, const QStringList& section_headings) {
  QString text;
  for (qsizetype section = 0; section < section_headings.size(); ++section) {
    text += section_headings[section];
    for (const CommandLineOption& option : table)
      for (const auto& [help_section, help] : option.help) {
        if (help_section != section) continue;
        QString names = QString(kIndent, QLatin1Char(' ')) + NamesColumn(option);
        names += QString(std::max(kMinGap, kHelpColumn - names.size()), QLatin1Char(' '));
        const QStringList lines = help.split(QLatin1Char('\n'));
        text += names + lines.first() + QLatin1Char('\n');
        for (qsizetype line = 1; line < lines.size(); ++line)
          text += QString(kHelpColumn, QLatin1Char(' ')) + lines[line] + QLatin1Char('\n');
      }
  }
  return text;
}

QStringList OptionTableProblems(const OptionTable& table, int section_count) {
  QStringList problems;
  QSet<QString> names;
  for (const CommandLineOption& option : table) {
    const QString label = option.long_name.isEmpty() ? option.short_name : option.long_name;
    if (!IsLongName(option.long_name)) problems << QStringLiteral("not a long option name: \"%1\"").arg(label);
    if (!option.short_name.isEmpty() && !IsShortName(option.short_name))
      problems << QStringLiteral("not a short option name: \"%1\"").arg(option.short_name);
    for (const QString& name : {option.long_name, option.short_name}) {
      if (name.isEmpty()) continue;
      if (names.contains(name)) problems << QStringLiteral("declared twice: \"%1\"").arg(name);
      names.insert(name);
    }
    if (!option.action) problems << QStringLiteral("no action: \"%1\"").arg(label);
    if (option.help.empty()) problems << QStringLiteral("not explained in the usage: \"%1\"").arg(label);
    for (const auto& [section, help] : option.help) {
      if (section < 0 || section >= section_count)
        problems << QStringLiteral("explained in no section of the usage: \"%1\"").arg(label);
      else if (help.trimmed().isEmpty())
        problems << QStringLiteral("an empty help: \"%1\"").arg(label);
    }
  }
  return problems;
}
