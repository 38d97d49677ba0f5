// The reading speed shown in the status bar: once a second the worker's byte counter is
// sampled, and the bytes read since the previous sample divided by the time between the
// two samples give the speed.
#pragma once

#include <cstdint>

class TSpeedMeter {
 public:
  // The next sample counts from NowSeconds and from zero bytes.
  void Reset(double NowSeconds);
  // Bytes per second since the previous sample, rounded to the nearest integer; 0 when no
  // time has passed. The sample becomes the previous one.
  std::int64_t Sample(double NowSeconds, std::int64_t TotalBytes);

  double LastTime() const { return FLastTime; }
  std::int64_t LastBytes() const { return FLastBytes; }

 private:
  double FLastTime = 0;
  std::int64_t FLastBytes = 0;
};
