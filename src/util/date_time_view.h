// The calendar view of the program's date-time values (date_time.h), for the window's side
// and the Qt parts of util: the core itself never makes a QDateTime.
#pragma once

#include "file_time.h"

#include <QDateTime>

// Calendar view of a date-time (local wall clock as stored); invalid for zero.
QDateTime DateTimeToQDateTime(DateTime value);
