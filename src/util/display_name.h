// A file name as a message shows it: names are the system's bytes, messages are UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The name with every byte that is not part of valid UTF-8 (strict: no overlong forms, no
// surrogates, nothing above U+10FFFF) replaced by U+FFFD, one for each such byte.
std::string NameForDisplay(std::string_view native);
// The length of the valid UTF-8 sequence at text[at] (at < text.size()), 0 when the byte
// there begins none; the strict judgement NameForDisplay and the window's path codec share.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);
// True when the name is valid UTF-8 as NameForDisplay judges it.
bool IsValidUtf8(std::string_view text);
