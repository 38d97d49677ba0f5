/*
 * Wraps SplitFileTime so that a failed conversion throws instead of returning an error code.
 */
#include "uDateTime.h"

#include "path_at.h"
#include "uExceptions.h"

TDateTime FileTimeToDateTime(TFileTime FileTime, bool ToLocal) {
  TDateTime Value = 0;
  int Error = 0;
  if (!SplitFileTime(FileTime, ToLocal, Value, &Error)) throw EOSError(SystemErrorMessage(Error));
  return Value;
}
