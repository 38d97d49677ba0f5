#include "date_time.h"

#include "exceptions.h"
#include "path_at.h"

TDateTime FileTimeToDateTime(TFileTime FileTime, bool ToLocal) {
  TDateTime Value = 0;
  int Error = 0;
  if (!SplitFileTime(FileTime, ToLocal, Value, &Error)) throw OSError(SystemErrorMessage(Error));
  return Value;
}
