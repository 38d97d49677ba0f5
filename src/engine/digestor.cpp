/*
 * Turns digest bytes into hex text and drives the enabled digestors over one stream. Init selects
 * the types and readies their digestors; Update and Final then reach just those, relying on Init
 * having created them.
 */
#include "digestor.h"

std::string DigestHex(std::span<const std::uint8_t> bytes, HashTextCase text_case) {
  const char* alphabet = text_case == hcUpper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text(2 * bytes.size(), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // For example, 0xA5 becomes "A5" with hcUpper and "a5" otherwise.
    text[2 * i] = alphabet[bytes[i] >> 4];
    text[2 * i + 1] = alphabet[bytes[i] & 15];
  }
  return text;
}

namespace {

// The stored name of a type of the table, else its ordinal.
std::string TypeText(HashType type) {
  if (HashTypeInfo(type).type != htNone) return std::string(HashTypeInfo(type).name);
  return std::to_string(static_cast<int>(type));
}

}  // namespace

UnsupportedHashType::UnsupportedHashType(HashType type)
    : std::invalid_argument("Not supported hash type: " + TypeText(type)), type_(type) {}

DigestorList::DigestorList() = default;
DigestorList::~DigestorList() = default;

void DigestorList::Init(HashTypeSet types) {
  // Bits outside EveryHashType are dropped silently, so they never reach Create, which throws for
  // an unknown type.
  types_ = HashTypeSet::FromMask(types.Mask() & EveryHashType().Mask());
  ForEachHashType([&](HashType type) {
    if (!types_.Contains(type)) return;
    // A digestor is kept for later messages, so its own Init has to clear what the previous one
    // left.
    if (!digestors_[type]) digestors_[type] = Digestor::Create(type);
    digestors_[type]->Init();
  });
}

void DigestorList::Update(const void* data, std::size_t size) {
  ForEachHashType([&](HashType type) {
    if (types_.Contains(type)) digestors_[type]->Update(data, size);
  });
}

void DigestorList::Final() {
  ForEachHashType([&](HashType type) {
    if (types_.Contains(type)) digestors_[type]->Final();
  });
}
