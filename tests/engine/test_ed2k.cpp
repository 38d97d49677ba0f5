// ED2K around its chunk size: the expected digests are built here from OpenSSL's MD4,
// so the chunking, the list of chunk digests and the single-chunk rule are checked
// against an independent implementation; so is the other variant of whole chunks (an
// empty chunk's digest after the last), pinned also to the values rhash prints.
#include "digest_texts.h"
#include "digestor_text.h"
#include "ed2k.h"
#include "hash_list.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

std::string Hex(const unsigned char* P, std::size_t N) {
  static const char Digits[] = "0123456789abcdef";
  std::string S;
  for (std::size_t I = 0; I < N; ++I) S += {Digits[P[I] >> 4], Digits[P[I] & 15]};
  return S;
}

// MD4 lives in OpenSSL's legacy provider.
TBytes OpenSSLMD4(const std::uint8_t* Data, std::size_t Count) {
  static OSSL_PROVIDER* const Legacy = OSSL_PROVIDER_load(nullptr, "legacy");
  static OSSL_PROVIDER* const Default = OSSL_PROVIDER_load(nullptr, "default");
  static EVP_MD* const Md = EVP_MD_fetch(nullptr, "MD4", nullptr);
  if (!Legacy || !Default || !Md) throw std::runtime_error("OpenSSL MD4 is not available");
  TBytes Digest(16);
  unsigned int Size = 0;
  if (EVP_Digest(Data, Count, Digest.data(), &Size, Md, nullptr) != 1 || Size != 16)
    throw std::runtime_error("EVP_Digest failed");
  return Digest;
}

std::string ExpectedED2K(const TBytes& M, std::size_t Length) {
  if (Length <= kED2KChunkSize) return Hex(OpenSSLMD4(M.data(), Length).data(), 16);
  TBytes List;
  for (std::size_t Pos = 0; Pos < Length; Pos += kED2KChunkSize) {
    const TBytes D = OpenSSLMD4(M.data() + Pos, std::min<std::size_t>(kED2KChunkSize, Length - Pos));
    List.insert(List.end(), D.begin(), D.end());
  }
  return Hex(OpenSSLMD4(List.data(), List.size()).data(), 16);
}

// The variant with an empty chunk after whole chunks; empty for any other length.
std::string ExpectedAlternateED2K(const TBytes& M, std::size_t Length) {
  if (Length == 0 || Length % kED2KChunkSize != 0) return {};
  TBytes List;
  for (std::size_t Pos = 0; Pos <= Length; Pos += kED2KChunkSize) {
    const TBytes D = OpenSSLMD4(M.data() + Pos, std::min<std::size_t>(kED2KChunkSize, Length - Pos));
    List.insert(List.end(), D.begin(), D.end());
  }
  return Hex(OpenSSLMD4(List.data(), List.size()).data(), 16);
}

// One message, long enough for every case, shared by all tests.
const TBytes& Message() {
  static const TBytes M = [] {
    TBytes B(2 * kED2KChunkSize + 1000);
    std::mt19937 Rng(20240917);
    for (auto& Byte : B) Byte = static_cast<std::uint8_t>(Rng() >> 24);
    return B;
  }();
  return M;
}

enum class TFeed { OneCall, WorkerBuffers, OddPieces, BytesAtBoundary };

// Feeds the first Length bytes of M in the given way.
void Feed(Ed2kDigestor& D, const TBytes& M, std::size_t Length, TFeed How) {
  const std::uint8_t* P = M.data();
  switch (How) {
    case TFeed::OneCall: D.Update(P, static_cast<std::uint32_t>(Length)); break;
    case TFeed::WorkerBuffers:
    case TFeed::OddPieces: {
      // 262,144-byte buffers as the worker reads them, or pieces of an odd size; both
      // give buffers that straddle a chunk end.
      const std::size_t Piece = How == TFeed::WorkerBuffers ? 262144 : 1000003;
      for (std::size_t Pos = 0; Pos < Length; Pos += Piece)
        D.Update(P + Pos, static_cast<std::uint32_t>(std::min(Piece, Length - Pos)));
      break;
    }
    case TFeed::BytesAtBoundary: {
      // Single bytes across the first chunk end, big pieces elsewhere.
      const std::size_t From = std::min<std::size_t>(Length, kED2KChunkSize - 70);
      const std::size_t To = std::min<std::size_t>(Length, kED2KChunkSize + 70);
      D.Update(P, static_cast<std::uint32_t>(From));
      for (std::size_t Pos = From; Pos < To; ++Pos) D.Update(P + Pos, 1);
      D.Update(P + To, static_cast<std::uint32_t>(Length - To));
      break;
    }
  }
}

struct TCase {
  std::size_t Length;
  const char* Name;
};

const TCase Cases[] = {
    {kED2KChunkSize - 1, "OneByteShortOfAChunk"},
    {kED2KChunkSize, "ExactlyOneChunk"},         // one chunk digest, no empty second chunk
    {kED2KChunkSize + 1, "OneChunkAndOneByte"},  // MD4 of two digests, the second of one byte
    {2 * kED2KChunkSize - 1, "OneByteShortOfTwoChunks"},
    {2 * kED2KChunkSize, "ExactlyTwoChunks"},
};

class ED2KChunks : public ::testing::TestWithParam<TCase> {};

TEST_P(ED2KChunks, MatchesMD4OfChunkDigestsWhateverTheBuffers) {
  const TBytes& M = Message();
  const std::size_t Length = GetParam().Length;
  const QString Expected = QString::fromStdString(ExpectedED2K(M, Length));
  const QString Alternate = QString::fromStdString(ExpectedAlternateED2K(M, Length));
  EXPECT_EQ(Alternate.isEmpty(), Length % kED2KChunkSize != 0);
  Ed2kDigestor D;
  for (TFeed How : {TFeed::OneCall, TFeed::WorkerBuffers, TFeed::OddPieces, TFeed::BytesAtBoundary}) {
    SCOPED_TRACE(static_cast<int>(How));
    D.Init();
    Feed(D, M, Length, How);
    D.Final();
    EXPECT_EQ(HexText(D), Expected);
    EXPECT_EQ(QString::fromStdString(D.AlternateHexDigest()), Alternate);
  }
}

// Zero bytes of one and two whole chunks: ours is plain MD4 for one chunk; the other
// variant is what rhash --ed2k prints for these files. A digest list of the engine carries
// both.
TEST(ED2K, WholeChunksHaveBothKnownVariants) {
  const TBytes Zeros(2 * kED2KChunkSize, 0);
  const struct {
    std::size_t Length;
    const char* Ours;
    const char* RHash;
  } Variants[] = {
      {kED2KChunkSize, "d7def262a127cd79096a108e7a9fc138", "fc21d9af828f92a8df64beac3357425d"},
      {2 * kED2KChunkSize, "194ee9e4fa79b2ee9f8829284c466051", "114b21c63a74b6ca922291a11177dd5c"},
  };
  DigestorList List;
  for (const auto& C : Variants) {
    SCOPED_TRACE(C.Length);
    List.Init({htMD4, htED2K});
    List.Update(Zeros.data(), static_cast<std::uint32_t>(C.Length));
    List.Final();
    DigestList Digests;
    StoreDigests(List, Digests);
    EXPECT_EQ(Digests.GetDigest(htED2K), C.Ours);
    EXPECT_EQ(Digests.AlternateDigest(htED2K), C.RHash);
    EXPECT_EQ(Digests.AlternateDigest(htMD4), "");
  }
  EXPECT_EQ(Hex(OpenSSLMD4(Zeros.data(), kED2KChunkSize).data(), 16), Variants[0].Ours);
  // After a message of another length the list has no other variant.
  List.Init({htED2K});
  List.Update(Zeros.data(), 100);
  List.Final();
  DigestList Digests;
  StoreDigests(List, Digests);
  EXPECT_EQ(Digests.AlternateDigest(htED2K), "");
}

INSTANTIATE_TEST_SUITE_P(AroundChunkSize, ED2KChunks, ::testing::ValuesIn(Cases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ED2K, SingleChunkIsPlainMD4AndMultiChunkIsNot) {
  // Guards the rule itself: without the single-chunk case every result would be the
  // MD4 of a one-entry list.
  const TBytes& M = Message();
  Ed2kDigestor D;
  D.Init();
  D.Update(M.data(), kED2KChunkSize);
  D.Final();
  EXPECT_EQ(HexText(D).toStdString(), Hex(OpenSSLMD4(M.data(), kED2KChunkSize).data(), 16));
  D.Init();
  D.Update(M.data(), kED2KChunkSize + 1);
  D.Final();
  EXPECT_NE(HexText(D).toStdString(), Hex(OpenSSLMD4(M.data(), kED2KChunkSize + 1).data(), 16));
}

TEST(ED2K, InitForgetsAnAbandonedOrFinishedMessage) {
  const TBytes& M = Message();
  const TBytes Abc{'a', 'b', 'c'};
  const QString Expected = QString::fromStdString(Hex(OpenSSLMD4(Abc.data(), 3).data(), 16));
  Ed2kDigestor D;
  // Abandoned with a finished chunk in the list and a partial one in the context.
  D.Init();
  D.Update(M.data(), kED2KChunkSize + 12345);
  D.Init();
  D.Update(Abc.data(), 3);
  D.Final();
  EXPECT_EQ(HexText(D), Expected);
  // After a finished two-chunk message.
  D.Init();
  D.Update(M.data(), 2 * kED2KChunkSize);
  D.Final();
  D.Init();
  D.Update(Abc.data(), 3);
  D.Final();
  EXPECT_EQ(HexText(D), Expected);
}

TEST(ED2K, EmptyMessageIsMD4OfNothing) {
  Ed2kDigestor D;
  D.Init();
  D.Update(Message().data(), 2 * kED2KChunkSize);
  D.Final();
  D.Init();
  D.Update(Message().data(), 0);
  D.Final();
  EXPECT_EQ(HexText(D).toStdString(), Hex(OpenSSLMD4(nullptr, 0).data(), 16));
  EXPECT_EQ(QString::fromStdString(D.AlternateHexDigest()), QString()) << "nor the variant of the message before";
}

}  // namespace
