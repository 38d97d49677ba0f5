/*
 * Finds a locale's separators in a table built into the program, starting from a name given by the
 * caller or read from the environment. The name is cut into language, script and territory, which
 * are looked up from the most exact combination down to the language alone. If nothing matches,
 * the result is a default NumberSeparators.
 */
#include "number_separators.h"

#include "ascii.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>

namespace {

// Texts held in the rows themselves, not pointed to: a table of pointers is relocated, page
// by page, every time the program starts.
struct LocaleRow {
  char name[16];
  // A field is read up to its terminating zero, so four bytes hold at most three of text.
  char decimal_point[4];
  char group_separator[4];
  char negative_sign[8];
};

constexpr LocaleRow kLocales[] = {
#include "number_separators_table.inc"
};

// The binary search needs the rows sorted by the bytes of their names; a row out of order could be
// missed. lower_bound gives the first name not less than the key, hence the test for equality.
const LocaleRow* Find(std::string_view name) {
  const auto at =
      std::lower_bound(std::begin(kLocales), std::end(kLocales), name,
                       [](const LocaleRow& row, std::string_view key) { return std::string_view(row.name) < key; });
  return at != std::end(kLocales) && std::string_view(at->name) == name ? &*at : nullptr;
}

bool AllOf(std::string_view text, bool (*test)(char)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), test);
}

}  // namespace

NumberSeparators NumberSeparatorsForLocale(std::string_view name) {
  // language[_Script][_TERRITORY][.codeset][@modifier], with "_" or "-" between the parts.
  name = name.substr(0, std::min(name.find('.'), name.find('@')));
  std::array<std::string_view, 3> parts{};
  std::size_t count = 0;
  while (!name.empty() && count < parts.size()) {
    const std::size_t end = name.find_first_of("_-");
    parts[count++] = name.substr(0, end);
    name = end == std::string_view::npos ? std::string_view() : name.substr(end + 1);
  }
  std::string_view language;
  std::string_view script;
  std::string_view territory;
  if (count > 0 && (parts[0].size() == 2 || parts[0].size() == 3) && AllOf(parts[0], IsAsciiLetter))
    language = parts[0];
  for (std::size_t i = 1; i < count; ++i) {
    // A script counts only directly after the language: in "sr_Latn_RS" part 1 is the script Latn
    // and part 2 the territory RS. A territory may also be three digits, as in "es_419".
    if (i == 1 && parts[i].size() == 4 && AllOf(parts[i], IsAsciiLetter))
      script = parts[i];
    else if (territory.empty() && ((parts[i].size() == 2 && AllOf(parts[i], IsAsciiLetter)) ||
                                   (parts[i].size() == 3 && AllOf(parts[i], IsAsciiDigit))))
      territory = parts[i];
  }
  const LocaleRow* row = nullptr;
  if (!language.empty()) {
    const std::string lang(language);
    const std::string scripted = script.empty() ? lang : lang + '_' + std::string(script);
    // For "sr_Latn_RS" the order is sr_Latn_RS, sr_RS, sr_Latn, sr; the first row found wins.
    if (!territory.empty()) {
      row = Find(scripted + '_' + std::string(territory));
      if (!row && !script.empty()) row = Find(lang + '_' + std::string(territory));
    }
    if (!row) row = Find(scripted);
    if (!row) row = Find(lang);
  }
  if (!row) return {};
  return {row->decimal_point, row->group_separator, row->negative_sign};
}

std::string NumericLocaleName(const EnvironmentReader& get_environment) {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = get_environment(variable);
    if (value && *value) return value;
  }
  return {};
}

NumberSeparators NumberSeparatorsFromEnvironment() {
  return NumberSeparatorsForLocale(NumericLocaleName([](const char* variable) { return std::getenv(variable); }));
}
