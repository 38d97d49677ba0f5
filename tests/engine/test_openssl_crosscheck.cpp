// Our digests against independent implementations (OpenSSL's libcrypto, zlib's crc32)
// over random messages of random lengths.
#include "digest_texts.h"
#include "digestor_text.h"

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <random>

namespace {

// Loads both providers on construction and unloads them on destruction; a load that failed leaves
// a null pointer, which the destructor skips.
struct TProviders {
  TProviders() {
    // MD4 and RIPEMD-160 live in OpenSSL 3's legacy provider.
    Legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    // Loading any provider explicitly turns off OpenSSL's automatic fallback to the default one,
    // so without this line SHA-2 and the others there could not be fetched.
    Default = OSSL_PROVIDER_load(nullptr, "default");
  }
  ~TProviders() {
    if (Legacy) OSSL_PROVIDER_unload(Legacy);
    if (Default) OSSL_PROVIDER_unload(Default);
  }
  OSSL_PROVIDER* Legacy = nullptr;
  OSSL_PROVIDER* Default = nullptr;
};

QString Reference(const char* Name, const QByteArray& M) {
  // Built on the first call, so the providers are loaded before the first fetch and stay until the
  // program exits.
  static TProviders Providers;
  EVP_MD* Md = EVP_MD_fetch(nullptr, Name, nullptr);
  // No loaded provider offers the algorithm; the empty string lets the caller tell this from a
  // digest.
  if (!Md) return {};
  unsigned char Out[EVP_MAX_MD_SIZE];
  unsigned Len = 0;
  EVP_Digest(M.constData(), static_cast<size_t>(M.size()), Out, &Len, Md, nullptr);
  EVP_MD_free(Md);
  return QString::fromStdString(BytesToLowerHex(Out, static_cast<int>(Len)));
}

const struct {
  HashType Type;
  const char* OpenSSLName;
} Pairs[] = {{htMD4, "MD4"},       {htMD5, "MD5"},       {htSHA1, "SHA1"},
             {htSHA256, "SHA256"}, {htSHA512, "SHA512"}, {htRIPEMD160, "RIPEMD160"},
             {htSHA224, "SHA224"}, {htSHA384, "SHA384"}};

}  // namespace

TEST(CrossCheck, OpenSSLOverRandomMessages) {
  std::mt19937 Rng(2024);
  for (const auto& P : Pairs) {
    SCOPED_TRACE(P.OpenSSLName);
    auto D = Digestor::Create(P.Type);
    for (int I = 0; I < 60; ++I) {
      // The first 40 messages stay within 700 bytes, at most ten whole 64-byte blocks, to vary the
      // padding; the last 20 run up to 3,000,000 bytes.
      const int Length = I < 40 ? std::uniform_int_distribution<int>(0, 700)(Rng)
                                : std::uniform_int_distribution<int>(0, 3'000'000)(Rng);
      QByteArray M(Length, Qt::Uninitialized);
      for (char& C : M) C = static_cast<char>(Rng());
      const QString Expected = Reference(P.OpenSSLName, M);
      // Stops the whole test, so an algorithm that cannot be fetched counts as a failure.
      ASSERT_FALSE(Expected.isEmpty()) << "OpenSSL lacks " << P.OpenSSLName;
      D->Init();
      D->UpdateText(TextOf(M));
      D->Final();
      EXPECT_TRUE(SameDigest(HexText(*D).toStdString(), Expected.toStdString())) << "length " << Length;
    }
  }
}

TEST(CrossCheck, ZlibCrc32OverRandomMessages) {
  std::mt19937 Rng(77);
  auto D = Digestor::Create(htCRC32);
  for (int I = 0; I < 200; ++I) {
    const int Length = std::uniform_int_distribution<int>(0, I < 150 ? 600 : 1'000'000)(Rng);
    QByteArray M(Length, Qt::Uninitialized);
    for (char& C : M) C = static_cast<char>(Rng());
    const uLong Expected = crc32(0L, reinterpret_cast<const Bytef*>(M.constData()), static_cast<uInt>(M.size()));
    D->Init();
    D->UpdateText(TextOf(M));
    D->Final();
    // Pads to eight upper-case hex digits as the digestor prints them: 0xABC becomes "00000ABC",
    // and an empty message gives "00000000".
    EXPECT_EQ(HexText(*D), QStringLiteral("%1").arg(Expected, 8, 16, QLatin1Char('0')).toUpper()) << Length;
  }
}
