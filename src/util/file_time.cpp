#include "file_time.h"

#include <cerrno>
#include <ctime>

namespace {
constexpr std::int64_t MSecsPerDay = 86400000;
constexpr std::int64_t FileTimeTicksPerSec = 10000000;
constexpr std::int64_t SecondsFrom1601To1970 = 11644473600LL;

std::int64_t DaysFromCivil(std::int64_t Y, unsigned M, unsigned D) {
  // Howard Hinnant's days_from_civil, relative to 1970-01-01.
  Y -= M <= 2;
  const std::int64_t Era = (Y >= 0 ? Y : Y - 399) / 400;
  const unsigned Yoe = static_cast<unsigned>(Y - Era * 400);
  const unsigned Doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const unsigned Doe = Yoe * 365 + Yoe / 4 - Yoe / 100 + Doy;
  return Era * 146097 + static_cast<std::int64_t>(Doe) - 719468;
}
// 1899-12-30 relative to 1970-01-01.
constexpr std::int64_t DaysFrom1899To1970 = 25569;
}  // namespace

TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second, int MSec) {
  const std::int64_t Days =
      DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day)) + DaysFrom1899To1970;
  const double Frac = (static_cast<double>(Hour) * 3600000.0 + Minute * 60000.0 + Second * 1000.0 + MSec) / MSecsPerDay;
  // Before 1899-12-30 the fraction counts away from zero, as the stored form defines it.
  return Days >= 0 ? static_cast<double>(Days) + Frac : static_cast<double>(Days) - Frac;
}

TFileTime UnixTimeToFileTime(std::int64_t Seconds, std::uint32_t Nanoseconds) {
  return static_cast<TFileTime>((Seconds + SecondsFrom1601To1970) * FileTimeTicksPerSec + Nanoseconds / 100);
}

bool SplitFileTime(TFileTime file_time, bool to_local, TDateTime& value, int* error) {
  const std::int64_t ticks = static_cast<std::int64_t>(file_time);
  const std::time_t seconds = static_cast<std::time_t>(ticks / FileTimeTicksPerSec - SecondsFrom1601To1970);
  const int msec = static_cast<int>((ticks % FileTimeTicksPerSec) / 10000);
  std::tm fields{};
  errno = 0;
  const std::tm* ok = to_local ? localtime_r(&seconds, &fields) : gmtime_r(&seconds, &fields);
  if (!ok) {
    if (error) *error = errno ? errno : EOVERFLOW;
    return false;
  }
  value = EncodeDateTime(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                         fields.tm_sec, msec);
  return true;
}
