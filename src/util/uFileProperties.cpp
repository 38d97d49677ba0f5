/*
 * Converts the carried name to native bytes and forwards the call.
 */
#include "uFileProperties.h"

#include "uPathCodec.h"

bool GetFileProperties(const QString& Path, TFileProperties& Properties, int* Error) {
  return GetFileProperties(PathToNative(Path).toStdString(), Properties, Error);
}
