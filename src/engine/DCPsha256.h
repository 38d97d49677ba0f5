// SHA-256 of FIPS 180-4.
#pragma once

#include "DCPcrypt2.h"

class TDCP_sha256 : public TDCP_hash {
 public:
  static constexpr int ClassId = 28;
  static constexpr int ClassHashSize = 256;
  static QString ClassAlgorithm() { return QStringLiteral("SHA256"); }
  static bool ClassSelfTest();

  TDCP_sha256() = default;
  ~TDCP_sha256() override;

  int GetId() const override { return ClassId; }
  QString GetAlgorithm() const override { return ClassAlgorithm(); }
  int GetHashSize() const override { return ClassHashSize; }
  bool SelfTest() const override { return ClassSelfTest(); }

  void Init() override;
  void Final(void* Digest) override;
  void Wipe() override;
  void Update(const void* Buffer, std::uint32_t Size) override;

 protected:
  static constexpr std::uint32_t BlockSize = 64;

  std::uint32_t BitCountHigh = 0;
  std::uint32_t BitCountLow = 0;
  std::uint32_t BufferFill = 0;
  std::uint32_t ChainState[8] = {};
  alignas(16) std::uint8_t BlockBuffer[BlockSize] = {};
};
