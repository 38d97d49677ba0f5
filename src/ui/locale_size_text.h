// The window's size, speed and count texts: those of size_text.h with the separators of
// the current locale (QLocale()), as QStrings.
#pragma once

#include <QString>
#include <cstdint>

// FormatSize with the locale's separators: "1.50 KB", "1,50 KB" in German.
QString LocaleFormatSize(std::int64_t size);
// FormatSizeInBytes: "1,234,567 bytes" in every locale.
QString LocaleFormatSizeInBytes(std::int64_t size);
// FormatSpeed with the locale's separators.
QString LocaleFormatSpeed(double bytes_per_second);
// A count grouped with "," in every locale: "1,234,567".
QString GroupedCount(std::int64_t count);
// FormatFileMode: "-rw-r--r--".
QString FileModeText(std::uint32_t mode);
