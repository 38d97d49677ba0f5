// BLAKE3 with whole 256 KiB blocks spread over a pool of threads: the digests equal
// b3sum's and the one-thread path's over sizes around the block, with thread budgets
// from one to the core count, fed as the worker feeds (256 KiB calls), in one call, in
// odd pieces and realigned after an odd start; one digestor serves every message, and
// every kernel this CPU runs is forced in turn.
#include "ToolReference.h"
#include "uDigestor.h"
#include "uKernelTable.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <map>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr qsizetype Block = 262144;

const qsizetype Sizes[] = {0,         1,         1024,      Block - 1,      Block,
                           Block + 1, 2 * Block, 12 * Block - 1, 12 * Block, 12 * Block + 1,
                           17 * Block + 513};

struct TFeed {
  const char* Name;
  std::vector<qsizetype> (*Pieces)(qsizetype Size);
};

// Size bytes in calls of the sizes in Lead, then of Then bytes each, the last one short.
std::vector<qsizetype> CutInto(qsizetype Size, std::vector<qsizetype> Lead, qsizetype Then) {
  std::vector<qsizetype> P;
  for (qsizetype At = 0; At < Size;) {
    const qsizetype N = std::min(P.size() < Lead.size() ? Lead[P.size()] : Then, Size - At);
    P.push_back(N);
    At += N;
  }
  return P;
}

const TFeed Feeds[] = {
    {"Blocks", [](qsizetype Size) { return CutInto(Size, {}, Block); }},
    {"Whole", [](qsizetype Size) { return CutInto(Size, {}, Size); }},
    {"Odd", [](qsizetype Size) { return CutInto(Size, {}, 100003); }},
    // An unaligned start, the rest of the first block, then whole blocks again.
    {"OddThenBlocks", [](qsizetype Size) { return CutInto(Size, {1000, Block - 1000}, Block); }},
    {"Random",
     [](qsizetype Size) {
       std::mt19937 Rng(static_cast<std::uint32_t>(Size));
       std::vector<qsizetype> Lead;
       for (qsizetype At = 0; At < Size; At += Lead.back())
         Lead.push_back(std::uniform_int_distribution<qsizetype>(1, 3 * Block)(Rng));
       return CutInto(Size, Lead, 1);
     }},
};

QString Digest(TDigestor& D, const QByteArray& M, const TFeed& Feed) {
  D.Init();
  qsizetype At = 0;
  for (qsizetype N : Feed.Pieces(M.size())) {
    D.Update(M.constData() + At, static_cast<std::uint32_t>(N));
    At += N;
  }
  EXPECT_EQ(At, M.size()) << Feed.Name;
  D.Final();
  return D.GetDigest();
}

int ThreadsOfThisProcess() {
  return static_cast<int>(
      QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

TKernelSwitch& Blake3Table() {
  for (TKernelSwitch* T : KernelTables())
    if (T->HashTypes().Contains(htBLAKE3)) return *T;
  ADD_FAILURE() << "no BLAKE3 kernel table";
  return *KernelTables().front();
}

class Blake3Pool : public ::testing::TestWithParam<unsigned> {
 protected:
  static void SetUpTestSuite() {
    for (qsizetype Size : Sizes) {
      const QString Tool = ToolDigest("b3sum", {QStringLiteral("--no-names")}, PatternMessage(Size));
      if (!Tool.isEmpty()) ToolDigests[Size] = Tool;
    }
  }
  void SetUp() override {
    if (!Blake3Table().Force(GetParam())) GTEST_SKIP() << "kernel " << Blake3Table().Name(GetParam()) << " not available";
  }
  void TearDown() override { Blake3Table().Reset(); }
  static std::map<qsizetype, QString> ToolDigests;
};
std::map<qsizetype, QString> Blake3Pool::ToolDigests;

TEST_P(Blake3Pool, EqualsTheToolAndOneThreadOverBudgetsAndFeeds) {
  if (ToolDigests.size() != std::size(Sizes)) GTEST_SKIP() << "b3sum is not installed";
  const unsigned Cores = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned Budget : {1u, 2u, Cores}) {
    SCOPED_TRACE("budget " + std::to_string(Budget));
    const auto D = TDigestor::CreateDigestor(htBLAKE3);
    D->SetThreadBudget(Budget);
    int ThreadsAfterFirst = -1;
    for (qsizetype Size : Sizes) {
      const QByteArray M = PatternMessage(Size);
      for (const TFeed& Feed : Feeds) {
        SCOPED_TRACE(std::string(Feed.Name) + " of " + std::to_string(Size));
        EXPECT_EQ(Digest(*D, M, Feed).toStdString(), ToolDigests[Size].toStdString());
        if (ThreadsAfterFirst < 0 && Size > Block) ThreadsAfterFirst = ThreadsOfThisProcess();
      }
    }
    // The pool is made once and serves every later message.
    EXPECT_EQ(ThreadsOfThisProcess(), ThreadsAfterFirst);
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, Blake3Pool, ::testing::Range(0u, Blake3Table().Count()),
                         [](const auto& Info) { return std::string(Blake3Table().Name(Info.param)); });

}  // namespace
