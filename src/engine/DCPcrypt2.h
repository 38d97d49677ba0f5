// The common base of the block-hash algorithms (SHA-256, SHA-512, RIPEMD-128,
// RIPEMD-160) and their exception. Their buffering and finishing are the Merkle-Damgard
// ones of the whole engine (uMerkleDamgard.h).
#pragma once

#include "uExceptions.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Raised by Update and Final of an algorithm object that was not started with Init.
// The text is fixed and not translated.
DIGESTOR_DECLARE_EXCEPTION(EDCP_hash, Exception);

class TDCP_hash {
 public:
  TDCP_hash() = default;
  // Subclasses wipe their own state on destruction when still initialised; the base
  // holds nothing to wipe.
  virtual ~TDCP_hash() = default;
  TDCP_hash(const TDCP_hash&) = delete;
  TDCP_hash& operator=(const TDCP_hash&) = delete;

  // Class-level values; every algorithm class declares its own set under these names.
  static constexpr int ClassId = -1;
  static constexpr int ClassHashSize = -1;  // bits
  static QString ClassAlgorithm() { return {}; }
  static bool ClassSelfTest() { return false; }

  // The class-level values of the object's own class.
  virtual int GetId() const { return ClassId; }
  virtual QString GetAlgorithm() const { return ClassAlgorithm(); }
  virtual int GetHashSize() const { return ClassHashSize; }
  // Hashes the standard's sample messages and compares with the published digests.
  virtual bool SelfTest() const { return ClassSelfTest(); }

  virtual void Init() {}
  // Writes GetHashSize() / 8 bytes to Digest and wipes the state.
  virtual void Final(void* Digest) { static_cast<void>(Digest); }
  // Clears all state, Initialized included, without producing a digest.
  virtual void Wipe() {}
  virtual void Update(const void* Buffer, std::uint32_t Size) {
    static_cast<void>(Buffer);
    static_cast<void>(Size);
  }

  // Feeds the bytes of an 8-bit text as held.
  void UpdateString(const QByteArray& Text);

  int Id() const { return GetId(); }
  QString Algorithm() const { return GetAlgorithm(); }
  int HashSize() const { return GetHashSize(); }
  bool IsInitialized() const { return Initialized; }

 protected:
  // Raises EDCP_hash unless the object is between Init and Final.
  void CheckInitialized() const;

  bool Initialized = false;  // true from Init until Final or Wipe
};

namespace DCP {

// Zero fill that the optimiser may not drop, for state that is about to die.
void SecureWipe(void* Data, std::size_t Size);

// Adds Size bytes to a bit count held in two 32-bit halves, carrying exactly.
inline void AddBitCount(std::uint32_t& High, std::uint32_t& Low, std::uint32_t Size) {
  const std::uint32_t Bits = Size << 3;
  High += Size >> 29;
  Low += Bits;
  if (Low < Bits) ++High;
}

}  // namespace DCP
