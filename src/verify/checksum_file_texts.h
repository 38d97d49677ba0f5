// The translatable messages of the checksum list reader.
#pragma once

#include "resource_text.h"

// Holds the texts for a whole list's failure, which ChecksumStream::End picks from, and for single
// lines; a translation has to keep the placeholders and their order.
DIGESTOR_RESOURCESTRING(schecksumfileempty, "uChecksumFile", "The checksum file is empty");
DIGESTOR_RESOURCESTRING(snoproperchecksumlines, "uChecksumFile", "no properly formatted checksum lines found");
DIGESTOR_RESOURCESTRING(simproperchecksumline, "uChecksumFile", "improperly formatted checksum line");
DIGESTOR_RESOURCESTRING(sunsupportedchecksumtype, "uChecksumFile", "%s checksums are not supported");
// The numbers are the length found, then the length wanted: 63, then 64 for SHA256.
DIGESTOR_RESOURCESTRING(schecksumwronglength, "uChecksumFile", "The %s digest has %d hex digits instead of %d");
DIGESTOR_RESOURCESTRING(schecksumunknownlength, "uChecksumFile",
                        "A digest of %d hex digits fits none of the supported algorithms");
DIGESTOR_RESOURCESTRING(schecksumtypeconflict, "uChecksumFile", "The line holds a %s digest, not %s");

void RegisterChecksumFileStrings();
