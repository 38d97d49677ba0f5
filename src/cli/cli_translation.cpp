#include "cli_translation.h"

#include "cli_texts.h"
#include "language_choice.h"
#include "resource_text.h"
#include "uResourceStrings.h"

#include <string>
#include <utility>
#include <vector>

void TranslateCommandLine() {
  RegisterCommandLineTexts();
  const CatalogueChoice Choice =
      UseCatalogueForResourceTexts(LanguagesFolderFor(ProgramFolder()), LocaleEnvironment::FromProcess());
  if (Choice.file.empty()) return;
  // The modules below the command line still read their texts through ResStr: the one
  // catalogue answers both lookups.
  // Filling the table points Translated() at it: the catalogue is asked first, and given
  // the lookup again afterwards, since the table holds only the registered texts.
  std::vector<std::pair<QString, std::string>> Texts;
  for (const TResourceString* S : RegisteredResourceStrings()) {
    std::string Text = Translated(*S);
    if (Text != S->english) Texts.emplace_back(ResourceStringKey(*S), std::move(Text));
  }
  for (const auto& [Key, Text] : Texts) SetResourceTranslation(Key, QString::fromStdString(Text));
  UseCatalogueForResourceTexts(LanguagesFolderFor(ProgramFolder()), LocaleEnvironment::FromProcess());
}
