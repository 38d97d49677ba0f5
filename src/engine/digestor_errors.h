// The engine's errors as the window and the command line report them: the exception and
// its translated texts. The engine itself raises standard exceptions (digestor.h); this
// header is for the log record (hash_list.cpp) and for the callers that turn an
// UnsupportedHashType into the translated report.
#pragma once

#include "digestor.h"
#include "exceptions.h"
#include "resource_text.h"

DIGESTOR_RESOURCESTRING(snotsupportedhashtype, "uDigestor", "Not supported hash type: %s");
DIGESTOR_RESOURCESTRING(sfailedtoreadfileproperties, "uDigestor", "Failed to read file properties");

DIGESTOR_DECLARE_EXCEPTION(DigestorError, Exception);

inline void RegisterDigestorStrings() {
  RegisterResourceStrings({&snotsupportedhashtype, &sfailedtoreadfileproperties});
}
