/*
 * Holds an INI text in memory as a vector of sections, each with a vector of entries, and turns it
 * back into text in the same order. Beside each vector a hash maps folded names to positions, so
 * lookups ignore ASCII case while the vectors keep order and spelling. Parse empties the object
 * and fills it line by line. Reading goes through Find, which adds nothing, whereas SectionFor,
 * used by Parse and WriteString, creates a section it does not find.
 */
#include "ini_file.h"

#include "streams.h"

namespace {

// ASCII letters folded; everything else as it is, so that no other character can stand
// in for a letter of a name.
QString Fold(const QString& name) {
  QString result = name;
  for (QChar& c : result)
    if (c.unicode() >= u'A' && c.unicode() <= u'Z') c = QChar(static_cast<char16_t>(c.unicode() + 32));
  return result;
}

// Tab, line breaks and the zero character count as well; a no-break space (U+00A0) does not.
bool IsBlank(QChar c) { return c.unicode() <= u' '; }

QString Trim(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.mid(first, last - first);
}

// A line break left in a value would end its line on saving, and the next Parse would take the
// rest for a line of its own. CR LF gives two blanks.
QString OneLine(const QString& value) {
  QString result = value;
  for (QChar& c : result)
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  return result;
}

}  // namespace

void IniFile::Clear() {
  sections_.clear();
  index_.clear();
}

// The reference points into sections_ and holds only until another section is appended, since the
// vector may then move its elements.
IniFile::IniSection& IniFile::SectionFor(const QString& name) {
  const QString key = Fold(name);
  auto it = index_.constFind(key);
  if (it != index_.constEnd()) return sections_[*it];
  // The size before push_back is the position the new section gets.
  index_.insert(key, sections_.size());
  sections_.push_back({name, {}, {}});
  return sections_.back();
}

void IniFile::Parse(const QByteArray& content) {
  Clear();
  QByteArray bytes = content;
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  const QString text = QString::fromUtf8(bytes);
  IniSection* current = nullptr;
  qsizetype line_start = 0;
  while (line_start <= text.size()) {
    qsizetype line_end = line_start;
    while (line_end < text.size() && text[line_end] != QLatin1Char('\r') && text[line_end] != QLatin1Char('\n'))
      ++line_end;
    const QString line = Trim(text.mid(line_start, line_end - line_start));
    // CR LF is one line end.
    line_start = line_end + 1;
    // For "a\r\nb" line_end is 1, so line_start goes to 2 and then to 3.
    if (line_end + 1 < text.size() && text[line_end] == QLatin1Char('\r') && text[line_end + 1] == QLatin1Char('\n'))
      ++line_start;

    // Tested before the "=", so "[a=b]" opens a section named "a=b".
    if (line.size() >= 2 && line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      current = &SectionFor(Trim(line.mid(1, line.size() - 2)));
      continue;
    }
    // The first "=" divides: "a=b=c" gives key "a" and value "b=c".
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || current == nullptr) continue;
    const QString key = Trim(line.left(eq));
    if (key.isEmpty()) continue;
    const QString folded = Fold(key);
    if (current->index.contains(folded)) continue;
    current->index.insert(folded, current->entries.size());
    current->entries.push_back({key, Trim(line.mid(eq + 1))});
  }
}

void IniFile::LoadFromStream(Stream& stream) { Parse(QByteArray::fromStdString(stream.ReadAll())); }

QByteArray IniFile::ToBytes() const {
  QString text;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    if (s > 0) text += QLatin1String("\r\n");
    text += QLatin1Char('[') + sections_[s].name + QLatin1String("]\r\n");
    for (const IniEntry& e : sections_[s].entries) text += e.key + QLatin1Char('=') + e.value + QLatin1String("\r\n");
  }
  return text.toUtf8();
}

void IniFile::SaveToStream(Stream& stream) const {
  const QByteArray bytes = ToBytes();
  stream.WriteBuffer(bytes.constData(), bytes.size());
}

// The pointer goes into an entries vector, so use it before the next write, Clear or Parse.
const IniFile::IniEntry* IniFile::Find(const QString& section, const QString& key) const {
  auto s = index_.constFind(Fold(section));
  if (s == index_.constEnd()) return nullptr;
  const IniSection& sec = sections_[*s];
  auto e = sec.index.constFind(Fold(key));
  return e == sec.index.constEnd() ? nullptr : &sec.entries[*e];
}

bool IniFile::SectionExists(const QString& section) const { return index_.contains(Fold(section)); }

bool IniFile::ValueExists(const QString& section, const QString& key) const { return Find(section, key) != nullptr; }

QString IniFile::ReadString(const QString& section, const QString& key, const QString& Default) const {
  const IniEntry* e = Find(section, key);
  return e ? e->value : Default;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool Default) const {
  const QString value = ReadString(section, key, QString());
  // An empty value has no value[0] and is sorted out first; "10" reads as true, "yes" as false.
  return value.isEmpty() ? Default : value[0] == QLatin1Char('1');
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  IniSection& sec = SectionFor(section);
  const QString folded = Fold(key);
  auto it = sec.index.constFind(folded);
  // An existing key keeps the spelling it was first stored with.
  if (it != sec.index.constEnd()) {
    sec.entries[*it].value = OneLine(value);
    return;
  }
  sec.index.insert(folded, sec.entries.size());
  sec.entries.push_back({key, OneLine(value)});
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
