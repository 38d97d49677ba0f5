/*
 * Turns the process's locale variables into one PO file and installs it as the source of
 * translated resource texts. The variables become a list of locale names, each name a list of
 * forms, and the first form for which the folder holds a file ends the search. The file is then
 * parsed, and a lookup function that owns the parsed catalogue is registered. Finding no file and
 * failing to read one both end in English. LanguagesFolderFor applied to ProgramFolder gives the
 * folder to search.
 */
#include "language_choice.h"

#include "ascii.h"
#include "po_catalogue.h"
#include "resource_text.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace {

// An unset variable and an empty one both come back as an empty string, so RequestedLocales passes
// over them alike.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

bool IsCLocale(std::string_view locale) { return locale == "C" || locale == "POSIX"; }

// Codes reach file-name patterns: letters, digits, "_", "-", "." and "@" only.
bool IsPlainCode(std::string_view code) {
  if (code.empty()) return false;
  return std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == '@';
  });
}

bool EndsWithCaseless(std::string_view text, std::string_view suffix) {
  // This test must come first: remove_prefix with more characters than the view holds is undefined
  // behaviour.
  if (text.size() < suffix.size()) return false;
  text.remove_prefix(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i)
    if (AsciiLower(text[i]) != AsciiLower(suffix[i])) return false;
  return true;
}

}  // namespace

// Where the install rules put the data, relative to the program's folder
// (src/i18n/CMakeLists.txt passes it as src/settings does for data_folder.cpp).
#ifndef DIGESTOR_DATA_FROM_BIN
#define DIGESTOR_DATA_FROM_BIN "../share/digestor"
#endif

LocaleEnvironment LocaleEnvironment::FromProcess() {
  return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

std::vector<std::string> RequestedLocales(const LocaleEnvironment& environment) {
  std::string locale = environment.lc_all;
  if (locale.empty()) locale = environment.lc_messages;
  if (locale.empty()) locale = environment.lang;
  // This return comes before LANGUAGE is looked at, so LC_ALL=C with LANGUAGE=de gives an empty
  // list and English.
  if (locale.empty() || IsCLocale(locale)) return {};
  if (environment.language.empty()) return {locale};
  std::vector<std::string> result;
  std::string_view list = environment.language;
  for (;;) {
    const std::size_t colon = list.find(':');
    // Without a colon left, find gives npos and substr takes the whole rest, which is the last
    // entry. Empty entries are dropped: "de::fr" gives de and fr, and "de:C:fr" gives de alone.
    const std::string_view entry = list.substr(0, colon);
    if (IsCLocale(entry)) break;
    if (!entry.empty()) result.emplace_back(entry);
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return result;
}

std::vector<std::string> LocaleForms(std::string_view locale) {
  if (!IsPlainCode(locale)) return {};
  // language[_territory][.codeset][@modifier]
  std::string_view rest = locale;
  std::string_view modifier, codeset, territory;
  // The name is cut from the right, modifier first, so a "." or "_" within the modifier is not
  // taken for a codeset or territory. Each part keeps its leading sign and can be appended again
  // as it is.
  if (const std::size_t at = rest.find('@'); at != std::string_view::npos) {
    modifier = rest.substr(at);
    rest = rest.substr(0, at);
  }
  if (const std::size_t dot = rest.find('.'); dot != std::string_view::npos) {
    codeset = rest.substr(dot);
    rest = rest.substr(0, dot);
  }
  if (const std::size_t underscore = rest.find('_'); underscore != std::string_view::npos) {
    territory = rest.substr(underscore);
    rest = rest.substr(0, underscore);
  }
  const std::string_view language = rest;
  // The test is repeated on the bare language because "C.UTF-8" passes the exact comparison in
  // RequestedLocales and shows itself as C only once the codeset is cut off.
  if (language.empty() || IsCLocale(language)) return {};
  // gettext's order: the modifier weighs most, then the territory, then the codeset.
  std::vector<std::string> forms;
  // Counting the mask down gives the order of preference: bit 4 is the modifier, 2 the territory,
  // 1 the codeset. For de_DE.UTF-8 the masks 7 to 4 are skipped for want of a modifier, then 3, 2,
  // 1 and 0 give de_DE.UTF-8, de_DE, de.UTF-8 and de. Skipping masks that ask for an absent part
  // also avoids duplicates.
  for (int mask = 7; mask >= 0; --mask) {
    const bool with_modifier = (mask & 4) != 0, with_territory = (mask & 2) != 0, with_codeset = (mask & 1) != 0;
    if ((with_modifier && modifier.empty()) || (with_territory && territory.empty()) ||
        (with_codeset && codeset.empty()))
      continue;
    std::string form(language);
    if (with_territory) form += territory;
    if (with_codeset) form += codeset;
    if (with_modifier) form += modifier;
    forms.push_back(std::move(form));
  }
  return forms;
}

std::filesystem::path FindCatalogueFile(const std::filesystem::path& folder, std::string_view code) {
  if (code.empty()) return {};
  std::string suffix(".");
  suffix.append(code).append(".po");
  std::vector<std::string> names;
  std::error_code error;
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
  // The error_code overloads report a missing or unreadable folder without throwing; the loop then
  // ends and only the names gathered so far count.
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!EndsWithCaseless(name, suffix)) continue;
    std::error_code status_error;
    if (!it->is_regular_file(status_error) || status_error) continue;  // no folders, FIFOs or devices
    names.push_back(name);
  }
  if (names.empty()) return {};
  // Directory iteration has no fixed order, so the smallest name is taken to make the choice
  // repeatable when several files match.
  return dir / *std::min_element(names.begin(), names.end());
}

std::filesystem::path LanguagesFolderFor(const std::filesystem::path& program_folder) {
  std::filesystem::path folder = program_folder.lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();  // "/usr/bin/" is "/usr/bin"
  // Only a program in a folder named "bin" counts: a build folder that happens to have a
  // share/digestor folder two levels up must not pick up someone else's data.
  if (folder.filename() == "bin") {
    // With the default path, /usr/bin becomes /usr/share/digestor. The normalisation works on the
    // text alone and resolves no symbolic links.
    const std::filesystem::path installed = (folder / DIGESTOR_DATA_FROM_BIN).lexically_normal();
    std::error_code error;
    // A failed query also returns false, which leads to the folder beside the program.
    if (std::filesystem::is_directory(installed, error)) return installed / "Languages";
  }
  return folder / "Languages";
}

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
  if (!error && program.has_parent_path()) return program.parent_path();
  std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::filesystem::path(".") : current;
}

CatalogueChoice ChooseCatalogue(const std::filesystem::path& languages_folder, const LocaleEnvironment& environment) {
  // All forms of one locale are tried before the next locale: with "de_AT:fr", a file for de wins
  // over one for fr.
  for (const std::string& locale : RequestedLocales(environment)) {
    for (const std::string& form : LocaleForms(locale)) {
      std::filesystem::path file = FindCatalogueFile(languages_folder, form);
      if (!file.empty()) return {form, std::move(file)};
    }
  }
  return {};
}

CatalogueChoice UseCatalogueForResourceTexts(const std::filesystem::path& languages_folder,
                                             const LocaleEnvironment& environment) {
  CatalogueChoice choice = ChooseCatalogue(languages_folder, environment);
  auto catalogue = std::make_shared<PoCatalogue>();
  if (choice.file.empty() || !catalogue->LoadFromFile(choice.file)) {
    SetResourceTranslationLookup(nullptr);
    return {};  // English, whether no file was found or it could not be read
  }
  // The lambda holds a shared pointer, so the catalogue lives on after this function returns, for
  // as long as the lookup is kept.
  SetResourceTranslationLookup([catalogue = std::shared_ptr<const PoCatalogue>(std::move(catalogue))](
                                   std::string_view identifier, std::string_view english, std::string* translation) {
    return catalogue->FindTranslation(identifier, english, translation);
  });
  return choice;
}
