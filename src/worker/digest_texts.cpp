/*
 * Copies digest texts from digestors into a DigestList and rethrows an unsupported type as an
 * error with translated text.
 */
#include "digest_texts.h"

#include "digestor_errors.h"

#include <charconv>

void StoreDigest(const Digestor& digestor, DigestList& target) {
  target.SetDigest(digestor.type(), DigestText(digestor));
  if (!digestor.AlternateDigest().empty()) target.SetAlternateDigest(digestor.type(), digestor.AlternateHexDigest());
}

void StoreDigests(const DigestorList& list, DigestList& target) {
  ForEachHashType([&](HashType type) {
    // The Contains test comes first because the result of Get is dereferenced at once.
    if (list.HashTypes().Contains(type)) StoreDigest(*list.Get(type), target);
  });
}

std::unique_ptr<Digestor> CreateReportedDigestor(HashType type) {
  try {
    return Digestor::Create(type);
  } catch (const UnsupportedHashType& error) {
    std::string name;
    // A type without an entry of its own has no name to show, so its number is reported, 99 as
    // "99".
    if (HashTypeInfo(error.type()).type != htNone) {
      name = HashTypeToString(error.type());
    } else {
      char buffer[16];
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int>(error.type())).ptr;
      name.assign(buffer, end);
    }
    throw DigestorError(FillPlaceholders(Translated(snotsupportedhashtype), {name}));
  }
}
