// libxxhash and libb2 are opened by the first digestor of their types: a process that
// hashes with the other types never maps them (nor libgomp, which libb2 brings along).
// A program of its own, so that no other test has made such a digestor before.
#include "digestor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

bool Mapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  return text.find(name) != std::string::npos;
}

std::string DigestOfAbc(HashType type) {
  const auto digestor = Digestor::Create(type);
  digestor->Init();
  digestor->UpdateText("abc");
  digestor->Final();
  return digestor->HexDigest();
}

}  // namespace

TEST(SharedLibraries, EachIsOpenedByTheFirstDigestorOfItsTypes) {
  // The classic types and BLAKE3 are the program's own code.
  for (const HashType type : {htCRC32, htMD5, htSHA256, htSHA512, htBLAKE3}) DigestOfAbc(type);
  EXPECT_FALSE(Mapped("libxxhash.so"));
  EXPECT_FALSE(Mapped("libb2.so"));
  EXPECT_FALSE(Mapped("libgomp.so"));

  // The digests of the library-backed types, as xxhsum -H0/-H1/-H3/-H2 and b2sum -l 256
  // print them for "abc".
  EXPECT_EQ(DigestOfAbc(htXXH64), "44bc2cf5ad770999");
  EXPECT_TRUE(Mapped("libxxhash.so"));
  EXPECT_FALSE(Mapped("libb2.so"));
  EXPECT_EQ(DigestOfAbc(htXXH32), "32d153ff");
  EXPECT_EQ(DigestOfAbc(htXXH3), "78af5f94892f3950");
  EXPECT_EQ(DigestOfAbc(htXXH128), "06b05ab6733a618578af5f94892f3950");
  EXPECT_FALSE(Mapped("libb2.so"));

  EXPECT_EQ(DigestOfAbc(htBLAKE2b256), "bddd813c634239723171ef3fee98579b94964e3bb1cb3e427262c8c068d52319");
  EXPECT_TRUE(Mapped("libb2.so"));
}
