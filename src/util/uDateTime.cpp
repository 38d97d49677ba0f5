#include "uDateTime.h"

#include "uExceptions.h"

#include <cmath>
#include <cstring>

namespace {
constexpr std::int64_t MSecsPerDay = 86400000;
}  // namespace

TDateTime FileTimeToDateTime(TFileTime FileTime, bool ToLocal) {
  TDateTime Value = 0;
  int Error = 0;
  if (!SplitFileTime(FileTime, ToLocal, Value, &Error)) throw EOSError((QString::fromLocal8Bit(std::strerror(Error))).toStdString());
  return Value;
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
