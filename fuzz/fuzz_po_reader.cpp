// Fuzz target for the window's view of the PO catalogue and the language list's header reader: any bytes a PO file
// may hold are read without a crash, a hang or a memory error, and every answer of the
// reader comes from an entry it read.
#include "languages.h"
#include "po_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const QByteArray Bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));

  POFile Po;
  Po.LoadFromData(Bytes);
  for (const POEntry& E : Po.Entries()) {
    QString T;
    const bool Found = Po.FindTranslation(E.identifier, E.original, T);
    if (E.Usable() && !Found) std::abort();  // a usable entry always answers
    if (Found && T.isEmpty()) std::abort();  // and never with an empty text
  }
  (void)Po.Translate(QStringLiteral("fMain.sstatusfinished"), QStringLiteral("Finished"));
  (void)Po.Header();

  QStringList Lines;
  (void)ReadPOHeaderFromData(Bytes, Lines);
  (void)UnescapePOString(QString::fromUtf8(Bytes));
  QByteArray Unescaped;
  (void)UnescapePOLiteral(Bytes, Unescaped);
  return 0;
}
