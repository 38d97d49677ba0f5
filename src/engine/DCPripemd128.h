// RIPEMD-128 of ISO/IEC 10118-3.
#pragma once

#include "DCPhash32.h"

// Four little-endian 32-bit words make the digest, so Final writes 4 * 4 = 16 bytes.
class TDCP_ripemd128 : public TDCP_hash32<4, std::endian::little> {
 public:
  static constexpr int ClassId = 27;
  static constexpr int ClassHashSize = 128;
  static QString ClassAlgorithm() { return QStringLiteral("RipeMD-128"); }
  static bool ClassSelfTest();

  TDCP_ripemd128() = default;

  // Overridden although the base has the same text: there ClassId means the base's own -1.
  int GetId() const override { return ClassId; }
  QString GetAlgorithm() const override { return ClassAlgorithm(); }
  int GetHashSize() const override { return ClassHashSize; }
  bool SelfTest() const override { return ClassSelfTest(); }

  void Init() override;

 protected:
  TCompress Compressor() const override;
};
