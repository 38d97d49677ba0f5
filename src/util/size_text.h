// Size, speed and count texts and the attribute and permission letters of the
// file-information panel, in standard C++. The decimal and grouping characters are the
// caller's: the window passes its locale's (src/ui/locale_size_text.h).
#pragma once

#include "resource_text.h"

#include <cstdint>
#include <string>
#include <string_view>

// The unit "uFunctions" is the one the catalogues have always filed these texts under.
DIGESTOR_RESOURCESTRING(ssizeinbytes, "uFunctions", "%s bytes");
DIGESTOR_RESOURCESTRING(ssizebytes, "uFunctions", "B");
DIGESTOR_RESOURCESTRING(ssizekb, "uFunctions", "KB");
DIGESTOR_RESOURCESTRING(ssizemb, "uFunctions", "MB");
DIGESTOR_RESOURCESTRING(ssizegb, "uFunctions", "GB");
DIGESTOR_RESOURCESTRING(sspeedpersecbytes, "uFunctions", "B/s");
DIGESTOR_RESOURCESTRING(sspeedperseckb, "uFunctions", "KB/s");
DIGESTOR_RESOURCESTRING(sspeedpersecmb, "uFunctions", "MB/s");
DIGESTOR_RESOURCESTRING(sspeedpersecgb, "uFunctions", "GB/s");

void RegisterSizeTextStrings();

// The characters a number is written with, UTF-8. The defaults are those of the "C"
// locale and of American English.
struct NumberSeparators {
  std::string decimal_point = ".";
  std::string group_separator = ",";
  std::string negative_sign = "-";
  friend bool operator==(const NumberSeparators&, const NumberSeparators&) = default;
};

// "999 B", "1.50 KB", "0.95 MB", "1,024.00 GB"; empty for a negative size. The steps
// start at powers of ten, the divisors are powers of two.
std::string FormatSize(std::int64_t size, const NumberSeparators& separators);
// "1,234,567 bytes": always grouped with ",".
std::string FormatSizeInBytes(std::int64_t size);
// The same ladder per second; below 1000 the whole number, exact halves to the even one.
// Empty for a negative or non-finite value.
std::string FormatSpeed(double bytes_per_second, const NumberSeparators& separators);
// Decimal digits of value with separator before every group of three from the right.
// A negative value keeps its minus sign ("-") in front of the grouped digits.
std::string InsertThousandSeparators(std::string_view separator, std::int64_t value);
// "#,##0.00" with the given separators, rounded half away from zero; "nan", "inf" and
// "-inf" for what is not a finite number.
std::string FormatFixed2(double value, const NumberSeparators& separators);
// Seven letters R H S V D A L, "-" for each clear bit.
std::string FormatAttributes(std::uint32_t attributes);
// The type letter and the nine permission letters of a Unix mode, as "ls -l" shows them:
// "-rw-r--r--", "drwxr-xr-x", "-rwsr-xr-x" (setuid), "drwxrwxrwt" (sticky); a special
// bit without its execute bit is the capital letter ("-rwSr--r--"). Empty for 0.
std::string FormatFileMode(std::uint32_t mode);
