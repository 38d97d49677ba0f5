// RIPEMD-160 of ISO/IEC 10118-3.
#pragma once

#include "DCPhash32.h"

// Five little-endian 32-bit words make the digest, so Final writes 5 * 4 = 20 bytes.
class TDCP_ripemd160 : public TDCP_hash32<5, std::endian::little> {
 public:
  static constexpr int ClassId = 10;
  static constexpr int ClassHashSize = 160;
  static QString ClassAlgorithm() { return QStringLiteral("RipeMD-160"); }
  static bool ClassSelfTest();

  TDCP_ripemd160() = default;

  // Overridden although the base has the same text: there ClassId means the base's own -1.
  int GetId() const override { return ClassId; }
  QString GetAlgorithm() const override { return ClassAlgorithm(); }
  int GetHashSize() const override { return ClassHashSize; }
  bool SelfTest() const override { return ClassSelfTest(); }

  void Init() override;

 protected:
  TCompress Compressor() const override;
};
