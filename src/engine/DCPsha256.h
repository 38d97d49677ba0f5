// SHA-256 of FIPS 180-4.
#pragma once

#include "DCPhash32.h"

class TDCP_sha256 : public TDCP_hash32<8, std::endian::big> {
 public:
  static constexpr int ClassId = 28;
  static constexpr int ClassHashSize = 256;
  static QString ClassAlgorithm() { return QStringLiteral("SHA256"); }
  static bool ClassSelfTest();

  TDCP_sha256() = default;

  int GetId() const override { return ClassId; }
  QString GetAlgorithm() const override { return ClassAlgorithm(); }
  int GetHashSize() const override { return ClassHashSize; }
  bool SelfTest() const override { return ClassSelfTest(); }

  void Init() override;

 protected:
  TCompress Compressor() const override;
};
