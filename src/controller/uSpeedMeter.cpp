/*
 * Derives a reading speed from successive byte totals: 3000 more bytes after 2 seconds give 1500,
 * and each sample becomes the next one's baseline.
 */
#include "uSpeedMeter.h"

#include <cmath>

void TSpeedMeter::Reset(double NowSeconds, std::int64_t TotalBytes) {
  FLastTime = NowSeconds;
  FLastBytes = TotalBytes;
}

std::int64_t TSpeedMeter::Sample(double NowSeconds, std::int64_t TotalBytes) {
  const double Seconds = std::fabs(NowSeconds - FLastTime);
  const double Speed = Seconds > 0 ? static_cast<double>(TotalBytes - FLastBytes) / Seconds : 0.0;
  FLastBytes = TotalBytes;
  FLastTime = NowSeconds;
  return std::llround(Speed);
}
