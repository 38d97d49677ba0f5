#include "cli_translation.h"

#include "cli_texts.h"
#include "language_choice.h"
#include "resource_text.h"
#include "uResourceStrings.h"

void TranslateCommandLine() {
  RegisterCommandLineTexts();
  const CatalogueChoice Choice = UseCatalogueForResourceTexts(LanguagesFolderFor(ProgramFolder()),
                                                              LocaleEnvironment::FromProcess());
  if (Choice.file.empty()) return;
  // The modules below the command line still read their texts through ResStr: the one
  // catalogue answers both lookups.
  for (const TResourceString* S : RegisteredResourceStrings()) {
    const QString Key = ResourceStringKey(*S);
    const std::string Text = TranslatedText(Key.toStdString(), S->Default);
    if (Text != S->Default) SetResourceTranslation(Key, QString::fromStdString(Text));
  }
}
