#include "cli_translation.h"

#include "cli_texts.h"
#include "language_choice.h"

#include <algorithm>
#include <string>
#include <vector>

void TranslateCommandLine() {
  RegisterCommandLineTexts();
  const LocaleEnvironment environment = LocaleEnvironment::FromProcess();
  // English (C, C.UTF-8, POSIX or nothing set) needs no catalogue, nor the program's folder
  // to look in.
  const std::vector<std::string> locales = RequestedLocales(environment);
  if (std::none_of(locales.begin(), locales.end(), [](const std::string& l) { return !LocaleForms(l).empty(); }))
    return;
  UseCatalogueForResourceTexts(LanguagesFolderFor(ProgramFolder()), environment);
}
