// Every accelerated compression function of the block hashes against the portable one:
// random chaining states, random runs of blocks, input at every alignment.
#include "kernel_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

template <typename TWord, typename TFunction, unsigned N>
void CompareWithPortable(const KernelTable<TFunction, N>& Kernels, std::size_t kBlockSize) {
  const Kernel<TFunction>& Portable = Kernels.Entry(N - 1);
  ASSERT_STREQ(Portable.name, "portable");
  int Tried = 0;
  for (unsigned K = 0; K + 1 < N; ++K) {
    const Kernel<TFunction>& Kernel = Kernels.Entry(K);
    if (!Kernel.available()) continue;
    ++Tried;
    SCOPED_TRACE(Kernel.name);
    std::mt19937_64 Rng(20240601 + K);
    std::vector<std::uint8_t> Buffer(40 * kBlockSize + 16);
    for (int Round = 0; Round < 300; ++Round) {
      for (auto& B : Buffer) B = static_cast<std::uint8_t>(Rng());
      TWord Expected[8], Actual[8];
      for (auto& W : Expected) W = static_cast<TWord>(Rng());
      std::memcpy(Actual, Expected, sizeof Actual);
      // Mostly short runs, now and then a long one; 0 blocks must leave the state alone.
      const std::size_t Blocks = Round % 10 == 0 ? 40 : static_cast<std::size_t>(Rng() % 5);
      const std::size_t Offset = static_cast<std::size_t>(Rng() % 16);
      Portable.function(Expected, Buffer.data() + Offset, Blocks);
      Kernel.function(Actual, Buffer.data() + Offset, Blocks);
      ASSERT_EQ(0, std::memcmp(Expected, Actual, sizeof Actual))
          << "round " << Round << ", " << Blocks << " blocks at offset " << Offset;
    }
  }
  if (Tried == 0) GTEST_SKIP() << "no accelerated kernel runs on this machine (or all are masked)";
}

TEST(BlockHashKernels, Sha256MatchesPortable) { CompareWithPortable<std::uint32_t>(Sha256Kernels, 64); }

TEST(BlockHashKernels, Sha512MatchesPortable) { CompareWithPortable<std::uint64_t>(Sha512Kernels, 128); }

TEST(BlockHashKernels, Ripemd128MatchesPortable) { CompareWithPortable<std::uint32_t>(Ripemd128Kernels, 64); }

TEST(BlockHashKernels, Ripemd160MatchesPortable) { CompareWithPortable<std::uint32_t>(Ripemd160Kernels, 64); }

}  // namespace
