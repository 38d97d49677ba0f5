// Date-time values as the program stores them: days since 1899-12-30 00:00 with the
// time of day as fraction. Zero stands for "no time".
#pragma once

#include "file_time.h"

#include <QDateTime>
#include <cstdint>

// SplitFileTime (file_time.h), raising EOSError with the system's reason when it fails.
TDateTime FileTimeToDateTime(TFileTime FileTime, bool ToLocal);
// Calendar view of a date-time (local wall clock as stored); invalid for zero.
QDateTime DateTimeToQDateTime(TDateTime Value);
