#include "date_time_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr std::int64_t kMSecsPerDay = 86400000;
}  // namespace

QDateTime DateTimeToQDateTime(DateTime value) {
  if (value == 0) return {};
  const double days = std::trunc(value);
  const double frac = std::fabs(value - days);
  // The stored value is a wall-clock reading: the time of day is set as such, not added
  // as elapsed time, which would shift it on the days summer time begins or ends.
  const qint64 msecs = std::min<qint64>(std::llround(frac * kMSecsPerDay), kMSecsPerDay - 1);
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}
