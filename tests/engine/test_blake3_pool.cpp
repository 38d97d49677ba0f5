// The fork-join pool itself, then BLAKE3 with whole 256 KiB blocks spread over a pool of threads: the digests equal
// b3sum's (and so the one-thread path's) over sizes around the block, with thread budgets
// from one to the core count, fed as the worker feeds (256 KiB calls), in one call, in
// odd pieces and realigned after an odd start; one digestor serves every message, and
// every kernel this CPU runs is forced in turn.
#include "digestor_text.h"
#include "fork_join_pool.h"
#include "kernel_table.h"
#include "tool_reference.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr qsizetype Block = 262144;

// b3sum's digests of PatternMessage(Size). They are written out rather than asked of the
// tool at run time: this program also runs under ThreadSanitizer, which loses track of the
// process after QProcess has started a child.
struct SizeCase {
  qsizetype Size;
  const char* Expected;
};

const SizeCase Sizes[] = {
    {0, "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262"},
    {1, "9f9524ca18c0cc03aef1a0b84faed9375e5d19575e9328e65fea72991f0f58cf"},
    {1024, "66d60a52df15fe96145a71e07af8e66810c88458e28e14e2bf7aa34fa375ebce"},
    {Block - 1, "cd6d8bf3dfdfcb07b173529de785f6b8d9d226a039d0fdff9bf436189d6c211c"},
    {Block, "9a061b1017a040b0b1cb999943fecc2409c0f98006f8222690d774774204e882"},
    {Block + 1, "cb16e6493cfc95b61a3f73c29293012abcf4486b29ab002fdc466ffd3c028f73"},
    {2 * Block, "a5452fae41bec797bddeaec2bb1ea88b5fe905ce50757b1490de38304cd8376e"},
    {12 * Block - 1, "92d58e24c9b79871014f1b6c110d0f8ed9c778567a7a22968790426a66e189fc"},
    {12 * Block, "04c6fcb14bbaee5b68635e500bc43c7ef42b9f6eab3d273f6d4e9c62d2a0bf56"},
    {12 * Block + 1, "c2f44de1e282a9c16358bab1d8f527fe9e0d0220ca269a994dd7927a1e19b964"},
    {17 * Block + 513, "00c9f96f0ddd5139004f8ef0e4f173346c0b13f33ea863bc771f98ff75694904"},
};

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
    {"OddThenBlocks",
     [](qsizetype Size) {
       return CutInto(Size, {1000, Block - 1000}, Block);
     }},
    {"Random",
     [](qsizetype Size) {
       std::mt19937 Rng(static_cast<std::uint32_t>(Size));
       std::vector<qsizetype> Lead;
       for (qsizetype At = 0; At < Size; At += Lead.back())
         Lead.push_back(std::uniform_int_distribution<qsizetype>(1, 3 * Block)(Rng));
       return CutInto(Size, Lead, 1);
     }},
};

QString Digest(Digestor& D, const QByteArray& M, const TFeed& Feed) {
  D.Init();
  qsizetype At = 0;
  for (qsizetype N : Feed.Pieces(M.size())) {
    D.Update(M.constData() + At, static_cast<std::uint32_t>(N));
    At += N;
  }
  EXPECT_EQ(At, M.size()) << Feed.Name;
  D.Final();
  return HexText(D);
}

int ThreadsOfThisProcess() {
  return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

KernelSwitch& Blake3Table() {
  for (KernelSwitch* T : KernelTables())
    if (T->HashTypes().Contains(htBLAKE3)) return *T;
  ADD_FAILURE() << "no BLAKE3 kernel table";
  return *KernelTables().front();
}

class Blake3Pool : public ::testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override {
    if (!Blake3Table().Force(GetParam()))
      GTEST_SKIP() << "kernel " << Blake3Table().Name(GetParam()) << " not available";
  }
  void TearDown() override { Blake3Table().Reset(); }
};

TEST_P(Blake3Pool, EqualsTheToolOverBudgetsAndFeeds) {
  const unsigned Cores = std::max(1u, std::thread::hardware_concurrency());
  // Budget 1 is the one-thread path.
  for (unsigned Budget : {1u, 2u, Cores}) {
    SCOPED_TRACE("budget " + std::to_string(Budget));
    const auto D = Digestor::Create(htBLAKE3);
    D->SetThreadBudget(Budget);
    int ThreadsAfterFirst = -1;
    for (const SizeCase& Case : Sizes) {
      const QByteArray M = PatternMessage(Case.Size);
      for (const TFeed& Feed : Feeds) {
        SCOPED_TRACE(std::string(Feed.Name) + " of " + std::to_string(Case.Size));
        EXPECT_EQ(Digest(*D, M, Feed).toStdString(), Case.Expected);
        if (ThreadsAfterFirst < 0 && Case.Size > Block) ThreadsAfterFirst = ThreadsOfThisProcess();
      }
    }
    // The pool is made once and serves every later message.
    EXPECT_EQ(ThreadsOfThisProcess(), ThreadsAfterFirst);
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, Blake3Pool, ::testing::Range(0u, Blake3Table().Count()),
                         [](const auto& Info) { return std::string(Blake3Table().Name(Info.param)); });

// Every piece of every task runs exactly once, whatever the number of pool threads taking
// part, over many tasks back to back, with the message open and closed in between.
TEST(ForkJoinPool, EveryPieceRunsOnceInEveryTask) {
  struct TRuns {
    std::atomic<int> Count[64];
  } Runs;
  const ForkJoinPool::Task Count = [](void* Context, unsigned Piece) {
    static_cast<TRuns*>(Context)->Count[Piece].fetch_add(1, std::memory_order_relaxed);
  };
  ForkJoinPool Pool;
  for (const unsigned Threads : {0u, 1u, 3u, 2u}) {
    SCOPED_TRACE("threads " + std::to_string(Threads));
    Pool.Reserve(Threads);
    for (unsigned Task = 0; Task < 3000; ++Task) {
      Pool.SetMessageOpen(Task % 100 != 0);
      const unsigned Pieces = 1 + Task % 40;
      for (auto& C : Runs.Count) C.store(0, std::memory_order_relaxed);
      Pool.Run(Count, &Runs, Pieces, Threads);
      for (unsigned P = 0; P < std::size(Runs.Count); ++P)
        ASSERT_EQ(Runs.Count[P].load(std::memory_order_relaxed), P < Pieces ? 1 : 0)
            << "task " << Task << " piece " << P;
    }
  }
  EXPECT_EQ(Pool.ThreadCount(), 3u) << "threads are kept, never made again";
}

}  // namespace
