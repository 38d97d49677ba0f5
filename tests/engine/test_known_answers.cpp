// Every digestor against the published test suites of its standard, fed whole, three
// times in a row, after a discarded message, from a misaligned buffer and in random
// pieces.
#include "digest_texts.h"
#include "digestor_text.h"
#include "hash_vectors.h"

#include <gtest/gtest.h>

namespace {

class KnownAnswers : public ::testing::TestWithParam<HashType> {};

TEST_P(KnownAnswers, PublishedVectors) {
  const auto Vectors = LoadHashVectors(GetParam());
  ASSERT_FALSE(Vectors.empty());
  auto D = Digestor::Create(GetParam());
  for (const auto& V : Vectors) {
    SCOPED_TRACE(V.Source.toStdString());
    EXPECT_TRUE(SameDigest(HashVector(*D, V).toStdString(), V.Expected.toStdString()))
        << HashVector(*D, V).toStdString();
  }
}

TEST_P(KnownAnswers, RepeatedAndAfterDiscardedMessage) {
  const auto Vectors = LoadHashVectors(GetParam());
  auto D = Digestor::Create(GetParam());
  for (const auto& V : Vectors)
    if (V.Repeat == 1) ExpectRepeatedAndAfterDiscard(*D, V);
}

TEST_P(KnownAnswers, MisalignedBufferAndRandomSplits) {
  const auto Vectors = LoadHashVectors(GetParam());
  auto D = Digestor::Create(GetParam());
  std::mt19937 Rng(12345);
  for (const auto& V : Vectors)
    if (V.Repeat * V.Message.size() <= 2'000'000) ExpectMisalignedAndSplit(*D, V, Rng);
}

INSTANTIATE_TEST_SUITE_P(AllTypes, KnownAnswers, ::testing::ValuesIn(HashTypeParams()), HashTypeParamName);

}  // namespace
