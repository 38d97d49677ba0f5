#include "speed_meter.h"

#include <cmath>

void SpeedMeter::Reset(double NowSeconds, std::int64_t TotalBytes) {
  last_time_ = NowSeconds;
  last_bytes_ = TotalBytes;
}

std::int64_t SpeedMeter::Sample(double NowSeconds, std::int64_t TotalBytes) {
  const double Seconds = std::fabs(NowSeconds - last_time_);
  const double Speed = Seconds > 0 ? static_cast<double>(TotalBytes - last_bytes_) / Seconds : 0.0;
  last_bytes_ = TotalBytes;
  last_time_ = NowSeconds;
  // Rounded half away from zero, as llround would (libm would be loaded for that alone).
  return static_cast<std::int64_t>(Speed < 0 ? Speed - 0.5 : Speed + 0.5);
}
