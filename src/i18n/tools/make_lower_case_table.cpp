// Writes lower_case_table.inc, the lower-case mapping PoCatalogue compares identifiers
// by, from the Unicode data of the Qt it is built with, so that the catalogue folds
// letter case exactly as QString::toLower does. Run by hand after a Qt upgrade:
//   digestor-make-lower-case-table > <source>/src/i18n/lower_case_table.inc
// (test_po_catalogue_equivalence.cpp compares every code point with Qt's answer.)
#include <QList>
#include <QString>
#include <cstdio>
#include <map>

int main() {
  // Code points whose lower case is one other code point, with the distance to it.
  std::map<char32_t, long> deltas;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const QString text = QString::fromUcs4(&c, 1);
    const QList<uint> lower = text.toLower().toUcs4();
    if (lower.size() == 1 && lower.front() != c) deltas[c] = static_cast<long>(lower.front()) - static_cast<long>(c);
    if (lower.size() > 1)
      std::fprintf(stderr, "U+%04X lower-cases to %d code points: written by hand\n", unsigned(c), int(lower.size()));
  }
  std::printf("// Made by src/i18n/tools/make_lower_case_table.cpp from Qt %s; do not edit.\n", qVersion());
  std::printf("// {first, last, step, delta}: every step-th code point from first to last lower-cases\n");
  std::printf("// to itself plus delta.\n");
  for (auto it = deltas.begin(); it != deltas.end();) {
    const char32_t first = it->first;
    const long delta = it->second;
    char32_t last = first;
    int step = 1;
    auto next = std::next(it);
    if (next != deltas.end() && next->second == delta && (next->first == first + 1 || next->first == first + 2)) {
      step = static_cast<int>(next->first - first);
      while (next != deltas.end() && next->first == last + static_cast<char32_t>(step) && next->second == delta &&
             (step == 1 || deltas.count(last + 1) == 0)) {
        last = next->first;
        ++next;
      }
    } else {
      next = std::next(it);
    }
    std::printf("{0x%04X, 0x%04X, %d, %ld},\n", unsigned(first), unsigned(last), step, delta);
    it = next;
  }
  return 0;
}
