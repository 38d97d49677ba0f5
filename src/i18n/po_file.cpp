/*
 * Wraps a PoCatalogue for callers that work with QString. Loading goes to the catalogue, whose
 * entries are then copied as QStrings for listing and for the header, while lookups convert their
 * arguments to UTF-8 and ask the catalogue itself. The copy therefore has to be renewed after each
 * change of the catalogue.
 */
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

bool POEntry::Usable() const { return !original.isEmpty() && !fuzzy && !bad_format && !Translation().isEmpty(); }

bool UnescapePOLiteral(const QByteArray& escaped, QByteArray& text) {
  std::string decoded;
  const bool ok =
      DecodePoLiteral(std::string_view(escaped.constData(), static_cast<std::size_t>(escaped.size())), &decoded);
  // Set on failure too, with the part decoded before the fault.
  text = QByteArray::fromStdString(decoded);
  return ok;
}

bool POFile::LoadFromFile(const QString& file_name) {
  Clear();
  const bool loaded = catalogue_.LoadFromFile(std::filesystem::path(PathToNativeString(file_name)));
  // Runs after a failed load as well; the catalogue is empty then, and so is the copy.
  CopyEntries();
  return loaded;
}

void POFile::LoadFromData(const QByteArray& data) {
  catalogue_.LoadFromData(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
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
    entry.identifier = FromUtf8(e.identifier);
    entry.context = FromUtf8(e.context);
    entry.original = FromUtf8(e.original);
    entry.original_plural = FromUtf8(e.original_plural);
    entry.translations = FromUtf8(e.translations);
    // The catalogue checks the other texts for valid UTF-8 but not the flags, so Latin-1 is used,
    // which has a character for every byte value.
    for (const std::string& flag : e.flags)
      entry.flags.append(QString::fromLatin1(flag.data(), static_cast<qsizetype>(flag.size())));
    entry.fuzzy = e.fuzzy;
    entry.bad_format = e.bad_format;
    entries_.push_back(std::move(entry));
  }
}

bool POFile::FindTranslation(const QString& identifier, const QString& original_value, QString& translation) const {
  std::string text;
  // On a miss translation keeps the value the caller gave it.
  if (!catalogue_.FindTranslation(ToUtf8(identifier), ToUtf8(original_value), &text)) return false;
  translation = FromUtf8(text);
  return true;
}

QString POFile::Translate(const QString& identifier, const QString& original_value) const {
  QString t;
  return FindTranslation(identifier, original_value, t) ? t : original_value;
}

QString POFile::Header() const {
  // An entry with an empty msgid but a context is not the header. Flags are not looked at, so a
  // header marked fuzzy is still returned.
  for (const POEntry& e : entries_)
    if (e.original.isEmpty() && e.context.isEmpty()) return e.Translation();
  return QString();
}
