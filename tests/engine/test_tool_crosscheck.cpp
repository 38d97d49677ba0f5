// BLAKE3, the XXH family and BLAKE2b-256 against the command-line tools b3sum, xxhsum and
// b2sum: lengths around XXH32's 16- and XXH64's 32-byte stripes, BLAKE2b's 128-byte and
// BLAKE3's 64-byte blocks and 1024-byte chunks, where the tree of chunks grows (up to and
// past the 16 chunks the widest kernel takes at once), and a few MB; BLAKE3 on every
// kernel this CPU runs, fed whole, in 256 KiB pieces and in random splits.
#include "digest_texts.h"
#include "digestor_text.h"
#include "hash_vectors.h"
#include "kernel_table.h"
#include "tool_reference.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

// Compares the program's digests with those of command-line tools over a list of message lengths.
// For each hash type the tool is run once per length and its answers are kept in a map; then the
// kernels of the type's table are forced in turn and the same messages are hashed in three ways
// against that map. The tool runs come first, so a missing tool skips the test before a kernel has
// been forced. The tables are reset at the end.
const std::vector<qsizetype>& Lengths() {
  static const std::vector<qsizetype> L = {0,
                                           1,
                                           3,
                                           4,
                                           15,
                                           16,
                                           17,
                                           31,
                                           32,
                                           33,
                                           63,
                                           64,
                                           65,
                                           127,
                                           128,
                                           129,
                                           255,
                                           256,
                                           257,
                                           1023,
                                           1024,
                                           1025,
                                           2047,
                                           2048,
                                           2049,
                                           3072,
                                           4095,
                                           4097,
                                           15 * 1024,
                                           16 * 1024,
                                           16 * 1024 + 1,
                                           17 * 1024 + 64,
                                           32 * 1024 + 1,
                                           65 * 1024 - 1,
                                           65 * 1024,
                                           100 * 1024 + 7,
                                           3'000'017};
  return L;
}

// Piece must be at least 1, or the loop would not advance. An empty message makes no Update call
// at all, so its digest comes from Init and Final alone.
QString Ours(HashType Type, const QByteArray& M, qsizetype Piece) {
  const auto D = Digestor::Create(Type);
  D->Init();
  for (qsizetype At = 0; At < M.size(); At += Piece)
    D->Update(M.constData() + At, static_cast<std::uint32_t>(std::min(Piece, M.size() - At)));
  D->Final();
  return HexText(*D);
}

// One row of the test: Arguments is a single string that is split at spaces before the tool is
// started, so "-l 256" becomes two arguments.
struct ToolType {
  HashType Type;
  const char* Tool;
  const char* Arguments;
};

class ToolCrossCheck : public ::testing::TestWithParam<ToolType> {};

TEST_P(ToolCrossCheck, SameDigestAsTheTool) {
  const ToolType& C = GetParam();
  std::vector<KernelSwitch*> Tables;
  for (KernelSwitch* T : KernelTables())
    if (T->HashTypes().Contains(C.Type)) Tables.push_back(T);
  // The reference does not depend on the kernel, so one tool run per length serves all of them.
  std::map<qsizetype, QString> Expected;
  for (qsizetype Length : Lengths()) {
    Expected[Length] =
        ToolDigest(C.Tool, QString::fromLatin1(C.Arguments).split(' ', Qt::SkipEmptyParts), PatternMessage(Length));
    // ToolDigest gives an empty string for a tool it cannot find. Length 0 comes first in the
    // list, so the skip normally happens on the first round.
    if (Expected[Length].isEmpty()) GTEST_SKIP() << C.Tool << " is not installed";
  }
  // Every kernel of the type's table in turn (the libraries' types have none: one pass).
  const unsigned Entries = Tables.empty() ? 1 : Tables.front()->Count();
  // The fixed seed repeats the same piece sizes on every run of the program. The generator is not
  // restarted per kernel, so the kernels get different sizes.
  std::mt19937 Rng(99);
  for (unsigned E = 0; E < Entries; ++E) {
    if (!Tables.empty()) {
      // An entry that refuses to be forced is passed over, not counted as a failure.
      if (!Tables.front()->Force(E)) continue;
      SCOPED_TRACE(Tables.front()->Name(E));
    }
    for (qsizetype Length : Lengths()) {
      SCOPED_TRACE(Length);
      const QByteArray M = PatternMessage(Length);
      EXPECT_EQ(Ours(C.Type, M, std::max<qsizetype>(1, M.size())), Expected[Length]);
      // Only the longest message is really cut here: 3,000,017 bytes make 11 pieces of 262,144 and
      // a last one of 116,433. The others fit into one piece.
      EXPECT_EQ(Ours(C.Type, M, 262144), Expected[Length]);
      // One size is drawn per message, and all its pieces but the last have that size.
      EXPECT_EQ(Ours(C.Type, M, std::uniform_int_distribution<qsizetype>(1, 5000)(Rng)), Expected[Length]);
    }
  }
  // The forced kernel stays in the table after the test, so without this the tests that follow
  // would run on the last one forced.
  for (KernelSwitch* T : Tables) T->Reset();
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolCrossCheck,
                         ::testing::Values(ToolType{htBLAKE3, "b3sum", "--no-names"}, ToolType{htXXH3, "xxhsum", "-H3"},
                                           ToolType{htXXH128, "xxhsum", "-H2"}, ToolType{htXXH32, "xxhsum", "-H0"},
                                           ToolType{htXXH64, "xxhsum", "-H1"},
                                           ToolType{htBLAKE2b256, "b2sum", "-l 256"}),
                         [](const auto& Info) {
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names, so hyphens have to be replaced.
                           return QString::fromStdString(HashTypeToString(Info.param.Type))
                               .replace(QLatin1Char('-'), QLatin1Char('_'))
                               .toStdString();
                         });

}  // namespace
