// File properties (file_properties.h) of a path of the system's bytes, with the program's
// date-time conversion beside them: GetFileProperties(const std::string&, ...) is the one of
// file_properties.h.
#pragma once

#include "date_time.h"
#include "file_properties.h"
