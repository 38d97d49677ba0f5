// Every code path of every algorithm through the digestors: each kernel table entry this
// CPU can run is forced in turn and the known-answer vectors, a table of long inputs and
// the ED2K chunk boundaries are hashed on it; entries the CPU (or DIGESTOR_CPU_MASK) rules
// out are skipped by name. Also the tables' own rules and the mask's parsing.
#include "digest_texts.h"
#include "digestor_text.h"
#include "hash_vectors.h"
#include "kernel_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct TKernelPath {
  KernelSwitch* Table;
  unsigned Entry;
};

std::vector<TKernelPath> EveryKernelPath() {
  std::vector<TKernelPath> Paths;
  for (KernelSwitch* Table : KernelTables())
    for (unsigned I = 0; I < Table->Count(); ++I) Paths.push_back({Table, I});
  return Paths;
}

std::string PathName(const ::testing::TestParamInfo<TKernelPath>& Info) {
  std::string Name = Info.param.Table->Algorithm();
  for (char& C : Name)
    if (C == '-') C = '_';
  return Name + "_" + Info.param.Table->Name(Info.param.Entry);
}

// Forces the path for the test and gives the probe's choice back afterwards.
class KernelPath : public ::testing::TestWithParam<TKernelPath> {
 protected:
  void SetUp() override {
    const TKernelPath& P = GetParam();
    if (!P.Table->Available(P.Entry))
      GTEST_SKIP() << P.Table->Algorithm() << " kernel \"" << P.Table->Name(P.Entry)
                   << "\" does not run on this CPU or is masked by DIGESTOR_CPU_MASK";
    ASSERT_TRUE(P.Table->Force(P.Entry));
    ASSERT_EQ(P.Table->Selected(), P.Entry);
  }
  void TearDown() override { GetParam().Table->Reset(); }

  template <typename TBody>
  void ForEachType(TBody&& Body) {
    ForEachHashType([&](HashType T) {
      if (!GetParam().Table->HashTypes().Contains(T)) return;
      SCOPED_TRACE(HashTypeToString(T));
      Body(T);
    });
  }
};

TEST_P(KernelPath, KnownAnswersFedEveryWay) {
  ForEachType([](HashType T) {
    const auto D = Digestor::Create(T);
    std::mt19937 Rng(777);
    for (const THashVector& V : LoadHashVectors(T)) {
      if (V.Repeat != 1) continue;  // the long inputs have a table of their own
      ExpectRepeatedAndAfterDiscard(*D, V);
      ExpectMisalignedAndSplit(*D, V, Rng);
    }
  });
}

// Long runs of "a": one million (the standards' long vector) and the ED2K chunk size
// 9,728,000 and its neighbours, where ED2K turns from one chunk into two. The digests
// come from Crypto++ and zlib; ED2K's from Crypto++'s MD4 by its rule (a message of
// exactly one chunk is that chunk's MD4; rhash appends the MD4 of an empty chunk there).
struct LongInput {
  HashType Type;
  std::uint32_t Count;
  const char* Expected;
};

constexpr LongInput LongInputs[] = {
    {htCRC32, 1000000, "DC25BFBC"},
    {htCRC32, 9727999, "B3FCC746"},
    {htCRC32, 9728000, "77BBA621"},
    {htCRC32, 9728001, "A4A915BB"},
    {htMD2, 1000000, "8c0a09ff1216ecaf95c8130953c62efd"},
    {htMD2, 9728001, "40032592734479699d7f5093eec54d2c"},
    {htMD4, 1000000, "bbce80cc6bb65e5c6745e30d4eeca9a4"},
    {htMD4, 9727999, "5461275e76837a313a0b2f67811c1023"},
    {htMD4, 9728000, "8ea8fbe060d8102e12a77e6a7595737c"},
    {htMD4, 9728001, "235e1847370a9375290bf8bfbc9e0012"},
    {htMD5, 1000000, "7707d6ae4e027c70eea2a935c2296f21"},
    {htMD5, 9728001, "f75d66c45b639d93ad1f1507d0294555"},
    {htSHA1, 1000000, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {htSHA1, 9727999, "c5849d2e01eed9b15dacbe15b35b851c8fee8efd"},
    {htSHA1, 9728001, "044a4ecbb1d312ffaecef0bb0f2f602e5f15dfb9"},
    {htSHA256, 1000000, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {htSHA256, 9728000, "284db2861aae3c1c1e59fd79e45299c553b5e014d6f47d049f6a5bb9e7ba18a1"},
    {htSHA512, 1000000,
     "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4"
     "ea"
     "db217ad8cc09b"},
    {htSHA512, 9727999,
     "af82d226274e1cc1b922db22ac5ddea234fe21b248ab6b6a8138513cff260cf47fe5fb1c0267993e242688a543cc22625d7f67292923c3cd5"
     "77"
     "f09f64b655b95"},
    {htRIPEMD128, 1000000, "4a7f5723f954eba1216c9d8f6320431f"},
    {htRIPEMD128, 9728000, "0e2589ea9a02fcb4c70d425f6b00c536"},
    {htRIPEMD160, 1000000, "52783243c1697bdbe16d37f97f68f08325dc1528"},
    {htRIPEMD160, 9728001, "6257cea0a5e16987a17f3e3df0a3c83fa1e7aeda"},
    {htED2K, 1000000, "bbce80cc6bb65e5c6745e30d4eeca9a4"},
    {htED2K, 9727999, "5461275e76837a313a0b2f67811c1023"},
    {htED2K, 9728000, "8ea8fbe060d8102e12a77e6a7595737c"},
    {htED2K, 9728001, "748c0171a2d42d28afb644ef3e17f4e7"},
    // SHA-224 and SHA-384 (FIPS 180-4's million "a", and past a multiple of the blocks);
    // BLAKE3 from b3sum: 977 whole chunks and 9,500 chunks and one byte, many subtrees.
    {htSHA224, 1000000, "20794655980c91d8bbb4c1ea97618a4bf03f42581948b2ee4ee7ad67"},
    {htSHA384, 1000000,
     "9d0e1809716474cb086e834e310a4a1ced149e9c00f248527972cec5704c2a5b07b8b3dc38ecc4ebae97ddd87f3d8985"},
    {htBLAKE3, 1000000, "616f575a1b58d4c9797d4217b9730ae5e6eb319d76edef6549b46f4efe31ff8b"},
    {htSHA224, 9728001, "8c107d89301f00802386880f57f980461368133f1e99d1974528a255"},
    {htSHA384, 9728001,
     "b8d53b8631ef15d60cff01edbc4b160f178a9ba75dd71493e84acf731d8a9445e0a4ebc42bdd06ac32ed552609516956"},
    {htBLAKE3, 9728001, "1401e53ce435ba5d2c5db1f90a3e5a82a062a4a618c10ec7c2e19d11d0f9d16a"},
};

TEST_P(KernelPath, LongInputsAndChunkBoundaries) {
  // 256 KiB pieces as the worker feeds them, the last one short.
  static const QByteArray Piece(262144, 'a');
  ForEachType([](HashType T) {
    const auto D = Digestor::Create(T);
    for (const LongInput& L : LongInputs) {
      if (L.Type != T) continue;
      D->Init();
      for (std::uint32_t Left = L.Count; Left > 0;) {
        const auto N = std::min<std::uint32_t>(Left, static_cast<std::uint32_t>(Piece.size()));
        D->Update(Piece.constData(), N);
        Left -= N;
      }
      D->Final();
      EXPECT_TRUE(SameDigest(HexText(*D).toStdString(), L.Expected))
          << L.Count << " x \"a\": " << HexText(*D).toStdString();
    }
  });
}

INSTANTIATE_TEST_SUITE_P(EveryPath, KernelPath, ::testing::ValuesIn(EveryKernelPath()), PathName);

// ---------------------------------------------------------------------------------
// The tables themselves.

TEST(KernelTables, PortableEntryLastAndAlwaysAvailable) {
  for (const KernelSwitch* Table : KernelTables()) {
    SCOPED_TRACE(Table->Algorithm());
    ASSERT_GT(Table->Count(), 0u);
    EXPECT_STREQ(Table->Name(Table->Count() - 1), "portable");
    EXPECT_TRUE(Table->Available(Table->Count() - 1));
  }
}

// A new algorithm with code paths of its own must list its table, or the path test above
// would never run them; ED2K runs MD4's table, SHA-224 and SHA-384 those of SHA-256 and
// SHA-512. The types libcrypto, libxxhash and libb2 compute choose their code paths themselves.
TEST(KernelTables, EveryHashTypeIsServedByOneTable) {
  const HashTypeSet LibraryTypes{htSHA3_256, htSHA3_512, htBLAKE2b, htBLAKE2s,   htXXH3,
                                 htXXH128,   htXXH32,    htXXH64,   htBLAKE2b256};
  ForEachHashType([&](HashType T) {
    int Tables = 0;
    for (const KernelSwitch* Table : KernelTables()) Tables += Table->HashTypes().Contains(T) ? 1 : 0;
    EXPECT_EQ(Tables, LibraryTypes.Contains(T) ? 0 : 1) << HashTypeToString(T);
  });
}

// Kernel names are CPU feature words (or "portable"), so that the mask, the reports and
// the tables speak one language.
TEST(KernelTables, EntriesAreNamedAfterCpuFeatures) {
  for (const KernelSwitch* Table : KernelTables())
    for (unsigned I = 0; I + 1 < Table->Count(); ++I) {
      bool Known = false;
      for (const CpuFeatureName& F : kCpuFeatureNames) Known = Known || std::strcmp(F.name, Table->Name(I)) == 0;
      EXPECT_TRUE(Known) << Table->Algorithm() << ": " << Table->Name(I);
    }
}

// The run of the suite under DIGESTOR_CPU_MASK=all is meant to test the portable code;
// a mask that failed to switch a path off would leave it testing the accelerated one.
TEST(KernelTables, FullMaskSelectsEveryPortableEntry) {
  const char* Mask = std::getenv("DIGESTOR_CPU_MASK");
  if (!Mask || std::strcmp(Mask, "all") != 0) GTEST_SKIP() << "runs under DIGESTOR_CPU_MASK=all";
  for (KernelSwitch* Table : KernelTables()) {
    Table->Reset();
    EXPECT_STREQ(Table->Name(Table->Selected()), "portable") << Table->Algorithm();
  }
}

TEST(KernelTables, ForcedEntryIsUsedUntilReset) {
  KernelSwitch& Table = Sha256Kernels;
  const unsigned Chosen = Table.Selected();
  EXPECT_FALSE(Table.Force(Table.Count()));
  // An entry the CPU or the mask rules out is never run (under DIGESTOR_CPU_MASK=all).
  if (!Table.Available(0)) {
    EXPECT_FALSE(Table.Force(0));
  }
  EXPECT_EQ(Table.Selected(), Chosen);
  EXPECT_TRUE(Table.Force(Table.Count() - 1));
  EXPECT_EQ(Table.Selected(), Table.Count() - 1);
  EXPECT_EQ(Sha256Kernels.Function(), Sha256Kernels.Entry(Table.Count() - 1).function);
  Table.Reset();
  EXPECT_EQ(Table.Selected(), Chosen);
}

// ---------------------------------------------------------------------------------
// DIGESTOR_CPU_MASK.

CpuFeatureFlags Everything() {
  CpuFeatureFlags F;
  for (const CpuFeatureName& Name : kCpuFeatureNames) F.*Name.flag = true;
  return F;
}

TEST(CpuMask, AllSwitchesEveryFeatureOff) {
  EXPECT_TRUE(CpuFeatureList(ApplyCpuMask(Everything(), "all")).empty());
  EXPECT_EQ(CpuFeatureList(ApplyCpuMask(Everything(), "")), CpuFeatureList(Everything()));
}

TEST(CpuMask, NamedFeaturesAndThoseThatNeedThem) {
  const struct {
    const char* Mask;
    const char* Left;
  } Cases[] = {
      {"shani", "ssse3 sse41 pclmul vpclmul avx avx2 avx512 bmi1 bmi2"},
      {"bmi1,bmi2", "ssse3 sse41 shani pclmul vpclmul avx avx2 avx512"},
      {"sse41", "ssse3 pclmul vpclmul avx avx2 avx512 bmi1 bmi2"},
      {"avx", "ssse3 sse41 shani pclmul bmi1 bmi2"},
      {"pclmul,,", "ssse3 sse41 shani avx avx2 avx512 bmi1 bmi2"},
  };
  for (const auto& C : Cases) {
    std::string Unknown;
    EXPECT_EQ(CpuFeatureList(ApplyCpuMask(Everything(), C.Mask, &Unknown)), C.Left) << C.Mask;
    EXPECT_EQ(Unknown, "") << C.Mask;
  }
}

TEST(CpuMask, UnknownNamesAreReportedNotIgnored) {
  std::string Unknown;
  const CpuFeatureFlags F = ApplyCpuMask(Everything(), "sha,avx2,SSE41,bmi", &Unknown);
  EXPECT_EQ(Unknown, "sha,SSE41,bmi");
  EXPECT_TRUE(F.sha && F.sse41 && F.bmi1);
  EXPECT_FALSE(F.avx2);
}

}  // namespace
