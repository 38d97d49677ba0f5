// The command line's choice of translation, in standard C++: which catalogue of the data
// folder's Languages directory (digestor.<code>.po) its messages come from.
//
// The environment decides, as it does for every gettext program (coreutils' included),
// so that a script's LC_ALL=C gets English whatever the desktop's language is:
//   - the locale of messages is the first non-empty of LC_ALL, LC_MESSAGES and LANG;
//     none of them, "C" or "POSIX" is the untranslated program, and then LANGUAGE is
//     ignored (POSIX fixes what such a program prints);
//   - otherwise LANGUAGE, when not empty, is a list of codes separated by ":", tried in
//     order, and the locale itself is not tried; a "C" or "POSIX" in the list stops the
//     search there;
//   - a locale name language[_TERRITORY][.codeset][@modifier] is tried from the most to
//     the least specific form: de_DE.UTF-8 tries de_DE.UTF-8, de_DE, de.UTF-8, de;
//     sr_RS@latin tries sr_RS@latin, sr@latin, sr_RS, sr;
//   - the first form with a file wins: the first file of the folder (names in byte order)
//     whose name ends in ".<form>.po", letter case ignored, as the window's language
//     choice finds it. No file for any of them is English.
// Codes with characters other than letters, digits, "_", "-", "." and "@" are skipped.
// The window's "Lang" setting is not read: it belongs to the window.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The variables that choose the language of messages.
struct LocaleEnvironment {
  std::string language;     // LANGUAGE
  std::string lc_all;       // LC_ALL
  std::string lc_messages;  // LC_MESSAGES
  std::string lang;         // LANG

  // This process's values.
  static LocaleEnvironment FromProcess();
};

// The locale names to look for, most wanted first; empty for the untranslated program.
std::vector<std::string> RequestedLocales(const LocaleEnvironment& environment);
// The forms of one locale name, most specific first (see above); empty for a name that
// is not a plain code or names the C locale.
std::vector<std::string> LocaleForms(std::string_view locale);
// The catalogue for code in folder, or an empty path.
std::filesystem::path FindCatalogueFile(const std::filesystem::path& folder, std::string_view code);

// The Languages folder of the data folder of a program in program_folder, by the rule of
// the window's data folder (data_folder.h): <prefix>/share/digestor/Languages for a
// program in a folder named "bin" whose prefix holds the install's data folder, else the
// Languages folder beside the program.
std::filesystem::path LanguagesFolderFor(const std::filesystem::path& program_folder);
// The running program's folder, every symbolic link resolved; the current folder when the
// system does not tell.
std::filesystem::path ProgramFolder();

struct CatalogueChoice {
  std::string code;            // the form that found the file: "de"; empty for English
  std::filesystem::path file;  // the PO file; empty for English
};
CatalogueChoice ChooseCatalogue(const std::filesystem::path& languages_folder, const LocaleEnvironment& environment);

// Chooses the catalogue from the environment and makes it answer the resource texts
// (resource_text.h); English when there is none or it cannot be read. Called once at
// start-up, before any thread asks for a text. The choice is returned.
CatalogueChoice UseCatalogueForResourceTexts(const std::filesystem::path& languages_folder,
                                             const LocaleEnvironment& environment);
