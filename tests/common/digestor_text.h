// The digestors seen from the tests' Qt side: Qt byte arrays fed as they are held, and
// digests as QString.
#pragma once

#include "digestor.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <string_view>

inline std::string_view TextOf(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}
inline std::string_view TextOf(std::string_view text) { return text; }
inline std::string_view TextOf(const char* text) { return text; }

// The digest of the last message as the digestor writes it (the type's letter case).
inline QString HexText(const Digestor& digestor) { return QString::fromStdString(digestor.HexDigest()); }
