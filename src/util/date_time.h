// Date-time values as the program stores them: days since 1899-12-30 00:00 with the
// time of day as fraction. Zero stands for "no time". The calendar view of one is the
// window's (src/ui/date_time_view.h).
#pragma once

#include "file_time.h"

// SplitFileTime (file_time.h), raising OSError with the system's reason when it fails.
DateTime FileTimeToDateTime(FileTime file_time, bool to_local);
