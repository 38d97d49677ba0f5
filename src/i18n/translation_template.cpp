#include "translation_template.h"

#include <QSaveFile>
#include <QSet>
#include <algorithm>

namespace {

struct TemplateEntry {
  QString Identifier;
  QString English;
};

// One keyword line, or an empty first line and one line per text line when the text
// has inner line breaks (easier to translate).
QString Keyword(const char* Word, const QString& Text) {
  const QString W = QString::fromLatin1(Word);
  const qsizetype Break = Text.indexOf(QLatin1Char('\n'));
  if (Break < 0 || Break == Text.size() - 1)
    return W + QLatin1String(" \"") + EscapePOString(Text) + QLatin1String("\"\n");
  QString Result = W + QLatin1String(" \"\"\n");
  qsizetype Start = 0;
  while (Start < Text.size()) {
    qsizetype End = Text.indexOf(QLatin1Char('\n'), Start);
    End = End < 0 ? Text.size() : End + 1;
    Result += QLatin1Char('"') + EscapePOString(Text.mid(Start, End - Start)) + QLatin1String("\"\n");
    Start = End;
  }
  return Result;
}

QString Entry(const TemplateEntry& E) {
  QString R = QLatin1String("#: ") + E.Identifier + QLatin1Char('\n');
  if (!PlaceholderSignature(E.English).isEmpty()) R += QLatin1String("#, c-format\n");
  R += Keyword("msgctxt", E.Identifier);
  R += Keyword("msgid", E.English);
  R += QLatin1String("msgstr \"\"\n");
  return R;
}

void SortByIdentifier(std::vector<TemplateEntry>& Entries) {
  std::stable_sort(Entries.begin(), Entries.end(), [](const TemplateEntry& A, const TemplateEntry& B) {
    return A.Identifier.compare(B.Identifier, Qt::CaseInsensitive) < 0;
  });
}

}  // namespace

QString ResourceStringIdentifier(const ResourceText& S) {
  return QString::fromLatin1(S.unit) + QLatin1Char('.') + QString::fromLatin1(S.ident);
}

QString EscapePOString(const QString& Text) {
  QString R;
  R.reserve(Text.size() + 8);
  for (const QChar C : Text) {
    switch (C.unicode()) {
      case '\\': R += QLatin1String("\\\\"); break;
      case '"': R += QLatin1String("\\\""); break;
      case '\n': R += QLatin1String("\\n"); break;
      case '\r': R += QLatin1String("\\r"); break;
      case '\t': R += QLatin1String("\\t"); break;
      default:
        if (C.unicode() < 0x20 || C.unicode() == 0x7F)
          R += QStringLiteral("\\%1").arg(C.unicode(), 3, 8, QLatin1Char('0'));
        else
          R += C;
    }
  }
  return R;
}

QString BuildTranslationTemplate() {
  return BuildTranslationTemplate(RegisteredResourceStrings(), RegisteredWindowTexts());
}

QString BuildTranslationTemplate(const std::vector<const ResourceText*>& Strings,
                                 const std::vector<TWindowText>& WindowTexts) {
  std::vector<TemplateEntry> Windows, Resources;
  QSet<QString> Seen;  // identifiers, lower-cased: each once
  for (const TWindowText& W : WindowTexts)
    if (!Seen.contains(W.Identifier.toLower())) {
      Seen.insert(W.Identifier.toLower());
      Windows.push_back({W.Identifier, W.English});
    }
  for (const ResourceText* S : Strings) {
    const QString Id = ResourceStringIdentifier(*S);
    if (Seen.contains(Id.toLower())) continue;
    Seen.insert(Id.toLower());
    Resources.push_back({Id, QString::fromUtf8(S->english)});
  }
  SortByIdentifier(Windows);
  SortByIdentifier(Resources);

  QString Pot = QStringLiteral(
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
  for (const auto* Group : {&Windows, &Resources})
    for (const TemplateEntry& E : *Group) Pot += QLatin1Char('\n') + Entry(E);
  return Pot;
}

bool WriteTranslationTemplate(const QString& FileName) {
  QSaveFile F(FileName);
  if (!F.open(QIODevice::WriteOnly)) return false;
  const QByteArray Data = BuildTranslationTemplate().toUtf8();
  return F.write(Data) == Data.size() && F.commit();
}
