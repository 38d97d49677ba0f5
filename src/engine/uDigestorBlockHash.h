// The digestors of SHA-224, SHA-256, SHA-384, SHA-512, RIPEMD-128 and RIPEMD-160: each owns one algorithm
// object of the block-hash family and forwards Init, Update and Final to it.
#pragma once

#include "DCPcrypt2.h"
#include "uDigestor.h"

#include <array>
#include <memory>

// What the six digestors share; each subclass names its algorithm, hash type and class
// name.
class TDigestorBlockHash : public TDigestor {
 public:
  QString GetDigest() const override;
  void Init() override;
  void Update(const void* Buffer, std::uint32_t Count) override;
  // Raises EDigestorError, naming the digestor's class, when the algorithm object
  // reports another digest size than the one the digestor expects.
  void Final() override;

  const TDCP_hash& Hash() const { return *HashObject; }

 protected:
  // The digest size and text case are those of Type's row.
  TDigestorBlockHash(std::unique_ptr<TDCP_hash> Hash, THashType Type, const char* ClassName);

 private:
  std::unique_ptr<TDCP_hash> HashObject;
  std::array<std::uint8_t, 64> DigestBytes{};  // the first FDigestSize bytes are used
  int FDigestSize;
  const char* FClassName;
  THashTextCase FTextCase;
};

// Every digestor can also be built around a given algorithm object, so that a wrong
// object can be tried; the program itself uses the default constructors.
class TDigestorSHA256 : public TDigestorBlockHash {
 public:
  TDigestorSHA256();
  explicit TDigestorSHA256(std::unique_ptr<TDCP_hash> Hash);
};

class TDigestorSHA512 : public TDigestorBlockHash {
 public:
  TDigestorSHA512();
  explicit TDigestorSHA512(std::unique_ptr<TDCP_hash> Hash);
};

class TDigestorSHA224 : public TDigestorBlockHash {
 public:
  TDigestorSHA224();
};

class TDigestorSHA384 : public TDigestorBlockHash {
 public:
  TDigestorSHA384();
};

class TDigestorRIPEMD128 : public TDigestorBlockHash {
 public:
  TDigestorRIPEMD128();
  explicit TDigestorRIPEMD128(std::unique_ptr<TDCP_hash> Hash);
};

class TDigestorRIPEMD160 : public TDigestorBlockHash {
 public:
  TDigestorRIPEMD160();
  explicit TDigestorRIPEMD160(std::unique_ptr<TDCP_hash> Hash);
};
