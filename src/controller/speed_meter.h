// The reading speed shown in the status bar: once a second the worker's byte counter is
// sampled, and the bytes read since the previous sample divided by the time between the
// two samples give the speed.
#pragma once

#include <cstdint>

class SpeedMeter {
 public:
  // The next sample counts from NowSeconds and from TotalBytes, the worker's count at
  // that moment (it only grows): what was read before is not read again.
  void Reset(double now_seconds, std::int64_t total_bytes);
  // Bytes per second since the previous sample, rounded to the nearest integer; 0 when no
  // time has passed. The sample becomes the previous one.
  std::int64_t Sample(double now_seconds, std::int64_t total_bytes);

 private:
  double last_time_ = 0;
  std::int64_t last_bytes_ = 0;
};
