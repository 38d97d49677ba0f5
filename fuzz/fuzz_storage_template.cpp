// Any storage template with any vendor and application names: expansion must end, and
// text without a "#" or "%" must come through unchanged.
#include "storage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool Holds, const char* What) {
  if (Holds) return;
  std::fprintf(stderr, "broken: %s\n", What);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  // template NUL vendor NUL application
  const QByteArray Bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
  const QList<QByteArray> Parts = Bytes.split('\0');
  // value() gives an empty array for a part that is not there, so input without a NUL is all
  // template with empty names; parts after the third are ignored.
  const QString Template = QString::fromUtf8(Parts.value(0));
  const QString Vendor = QString::fromUtf8(Parts.value(1));
  const QString App = QString::fromUtf8(Parts.value(2));

  const QString Expanded = ExpandPlaceholders(Template, Vendor, App);
  const QString Folder = ExpandEnvironmentVariables(Expanded);
  if (!Template.contains(QLatin1Char('#'))) Check(Expanded == Template, "no token, no change");
  // Looks at Expanded rather than Template, because a vendor or application name may itself bring
  // in a "%".
  if (!Expanded.contains(QLatin1Char('%'))) Check(Folder == Expanded, "no reference, no change");

  qsizetype Start = 0;
  qsizetype Length = 0;
  // Offset and Start count from 1, and Length includes both "#" signs: a token "#b#" in "a#b#c"
  // has Start 2 and Length 3, so the search goes on at 5. Length >= 2 and Start >= Offset make
  // each round move forward, which ends the loop.
  for (qsizetype Offset = 1; FindPlaceholder(Template, Offset, Start, Length); Offset = Start + Length)
    Check(Start >= Offset && Length >= 2 && Template[Start - 1] == QLatin1Char('#') &&
              Template[Start + Length - 2] == QLatin1Char('#'),
          "a token starts at or after the offset and runs from one # to the next");
  return 0;
}
