/*
 * Converts between Unix seconds, 100-nanosecond ticks since 1601 and days since 1899-12-30.
 * SplitFileTime turns ticks back into Unix seconds, lets the C library split them into calendar
 * fields and passes those to EncodeDateTime, which joins a day count and a day fraction.
 */
#include "file_time.h"

#include <cerrno>
#include <ctime>

namespace {
constexpr std::int64_t kMSecsPerDay = 86400000;
constexpr std::int64_t kFileTimeTicksPerSec = 10000000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600LL;

std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Howard Hinnant's days_from_civil, relative to 1970-01-01.
  y -= m <= 2;
  // January and February belong to the year before, which puts the leap day last. Subtracting 399
  // makes the division round down: year -1 falls in era -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of a year starting on 1 March: 1 March gives 0, 1 April (153 + 2) / 5 = 31.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
// 1899-12-30 relative to 1970-01-01.
constexpr std::int64_t kDaysFrom1899To1970 = 25569;
}  // namespace

DateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
  const std::int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysFrom1899To1970;
  // 06:00 gives 0.25, which on day -1 is stored as -1.25.
  const double frac =
      (static_cast<double>(hour) * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / kMSecsPerDay;
  // Before 1899-12-30 the fraction counts away from zero, as the stored form defines it.
  return days >= 0 ? static_cast<double>(days) + frac : static_cast<double>(days) - frac;
}

FileTime UnixTimeToFileTime(std::int64_t seconds, std::uint32_t nanoseconds) {
  return static_cast<FileTime>((seconds + kSecondsFrom1601To1970) * kFileTimeTicksPerSec + nanoseconds / 100);
}

bool SplitFileTime(FileTime file_time, bool to_local, DateTime& value, int* error) {
  const std::int64_t ticks = static_cast<std::int64_t>(file_time);
  const std::time_t seconds = static_cast<std::time_t>(ticks / kFileTimeTicksPerSec - kSecondsFrom1601To1970);
  // Ticks below a millisecond are dropped: a remainder of 1239999 gives 123.
  const int msec = static_cast<int>((ticks % kFileTimeTicksPerSec) / 10000);
  std::tm fields{};
  errno = 0;
  const std::tm* ok = to_local ? localtime_r(&seconds, &fields) : gmtime_r(&seconds, &fields);
  if (!ok) {
    // errno was cleared before the call, so a failure that sets none is told as EOVERFLOW.
    if (error) *error = errno ? errno : EOVERFLOW;
    return false;
  }
  value = EncodeDateTime(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                         fields.tm_sec, msec);
  return true;
}
