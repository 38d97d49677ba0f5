// The streaming digestor interface, the engine's exception, the factory by hash type
// and the list that runs every enabled digestor over one byte stream in a single pass.
#pragma once

#include "uExceptions.h"
#include "uHashTypes.h"
#include "uResourceStrings.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

DIGESTOR_RESOURCESTRING(snotsupportedhashtype, "uDigestor", "Not supported hash type: %s");
DIGESTOR_RESOURCESTRING(sincorrectdigestsize, "uDigestor", "Incorrect digest size for %s");
DIGESTOR_RESOURCESTRING(sfailedtoreadfileproperties, "uDigestor", "Failed to read file properties");
DIGESTOR_RESOURCESTRING(sed2kovertheblocksize, "uDigestor", "ED2K went over the block size");
DIGESTOR_RESOURCESTRING(sed2knodigestblocks, "uDigestor", "ED2K digest blocks are not available");

DIGESTOR_DECLARE_EXCEPTION(EDigestorError, Exception);

class THashList;

// One streaming algorithm. Every cycle starts with Init, which discards all state of
// the previous message; GetDigest is valid after Final of the same cycle.
class TDigestor {
 public:
  TDigestor() = default;
  virtual ~TDigestor() = default;
  TDigestor(const TDigestor&) = delete;
  TDigestor& operator=(const TDigestor&) = delete;

  // Hexadecimal text of the digest produced by the last Final.
  virtual QString GetDigest() const = 0;
  // The other variant of that digest in use elsewhere, where the algorithm has two for
  // the message (THashList::SetAlternateDigest); empty for all others.
  virtual QString GetAlternateDigest() const { return {}; }
  virtual void Init() {}
  virtual void Update(const void* Buffer, std::uint32_t Count) = 0;
  virtual void Final() {}
  // The threads the digestor may use for one message, the caller's included; set before
  // Init. Digestors that cannot spread their work ignore it.
  virtual void SetThreadBudget(unsigned /*Threads*/) {}

  // Feeds the bytes of Text as held.
  void UpdateString(const QByteArray& Text);

  // The digestor of a hash type; EDigestorError for htNone or an unknown value.
  static std::unique_ptr<TDigestor> CreateDigestor(THashType HashType);
};

class TDigestorList {
 public:
  TDigestorList();  // creates the digestor of every type of the table
  ~TDigestorList();
  TDigestorList(const TDigestorList&) = delete;
  TDigestorList& operator=(const TDigestorList&) = delete;

  void Init(THashTypes Types);
  void Update(const void* Buffer, std::uint32_t Count);
  void UpdateString(const QByteArray& Text);
  void Final();
  // Stores the digest of every enabled type in Target; other types of Target stay.
  void GetDigests(THashList& Target) const;

  THashTypes HashTypes() const { return FHashTypes; }
  TDigestor* Digestor(THashType T) const { return Digestors[T].get(); }

 private:
  THashTypes FHashTypes;
  std::array<std::unique_ptr<TDigestor>, HashTypeCount> Digestors;
};

void RegisterDigestorStrings();
