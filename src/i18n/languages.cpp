/*
 * Finds the PO files of a folder, reads the header of each and keeps the results as a sorted list
 * of languages. LoadLanguages drives this: a file name gives the code, ReadPOHeader gives the
 * header's lines, and ReadLanguageInfo copies the known fields from them. Files without a code or
 * a readable header are left out. The parser stops at the end of the header, so the translations
 * themselves are not examined here. Lookups by code and captions then work on the loaded list.
 */
#include "languages.h"

#include "po_file.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <utility>

namespace {

// An empty folder stays empty, so that appending a name gives a relative path and not one at the
// root.
QString WithDelimiter(const QString& folder) {
  return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString FileNamePart(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

// The extension of the file-name part, with its dot; empty without one.
QString ExtractFileExt(const QString& path) {
  // Only the file-name part is searched, so a dot in a folder name is not taken for an extension:
  // "a.b/file" has none.
  const QString name = FileNamePart(path);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot);
}

QString StripFileExt(const QString& path) {
  const QString ext = ExtractFileExt(path);
  return path.left(path.size() - ext.size());
}

bool IsControlOrSpace(QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }

// Control characters are trimmed as well as spaces, which removes the CR LF that UnescapePOString
// makes of the \n ending a header line.
QString TrimControls(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && IsControlOrSpace(s[b])) ++b;
  while (e > b && IsControlOrSpace(s[e - 1])) --e;
  return s.mid(b, e - b);
}

// The plain files of Folder whose names end in Suffix (letter case ignored), by name.
QStringList FilesEndingWith(const QString& folder, const QString& suffix) {
  QStringList result;
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  const QStringList names =
      dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);  // no FIFOs or devices
  for (const QString& name : names)
    if (name.endsWith(suffix, Qt::CaseInsensitive)) result.append(WithDelimiter(folder) + name);
  return result;
}

bool IsSpecialCode(const QString& code) {
  return code.compare(QLatin1String(kAutomaticLanguageCode), Qt::CaseInsensitive) == 0 ||
         code.compare(QLatin1String(kDefaultLanguageCode), Qt::CaseInsensitive) == 0;
}

}  // namespace

LanguageList::~LanguageList() = default;

LanguageList& Languages() {
  // One list is shared by the whole process; it is created at the first call.
  static LanguageList l;
  return l;
}

void LanguageList::LoadLanguages(const QString& languages_folder, const QString& flags_folder) {
  items.clear();
  QStringList files;
  FindLanguageFiles(languages_folder, files);
  for (const QString& file : files) {
    LanguageInfo info;
    if (!ReadLanguageInfo(file, info)) continue;
    if (!info.country.isEmpty()) info.flag_file_name = GetFlagFileName(flags_folder, info.country);
    items.push_back(std::move(info));
  }
  SortLanguages();
}

void LanguageList::SortLanguages() {
  if (items.size() < 2) return;
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Equal language names are ordered by country name and then by code, so two Portuguese entries
  // stand as Brazil, Portugal. The result must be false for equal entries, as std::sort requires a
  // strict ordering.
  std::sort(items.begin(), items.end(), [&collator](const LanguageInfo& a, const LanguageInfo& b) {
    int c = collator.compare(a.language_name, b.language_name);
    if (c == 0) c = collator.compare(a.country_name, b.country_name);
    if (c == 0) c = collator.compare(a.code, b.code);
    return c < 0;
  });
}

bool LanguageList::GetLanguageInfo(const QString& code, LanguageInfo& info) const {
  // The automatic and default codes stand for a choice, not for a catalogue entry, so they are
  // refused even if a file should carry such a code.
  if (IsSpecialCode(code)) return false;
  for (const LanguageInfo& i : items) {
    if (i.code.compare(code, Qt::CaseInsensitive) == 0) {
      info = i;
      return true;
    }
  }
  return false;
}

QString GetLanguageCaption(const LanguageInfo& info) {
  // The code in brackets, such as "[de]", stands in for a missing name; with both names the
  // caption reads "German - Deutsch".
  if (info.language_name.isEmpty()) return QLatin1Char('[') + info.code + QLatin1Char(']');
  if (info.language_name_native.isEmpty()) return info.language_name;
  return info.language_name + QLatin1String(" - ") + info.language_name_native;
}

bool ReadLanguageInfo(const QString& file_name, LanguageInfo& info) {
  // The reset clears the fields of an earlier use, since a header need not contain each of them.
  // After a false result the info may be partly filled.
  info = LanguageInfo();
  info.po_file_name = file_name;
  info.code = LanguageCodeFromFileName(file_name);
  if (info.code.isEmpty()) return false;
  QStringList lines;
  if (!ReadPOHeader(file_name, lines)) return false;
  // The colon is part of each prefix, so "X-Language-Name:" does not match a line for
  // "X-Language-Name-Native:" and the order of the table does not matter. If a field occurs twice,
  // the later line wins.
  const std::pair<const char*, QString LanguageInfo::*> fields[] = {
      {"Language:", &LanguageInfo::language},
      {"X-Language-Name:", &LanguageInfo::language_name},
      {"X-Language-Name-Native:", &LanguageInfo::language_name_native},
      {"X-Country:", &LanguageInfo::country},
      {"X-Country-Name:", &LanguageInfo::country_name},
      {"X-Translators:", &LanguageInfo::translators},
  };
  for (const QString& line : lines) {
    for (const auto& [Prefix, Field] : fields) {
      const QLatin1String p(Prefix);
      if (line.startsWith(p, Qt::CaseInsensitive)) {
        info.*Field = TrimControls(line.mid(p.size()));
        break;
      }
    }
  }
  return true;
}

bool ReadPOHeader(const QString& file_name, QStringList& lines) {
  lines.clear();
  QFile f(file_name);
  if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxPoFileSize) return false;
  // The read has the same limit as the size test, so a file that grows in between cannot exceed
  // it.
  return ReadPOHeaderFromData(f.read(kMaxPoFileSize), lines);
}

bool ReadPOHeaderFromData(const QByteArray& data, QStringList& lines) {
  lines.clear();
  const QString text = QString::fromUtf8(data);
  // The header is the entry with an empty msgid. The states wait for that msgid, then for its
  // msgstr, then collect the quoted lines that follow.
  enum { BeforeHeader, HeaderId, HeaderText } state = BeforeHeader;
  bool result = false;
  // A byte order mark is stepped over, as it would keep the first line from matching "msgid".
  qsizetype pos = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
  const qsizetype n = text.size();
  while (pos < n) {  // a line ends at CR, LF or CR LF
    qsizetype end = pos;
    while (end < n && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n')) ++end;
    const QString line = text.mid(pos, end - pos);
    pos = end;
    if (pos < n && text[pos] == QLatin1Char('\r')) ++pos;
    if (pos < n && text[pos] == QLatin1Char('\n')) ++pos;
    switch (state) {
      case BeforeHeader:
        if (line.startsWith(QLatin1String("msgid \"\""))) state = HeaderId;
        break;
      case HeaderId:
        if (line.startsWith(QLatin1String("msgstr \""))) {
          state = HeaderText;
          result = true;
          // The opening msgstr and its quote take 8 characters and the closing quote one more: a
          // line msgstr "ab" has 11 characters, so 11 - 9 = 2 are taken from position 8.
          lines.append(UnescapePOString(line.mid(8, line.size() - 9)));
        }
        break;
      case HeaderText:
        // The first line without a leading quote, an empty one included, ends the header and the
        // parsing.
        if (!line.startsWith(QLatin1Char('"'))) return result;
        lines.append(UnescapePOString(line.mid(1, line.size() - 2)));
        break;
    }
  }
  // Reached at the end of the data: true if the header ran to the last line, false if no msgstr of
  // an empty msgid was found.
  return result;
}

QString UnescapePOString(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('\\')) {
      result += c;
      continue;
    }
    // The increment steps to the escaped character, so in \\n the second backslash is used up and
    // the n stays a plain letter.
    if (++i >= text.size()) break;  // a backslash at the very end is dropped
    const QChar d = text[i];
    if (d == QLatin1Char('n'))
      result += QLatin1String("\r\n");
    else if (d == QLatin1Char('t'))
      result += QLatin1Char('\t');
    else
      result += d;  // \" \\ and any other character
  }
  return result;
}

QString LanguageCodeFromFileName(const QString& file_name) {
  if (ExtractFileExt(file_name).compare(QLatin1String(".po"), Qt::CaseInsensitive) != 0) return QString();
  // The code is the second extension: "digestor.de.po" is stripped to "digestor.de", whose
  // extension ".de" gives "de". A plain "de.po" has no second extension and gives an empty code.
  return ExtractFileExt(StripFileExt(file_name)).mid(1);
}

QString GetFlagFileName(const QString& flags_folder, const QString& country) {
  QString lower = country;
  // Only A to Z are lowered, so "DE" leads to "de.png" and other letters stay as they are.
  for (QChar& c : lower)
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
  return WithDelimiter(flags_folder) + lower + QLatin1String(".png");
}

void FindLanguageFiles(const QString& folder, QStringList& files) {
  files.append(FilesEndingWith(folder, QStringLiteral(".po")));
}

bool FindLanguageFile(const QString& folder, const QString& code, QString& file_name) {
  // The dot before the code makes it match as a whole: "de" finds "digestor.de.po" but neither
  // "digestor.nde.po" nor "digestor.de_AT.po". Of several matches the first in the sorted list is
  // taken.
  const QStringList found = FilesEndingWith(folder, QLatin1Char('.') + code + QLatin1String(".po"));
  file_name = found.isEmpty() ? QString() : found.first();
  return !found.isEmpty();
}

QString ExtractLanguageBase(const QString& code) {
  const qsizetype p = code.indexOf(QLatin1Char('_'));
  // "pt_BR" gives "pt", but a code without an underscore gives an empty string, not the code
  // itself, so callers must expect an empty base.
  return p < 0 ? QString() : code.left(p);
}
