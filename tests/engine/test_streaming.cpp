// Any way of cutting a message into updates gives the one-shot digest: random split
// points, one byte at a time, and cuts that fall exactly on block boundaries.
#include "digest_texts.h"
#include "digestor_text.h"
#include "hash_vectors.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Hashes one random message in a single update and then again in several sequences of smaller
// updates, and requires the same digest each time. The test runs once per hash type, and the
// one-shot digest of a message is the expected value for its cut lists. All runs of a type share
// one digestor, so Init has to clear what the previous message left behind.
QByteArray RandomBytes(std::mt19937& Rng, int Size) {
  QByteArray B(Size, Qt::Uninitialized);
  for (char& C : B) C = static_cast<char>(Rng());
  return B;
}

QString OneShot(Digestor& D, const QByteArray& M) {
  D.Init();
  D.Update(M.constData(), static_cast<std::uint32_t>(M.size()));
  D.Final();
  return HexText(D);
}

// Cuts must ascend and stay within the message, since each difference is cast to an unsigned
// length. Cuts {16, 32} on 40 bytes give updates of 16, 16 and 8 bytes.
QString InPieces(Digestor& D, const QByteArray& M, const std::vector<int>& Cuts) {
  D.Init();
  int Pos = 0;
  for (int Cut : Cuts) {
    D.Update(M.constData() + Pos, static_cast<std::uint32_t>(Cut - Pos));
    Pos = Cut;
  }
  D.Update(M.constData() + Pos, static_cast<std::uint32_t>(M.size() - Pos));
  D.Final();
  return HexText(D);
}

class Streaming : public ::testing::TestWithParam<HashType> {};

TEST_P(Streaming, SplitsGiveTheOneShotDigest) {
  std::mt19937 Rng(static_cast<unsigned>(GetParam()) * 7919u);
  auto D = Digestor::Create(GetParam());
  const int Lengths[] = {0, 1, 15, 16, 17, 55, 56, 63, 64, 65, 111, 112, 127, 128, 129, 1000, 4097, 20000};
  for (int Length : Lengths) {
    SCOPED_TRACE(Length);
    const QByteArray M = RandomBytes(Rng, Length);
    const QString Expected = OneShot(*D, M);

    std::vector<int> Random;
    for (int Pos = 0; Length > 0;) {
      // A step of 0 is possible and repeats a position, so empty updates are tested too.
      Pos += std::uniform_int_distribution<int>(0, 300)(Rng);
      if (Pos >= Length) break;
      Random.push_back(Pos);
    }
    EXPECT_EQ(InPieces(*D, M, Random), Expected) << "random cuts";

    if (Length <= 4097) {
      std::vector<int> EveryByte;
      for (int Pos = 1; Pos < Length; ++Pos) EveryByte.push_back(Pos);
      EXPECT_EQ(InPieces(*D, M, EveryByte), Expected) << "one byte at a time";
    }
    for (int Block : {16, 64, 128}) {
      std::vector<int> OnBoundaries;
      // A cut at the very end is left out: 128 bytes in blocks of 64 are cut at 64 only.
      for (int Pos = Block; Pos < Length; Pos += Block) OnBoundaries.push_back(Pos);
      EXPECT_EQ(InPieces(*D, M, OnBoundaries), Expected) << "cuts every " << Block;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllTypes, Streaming, ::testing::ValuesIn(HashTypeParams()), HashTypeParamName);

}  // namespace
