/*
 * Turns a resource text into the string to show. Translated builds the key, TranslatedText asks
 * the current lookup, and the answer is used only if KeepsPlaceholders accepts it; otherwise the
 * English text is returned. FillPlaceholders is the separate last step that puts in the arguments.
 * The lookup and the list of registered texts are function-local statics, each with its own lock,
 * so they exist from their first use, even when another file registers its texts during static
 * initialization.
 */
#include "resource_text.h"

#include "ascii.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace {

struct LookupSlot {
  std::shared_mutex lock;
  std::shared_ptr<const TranslationLookup> lookup;
};

LookupSlot& Slot() {
  static LookupSlot slot;
  return slot;
}

struct Registry {
  std::mutex lock;
  std::vector<const ResourceText*> texts;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Copies the pointer under the shared lock, so the caller runs the lookup with no lock held and a
// replacement made meanwhile cannot destroy it.
std::shared_ptr<const TranslationLookup> CurrentLookup() {
  LookupSlot& slot = Slot();
  std::shared_lock guard(slot.lock);
  return slot.lookup;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The markers %1..%99 (also %L1, counted as %1) of a text, sorted: their order may
// change in a translation, their set may not.
std::vector<std::string> NumberedMarkers(std::string_view text) {
  std::vector<std::string> markers;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] != '%') continue;
    std::size_t j = i + 1;
    // In "%L1" j steps from the L to the 1, so the marker is stored as "%1"; an L with no digit
    // after it makes no marker.
    if (j + 1 < n && text[j] == 'L' && IsDigit(text[j + 1])) ++j;
    if (j >= n || !IsDigit(text[j])) continue;
    std::size_t end = j + 1;
    // Two digits at most: "%123" yields "%12", and the 3 is plain text.
    if (end < n && IsDigit(text[end])) ++end;
    std::string marker(1, '%');
    marker.append(text.substr(j, end - j));
    markers.push_back(std::move(marker));
    i = end - 1;
  }
  std::sort(markers.begin(), markers.end());
  return markers;
}

}  // namespace

void RegisterResourceStrings(std::initializer_list<const ResourceText*> texts) {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  // Duplicates are told by address, not by content.
  for (const ResourceText* text : texts)
    if (std::find(registry.texts.begin(), registry.texts.end(), text) == registry.texts.end())
      registry.texts.push_back(text);
}

std::vector<const ResourceText*> RegisteredResourceStrings() {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  return registry.texts;
}

std::string ResourceTextKey(const ResourceText& text) {
  std::string key = AsciiLowered(text.unit);
  key.append(1, '.').append(AsciiLowered(text.ident));
  return key;
}

void SetResourceTranslationLookup(TranslationLookup lookup) {
  std::shared_ptr<const TranslationLookup> next;
  // An empty function leaves next null, which TranslatedText takes as having no translation.
  if (lookup) next = std::make_shared<const TranslationLookup>(std::move(lookup));
  LookupSlot& slot = Slot();
  std::unique_lock guard(slot.lock);
  slot.lookup.swap(next);
  // The one replaced is freed once the guard is gone and no reader holds it.
}

std::string TranslatedText(std::string_view identifier, std::string_view english) {
  const std::shared_ptr<const TranslationLookup> lookup = CurrentLookup();
  std::string translation;
  if (lookup && (*lookup)(identifier, english, &translation) && KeepsPlaceholders(english, translation))
    return translation;
  return std::string(english);
}

std::string Translated(const ResourceText& text) { return TranslatedText(ResourceTextKey(text), text.english); }

std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string result;
  result.reserve(pattern.size() + 32);
  auto arg = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size()) {
      const char next = pattern[i + 1];
      if (next == '%') {
        result += '%';
        ++i;
        continue;
      }
      if (next == 's' || next == 'd') {
        // The argument is appended without being scanned, so a "%s" inside a file name stays as it
        // is.
        if (arg != args.end()) result += *arg++;
        ++i;
        continue;
      }
    }
    result += c;
  }
  return result;
}

std::string PlaceholderSequence(std::string_view pattern) {
  std::string sequence;
  // Has to step through the pattern as FillPlaceholders does: "%%s" gives an empty sequence, since
  // the s is plain text there.
  for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    const char next = pattern[i + 1];
    if (next == 's' || next == 'd') sequence += next;
    ++i;  // "%%" and "%x" both consume the next character
  }
  return sequence;
}

// The sorted marker lists keep repeats, so "%1 %1" does not match "%1".
bool KeepsPlaceholders(std::string_view english, std::string_view translation) {
  return !translation.empty() && PlaceholderSequence(english) == PlaceholderSequence(translation) &&
         NumberedMarkers(english) == NumberedMarkers(translation);
}
