/*
 * Turns the registered window texts and resource strings into the text of a PO template. Both
 * lists are reduced to identifier and English text, with one shared set dropping repeated
 * identifiers, then sorted separately and written after a fixed header, windows first. Each entry
 * is built from escaped keyword lines, and the file is written only once the whole text exists.
 */
#include "translation_template.h"

#include <QSaveFile>
#include <QSet>
#include <algorithm>

namespace {

struct TemplateEntry {
  QString identifier;
  QString english;
};

// One keyword line, or an empty first line and one line per text line when the text
// has inner line breaks (easier to translate).
QString Keyword(const char* word, const QString& text) {
  const QString w = QString::fromLatin1(word);
  const qsizetype Break = text.indexOf(QLatin1Char('\n'));
  // A line break at the very end does not count as an inner one, so "Done\n" stays on one line.
  if (Break < 0 || Break == text.size() - 1)
    return w + QLatin1String(" \"") + EscapePOString(text) + QLatin1String("\"\n");
  QString result = w + QLatin1String(" \"\"\n");
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    // Each piece keeps its own line break: "a\nb" is written as an empty string, then "a\n", then
    // "b". PO readers join adjacent strings, so the text is unchanged.
    end = end < 0 ? text.size() : end + 1;
    result += QLatin1Char('"') + EscapePOString(text.mid(start, end - start)) + QLatin1String("\"\n");
    start = end;
  }
  return result;
}

QString Entry(const TemplateEntry& e) {
  QString r = QLatin1String("#: ") + e.identifier + QLatin1Char('\n');
  // Lets PO tools check the placeholders of the translation; texts without any get no flag.
  if (!PlaceholderSignature(e.english).isEmpty()) r += QLatin1String("#, c-format\n");
  // The context keeps entries apart that have the same English text but different identifiers.
  r += Keyword("msgctxt", e.identifier);
  r += Keyword("msgid", e.english);
  r += QLatin1String("msgstr \"\"\n");
  return r;
}

void SortByIdentifier(std::vector<TemplateEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const TemplateEntry& a, const TemplateEntry& b) {
    return a.identifier.compare(b.identifier, Qt::CaseInsensitive) < 0;
  });
}

}  // namespace

QString ResourceStringIdentifier(const ResourceText& s) {
  return QString::fromLatin1(s.unit) + QLatin1Char('.') + QString::fromLatin1(s.ident);
}

QString EscapePOString(const QString& text) {
  QString r;
  r.reserve(text.size() + 8);
  for (const QChar c : text) {
    // Works character by character on the source, so a backslash added by one escape is never
    // escaped again.
    switch (c.unicode()) {
      case '\\': r += QLatin1String("\\\\"); break;
      case '"': r += QLatin1String("\\\""); break;
      case '\n': r += QLatin1String("\\n"); break;
      case '\r': r += QLatin1String("\\r"); break;
      case '\t': r += QLatin1String("\\t"); break;
      default:
        // Other control characters become three octal digits, 0x1B for example "\033". The fixed
        // width keeps a digit that follows in the text from being read as part of the escape.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
          r += QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QLatin1Char('0'));
        else
          r += c;
    }
  }
  return r;
}

QString BuildTranslationTemplate() {
  return BuildTranslationTemplate(RegisteredResourceStrings(), RegisteredWindowTexts());
}

QString BuildTranslationTemplate(const std::vector<const ResourceText*>& strings,
                                 const std::vector<WindowTextEntry>& window_texts) {
  std::vector<TemplateEntry> windows, resources;
  QSet<QString> seen;  // identifiers, lower-cased: each once
  // Window texts are taken first, so a resource string with the same identifier, ignoring case, is
  // left out.
  for (const WindowTextEntry& w : window_texts)
    if (!seen.contains(w.identifier.toLower())) {
      seen.insert(w.identifier.toLower());
      windows.push_back({w.identifier, w.english});
    }
  for (const ResourceText* s : strings) {
    const QString id = ResourceStringIdentifier(*s);
    if (seen.contains(id.toLower())) continue;
    seen.insert(id.toLower());
    resources.push_back({id, QString::fromUtf8(s->english)});
  }
  SortByIdentifier(windows);
  SortByIdentifier(resources);

  // The entry with the empty msgid is the PO header. It declares UTF-8, which must agree with the
  // encoding WriteTranslationTemplate uses.
  QString pot = QStringLiteral(
      "# Translation template of Digestor, generated from the program (digestor --write-pot).\n"
      "# Copy it to digestor.<code>.po, for example digestor.de.po, and see TRANSLATING.md.\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Project-Id-Version: Digestor\\n\"\n"
      "\"MIME-Version: 1.0\\n\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\"Content-Transfer-Encoding: 8bit\\n\"\n"
      "\"Language: \\n\"\n"
      "\"X-Language-Name: \\n\"\n"
      "\"X-Language-Name-Native: \\n\"\n"
      "\"X-Country: \\n\"\n"
      "\"X-Country-Name: \\n\"\n"
      "\"X-Translators: \\n\"\n");
  for (const auto* group : {&windows, &resources})
    for (const TemplateEntry& e : *group) pot += QLatin1Char('\n') + Entry(e);
  return pot;
}

bool WriteTranslationTemplate(const QString& file_name) {
  // QSaveFile writes to a temporary file and replaces the target only on commit. After a short
  // write commit is not reached, and an existing template stays as it was.
  QSaveFile f(file_name);
  if (!f.open(QIODevice::WriteOnly)) return false;
  const QByteArray data = BuildTranslationTemplate().toUtf8();
  return f.write(data) == data.size() && f.commit();
}
