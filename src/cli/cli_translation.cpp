#include "cli_translation.h"

#include "cli_texts.h"
#include "language_choice.h"

#include <algorithm>
#include <string>
#include <vector>

void TranslateCommandLine() {
  RegisterCommandLineTexts();
  const LocaleEnvironment Environment = LocaleEnvironment::FromProcess();
  // English (C, C.UTF-8, POSIX or nothing set) needs no catalogue, nor the program's folder
  // to look in.
  const std::vector<std::string> Locales = RequestedLocales(Environment);
  if (std::none_of(Locales.begin(), Locales.end(), [](const std::string& L) { return !LocaleForms(L).empty(); }))
    return;
  UseCatalogueForResourceTexts(LanguagesFolderFor(ProgramFolder()), Environment);
}
