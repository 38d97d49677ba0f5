#include "date_time.h"

#include "exceptions.h"
#include "path_at.h"

TDateTime FileTimeToDateTime(TFileTime file_time, bool to_local) {
  TDateTime value = 0;
  int error = 0;
  if (!SplitFileTime(file_time, to_local, value, &error)) throw OSError(SystemErrorMessage(error));
  return value;
}
