// Every CRC-32 and SHA-1 code path this machine can run against the portable one, the
// routines' own contracts (start value, empty updates, 64-bit lengths) and the raw text
// form of each digestor.
#include "crc32.h"
#include "digestor_text.h"
#include "hash_vectors.h"
#include "kernel_table.h"
#include "md2.h"
#include "md4.h"
#include "md5.h"
#include "md_digestor_probe.h"
#include "sha1.h"

#include <gtest/gtest.h>

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md4.h>
#include <openssl/md5.h>
#include <openssl/sha.h>

#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

std::vector<std::uint8_t> RandomBytes(std::size_t N, unsigned Seed) {
  std::vector<std::uint8_t> B(N);
  std::mt19937 Rng(Seed);
  for (auto& Byte : B) Byte = static_cast<std::uint8_t>(Rng() >> 24);
  return B;
}

// ---------------------------------------------------------------------------------
// Accelerated kernels against the portable one.

class CRC32Kernel : public ::testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override {
    const auto& Kernel = CRC32Kernels.Entry(GetParam());
    if (!Kernel.available()) GTEST_SKIP() << Kernel.name << " not available here";
  }
  CRC32Function Kernel() const { return CRC32Kernels.Entry(GetParam()).function; }
};

TEST_P(CRC32Kernel, AgreesWithPortableForEveryLengthAndAlignment) {
  const auto Data = RandomBytes(70000 + 64, 1);
  std::mt19937 Rng(2);
  // Every length up to 5000 covers each path's thresholds, loop tails and the fold
  // into a single lane; the start offset and the incoming register vary throughout.
  for (std::size_t Length = 0; Length <= 5000; ++Length) {
    const std::size_t Offset = Length % 61;
    const auto Register = static_cast<std::uint32_t>(Rng());
    ASSERT_EQ(Kernel()(Register, Data.data() + Offset, Length), CRC32Portable(Register, Data.data() + Offset, Length))
        << "length " << Length << " offset " << Offset;
  }
  for (std::size_t Length : {8191u, 65536u, 65537u, 70000u})
    for (std::size_t Offset : {0u, 1u, 31u, 33u}) {
      ASSERT_EQ(Kernel()(0xFFFFFFFFu, Data.data() + Offset, Length),
                CRC32Portable(0xFFFFFFFFu, Data.data() + Offset, Length))
          << "length " << Length << " offset " << Offset;
    }
}

TEST_P(CRC32Kernel, LargeBufferSplitAnywhereGivesTheSameRegister) {
  const auto Data = RandomBytes(1 << 20, 3);
  const std::uint32_t Whole = CRC32Portable(0xFFFFFFFFu, Data.data(), Data.size());
  for (std::size_t Split : {1u, 15u, 512u, 262143u, 524289u}) {
    const std::uint32_t First = Kernel()(0xFFFFFFFFu, Data.data(), Split);
    EXPECT_EQ(Kernel()(First, Data.data() + Split, Data.size() - Split), Whole) << "split " << Split;
  }
}

INSTANTIATE_TEST_SUITE_P(AllPaths, CRC32Kernel, ::testing::Range(0u, CRC32Kernels.Count()),
                         [](const auto& Info) { return std::string(CRC32Kernels.Entry(Info.param).name); });

class SHA1Kernel : public ::testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override {
    const auto& Kernel = SHA1Kernels.Entry(GetParam());
    if (!Kernel.available()) GTEST_SKIP() << Kernel.name << " not available here";
  }
};

TEST_P(SHA1Kernel, AgreesWithPortableOverManyBlocksAndStates) {
  const auto Data = RandomBytes(64 * 300 + 7, 4);
  std::mt19937 Rng(5);
  for (std::size_t Blocks = 1; Blocks <= 300; Blocks += (Blocks < 20 ? 1 : 37)) {
    std::uint32_t Ours[5], Portable[5];
    for (int I = 0; I < 5; ++I) Ours[I] = Portable[I] = static_cast<std::uint32_t>(Rng());
    const std::uint8_t* P = Data.data() + Blocks % 8;  // misaligned starts as well
    SHA1Kernels.Entry(GetParam()).function(Ours, P, Blocks);
    SHA1BlocksPortable(Portable, P, Blocks);
    ASSERT_EQ(0, std::memcmp(Ours, Portable, sizeof Ours)) << Blocks << " blocks";
  }
}

INSTANTIATE_TEST_SUITE_P(AllPaths, SHA1Kernel, ::testing::Range(0u, SHA1Kernels.Count()),
                         [](const auto& Info) { return std::string(SHA1Kernels.Entry(Info.param).name); });

// ---------------------------------------------------------------------------------
// Routine contracts.

TEST(CRC32, StartValueAndEmptyUpdate) {
  EXPECT_EQ(UpdateCRC32(0x12345678u, nullptr, 10), 0u);
  const std::uint8_t Byte = 'x';
  EXPECT_EQ(UpdateCRC32(0xCBF43926u, &Byte, 0), 0xCBF43926u);
  // Continuing from a value equals the one-call result ("123456789" in two pieces).
  const char* Text = "123456789";
  EXPECT_EQ(UpdateCRC32(UpdateCRC32(0, Text, 4), Text + 4, 5), 0xCBF43926u);
}

TEST(CRC32, TableIsTheReflectedPolynomial) {
  EXPECT_EQ(kCrc32Table[0], 0u);
  EXPECT_EQ(kCrc32Table[1], 0x77073096u);
  EXPECT_EQ(kCrc32Table[128], 0xEDB88320u);
  EXPECT_EQ(kCrc32Table[255], 0x2D02EF8Du);
}

// MD2 messages of whole blocks, fed one block per Update, end with a full block of
// sixteen padding bytes of value 16.
TEST(MD2, WholeBlockMessagesGetAFullPaddingBlock) {
  int Checked = 0;
  for (const auto& V : LoadHashVectors(htMD2)) {
    const QByteArray M = ExpandMessage(V);
    if (M.isEmpty() || M.size() % 16 != 0 || M.size() > 4096) continue;
    SCOPED_TRACE(V.Source.toStdString());
    Md2Digestor D;
    for (qsizetype Pos = 0; Pos < M.size(); Pos += 16) D.Update(M.constData() + Pos, 16);
    D.Final();
    EXPECT_EQ(HexText(D), V.Expected);
    ++Checked;
  }
  EXPECT_GE(Checked, 2);  // the vector file holds 16- and 32-byte messages among others
}

// The MD4, MD5 and SHA-1 bit counts are 64-bit: a message past 2^32 bytes (and past
// 2^29 bytes, where a 32-bit bit count overflows) must still close correctly. OpenSSL's
// context can be brought to the same state and length without hashing gigabytes.
TEST(MdDigestor, LengthsBeyondThirtyTwoBits) {
  const auto Tail = RandomBytes(100, 6);
  for (std::uint64_t Length : {std::uint64_t{1} << 29, (std::uint64_t{1} << 32) + 64, std::uint64_t{0x12345678} << 6}) {
    SCOPED_TRACE(Length);
    const std::uint32_t St[5] = {0x01234567u, 0x89ABCDEFu, 0xFEDCBA98u, 0x76543210u, 0xF0E1D2C3u};
    const auto SetLength = [Length](auto& Ctx) {
      Ctx.Nl = static_cast<unsigned>((Length << 3) & 0xFFFFFFFFu);
      Ctx.Nh = static_cast<unsigned>(Length >> 29);
    };
    {
      MdDigestor<Md4Traits> D;
      MdDigestorProbe<Md4Traits>::SetState(D, St);
      MdDigestorProbe<Md4Traits>::SetLength(D, Length);
      D.Update(Tail.data(), Tail.size());
      D.Final();
      MD4_CTX R;
      MD4_Init(&R);
      R.A = St[0], R.B = St[1], R.C = St[2], R.D = St[3];
      SetLength(R);
      MD4_Update(&R, Tail.data(), Tail.size());
      unsigned char Ref[16];
      MD4_Final(Ref, &R);
      EXPECT_EQ(0, std::memcmp(D.Digest().data(), Ref, 16)) << "MD4";
    }
    {
      MdDigestor<Md5Traits> D;
      MdDigestorProbe<Md5Traits>::SetState(D, St);
      MdDigestorProbe<Md5Traits>::SetLength(D, Length);
      D.Update(Tail.data(), Tail.size());
      D.Final();
      MD5_CTX R;
      MD5_Init(&R);
      R.A = St[0], R.B = St[1], R.C = St[2], R.D = St[3];
      SetLength(R);
      MD5_Update(&R, Tail.data(), Tail.size());
      unsigned char Ref[16];
      MD5_Final(Ref, &R);
      EXPECT_EQ(0, std::memcmp(D.Digest().data(), Ref, 16)) << "MD5";
    }
    MdDigestor<Sha1Traits> D;
    MdDigestorProbe<Sha1Traits>::SetState(D, St);
    MdDigestorProbe<Sha1Traits>::SetLength(D, Length);
    D.Update(Tail.data(), Tail.size());
    D.Final();
    SHA_CTX R;
    SHA1_Init(&R);
    R.h0 = St[0], R.h1 = St[1], R.h2 = St[2], R.h3 = St[3], R.h4 = St[4];
    SetLength(R);
    SHA1_Update(&R, Tail.data(), Tail.size());
    unsigned char Ref[20];
    SHA1_Final(Ref, &R);
    EXPECT_EQ(0, std::memcmp(D.Digest().data(), Ref, 20)) << "SHA-1";
  }
}

// ---------------------------------------------------------------------------------
// The digestors' texts.

struct TextCase {
  HashType Type;
  const char* Pattern;  // the raw text's exact form
};

class DigestorText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DigestorText, RawCaseAndLength) {
  const auto D = Digestor::Create(GetParam().Type);
  const QRegularExpression Form(QString("^") + GetParam().Pattern + "$");
  // Several messages so that every hex letter is likely to show up.
  for (const char* Text : {"", "abc", "The quick brown fox jumps over the lazy dog", "0123456789"}) {
    D->Init();
    D->UpdateText(Text);
    D->Final();
    EXPECT_TRUE(Form.match(HexText(*D)).hasMatch()) << Text << ": " << HexText(*D).toStdString();
  }
}

TEST_P(DigestorText, SameTextAfterFinalAndInitWhateverTheSplits) {
  const auto M = RandomBytes(1000, 7);
  const auto D = Digestor::Create(GetParam().Type);
  D->Init();
  D->Update(M.data(), static_cast<std::uint32_t>(M.size()));
  D->Final();
  const QString Whole = HexText(*D);
  // Single bytes, then pieces ending exactly on 16- and 64-byte block ends.
  D->Init();
  for (std::uint8_t B : M) D->Update(&B, 1);
  D->Final();
  EXPECT_EQ(HexText(*D), Whole) << "one byte at a time";
  D->Init();
  for (std::size_t Pos = 0; Pos < M.size(); Pos += 64)
    D->Update(M.data() + Pos, static_cast<std::uint32_t>(std::min<std::size_t>(64, M.size() - Pos)));
  D->Final();
  EXPECT_EQ(HexText(*D), Whole) << "block-sized pieces";
  D->Init();
  D->Update(M.data(), 48);
  D->Update(M.data() + 48, 16);
  D->Update(M.data() + 64, 0);
  D->Update(nullptr, 0);  // empty updates change nothing, with or without a buffer
  D->Update(M.data() + 64, static_cast<std::uint32_t>(M.size() - 64));
  D->Final();
  EXPECT_EQ(HexText(*D), Whole) << "pieces ending on block boundaries";
}

INSTANTIATE_TEST_SUITE_P(MDFamily, DigestorText,
                         ::testing::Values(TextCase{htCRC32, "[0-9A-F]{8}"}, TextCase{htMD2, "[0-9a-f]{32}"},
                                           TextCase{htMD4, "[0-9a-f]{32}"}, TextCase{htMD5, "[0-9a-f]{32}"},
                                           TextCase{htSHA1, "[0-9a-f]{40}"}, TextCase{htED2K, "[0-9a-f]{32}"}),
                         [](const auto& Info) { return HashTypeToString(Info.param.Type); });

TEST(CRC32Digestor, TextIsTheValueMostSignificantDigitFirst) {
  const auto D = Digestor::Create(htCRC32);
  D->Init();
  D->UpdateText("abcdefghijklmnopqrstuvwxyz");
  D->Final();
  EXPECT_EQ(HexText(*D), "4C2750BD");
  D->Init();
  D->Final();
  EXPECT_EQ(HexText(*D), "00000000");
}

}  // namespace
