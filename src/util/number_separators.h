// The separators a locale writes numbers with, in standard C++, as Qt's QLocale gives
// them: for the command line, which writes its speeds as it did when it asked Qt.
#pragma once

#include "size_text.h"

#include <functional>
#include <string>
#include <string_view>

// The separators of the locale a POSIX locale name ("de_DE.UTF-8", "sr_Latn_RS@latin",
// "pt-BR") names, as QLocale(name) gives them: the codeset and the modifier play no
// part; a script the language is not written with in that territory falls back to the
// language of the territory, a territory it is not written in to the language's own; an unknown language, "C", "POSIX"
// and an empty name give the "C" locale's (".", ",", "-").
NumberSeparators NumberSeparatorsForLocale(std::string_view name);

// The locale name the environment gives numbers, as Qt reads it for QLocale::system():
// LC_ALL, else LC_NUMERIC, else LANG; an empty variable counts as unset.
using EnvironmentReader = std::function<const char*(const char* variable)>;
std::string NumericLocaleName(const EnvironmentReader& get_environment);

// NumberSeparatorsForLocale(NumericLocaleName(std::getenv)).
NumberSeparators NumberSeparatorsFromEnvironment();
