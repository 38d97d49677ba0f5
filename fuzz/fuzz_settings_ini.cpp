// Any bytes as a settings file: reading must not fail, and what the program then writes
// it must read back to the very same file.
#include "ini_file.h"
#include "settings.h"
#include "streams.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray SaveLoaded(const QByteArray& Content) {
  AppSettings S;
  MemoryStream In(Content.toStdString());
  S.LoadFromStream(In);
  MemoryStream Out;
  S.SaveToStream(Out);
  return QByteArray::fromStdString(Out.Data());
}

void Check(bool Holds, const char* What) {
  if (Holds) return;
  std::fprintf(stderr, "broken: %s\n", What);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const QByteArray Content(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));

  const QByteArray Saved = SaveLoaded(Content);
  Check(!Saved.startsWith("\xEF\xBB\xBF"), "a saved file has no byte-order mark");
  Check(Saved.endsWith("\r\n"), "the last line ends with CR LF");
  Check(SaveLoaded(Saved) == Saved, "a saved file reads back to itself");

  // The reader alone: whatever it kept, written and read again, stays as it is.
  IniFile Ini;
  Ini.Parse(Content);
  const QByteArray Once = Ini.ToBytes();
  IniFile Again;
  Again.Parse(Once);
  Check(Again.ToBytes() == Once, "parsed content writes back unchanged");
  return 0;
}
