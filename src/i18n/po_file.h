// The window's view of a gettext PO file: the catalogue of po_catalogue.h, which reads the
// file and answers every lookup, with its texts as QStrings for the window's translators
// (translation_kit.h), the language list and the tests of the shipped translations.
//
// An entry's identifier is its msgctxt when it has one, otherwise the first word of its
// first "#:" reference comment; the program writes both (see Languages/TRANSLATING.md).
// Identifiers are matched without regard to letter case.
//
// A PO file is outside input: whatever it holds, loading never fails hard. Entries that
// are broken (an unterminated string, text outside quotes, bytes that are not UTF-8) are
// left out, the rest of the file is still used. Entries flagged "fuzzy" or "badformat",
// entries without a translation and the header are never used. Plural entries are read
// and answer with their first form; obsolete entries ("#~") are skipped.
#pragma once

#include "po_catalogue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// Files larger than this are not read at all; no translation has any business being so big.
inline constexpr qint64 kMaxPoFileSize = static_cast<qint64>(kMaxCatalogueFileSize);

struct POEntry {
  QString identifier;        // msgctxt, else the first "#:" reference; may be empty
  QString context;           // msgctxt
  QString original;          // msgid
  QString original_plural;   // msgid_plural
  QStringList translations;  // msgstr, or msgstr[0], msgstr[1], ...
  QStringList flags;         // from "#," lines, e.g. fuzzy, c-format; each byte one character
  bool fuzzy = false;
  bool bad_format = false;

  // The translation to use: msgstr / msgstr[0]; empty when there is none.
  QString Translation() const { return translations.isEmpty() ? QString() : translations.first(); }
  // Not the header, not flagged, and translated.
  bool Usable() const;
};

class POFile {
 public:
  POFile() = default;
  // Reads the file; false when it is missing, unreadable, not a file or larger than
  // MaxPoFileSize (the object is then empty and translates nothing).
  bool LoadFromFile(const QString& file_name);
  void LoadFromData(const QByteArray& data);
  void Clear();

  // The translation of the usable entry whose identifier equals Identifier (letter case
  // ignored), else of the first usable entry whose msgid equals OriginalValue, else
  // OriginalValue itself.
  QString Translate(const QString& identifier, const QString& original_value) const;
  // Like Translate, but tells whether an entry answered.
  bool FindTranslation(const QString& identifier, const QString& original_value, QString& translation) const;

  // Every well-formed entry read, the header (msgid "") included, in file order.
  const std::vector<POEntry>& Entries() const { return entries_; }
  // The header's msgstr, empty when the file has none.
  QString Header() const;
  // Number of entries Translate may answer with.
  qsizetype UsableCount() const { return static_cast<qsizetype>(catalogue_.usable_count()); }
  // The catalogue that answers.
  const PoCatalogue& Catalogue() const { return catalogue_; }

 private:
  void CopyEntries();

  PoCatalogue catalogue_;
  std::vector<POEntry> entries_;  // the catalogue's entries as QStrings
};

// Resolves the C escapes of the inside of one PO string literal (\n, \t, \r, \", \\,
// \a, \b, \f, \v, octal and \x hex). False for a backslash at the very end.
bool UnescapePOLiteral(const QByteArray& escaped, QByteArray& text);
