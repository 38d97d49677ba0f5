// Where the engine's digests and errors meet the log record: digest texts for the record,
// and the translated report of a type this process cannot compute.
#pragma once

#include "digestor.h"
#include "hash_list.h"

#include <memory>
#include <string>

// The digest text of a digestor's last message.
inline std::string DigestText(const Digestor& digestor) { return digestor.HexDigest(); }

// Stores the digest (and the alternate digest, where there is one) of every enabled type
// of list in target; other types of target stay.
void StoreDigests(const DigestorList& list, DigestList& target);
void StoreDigest(const Digestor& digestor, DigestList& target);

// Digestor::Create, with an unsupported type raised as DigestorError with the
// translated text.
std::unique_ptr<Digestor> CreateReportedDigestor(HashType type);
