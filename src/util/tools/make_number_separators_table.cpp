// Writes number_separators_table.inc, the decimal point, group separator and minus sign
// of every locale name Qt knows (language, language_Script, language_TERRITORY and
// language_Script_TERRITORY), as QLocale(name) gives them, so that a program without Qt
// writes numbers as the window and the command line write them with Qt. Run by hand
// after a Qt upgrade:
//   digestor-make-number-separators-table > <source>/src/util/number_separators_table.inc
// (test_locale_separators.cpp compares every name with Qt's answer.)
#include <QLocale>
#include <QString>
#include <cstdio>
#include <map>
#include <string>

namespace {

// A UTF-8 text as a C string literal: ASCII as it is, every other byte in octal.
std::string Literal(const QString& text) {
  std::string result = "\"";
  for (const char c : text.toStdString()) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
      result += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
      result += escaped;
    }
  }
  return result + "\"";
}

}  // namespace

int main() {
  std::map<std::string, std::string> rows;
  const QList<QLocale> locales =
      QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
  for (const QLocale& locale : locales) {
    if (locale.language() == QLocale::C) continue;
    const QString language = QLocale::languageToCode(locale.language());
    const QString script = QLocale::scriptToCode(locale.script());
    const QString territory = QLocale::territoryToCode(locale.territory());
    for (const QString& name : {language, language + u'_' + script, language + u'_' + territory,
                                language + u'_' + script + u'_' + territory}) {
      const QLocale named(name);
      if (named.language() == QLocale::C) continue;
      rows[name.toStdString()] =
          Literal(named.decimalPoint()) + ", " + Literal(named.groupSeparator()) + ", " + Literal(named.negativeSign());
    }
  }
  std::printf("// Made by src/util/tools/make_number_separators_table.cpp from Qt %s; do not edit.\n", qVersion());
  std::printf("// {name, decimal point, group separator, minus sign}, sorted by name.\n");
  for (const auto& [name, separators] : rows) std::printf("{\"%s\", %s},\n", name.c_str(), separators.c_str());
  return 0;
}
