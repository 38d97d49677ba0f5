/*
 * Turns the error-code result of SplitFileTime into either a returned value or a thrown OSError.
 */
#include "date_time.h"

#include "exceptions.h"
#include "path_at.h"

DateTime FileTimeToDateTime(FileTime file_time, bool to_local) {
  DateTime value = 0;
  int error = 0;
  if (!SplitFileTime(file_time, to_local, value, &error)) throw OSError(SystemErrorMessage(error));
  return value;
}
