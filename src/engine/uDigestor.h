// The engine's errors as the window and the command line report them: the exception and
// its translated texts. The engine itself raises standard exceptions (digestor.h); this
// header is for the log record (uHashList.cpp) and for the callers that turn an
// UnsupportedHashType into the translated report.
#pragma once

#include "digestor.h"
#include "resource_text.h"
#include "uExceptions.h"

DIGESTOR_RESOURCESTRING(snotsupportedhashtype, "uDigestor", "Not supported hash type: %s");
DIGESTOR_RESOURCESTRING(sfailedtoreadfileproperties, "uDigestor", "Failed to read file properties");

DIGESTOR_DECLARE_EXCEPTION(EDigestorError, Exception);

inline void RegisterDigestorStrings() {
  RegisterResourceStrings({&snotsupportedhashtype, &sfailedtoreadfileproperties});
}
