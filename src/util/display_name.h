// A file name as a message shows it: names are the system's bytes, messages are UTF-8.
#pragma once

#include <string>
#include <string_view>

// The name with every byte that is not part of valid UTF-8 (strict: no overlong forms, no
// surrogates, nothing above U+10FFFF) replaced by U+FFFD, one for each such byte.
std::string NameForDisplay(std::string_view native);
// True when the name is valid UTF-8 as NameForDisplay judges it.
bool IsValidUtf8(std::string_view text);
