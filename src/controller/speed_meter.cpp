#include "speed_meter.h"

#include <cmath>

void SpeedMeter::Reset(double now_seconds, std::int64_t total_bytes) {
  last_time_ = now_seconds;
  last_bytes_ = total_bytes;
}

std::int64_t SpeedMeter::Sample(double now_seconds, std::int64_t total_bytes) {
  const double seconds = std::fabs(now_seconds - last_time_);
  const double speed = seconds > 0 ? static_cast<double>(total_bytes - last_bytes_) / seconds : 0.0;
  last_bytes_ = total_bytes;
  last_time_ = now_seconds;
  // Rounded half away from zero, as llround would (libm would be loaded for that alone).
  return static_cast<std::int64_t>(speed < 0 ? speed - 0.5 : speed + 0.5);
}
