// The decimal point, group separator and minus sign of the window's current locale
// (QLocale()), for the size and speed texts (size_text.h). Without Qt,
// number_separators.h gives those of the environment.
#pragma once

#include "size_text.h"

NumberSeparators LocaleSeparators();
