#include "po_file.h"

#include "path_codec.h"

#include <QStringDecoder>

namespace {

// The catalogue's texts are well-formed UTF-8; a leading byte order mark is a character
// of the text, as the file holds it.
QString FromUtf8(std::string_view text) {
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  return decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

QStringList FromUtf8(const std::vector<std::string>& texts) {
  QStringList result;
  result.reserve(static_cast<qsizetype>(texts.size()));
  for (const std::string& text : texts) result.append(FromUtf8(text));
  return result;
}

std::string ToUtf8(const QString& text) { return text.toStdString(); }

}  // namespace

bool POEntry::Usable() const { return !Original.isEmpty() && !Fuzzy && !BadFormat && !Translation().isEmpty(); }

bool UnescapePOLiteral(const QByteArray& Escaped, QByteArray& Text) {
  std::string text;
  const bool ok =
      DecodePoLiteral(std::string_view(Escaped.constData(), static_cast<std::size_t>(Escaped.size())), &text);
  Text = QByteArray::fromStdString(text);
  return ok;
}

bool POFile::LoadFromFile(const QString& FileName) {
  Clear();
  const bool loaded = catalogue_.LoadFromFile(std::filesystem::path(PathToNativeString(FileName)));
  CopyEntries();
  return loaded;
}

void POFile::LoadFromData(const QByteArray& Data) {
  catalogue_.LoadFromData(std::string_view(Data.constData(), static_cast<std::size_t>(Data.size())));
  CopyEntries();
}

void POFile::Clear() {
  catalogue_.Clear();
  entries_.clear();
}

void POFile::CopyEntries() {
  entries_.clear();
  entries_.reserve(catalogue_.entries().size());
  for (const CatalogueEntry& e : catalogue_.entries()) {
    POEntry entry;
    entry.Identifier = FromUtf8(e.identifier);
    entry.Context = FromUtf8(e.context);
    entry.Original = FromUtf8(e.original);
    entry.OriginalPlural = FromUtf8(e.original_plural);
    entry.Translations = FromUtf8(e.translations);
    for (const std::string& flag : e.flags)
      entry.Flags.append(QString::fromLatin1(flag.data(), static_cast<qsizetype>(flag.size())));
    entry.Fuzzy = e.fuzzy;
    entry.BadFormat = e.bad_format;
    entries_.push_back(std::move(entry));
  }
}

bool POFile::FindTranslation(const QString& Identifier, const QString& OriginalValue, QString& Translation) const {
  std::string text;
  if (!catalogue_.FindTranslation(ToUtf8(Identifier), ToUtf8(OriginalValue), &text)) return false;
  Translation = FromUtf8(text);
  return true;
}

QString POFile::Translate(const QString& Identifier, const QString& OriginalValue) const {
  QString T;
  return FindTranslation(Identifier, OriginalValue, T) ? T : OriginalValue;
}

QString POFile::Header() const {
  for (const POEntry& E : entries_)
    if (E.Original.isEmpty() && E.Context.isEmpty()) return E.Translation();
  return QString();
}
