// The program's messages in standard C++: the counterpart of the resource strings
// (resource_strings.h) for code that does without Qt, with the same identifiers, the
// same English texts and the same answers.
//
// A resource text is declared once with its module ("unit"), its name and its English
// text; Translated() gives the current value. The translation comes from a lookup that
// the localization layer sets at start-up (UseCatalogueForResourceTexts in
// language_choice.h): it is asked for the identifier "<unit>.<name>" (ASCII letter case
// ignored) and the English text, as the PO catalogue answers. A translation whose %s/%d
// placeholders or %1..%99 markers differ from the English text's is not used: the
// English text is.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct ResourceText {
  const char* unit;     // module the text belongs to, e.g. "uCliOptions"
  const char* ident;    // identifier within the module, e.g. "scliunknownoption"
  const char* english;  // the English text, UTF-8
};

// Declares a resource text constant of a module.
#define DIGESTOR_RESOURCESTRING(name, unit_name, text) \
  inline constexpr ResourceText name { unit_name, #name, text }

// Every module lists its resource texts here so that tools (the translation template,
// tests, the catalogue passes) can see all of them. Idempotent.
void RegisterResourceStrings(std::initializer_list<const ResourceText*> texts);
std::vector<const ResourceText*> RegisteredResourceStrings();

// "<unit>.<ident>" with ASCII letters in lower case, e.g. "uclioptions.scliunknownoption".
std::string ResourceTextKey(const ResourceText& text);

// Answers the translation of an identifier with its English text; false when it has none.
using TranslationLookup =
    std::function<bool(std::string_view identifier, std::string_view english, std::string* translation)>;
// Sets the lookup every later Translated() asks; an empty one leaves every text English.
// Meant for start-up, but safe to call while other threads read texts.
void SetResourceTranslationLookup(TranslationLookup lookup);

// The current value of a resource text: its usable translation, or the English text.
std::string Translated(const ResourceText& text);
// The translation of english for identifier when the lookup has a usable one (see above),
// else english.
std::string TranslatedText(std::string_view identifier, std::string_view english);

// Substitutes the placeholders %s and %d of pattern, left to right, by args. "%%" is a
// literal percent sign. A placeholder without an argument becomes empty and surplus
// arguments are dropped. Never uses printf: pattern may be a translation.
std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> args);
// The %s / %d placeholders of pattern, in order ("sd" for "%s ... %d").
std::string PlaceholderSequence(std::string_view pattern);
// True when translation is not empty and carries the same %s/%d placeholders in the same
// order, and the same set of %1..%99 markers (also written %L1), as english.
bool KeepsPlaceholders(std::string_view english, std::string_view translation);
