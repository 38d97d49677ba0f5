// The SHA-1 digestor.
#pragma once

#include "uDigestor.h"
#include "uSHA1Hash.h"

class TDigestorSHA1 : public TDigestor {
 public:
  QString GetDigest() const override;
  void Init() override;
  void Update(const void* Buffer, std::uint32_t Count) override;
  void Final() override;

 private:
  // Final wipes this record, so another message needs Init, while Digest keeps its bytes for
  // GetDigest.
  TSHA1HashContext Context{};
  TSHA1Digest Digest{};
};
