/*
 * Passes numbers to the formatters of size_text.h and converts the results to QString; only
 * LocaleFormatSize and LocaleFormatSpeed ask for the locale's separators, and they do so at each
 * call.
 */
#include "locale_size_text.h"

#include "locale_separators.h"
#include "size_text.h"

QString LocaleFormatSize(std::int64_t size) { return QString::fromStdString(FormatSize(size, LocaleSeparators())); }

QString LocaleFormatSizeInBytes(std::int64_t size) { return QString::fromStdString(FormatSizeInBytes(size)); }

QString LocaleFormatSpeed(double bytes_per_second) {
  return QString::fromStdString(FormatSpeed(bytes_per_second, LocaleSeparators()));
}

QString GroupedCount(std::int64_t count) { return QString::fromStdString(InsertThousandSeparators(",", count)); }

QString FileModeText(std::uint32_t mode) { return QString::fromStdString(FormatFileMode(mode)); }
