// A gettext PO file held in memory, in standard C++ over UTF-8 bytes, answering
// Translate(identifier, English text): the one PO reader of both programs. The window's
// translators see it through POFile (po_file.h), which gives its texts as QStrings.
//
// An entry's identifier is its msgctxt when it has one, otherwise the first word of its
// first "#:" reference comment; the program writes both (see Languages/TRANSLATING.md).
// Identifiers are matched without regard to letter case, lower-cased as QString::toLower
// does it (lower_case_table.inc).
//
// A PO file is outside input: whatever it holds, loading never fails hard. Entries that
// are broken (an unterminated string, text outside quotes, bytes that are not UTF-8) are
// left out, the rest of the file is still used. Entries flagged "fuzzy" or "badformat",
// entries without a translation and the header are never used. Plural entries are read
// and answer with their first form; obsolete entries ("#~") are skipped.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Files larger than this are not read at all; no translation has any business being so big.
inline constexpr std::size_t kMaxCatalogueFileSize = 16 * 1024 * 1024;

struct CatalogueEntry {
  std::string identifier;                 // msgctxt, else the first "#:" reference; may be empty
  std::string context;                    // msgctxt
  std::string original;                   // msgid
  std::string original_plural;            // msgid_plural
  std::vector<std::string> translations;  // msgstr, or msgstr[0], msgstr[1], ...
  std::vector<std::string> flags;         // from "#," lines, e.g. fuzzy, c-format
  bool fuzzy = false;
  bool bad_format = false;

  // The translation to use: msgstr / msgstr[0]; empty when there is none.
  std::string_view Translation() const {
    return translations.empty() ? std::string_view() : std::string_view(translations.front());
  }
  // Not the header, not flagged, and translated.
  bool Usable() const { return !original.empty() && !fuzzy && !bad_format && !Translation().empty(); }
};

class PoCatalogue {
 public:
  // Reads the file; false when it is missing, unreadable, not a file or larger than
  // kMaxCatalogueFileSize (the catalogue is then empty and translates nothing).
  bool LoadFromFile(const std::filesystem::path& file_name);
  void LoadFromData(std::string_view data);
  void Clear();

  // The translation of the usable entry whose identifier equals identifier (letter case
  // ignored), else of the first usable entry whose msgid equals english, else english
  // itself.
  std::string Translate(std::string_view identifier, std::string_view english) const;
  // Like Translate, but tells whether an entry answered; translation is only set then.
  bool FindTranslation(std::string_view identifier, std::string_view english, std::string* translation) const;

  // Every well-formed entry read, the header (msgid "") included, in file order.
  const std::vector<CatalogueEntry>& entries() const { return entries_; }
  // Number of entries Translate may answer with.
  std::size_t usable_count() const { return usable_; }

 private:
  void BuildIndex();

  std::vector<CatalogueEntry> entries_;
  std::unordered_map<std::string, std::size_t> by_identifier_;  // folded identifier -> entry
  std::unordered_map<std::string, std::size_t> by_original_;    // msgid -> entry
  std::size_t usable_ = 0;
};

// Resolves the C escapes of the inside of one PO string literal (\n, \t, \r, \", \\,
// \a, \b, \f, \v, octal and \x hex). False for a backslash at the very end.
bool DecodePoLiteral(std::string_view escaped, std::string* text);
// True when text is well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF, no sequence cut off).
bool IsWellFormedUtf8(std::string_view text);
// The identifier as the catalogue compares it: every letter in lower case, as
// QString::toLower gives it; bytes that are not UTF-8 stay as they are.
std::string FoldIdentifier(std::string_view identifier);
