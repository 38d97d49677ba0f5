// The block-hash algorithm objects and their digestors beyond the known answers: the
// class-level values, the self tests, the idle-object errors, the exact bit counters,
// the zero padding kept in the block buffer, and the wrong-size check of the digestors.
#include "DCPripemd128.h"
#include "DCPripemd160.h"
#include "DCPsha256.h"
#include "DCPsha512.h"
#include "uDigestorBlockHash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

// What one algorithm class is expected to report. The two functions hide the concrete type, so a
// single parameterized test body serves all the classes through the TDCP_hash base.
struct TAlgorithmCase {
  const char* Name;
  std::function<std::unique_ptr<TDCP_hash>()> Create;
  int Id;
  const char* Algorithm;
  int HashSize;
  std::function<bool()> ClassSelfTest;
};

// Binds the type T into captureless lambdas. HashSize is in bits, so callers divide by 8 to get
// the bytes of a digest.
template <typename T>
TAlgorithmCase Case(const char* Name, int Id, const char* Algorithm, int HashSize) {
  return {Name, [] { return std::make_unique<T>(); }, Id, Algorithm, HashSize, [] { return T::ClassSelfTest(); }};
}

const TAlgorithmCase AlgorithmCases[] = {
    Case<TDCP_sha256>("sha256", 28, "SHA256", 256),
    Case<TDCP_sha512>("sha512", 30, "SHA512", 512),
    Case<TDCP_ripemd128>("ripemd128", 27, "RipeMD-128", 128),
    Case<TDCP_ripemd160>("ripemd160", 10, "RipeMD-160", 160),
};

class BlockHashAlgorithm : public ::testing::TestWithParam<TAlgorithmCase> {};

// Each value is read through both accessors, with and without the Get prefix, and both must agree
// with the table. No Init is called here: the values are available on an idle object, and running
// the self tests must leave it idle.
TEST_P(BlockHashAlgorithm, ClassValuesAndSelfTest) {
  const TAlgorithmCase& C = GetParam();
  const auto Hash = C.Create();
  EXPECT_EQ(Hash->GetId(), C.Id);
  EXPECT_EQ(Hash->GetAlgorithm(), QString::fromLatin1(C.Algorithm));
  EXPECT_EQ(Hash->GetHashSize(), C.HashSize);
  EXPECT_EQ(Hash->Id(), C.Id);
  EXPECT_EQ(Hash->Algorithm(), QString::fromLatin1(C.Algorithm));
  EXPECT_EQ(Hash->HashSize(), C.HashSize);
  EXPECT_TRUE(Hash->SelfTest());
  EXPECT_TRUE(C.ClassSelfTest());
  EXPECT_FALSE(Hash->IsInitialized());
}

// Passes only if Call throws EDCP_hash with this exact message. An exception of another type is
// not caught here and fails the whole test; What tells the calls apart in the failure output.
void ExpectNotInitialized(const std::function<void()>& Call, const char* What) {
  SCOPED_TRACE(What);
  try {
    Call();
    ADD_FAILURE() << "no exception";
  } catch (const EDCP_hash& E) {
    EXPECT_EQ(E.Message(), QStringLiteral("Hash not initialized"));
    EXPECT_STREQ(E.ClassName(), "EDCP_hash");
  }
}

TEST_P(BlockHashAlgorithm, IdleObjectRefusesUpdateAndFinal) {
  const auto Hash = GetParam().Create();
  // Large enough for the longest digest in the table, 512 bits or 64 bytes.
  std::uint8_t Digest[64] = {};
  const char Byte = 'x';
  ExpectNotInitialized([&] { Hash->Update(&Byte, 1); }, "Update before Init");
  // Even an update of no bytes must be refused, so the idle check can't be skipped for a zero
  // length.
  ExpectNotInitialized([&] { Hash->Update(nullptr, 0); }, "empty Update before Init");
  ExpectNotInitialized([&] { Hash->Final(Digest); }, "Final before Init");

  Hash->Init();
  EXPECT_TRUE(Hash->IsInitialized());
  Hash->Update(&Byte, 1);
  Hash->Final(Digest);
  // Final ends the message and makes the object idle again; another message needs a new Init.
  EXPECT_FALSE(Hash->IsInitialized());
  ExpectNotInitialized([&] { Hash->UpdateString(QByteArrayLiteral("more")); }, "Update after Final");
  ExpectNotInitialized([&] { Hash->Final(Digest); }, "Final after Final");

  Hash->Init();
  Hash->Update(&Byte, 1);
  // Wipe in the middle of a message drops it and has the same effect on later calls as Final.
  Hash->Wipe();
  ExpectNotInitialized([&] { Hash->Update(&Byte, 1); }, "Update after Wipe");
}

// Final writes exactly HashSize / 8 bytes and leaves the caller's memory beyond alone.
TEST_P(BlockHashAlgorithm, FinalWritesDigestSizeOnly) {
  const auto Hash = GetParam().Create();
  // 16 bytes more than the longest digest, so even SHA-512 leaves bytes 64 to 79 to check.
  std::uint8_t Digest[80];
  // A nonzero pattern, so that stray zero bytes written past the digest would show up as well.
  std::memset(Digest, 0xA5, sizeof Digest);
  Hash->Init();
  Hash->UpdateString(QByteArrayLiteral("abc"));
  Hash->Final(Digest);
  const int Size = GetParam().HashSize / 8;
  for (int I = Size; I < 80; ++I) ASSERT_EQ(Digest[I], 0xA5) << "byte " << I;
}

INSTANTIATE_TEST_SUITE_P(All, BlockHashAlgorithm, ::testing::ValuesIn(AlgorithmCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The protected state of the algorithm classes, seen from a subclass.
template <typename T>
class TProbe : public T {
 public:
  using T::BitCountHigh;
  using T::BitCountLow;
  using T::BlockBuffer;
  using T::BlockSize;
  using T::BufferFill;
  using T::ChainState;

  // The bytes from BufferFill to the end of the block; with BufferFill at 0 this is the whole
  // buffer.
  bool TailIsZero() const {
    for (std::uint32_t I = BufferFill; I < BlockSize; ++I)
      if (BlockBuffer[I] != 0) return false;
    return true;
  }
  // The wiped state: chaining words, both count halves, fill and buffer. BufferFill is tested
  // before TailIsZero, which then covers the entire block.
  bool StateIsZero() const {
    for (auto W : ChainState)
      if (W != 0) return false;
    return BitCountHigh == 0 && BitCountLow == 0 && BufferFill == 0 && TailIsZero();
  }
};

// Typed rather than parameterized by value, because TProbe has to derive from the concrete class
// to reach its protected members.
template <typename T>
class BlockHashState : public ::testing::Test {};
using TAlgorithms = ::testing::Types<TDCP_sha256, TDCP_sha512, TDCP_ripemd128, TDCP_ripemd160>;
TYPED_TEST_SUITE(BlockHashState, TAlgorithms);

// Between calls the waiting bytes sit at the start of the block buffer and the rest of it
// is zero, however the pieces fall on block boundaries.
TYPED_TEST(BlockHashState, BufferFillAndZeroTail) {
  TProbe<TypeParam> Hash;
  const std::uint32_t Block = TProbe<TypeParam>::BlockSize;
  const QByteArray Data(static_cast<qsizetype>(Block) * 5, 'q');
  Hash.Init();
  std::uint64_t Total = 0;
  // With a 64-byte block the fills after each piece are 1, 63, 0, 0, 3, 8, 0 and 0. This covers a
  // block completed by a single byte, a whole block from an empty buffer, a piece spanning several
  // blocks and an empty piece.
  for (std::uint32_t Piece : {1u, Block - 2, 1u, Block, 3u, 2 * Block + 5, Block - 8, 0u}) {
    Hash.Update(Data.constData(), Piece);
    Total += Piece;
    ASSERT_EQ(Hash.BufferFill, Total % Block) << "after a piece of " << Piece;
    ASSERT_TRUE(Hash.TailIsZero()) << "after a piece of " << Piece;
    // Every piece is taken from the start of Data, which works because all its bytes are equal:
    // the buffer must hold that many "q" wherever the piece was cut.
    ASSERT_EQ(0, std::memcmp(Hash.BlockBuffer, Data.constData(), Hash.BufferFill));
  }
  // The pieces add up to exactly five blocks, so a 64-byte block gives 320 bytes and a low count
  // of 2560 bits.
  EXPECT_EQ(Hash.BitCountLow, Total * 8);
  EXPECT_EQ(Hash.BitCountHigh, 0u);
  Hash.Wipe();
  EXPECT_TRUE(Hash.StateIsZero());
  EXPECT_FALSE(Hash.IsInitialized());
}

// The bit count carries from the low half into the high half exactly; the high half
// ends up in the length field, so the digest changes with it.
TYPED_TEST(BlockHashState, BitCountCarriesIntoHighHalf) {
  using TCount = decltype(TProbe<TypeParam>::BitCountLow);
  TProbe<TypeParam> Hash;
  Hash.Init();
  // The largest multiple of 8 that fits TCount. Two more bytes add 16 bits: the first 8 wrap the
  // low half to 0 and carry 1, the other 8 remain in it. TCount follows the class, so this holds
  // for either width of counter.
  Hash.BitCountLow = static_cast<TCount>(~TCount{0} - 7);  // one byte short of the carry
  Hash.Update("ab", 2);
  EXPECT_EQ(Hash.BitCountHigh, TCount{1});
  EXPECT_EQ(Hash.BitCountLow, TCount{8});

  std::uint8_t WithCarry[64], Plain[64];
  Hash.Final(WithCarry);
  Hash.Init();
  Hash.BitCountLow = 8;
  Hash.Update("ab", 2);
  Hash.Final(Plain);
  EXPECT_NE(0, std::memcmp(WithCarry, Plain, TypeParam::ClassHashSize / 8));
  // Final clears the state just as Wipe does, including the counts set by hand above.
  EXPECT_TRUE(Hash.StateIsZero());
}

// --- the digestors ---

struct TDigestorCase {
  // Used twice: as the name of the test instance and as the class name expected in the wrong-size
  // error.
  const char* ClassName;
  std::function<std::unique_ptr<TDigestor>()> Create;
  // The digestor built around an algorithm object of another digest size.
  std::function<std::unique_ptr<TDigestor>()> CreateWithWrongHash;
  // Digests of "abc" and of the empty message, as the digestor writes them.
  const char* DigestAbc;
  const char* DigestEmpty;
};

// TWrong must have another digest size than TDig, or Final would find nothing to refuse.
template <typename TDig, typename TWrong>
TDigestorCase DigestorCase(const char* ClassName, const char* Abc, const char* Empty) {
  return {ClassName, [] { return std::make_unique<TDig>(); },
          [] { return std::make_unique<TDig>(std::make_unique<TWrong>()); }, Abc, Empty};
}

// The wrong algorithm is larger for SHA256 and RIPEMD128 and smaller for SHA512 and RIPEMD160, so
// the size check is tried in both directions. Digests are in upper case because the texts are
// compared exactly.
const TDigestorCase DigestorCases[] = {
    DigestorCase<TDigestorSHA256, TDCP_sha512>("TDigestorSHA256",
                                               "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD",
                                               "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"),
    DigestorCase<TDigestorSHA512, TDCP_sha256>(
        "TDigestorSHA512",
        "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE8"
        "0E2A9AC94FA54CA49F",
        "CF83E1357EEFB8BDF1542850D66D8007D620E4050B5715DC83F4A921D36CE9CE47D0D13C5D85F2B0FF8318D2877EEC2F63B931BD47417A"
        "81A538327AF927DA3E"),
    DigestorCase<TDigestorRIPEMD128, TDCP_ripemd160>("TDigestorRIPEMD128", "C14A12199C66E4BA84636B0F69144C77",
                                                     "CDF26213A150DC3ECB610F18F6B38B46"),
    DigestorCase<TDigestorRIPEMD160, TDCP_ripemd128>("TDigestorRIPEMD160", "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC",
                                                     "9C1185A5C5E9FC54612808977EE8F548B2258D31"),
};

class BlockHashDigestor : public ::testing::TestWithParam<TDigestorCase> {};

// One complete message. The digest is read after Final and stays readable until the digestor is
// used again.
QString HashText(TDigestor& D, const QByteArray& Text) {
  D.Init();
  D.UpdateString(Text);
  D.Final();
  return D.GetDigest();
}

// The empty message in the middle would give a wrong digest if anything of "abc" were left over,
// and the second "abc" shows that the digestor recovers from an empty one.
TEST_P(BlockHashDigestor, TwoMessagesInARow) {
  const auto D = GetParam().Create();
  EXPECT_EQ(HashText(*D, "abc"), QString::fromLatin1(GetParam().DigestAbc));
  EXPECT_EQ(HashText(*D, ""), QString::fromLatin1(GetParam().DigestEmpty));
  EXPECT_EQ(HashText(*D, "abc"), QString::fromLatin1(GetParam().DigestAbc));
}

TEST_P(BlockHashDigestor, WrongDigestSizeNamesTheDigestorAndWritesNothing) {
  const auto D = GetParam().CreateWithWrongHash();
  // Init and the update stand outside the try block: the mismatch must go unnoticed until Final.
  D->Init();
  D->UpdateString("abc");
  try {
    D->Final();
    FAIL() << "no exception";
  } catch (const EDigestorError& E) {
    EXPECT_EQ(E.Message(), QStringLiteral("Incorrect digest size for ") + QString::fromLatin1(GetParam().ClassName));
    EXPECT_STREQ(E.ClassName(), "EDigestorError");
  }
  // The check comes before the digest bytes are touched: they are still all zero.
  EXPECT_EQ(D->GetDigest(), QString(static_cast<qsizetype>(std::strlen(GetParam().DigestAbc)), QLatin1Char('0')));
}

// The digestor adds no check of its own type here: the algorithm's EDCP_hash reaches the caller,
// both before the first message and after a finished one.
TEST_P(BlockHashDigestor, IdleDigestorRaisesTheAlgorithmError) {
  const auto D = GetParam().Create();
  EXPECT_THROW(D->UpdateString("abc"), EDCP_hash);
  EXPECT_THROW(D->Final(), EDCP_hash);
  HashText(*D, "abc");
  EXPECT_THROW(D->UpdateString("abc"), EDCP_hash);
}

INSTANTIATE_TEST_SUITE_P(All, BlockHashDigestor, ::testing::ValuesIn(DigestorCases),
                         [](const auto& Info) { return std::string(Info.param.ClassName); });

}  // namespace
