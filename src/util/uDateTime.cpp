#include "uDateTime.h"

#include "uExceptions.h"

#include <cerrno>
#include <cmath>
#include <cstring>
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

TDateTime FileTimeToDateTime(TFileTime FileTime, bool ToLocal) {
  const std::int64_t Ticks = static_cast<std::int64_t>(FileTime);
  const std::time_t Seconds = static_cast<std::time_t>(Ticks / FileTimeTicksPerSec - SecondsFrom1601To1970);
  const int MSec = static_cast<int>((Ticks % FileTimeTicksPerSec) / 10000);
  std::tm Fields{};
  const std::tm* Ok = ToLocal ? localtime_r(&Seconds, &Fields) : gmtime_r(&Seconds, &Fields);
  if (!Ok) throw EOSError(QString::fromLocal8Bit(std::strerror(errno ? errno : EOVERFLOW)));
  return EncodeDateTime(Fields.tm_year + 1900, Fields.tm_mon + 1, Fields.tm_mday, Fields.tm_hour, Fields.tm_min,
                        Fields.tm_sec, MSec);
}

QDateTime DateTimeToQDateTime(TDateTime Value) {
  if (Value == 0) return {};
  const double Days = std::trunc(Value);
  const double Frac = std::fabs(Value - Days);
  // The stored value is a wall-clock reading: the time of day is set as such, not added
  // as elapsed time, which would shift it on the days summer time begins or ends.
  const qint64 MSecs = std::min<qint64>(std::llround(Frac * MSecsPerDay), MSecsPerDay - 1);
  const QDate Date = QDate(1899, 12, 30).addDays(static_cast<qint64>(Days));
  return QDateTime(Date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(MSecs)));
}
