// The layouts of a verification file and the names the settings file stores them by.
// A header of its own, so that the settings read and write the chosen layout without
// depending on the verification code (verification_file.h) that writes it.
#pragma once

#include <string_view>

enum VerifyFormat : int { vfNone = 0, vfSFV, vfSUM };

// Stored names: "", "SFV", "SUM"; empty for a value out of range.
constexpr std::string_view VerifyFormatToString(VerifyFormat format) {
  switch (format) {
    case vfNone: return {};
    case vfSFV: return "SFV";
    case vfSUM: return "SUM";
  }
  return {};
}

// Exact, case-sensitive match of a stored name; vfNone otherwise.
constexpr VerifyFormat StringToVerifyFormat(std::string_view text) {
  for (const VerifyFormat format : {vfSFV, vfSUM})
    if (text == VerifyFormatToString(format)) return format;
  return vfNone;
}
