// Fuzz target for the PO catalogue, the one PO reader of both programs: any bytes a PO
// file may hold are read without a crash, a hang or a memory error, a usable entry always
// answers with its translation, and the window's view of it (POFile, in QStrings) holds
// the same entries and gives the same answers for every entry's identifier and English
// text.
#include "po_catalogue.h"
#include "po_file.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// A text as POFile is asked it: a leading byte order mark stays a character.
QString Query(std::string_view text) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  return decoder.decode(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

void Same(const PoCatalogue& po, const POFile& qt, std::string_view identifier, std::string_view english) {
  std::string text;
  const bool found = po.FindTranslation(identifier, english, &text);
  QString qt_text;
  if (found != qt.FindTranslation(Query(identifier), Query(english), qt_text)) std::abort();
  if (found && qt_text.toUtf8() != QByteArray(text.data(), static_cast<qsizetype>(text.size()))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  PoCatalogue po;
  po.LoadFromData(bytes);
  POFile qt;
  qt.LoadFromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));

  if (po.entries().size() != qt.Entries().size() || po.usable_count() != static_cast<std::size_t>(qt.UsableCount()))
    std::abort();
  for (std::size_t i = 0; i < po.entries().size(); ++i) {
    const CatalogueEntry& e = po.entries()[i];
    std::string text;
    const bool found = po.FindTranslation(e.identifier, e.original, &text);
    if (e.Usable() && !found) std::abort();   // a usable entry always answers
    if (found && text.empty()) std::abort();  // and never with an empty text
    if (e.Usable() != qt.Entries()[i].Usable()) std::abort();
    Same(po, qt, e.identifier, e.original);
    Same(po, qt, "", e.original);
    Same(po, qt, e.identifier, "");
  }
  Same(po, qt, "fMain.sstatusfinished", "Finished");
  std::string unescaped;
  (void)DecodePoLiteral(bytes, &unescaped);
  (void)IsWellFormedUtf8(bytes);
  return 0;
}
