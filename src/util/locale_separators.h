// The decimal point, group separator and minus sign of the current Qt locale (QLocale()),
// for the size and speed texts (size_text.h) of the programs that still run with Qt.
#pragma once

#include "size_text.h"

NumberSeparators LocaleSeparators();
