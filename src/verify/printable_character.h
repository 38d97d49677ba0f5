// Whether a character is printable in Unicode's view, without Qt: the answer QChar::isPrint
// gives with Qt 6.4, whose character tables are Unicode 14.0.
#pragma once

// A printable character: a code point of none of Unicode's "Other" categories (Cc control,
// Cf format, Cs surrogate, Co private use, Cn unassigned). False above U+10FFFF.
bool IsPrintableCharacter(char32_t code);
