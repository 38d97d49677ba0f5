// The layouts of a verification file and the names the settings file stores them by.
// A header of its own, so that the settings read and write the chosen layout without
// depending on the verification code (uVerificationFile.h) that writes it.
#pragma once

#include <QString>

enum TVerifyFormat : int { vfNone = 0, vfSFV, vfSUM };

// Stored names: "", "SFV", "SUM"; empty for a value out of range.
inline QString VerifyFormatToString(TVerifyFormat Format) {
  switch (Format) {
    case vfNone: return QString();
    case vfSFV: return QStringLiteral("SFV");
    case vfSUM: return QStringLiteral("SUM");
  }
  return QString();
}

// Exact, case-sensitive match of a stored name; vfNone otherwise.
inline TVerifyFormat StringToVerifyFormat(const QString& Text) {
  for (const TVerifyFormat Format : {vfSFV, vfSUM})
    if (Text == VerifyFormatToString(Format)) return Format;
  return vfNone;
}
