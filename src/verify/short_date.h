// Dates in the user's short format, as the window's Qt wrote them (QLocale::system(),
// QLocale::ShortFormat), in standard C++: the header line of a verification file keeps
// its text whichever program writes it.
#pragma once

#include <string>
#include <string_view>

// The locale that decides how dates are written: the first set of LC_ALL, LC_TIME and
// LANG, as Qt reads it; "C" when none is.
std::string DateLocaleName();

// The date (year, month 1-12, day 1-31) in the short format of Locale ("de_DE.UTF-8",
// "de_DE", "de", "C"), with the locale's digits: "3 Sep 2020" for C, "9/3/20" for en_US,
// "03.09.20" for de_DE. A locale Qt 6.4 does not know writes as its language does, and an
// unknown language as C.
std::string ShortDate(std::string_view locale, int year, int month, int day);
