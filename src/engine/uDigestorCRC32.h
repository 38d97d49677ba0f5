// The CRC-32 digestor.
#pragma once

#include "uDigestor.h"

class TDigestorCRC32 : public TDigestor {
 public:
  // The value as 8 upper-case hex digits, most significant first.
  QString GetDigest() const override;
  void Init() override;
  void Update(const void* Buffer, std::uint32_t Count) override;

 private:
  std::uint32_t Crc = 0;  // final (inverted) form after every update
};
