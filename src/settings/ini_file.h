// The INI dialect of the settings file, read and written by the program itself (a general
// settings library would quote and escape values and change the format).
//
// Written form: UTF-8 without byte-order mark; "[Section]" lines, one "Key=Value" line per
// key without blanks around "="; CR LF after every line; one empty line between two
// sections; sections and keys in the order they were first written.
//
// Read form: a leading UTF-8 byte-order mark is skipped; lines end in CR LF, LF or CR;
// blanks (and other control characters) around lines, names and values are ignored;
// section and key names match without regard to ASCII letter case; lines that are neither
// a section header nor hold "=" are ignored, as are keys before the first section. A
// repeated section continues the first one, and of repeated keys the first counts. A
// final backslash is an ordinary character (lines are never joined).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

class Stream;

class IniFile {
 public:
  void Clear();
  void Parse(const QByteArray& content);
  // Parses the rest of Stream.
  void LoadFromStream(Stream& stream);

  QByteArray ToBytes() const;
  // Writes the whole content in one piece.
  void SaveToStream(Stream& stream) const;

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  // The value, which may be empty; Default when the key is missing.
  QString ReadString(const QString& section, const QString& key, const QString& Default) const;
  // True exactly when the value's first character is "1"; Default when the value is empty
  // or the key is missing.
  bool ReadBool(const QString& section, const QString& key, bool Default) const;

  // Sets the value of an existing key in place or appends the key (and its section). A
  // value is one line: a line break in it is written as a blank.
  void WriteString(const QString& section, const QString& key, const QString& value);
  // "1" or "0".
  void WriteBool(const QString& section, const QString& key, bool value);

 private:
  struct IniEntry {
    QString key;
    QString value;
  };
  struct IniSection {
    QString name;
    std::vector<IniEntry> entries;
    QHash<QString, std::size_t> index;  // folded key -> first entry
  };
  const IniEntry* Find(const QString& section, const QString& key) const;
  IniSection& SectionFor(const QString& name);

  std::vector<IniSection> sections_;
  QHash<QString, std::size_t> index_;  // folded section name -> section
};
