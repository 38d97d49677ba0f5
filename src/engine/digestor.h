// The one streaming interface of every hash algorithm, its factory by hash type, and the
// list that runs every enabled digestor over one byte stream in a single pass.
//
// A digestor takes bytes and gives bytes: the digest of the last message, in the
// standard's byte order. Its text is made from those bytes in one place (DigestHex), in
// the letter case the hash type table gives the type.
#pragma once

#include "hash_types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// Two hex digits per byte, high nibble first; upper case for hcUpper, else lower case.
std::string DigestHex(std::span<const std::uint8_t> bytes, HashTextCase text_case);

// Raised by the factory for a value outside the table and by a digestor whose library
// is missing or lacks the algorithm. what() is the English text; the window and the
// command line show the translated one (see digestor_errors.h).
class UnsupportedHashType : public std::invalid_argument {
 public:
  explicit UnsupportedHashType(HashType type);
  HashType type() const { return type_; }

 private:
  HashType type_;
};

// One streaming algorithm. Every cycle starts with Init, which discards all state of the
// previous message; Digest is valid after Final of the same cycle.
class Digestor {
 public:
  explicit Digestor(HashType type) : type_(type) {}
  virtual ~Digestor() = default;
  Digestor(const Digestor&) = delete;
  Digestor& operator=(const Digestor&) = delete;

  virtual void Init() = 0;
  virtual void Update(const void* data, std::size_t size) = 0;
  virtual void Final() = 0;
  // The digest produced by the last Final.
  virtual std::span<const std::uint8_t> Digest() const = 0;
  // The other variant of that digest in use elsewhere, where the algorithm has two for
  // the message (DigestList::SetAlternateDigest); empty for all others.
  virtual std::span<const std::uint8_t> AlternateDigest() const { return {}; }
  // The threads the digestor may use for one message, the caller's included; set before
  // Init. Digestors that cannot spread their work ignore it.
  virtual void SetThreadBudget(unsigned /*threads*/) {}

  // Feeds the bytes of text as held.
  void UpdateText(std::string_view text) { Update(text.data(), text.size()); }
  // The digest and its alternate as text, in the type's letter case; the alternate is
  // empty when there is none.
  std::string HexDigest() const { return DigestHex(Digest(), HashTypeInfo(type_).text_case); }
  std::string AlternateHexDigest() const { return DigestHex(AlternateDigest(), HashTypeInfo(type_).text_case); }
  HashType type() const { return type_; }

  // The digestor of a hash type; UnsupportedHashType for htNone, an unknown value or a
  // type this process cannot compute.
  static std::unique_ptr<Digestor> Create(HashType type);

 private:
  const HashType type_;
};

class DigestorList {
 public:
  DigestorList();
  ~DigestorList();
  DigestorList(const DigestorList&) = delete;
  DigestorList& operator=(const DigestorList&) = delete;

  // Starts a message of the given types; the digestor of a type is made when a message
  // first needs it.
  void Init(HashTypeSet types);
  void Update(const void* data, std::size_t size);
  void UpdateText(std::string_view text) { Update(text.data(), text.size()); }
  void Final();

  HashTypeSet HashTypes() const { return types_; }
  // The digestor of an enabled type (nullptr for a type no message has used).
  const Digestor* Get(HashType type) const { return digestors_[type].get(); }

 private:
  HashTypeSet types_;
  std::array<std::unique_ptr<Digestor>, kHashTypeCount> digestors_;
};
