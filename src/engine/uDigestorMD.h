// The MD2, MD4 and MD5 digestors: three siblings over the shared MD context.
#pragma once

#include "uDigestor.h"
#include "uMDHash.h"

// The common body; Version fixes the algorithm.
template <TMDHashVersion Version>
class TDigestorMDBase : public TDigestor {
 public:
  QString GetDigest() const override { return MDDigestToHex(Digest); }
  void Init() override { MDHashInit(Context, Version); }
  void Update(const void* Buffer, std::uint32_t Count) override { MDHashUpdate(Context, Buffer, Count); }
  void Final() override { MDHashFinal(Context, Digest); }

 private:
  TMDHashContext Context{};
  TMDDigest Digest{};
};

class TDigestorMD2 : public TDigestorMDBase<mdv2> {};
class TDigestorMD4 : public TDigestorMDBase<mdv4> {};
class TDigestorMD5 : public TDigestorMDBase<mdv5> {};
