// SHA-512 and SHA-384 of FIPS 180-4: TDCP_sha512base holds the state, the buffering and the
// block function; TDCP_sha512 and TDCP_sha384 add the initial values, Final (SHA-384 keeps
// six chaining words) and the class-level values.
#pragma once

#include "DCPcrypt2.h"

class TDCP_sha512base : public TDCP_hash {
 public:
  ~TDCP_sha512base() override;

  void Wipe() override;
  void Update(const void* Buffer, std::uint32_t Size) override;

 protected:
  static constexpr std::uint32_t BlockSize = 128;

  TDCP_sha512base() = default;
  // Pads, compresses the last block or two and writes the first Words chaining words.
  void Finish(std::uint8_t* Digest, int Words);

  std::uint64_t BitCountHigh = 0;
  std::uint64_t BitCountLow = 0;
  std::uint32_t BufferFill = 0;
  std::uint64_t ChainState[8] = {};
  alignas(16) std::uint8_t BlockBuffer[BlockSize] = {};
};

class TDCP_sha512 : public TDCP_sha512base {
 public:
  static constexpr int ClassId = 30;
  static constexpr int ClassHashSize = 512;
  static QString ClassAlgorithm() { return QStringLiteral("SHA512"); }
  static bool ClassSelfTest();

  TDCP_sha512() = default;

  int GetId() const override { return ClassId; }
  QString GetAlgorithm() const override { return ClassAlgorithm(); }
  int GetHashSize() const override { return ClassHashSize; }
  bool SelfTest() const override { return ClassSelfTest(); }

  void Init() override;
  void Final(void* Digest) override;
};

class TDCP_sha384 : public TDCP_sha512base {
 public:
  static constexpr int ClassId = 29;
  static constexpr int ClassHashSize = 384;
  static QString ClassAlgorithm() { return QStringLiteral("SHA384"); }
  static bool ClassSelfTest();

  TDCP_sha384() = default;

  int GetId() const override { return ClassId; }
  QString GetAlgorithm() const override { return ClassAlgorithm(); }
  int GetHashSize() const override { return ClassHashSize; }
  bool SelfTest() const override { return ClassSelfTest(); }

  void Init() override;
  void Final(void* Digest) override;
};
