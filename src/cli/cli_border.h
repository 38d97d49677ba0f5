// Where the command line meets the layers below it that still carry QStrings (the file
// queue, the worker's notices, the records, the list writer, the folder search, the
// version and speed texts): the one conversion each way, in one place. A name crosses as
// the system's bytes both ways (the path codec keeps bytes that are not UTF-8), a text
// as UTF-8.
#pragma once

#include "uPathCodec.h"  // brings QString and QStringList

#include <string>
#include <string_view>
#include <vector>

// A path or a text from below, as the system's bytes.
inline std::string FromBorder(const QString& text) { return PathToNativeString(text); }
// A path for the layers below.
inline QString ToBorder(std::string_view native) { return PathFromNative(native); }
// Bytes for a layer below that takes them as a QByteArray (a checksum tag).
// The layers already in standard C++ take and give the bytes as they are.
inline std::string FromBorder(std::string text) { return text; }
inline std::string_view BytesToBorder(std::string_view bytes, int = 0) { return bytes; }
inline QStringList ToBorder(const std::vector<std::string>& natives) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(natives.size()));
  for (const std::string& native : natives) list.push_back(PathFromNative(native));
  return list;
}
