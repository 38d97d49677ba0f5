#include "cli_translation.h"

#include "cli_texts.h"
#include "language_choice.h"

void TranslateCommandLine() {
  RegisterCommandLineTexts();
  UseCatalogueForResourceTexts(LanguagesFolderFor(ProgramFolder()), LocaleEnvironment::FromProcess());
}
