// The MD2, MD4 and MD5 routines over the shared context record: the version chosen at
// MDHashInit selects the block function (uMD2.cpp, uMD4.cpp, uMD5.cpp); the buffering is
// the Merkle-Damgard one (uMerkleDamgard.h), the padding MD4/MD5's or MD2's own.
#include "uMDHash.h"

#include "uHashTypes.h"
#include "uKernelTable.h"
#include "uMerkleDamgard.h"

#include <cstring>

void MDHashInit(TMDHashContext& Context, TMDHashVersion Version) {
  std::memset(&Context, 0, sizeof Context);
  Context.Version = Version;
  if (Version == mdv2) {
    Context.BlockSize = 16;
    Context.Transform = MD2Kernels.Function();
    return;
  }
  Context.BlockSize = 64;
  Context.Transform = Version == mdv4 ? MD4Kernels.Function() : MD5Kernels.Function();
  Context.State[0] = 0x67452301u;
  Context.State[1] = 0xEFCDAB89u;
  Context.State[2] = 0x98BADCFEu;
  Context.State[3] = 0x10325476u;
}

void MDHashUpdate(TMDHashContext& Context, const void* Buffer, std::size_t Count) {
  const TMDTransform Transform = Context.Transform;
  const auto Compress = [&](const std::uint8_t* Data, std::size_t Blocks) { Transform(Context, Data, Blocks); };
  if (Context.Version == mdv2)
    md::Feed<16>(Context.Buffer, Context.BufCnt, Buffer, Count, Compress);
  else
    md::TMD4Family::Update(Context.Buffer, Context.BufCnt, Buffer, Count, Compress);
}

void MDHashFinal(TMDHashContext& Context, TMDDigest& Digest) {
  if (Context.Version == mdv2) {
    // n bytes of value n complete the last block; the checksum is then hashed as a block.
    std::uint8_t Pad[16];
    const auto N = static_cast<std::uint8_t>(16 - Context.BufCnt);
    std::memset(Pad, N, sizeof Pad);
    MDHashUpdate(Context, Pad, N);
    std::uint8_t Checksum[16];
    std::memcpy(Checksum, Context.Checksum, 16);
    MDHashUpdate(Context, Checksum, 16);
    std::memcpy(Digest.data(), Context.State, 16);
  } else {
    const std::uint64_t Bits = (Context.Length + Context.BufCnt) * 8;
    const TMDTransform Transform = Context.Transform;
    md::TMD4Family::Finish(Context.Buffer, Context.BufCnt, static_cast<std::uint32_t>(Bits >> 32),
                           static_cast<std::uint32_t>(Bits),
                           [&](const std::uint8_t* Data, std::size_t Blocks) { Transform(Context, Data, Blocks); });
    md::TMD4Family::StoreDigest(Digest.data(), Context.State, 4);
  }
  std::memset(&Context, 0, sizeof Context);
}

QString MDDigestToHex(const TMDDigest& Digest) { return QString::fromStdString(BytesToLowerHex(Digest.data(), 16)); }
