// Every digestor against the published test suites of its standard, fed whole, three
// times in a row, after a discarded message, from a misaligned buffer and in random
// pieces.
#include "HashVectors.h"
#include "uDigestor.h"

#include <gtest/gtest.h>

#include <random>

namespace {

QString HashRepeated(TDigestor& D, const THashVector& V) {
  D.Init();
  if (V.Repeat == 1) {
    D.UpdateString(V.Message);
  } else {
    // Long messages (one million "a") are fed in 256 KiB pieces, as the worker does.
    QByteArray Chunk;
    const long long PerChunk = std::max<long long>(1, 262144 / std::max<qsizetype>(1, V.Message.size()));
    for (long long I = 0; I < std::min(PerChunk, V.Repeat); ++I) Chunk += V.Message;
    long long Left = V.Repeat;
    while (Left > 0) {
      const long long N = std::min(Left, PerChunk);
      D.Update(Chunk.constData(), static_cast<std::uint32_t>(N * V.Message.size()));
      Left -= N;
    }
  }
  D.Final();
  return D.GetDigest();
}

class KnownAnswers : public ::testing::TestWithParam<THashType> {};

TEST_P(KnownAnswers, PublishedVectors) {
  const auto Vectors = LoadHashVectors(GetParam());
  ASSERT_FALSE(Vectors.empty());
  auto D = TDigestor::CreateDigestor(GetParam());
  for (const auto& V : Vectors) {
    SCOPED_TRACE(V.Source.toStdString());
    EXPECT_TRUE(SameDigest(HashRepeated(*D, V), V.Expected)) << HashRepeated(*D, V).toStdString();
  }
}

TEST_P(KnownAnswers, RepeatedAndAfterDiscardedMessage) {
  const auto Vectors = LoadHashVectors(GetParam());
  auto D = TDigestor::CreateDigestor(GetParam());
  for (const auto& V : Vectors) {
    if (V.Repeat != 1) continue;
    SCOPED_TRACE(V.Source.toStdString());
    for (int I = 0; I < 3; ++I) EXPECT_TRUE(SameDigest(HashRepeated(*D, V), V.Expected));
    // An abandoned message leaves nothing behind.
    D->Init();
    const QByteArray Junk(1000, 'x');
    D->UpdateString(Junk);
    EXPECT_TRUE(SameDigest(HashRepeated(*D, V), V.Expected));
  }
}

TEST_P(KnownAnswers, MisalignedBufferAndRandomSplits) {
  const auto Vectors = LoadHashVectors(GetParam());
  auto D = TDigestor::CreateDigestor(GetParam());
  std::mt19937 Rng(12345);
  for (const auto& V : Vectors) {
    if (V.Repeat * V.Message.size() > 2'000'000) continue;
    SCOPED_TRACE(V.Source.toStdString());
    const QByteArray M = ExpandMessage(V);
    for (int Offset = 1; Offset < 8; Offset += 3) {
      QByteArray Shifted(Offset, '\0');
      Shifted += M;
      D->Init();
      D->Update(Shifted.constData() + Offset, static_cast<std::uint32_t>(M.size()));
      D->Final();
      EXPECT_TRUE(SameDigest(D->GetDigest(), V.Expected)) << "offset " << Offset;
    }
    for (int Round = 0; Round < 4; ++Round) {
      D->Init();
      qsizetype Pos = 0;
      while (Pos < M.size()) {
        const qsizetype N = std::min<qsizetype>(M.size() - Pos, std::uniform_int_distribution<int>(0, 200)(Rng));
        D->Update(M.constData() + Pos, static_cast<std::uint32_t>(N));
        Pos += N;
      }
      D->Final();
      EXPECT_TRUE(SameDigest(D->GetDigest(), V.Expected)) << "round " << Round;
    }
  }
}

std::string TypeName(const ::testing::TestParamInfo<THashType>& Info) {
  return HashTypeToString(Info.param).toStdString();
}

INSTANTIATE_TEST_SUITE_P(AllTypes, KnownAnswers,
                         ::testing::Values(htCRC32, htMD2, htMD4, htMD5, htSHA1, htSHA256, htSHA512, htRIPEMD128,
                                           htRIPEMD160, htED2K),
                         TypeName);

}  // namespace
