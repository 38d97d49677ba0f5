// Date-time values as the program stores them: days since 1899-12-30 00:00 with the
// time of day as fraction. Zero stands for "no time".
#pragma once

#include <QDateTime>
#include <cstdint>

using TDateTime = double;

// Platform file time: 100-nanosecond intervals since 1601-01-01 00:00 UTC.
using TFileTime = std::uint64_t;

// Builds a date-time from calendar fields (no validation beyond the calendar's own).
TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second, int MSec);
// Splits FileTime into calendar fields, in UTC or converted to the local time that was in
// force at that moment (summer time stamps keep their summer offset).
TDateTime FileTimeToDateTime(TFileTime FileTime, bool ToLocal);
// Seconds and nanoseconds since 1970-01-01 UTC as a file time.
TFileTime UnixTimeToFileTime(std::int64_t Seconds, std::uint32_t Nanoseconds);
// Calendar view of a date-time (local wall clock as stored); invalid for zero.
QDateTime DateTimeToQDateTime(TDateTime Value);
