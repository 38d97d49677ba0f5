// The core gives paths and digests as bytes (std::string); the tests of the worker and the
// controller make their files with Qt and carry the names in QStrings (path_codec.h). A
// comparison of the two compares the bytes the carried name stands for, exactly.
#pragma once

#include "path_codec.h"

#include <QString>
#include <string>

inline bool operator==(const std::string& Native, const QString& Carried) {
  return Native == PathToNativeString(Carried);
}
