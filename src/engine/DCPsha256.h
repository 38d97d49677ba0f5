// SHA-256 and SHA-224 of FIPS 180-4 (SHA-224: other initial values, the first seven
// chaining words as the digest).
#pragma once

#include "DCPhash32.h"

// Eight big-endian 32-bit words make the digest, so Final writes 8 * 4 = 32 bytes.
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

// Takes buffering, Update and the choice of kernel from SHA-256; only the initial values and the
// length of the output differ.
class TDCP_sha224 : public TDCP_sha256 {
 public:
  static constexpr int ClassId = 0;  // not a DCPcrypt identifier
  static constexpr int ClassHashSize = 224;
  static QString ClassAlgorithm() { return QStringLiteral("SHA224"); }
  static bool ClassSelfTest();

  // Without these four overrides a SHA-224 object would report SHA-256's identifier, name and
  // size, and run its self-test.
  int GetId() const override { return ClassId; }
  QString GetAlgorithm() const override { return ClassAlgorithm(); }
  int GetHashSize() const override { return ClassHashSize; }
  bool SelfTest() const override { return ClassSelfTest(); }

  void Init() override;
  void Final(void* Digest) override;
};
