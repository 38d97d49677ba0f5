// What the worker does for a check, done inline for the tests: every file of the plan
// read once by its raw path bytes, all its types in one pass, or its failure with the
// system's reason.
#pragma once

#include "checksum_check.h"
#include "hash_list.h"

void RunCheck(ChecksumCheck& Check);
// The digests of the file at Path (raw bytes); false with Missing and Reason on failure.
bool HashPath(const std::string& Path, HashTypeSet Types, DigestList& Digests, bool& Missing, std::string& Reason);
