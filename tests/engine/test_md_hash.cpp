// The Merkle–Damgård digestors (md_hash.h) beyond the known answers: the standards'
// sample messages of the SHA-2 and RIPEMD types, the digest size, a digestor that is ready
// before Init and after Final, the zero tail kept in the block buffer, nothing of the
// message left after Final, and the high word of the length field.
#include "digestor_text.h"
#include "md4.h"
#include "md5.h"
#include "md_digestor_probe.h"
#include "ripemd128.h"
#include "ripemd160.h"
#include "sha1.h"
#include "sha256.h"
#include "sha512.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char kTwoBlocks256[] = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
const char kTwoBlocks512[] =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";

// The sample messages of FIPS 180-4 and of the RIPEMD authors, in the letter case of each
// type.
const struct {
  HashType type;
  const char* message;
  const char* digest;
} kSamples[] = {
    {htSHA256, "abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
    {htSHA256, kTwoBlocks256, "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
    {htSHA224, "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
    {htSHA512, "abc",
     "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2"
     "A"
     "9AC94FA54CA49F"},
    {htSHA512, kTwoBlocks512,
     "8E959B75DAE313DA8CF4F72814FC143F8F7779C6EB9F7FA17299AEADB6889018501D289E4900F7E4331B99DEC4B5433AC7D329EEB6DD2654"
     "5E96E55B874BE909"},
    {htSHA384, "abc",
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
    {htRIPEMD128, "a", "86BE7AFA339D0FC7CFC785E72F578D33"},
    {htRIPEMD128, "abcdefghijklmnopqrstuvwxyz", "FD2AA607F71DC8F510714922B371834E"},
    {htRIPEMD160, "a", "0BDC9D2D256B3EE9DAAE347BE6F4DC835A467FFE"},
    {htRIPEMD160, "abcdefghijklmnopqrstuvwxyz", "F71C27109C692C1B56BBDCEB5B9D2865B3708DBC"},
};

QString HashOnce(Digestor& d, std::string_view text) {
  d.Init();
  d.UpdateText(text);
  d.Final();
  return HexText(d);
}

TEST(MdDigestor, SampleMessagesTwiceInARowWithTheDigestSizeOfTheTable) {
  for (const auto& c : kSamples) {
    SCOPED_TRACE(std::string(kHashTypeNames[c.type]) + " of " + c.message);
    const auto d = Digestor::Create(c.type);
    EXPECT_EQ(HashOnce(*d, c.message), QString::fromLatin1(c.digest));
    EXPECT_EQ(d->Digest().size(), static_cast<std::size_t>(kHashTypeDigestSizes[c.type]));
    HashOnce(*d, "something else entirely, over more than one block of sixty-four bytes of text");
    EXPECT_EQ(HashOnce(*d, c.message), QString::fromLatin1(c.digest));
  }
}

// A digestor needs no Init before its first message nor after Final: it is always started.
TEST(MdDigestor, ReadyBeforeInitAndAfterFinal) {
  for (const auto& c : kSamples) {
    SCOPED_TRACE(std::string(kHashTypeNames[c.type]) + " of " + c.message);
    const auto d = Digestor::Create(c.type);
    d->UpdateText(c.message);
    d->Final();
    EXPECT_EQ(HexText(*d), QString::fromLatin1(c.digest));
    d->UpdateText(c.message);
    d->Final();
    EXPECT_EQ(HexText(*d), QString::fromLatin1(c.digest));
  }
}

template <typename Traits>
class MdDigestorState : public ::testing::Test {};
using AllTraits = ::testing::Types<Md4Traits, Md5Traits, Sha1Traits, Sha256Traits, Sha224Traits, Sha512Traits,
                                   Sha384Traits, Ripemd128Traits, Ripemd160Traits>;
TYPED_TEST_SUITE(MdDigestorState, AllTraits);

// Between calls the waiting bytes sit at the start of the block buffer and the rest of it
// is zero, however the pieces fall on block boundaries; the count holds every byte.
TYPED_TEST(MdDigestorState, BufferFillAndZeroTail) {
  using Probe = MdDigestorProbe<TypeParam>;
  MdDigestor<TypeParam> d;
  const std::size_t block = TypeParam::kBlockSize;
  const std::string data(block * 5, 'q');
  d.Init();
  std::uint64_t total = 0;
  for (std::size_t piece :
       {std::size_t{1}, block - 2, std::size_t{1}, block, std::size_t{3}, 2 * block + 5, block - 8, std::size_t{0}}) {
    d.Update(data.data(), piece);
    total += piece;
    ASSERT_EQ(Probe::Fill(d), total % block) << "after a piece of " << piece;
    for (std::size_t i = Probe::Fill(d); i < block; ++i) ASSERT_EQ(Probe::Buffer(d)[i], 0) << "byte " << i;
    ASSERT_EQ(0, std::memcmp(Probe::Buffer(d), data.data(), Probe::Fill(d)));
  }
  EXPECT_EQ(Probe::Length(d), total);
  d.Final();
  // Final leaves nothing of the message behind: a fresh start.
  EXPECT_EQ(Probe::Fill(d), 0u);
  EXPECT_EQ(Probe::Length(d), 0u);
  for (std::size_t i = 0; i < block; ++i) ASSERT_EQ(Probe::Buffer(d)[i], 0) << "byte " << i;
  EXPECT_EQ(0, std::memcmp(Probe::State(d), TypeParam::kInitialState, sizeof TypeParam::kInitialState));
}

// The bit count past the low word of the length field goes into the high word: two
// messages whose lengths differ only there get different digests.
TYPED_TEST(MdDigestorState, LengthReachesTheHighWord) {
  using Probe = MdDigestorProbe<TypeParam>;
  // Bytes one short, by two, of the first bit count the low word cannot hold.
  const std::uint64_t before_carry =
      sizeof(typename TypeParam::Word) == 8 ? (std::uint64_t{1} << 61) - 1 : (std::uint64_t{1} << 29) - 1;
  MdDigestor<TypeParam> d;
  Probe::SetLength(d, before_carry);
  d.Update("ab", 2);
  d.Final();
  const std::string with_high_word = d.HexDigest();
  // The same low word (8 bits) and the same block, with a zero high word.
  Probe::SetLength(d, ~std::uint64_t{0});
  d.Update("ab", 2);
  d.Final();
  EXPECT_NE(with_high_word, d.HexDigest());
  // And the same again gives the same digest: only the length field made the difference.
  Probe::SetLength(d, before_carry);
  d.Update("ab", 2);
  d.Final();
  EXPECT_EQ(with_high_word, d.HexDigest());
}

}  // namespace
