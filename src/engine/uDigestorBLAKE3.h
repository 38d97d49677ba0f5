// The BLAKE3 digestor (256-bit output, as b3sum prints it); whole 256 KiB blocks are
// spread over the thread budget.
#pragma once

#include "uBLAKE3.h"
#include "uDigestor.h"

class TDigestorBLAKE3 : public TDigestor {
 public:
  QString GetDigest() const override { return QString::fromStdString(BytesToLowerHex(Digest, sizeof Digest)); }
  void Init() override { Hasher.Init(); }
  void Update(const void* Buffer, std::uint32_t Count) override { Hasher.Update(Buffer, Count); }
  void Final() override { Hasher.Final(Digest); }
  void SetThreadBudget(unsigned Threads) override { Hasher.SetThreads(Threads); }

 private:
  TBLAKE3Hasher Hasher;
  std::uint8_t Digest[TBLAKE3Hasher::DigestSize] = {};
};
