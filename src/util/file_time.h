// Date-time values as the program stores them, in standard C++: days since 1899-12-30
// 00:00 with the time of day as fraction. Zero stands for "no time".
#pragma once

#include <cstdint>

using DateTime = double;

// Platform file time: 100-nanosecond intervals since 1601-01-01 00:00 UTC.
using FileTime = std::uint64_t;

// Builds a date-time from calendar fields (no validation beyond the calendar's own).
DateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);
// Seconds and nanoseconds since 1970-01-01 UTC as a file time.
FileTime UnixTimeToFileTime(std::int64_t seconds, std::uint32_t nanoseconds);
// Splits file_time into calendar fields, in UTC or converted to the local time that was
// in force at that moment (summer time stamps keep their summer offset). False, with the
// errno in error when given, when the system cannot split it (a year beyond its range).
bool SplitFileTime(FileTime file_time, bool to_local, DateTime& value, int* error = nullptr);
