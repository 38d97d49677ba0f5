#include "date_time_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr std::int64_t kMSecsPerDay = 86400000;
}  // namespace

QDateTime DateTimeToQDateTime(DateTime Value) {
  if (Value == 0) return {};
  const double Days = std::trunc(Value);
  const double Frac = std::fabs(Value - Days);
  // The stored value is a wall-clock reading: the time of day is set as such, not added
  // as elapsed time, which would shift it on the days summer time begins or ends.
  const qint64 MSecs = std::min<qint64>(std::llround(Frac * kMSecsPerDay), kMSecsPerDay - 1);
  const QDate Date = QDate(1899, 12, 30).addDays(static_cast<qint64>(Days));
  return QDateTime(Date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(MSecs)));
}
