// The ring-and-threads pipeline against the one-thread digestor list: the same digests
// over boundary sizes and thread counts, aborts mid-message, reuse over many messages,
// the grouping by cost and the misuse that must be refused.
#include "digest_texts.h"
#include "digestor_pipeline.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <QDir>
#include <ctime>
#include <thread>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr std::int64_t Block = DigestorPipeline::kBlockSize;
constexpr std::int64_t Chunk = 9728000;  // one ED2K chunk

std::vector<std::uint8_t> Bytes(std::int64_t Size, std::uint32_t Seed) {
  std::vector<std::uint8_t> Data(static_cast<std::size_t>(Size));
  std::minstd_rand Random(Seed + 1);
  for (auto& B : Data) B = static_cast<std::uint8_t>(Random() >> 7);
  return Data;
}

DigestList Expected(HashTypeSet Types, const std::vector<std::uint8_t>& Data) {
  DigestorList List;
  List.Init(Types);
  for (std::size_t Done = 0; Done < Data.size(); Done += Block)
    List.Update(Data.data() + Done, static_cast<std::uint32_t>(std::min<std::size_t>(Block, Data.size() - Done)));
  List.Final();
  DigestList Digests;
  StoreDigests(List, Digests);
  return Digests;
}

// Reads Data through the pipeline as the worker reads a file, block by block.
DigestList Piped(DigestorPipeline& Pipeline, HashTypeSet Types, const std::vector<std::uint8_t>& Data,
                 bool AnnounceSize = true) {
  Pipeline.Init(Types, AnnounceSize ? static_cast<std::int64_t>(Data.size()) : -1);
  for (std::size_t Done = 0; Done < Data.size(); Done += Block) {
    const auto Count = static_cast<std::uint32_t>(std::min<std::size_t>(Block, Data.size() - Done));
    const std::span<std::uint8_t> Slot = Pipeline.NextBuffer();
    EXPECT_EQ(Slot.size(), static_cast<std::size_t>(Block));
    std::memcpy(Slot.data(), Data.data() + Done, Count);
    Pipeline.Commit(Count);
  }
  Pipeline.Finish();
  DigestList Digests;
  Pipeline.GetDigests(Digests);
  return Digests;
}

void ExpectSameDigests(const DigestList& Want, const DigestList& Got, const std::string& Where) {
  EXPECT_EQ(Got.HashTypes(), Want.HashTypes()) << Where;
  ForEachHashType([&](HashType T) {
    if (Want.HasDigest(T)) {
      EXPECT_EQ(Got.GetDigest(T), Want.GetDigest(T)) << Where << ' ' << kHashTypeNames[T];
    }
    EXPECT_EQ(Got.AlternateDigest(T), Want.AlternateDigest(T)) << Where << ' ' << kHashTypeNames[T];
  });
}

const HashTypeSet RHashTypes{htCRC32, htMD4, htMD5, htSHA1, htSHA256, htSHA512, htRIPEMD160, htED2K};

// --- every type over the block boundaries, over thread counts -------------------------

struct SizeCase {
  std::int64_t Size;
  const char* Name;
};

const SizeCase SizeCases[] = {
    {0, "Empty"},
    {1, "OneByte"},
    {Block - 1, "BlockLessOne"},
    {Block, "OneBlock"},
    {Block + 1, "BlockAndOne"},
    {2 * Block, "TwoBlocks"},
    {7 * Block + 17, "SevenBlocksAndSome"},
};

void PrintTo(const SizeCase& C, std::ostream* Out) { *Out << C.Name; }

// A ring of three slots, so that the larger sizes wrap it twice.
class PipelineSizes : public ::testing::TestWithParam<std::tuple<SizeCase, unsigned>> {};

TEST_P(PipelineSizes, AllTypesEqualTheDigestorList) {
  const auto [Case, Threads] = GetParam();
  const auto Data = Bytes(Case.Size, static_cast<std::uint32_t>(Case.Size));
  DigestorPipeline Pipeline(Threads, 3);
  ExpectSameDigests(Expected(AllHashTypes(), Data), Piped(Pipeline, AllHashTypes(), Data), Case.Name);
  // A message of at most one block, or one type, never leaves the reader's thread.
  EXPECT_EQ(Pipeline.LastGroups().empty(), Threads == 1 || Case.Size <= Block) << Case.Name;
}

TEST_P(PipelineSizes, EachTypeAloneAndTheRHashEight) {
  const auto [Case, Threads] = GetParam();
  const auto Data = Bytes(Case.Size, 7 + static_cast<std::uint32_t>(Case.Size));
  DigestorPipeline Pipeline(Threads, 3);
  ForEachHashType([&](HashType T) {
    if (T == htMD2 && Case.Size > 2 * Block) return;  // slow, and covered by all types
    ExpectSameDigests(Expected({T}, Data), Piped(Pipeline, {T}, Data), std::string(Case.Name) + " alone");
    // BLAKE3 alone takes a thread of its own, to hash while the next block is read.
    const bool OwnThread = T == htBLAKE3 && Threads > 1 && Case.Size > Block;
    EXPECT_EQ(Pipeline.LastGroups().empty(), !OwnThread) << kHashTypeNames[T];
  });
  ExpectSameDigests(Expected(RHashTypes, Data), Piped(Pipeline, RHashTypes, Data, false),
                    std::string(Case.Name) + " eight");
}

INSTANTIATE_TEST_SUITE_P(Boundaries, PipelineSizes,
                         ::testing::Combine(::testing::ValuesIn(SizeCases),
                                            ::testing::Values(1u, 2u, static_cast<unsigned>(kHashTypeCount - 1))),
                         [](const auto& Info) {
                           return std::string(std::get<0>(Info.param).Name) + "_Threads" +
                                  std::to_string(std::get<1>(Info.param));
                         });

// --- ED2K at its chunk boundary, with and without MD4 serving it ----------------------

struct ChunkCase {
  std::int64_t Size;
  HashTypeSet Types;
  bool AnnounceSize;
  const char* Name;
};

const ChunkCase ChunkCases[] = {
    {Chunk - 1, {htMD4, htED2K}, true, "ChunkLessOneMD4AndED2K"},
    {Chunk, {htMD4, htED2K}, true, "ChunkMD4AndED2K"},
    {Chunk + 1, {htMD4, htED2K}, true, "ChunkAndOneMD4AndED2K"},
    {Chunk, {htCRC32, htMD4, htSHA1, htED2K}, true, "ChunkFourTypes"},
    {Chunk + 1, {htCRC32, htMD4, htSHA1, htED2K}, true, "ChunkAndOneFourTypes"},
    {Chunk, {htCRC32, htMD4, htSHA1, htED2K}, false, "ChunkFourTypesSizeUnknown"},
    {Chunk + 1, {htED2K}, true, "ChunkAndOneED2KAlone"},
    {Chunk, {htCRC32, htED2K}, true, "ChunkED2KWithoutMD4"},
    {2 * Chunk, {htMD4, htED2K}, true, "TwoChunksMD4AndED2K"},
};

void PrintTo(const ChunkCase& C, std::ostream* Out) { *Out << C.Name; }

class PipelineChunks : public ::testing::TestWithParam<std::tuple<ChunkCase, unsigned>> {};

TEST_P(PipelineChunks, EqualTheDigestorList) {
  const auto [Case, Threads] = GetParam();
  const auto Data = Bytes(Case.Size, 99);
  DigestorPipeline Pipeline(Threads);
  ExpectSameDigests(Expected(Case.Types, Data), Piped(Pipeline, Case.Types, Data, Case.AnnounceSize), Case.Name);
}

INSTANTIATE_TEST_SUITE_P(ED2K, PipelineChunks,
                         ::testing::Combine(::testing::ValuesIn(ChunkCases), ::testing::Values(1u, 2u, 4u)),
                         [](const auto& Info) {
                           return std::string(std::get<0>(Info.param).Name) + "_Threads" +
                                  std::to_string(std::get<1>(Info.param));
                         });

TEST(DigestorPipeline, MD4ServesED2KOnlyWithinOneChunk) {
  // MD4 and ED2K of one chunk make a single MD4 job: nothing to hand to a second thread.
  DigestorPipeline Pipeline(4);
  const auto Data = Bytes(3 * Block, 5);
  Piped(Pipeline, {htMD4, htED2K}, Data);
  EXPECT_TRUE(Pipeline.LastGroups().empty());
  Piped(Pipeline, {htMD4, htED2K}, Data, false);
  EXPECT_EQ(Pipeline.LastGroups().size(), 2u);
}

// --- BLAKE3 on its pool of threads ----------------------------------------------------

// The threads the process has now. A runtime that starts a thread of its own with the
// first thread created (ThreadSanitizer does) has started it before the count.
int ThreadsOfThisProcess() {
  static const bool RuntimeThreads = (std::thread([] {}).join(), true);
  (void)RuntimeThreads;
  return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

double ProcessorSeconds() {
  timespec T{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) / 1e9;
}

const unsigned Cores = std::max(1u, std::thread::hardware_concurrency());

struct Blake3Case {
  HashTypeSet Types;
  const char* Name;
};

const Blake3Case Blake3Cases[] = {
    {{htBLAKE3}, "Alone"},
    {{htBLAKE3, htMD5}, "WithMD5"},
    {{htBLAKE3, htCRC32, htSHA1, htSHA256, htSHA512, htXXH3}, "WithFive"},
    {HashTypeSet::FromMask(EveryHashType().Mask() & ~HashTypeSet{htMD2}.Mask()), "WithAllButMD2"},
};

void PrintTo(const Blake3Case& C, std::ostream* Out) { *Out << C.Name; }

class PipelineBlake3 : public ::testing::TestWithParam<std::tuple<Blake3Case, unsigned>> {};

TEST_P(PipelineBlake3, EqualsOneThreadWithinTheThreadCount) {
  const auto [Case, Threads] = GetParam();
  const int Before = ThreadsOfThisProcess();
  DigestorPipeline Pipeline(Threads);
  const auto Data = Bytes(20 * Block + 5, 11);
  const DigestList Want = Expected(Case.Types, Data);
  ExpectSameDigests(Want, Piped(Pipeline, Case.Types, Data), Case.Name);
  const int AfterFirst = ThreadsOfThisProcess();
  EXPECT_LE(AfterFirst - Before, static_cast<int>(Threads)) << "more threads than the pipeline may use";
  // Later messages reuse every thread: an unaligned start, a message dropped half-way.
  const auto Other = Bytes(9 * Block + Block / 2, 12);
  ExpectSameDigests(Expected(Case.Types, Other), Piped(Pipeline, Case.Types, Other, false), Case.Name);
  Pipeline.Init(Case.Types, -1);
  for (int I = 0; I < 4; ++I) {
    std::memset(Pipeline.NextBuffer().data(), I, Block);
    Pipeline.Commit(static_cast<std::uint32_t>(Block));
  }
  Pipeline.Abort();
  ExpectSameDigests(Want, Piped(Pipeline, Case.Types, Data), Case.Name);
  EXPECT_EQ(ThreadsOfThisProcess(), AfterFirst) << "a thread was started for a later message";
}

INSTANTIATE_TEST_SUITE_P(Cases, PipelineBlake3,
                         ::testing::Combine(::testing::ValuesIn(Blake3Cases), ::testing::Values(2u, 4u, Cores)),
                         [](const auto& Info) {
                           return std::string(std::get<0>(Info.param).Name) + "_Threads" +
                                  std::to_string(std::get<1>(Info.param));
                         });

// Skip and Cancel abort the message mid-file: the pool's threads must go to sleep, not
// wait for the next block by spinning.
TEST(DigestorPipeline, AnAbortedBlake3MessageLeavesNoThreadBusy) {
  for (const bool ByInit : {false, true}) {
    SCOPED_TRACE(ByInit ? "aborted by the next Init" : "aborted");
    DigestorPipeline Pipeline(Cores);
    Pipeline.Init({htBLAKE3}, -1);
    for (int I = 0; I < 12; ++I) {
      std::memset(Pipeline.NextBuffer().data(), I, Block);
      Pipeline.Commit(static_cast<std::uint32_t>(Block));
    }
    if (ByInit)
      Pipeline.Init({htBLAKE3, htSHA1}, -1);  // a new message that waits for its first block
    else
      Pipeline.Abort();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double Start = ProcessorSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // One thread spinning through the pause would cost the whole 0.3 s.
    EXPECT_LT(ProcessorSeconds() - Start, 0.05);
  }
}

// --- aborts, reuse, misuse ---------------------------------------------------------

struct AbortCase {
  unsigned Threads;
  int BlocksBeforeAbort;
  bool FillSlotBeforeAbort;  // NextBuffer taken but not committed
  bool AbortByInit;          // the next Init drops the open message
  const char* Name;
};

const AbortCase AbortCases[] = {
    {2, 0, false, false, "NothingRead"}, {2, 1, false, false, "HeldBackBlock"},
    {2, 6, false, false, "RingFull"},    {10, 9, true, false, "RingWrappedSlotTaken"},
    {10, 9, false, true, "ByInit"},      {1, 4, true, false, "Inline"},
};

void PrintTo(const AbortCase& C, std::ostream* Out) { *Out << C.Name; }

class PipelineAbort : public ::testing::TestWithParam<AbortCase> {};

TEST_P(PipelineAbort, TheNextMessageIsRight) {
  const AbortCase& Case = GetParam();
  DigestorPipeline Pipeline(Case.Threads, 4);
  const auto Other = Bytes(12 * Block, 1);
  Pipeline.Init(AllHashTypes(), -1);
  for (int I = 0; I < Case.BlocksBeforeAbort; ++I) {
    std::memcpy(Pipeline.NextBuffer().data(), Other.data() + I * Block, Block);
    Pipeline.Commit(static_cast<std::uint32_t>(Block));
  }
  if (Case.FillSlotBeforeAbort) std::memset(Pipeline.NextBuffer().data(), 0xA5, Block);
  if (!Case.AbortByInit) Pipeline.Abort();
  const auto Data = Bytes(3 * Block + 5, 2);
  const HashTypeSet Types{htCRC32, htMD5, htSHA256, htED2K};
  ExpectSameDigests(Expected(Types, Data), Piped(Pipeline, Types, Data), Case.Name);
  EXPECT_THROW(Pipeline.Commit(1), std::logic_error) << "a finished message takes no more bytes";
}

INSTANTIATE_TEST_SUITE_P(Cases, PipelineAbort, ::testing::ValuesIn(AbortCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// An interrupt stops the digestors of the message in hand at their next slice, inline and
// on the pool's threads (what they give then is of part of the bytes); after a reset the
// next message is right.
TEST(DigestorPipeline, AnInterruptStopsTheDigestorsAndAfterAResetTheNextMessageIsRight) {
  for (const unsigned Threads : {1u, 4u}) {
    SCOPED_TRACE(Threads);
    DigestorPipeline Pipeline(Threads, 4);
    const HashTypeSet Slow{htMD2, htMD5};
    const auto Data = Bytes(8 * Block, 3);
    Pipeline.Init(Slow, -1);
    Pipeline.Interrupt();
    for (int I = 0; I < 8; ++I) {
      std::memcpy(Pipeline.NextBuffer().data(), Data.data() + I * Block, Block);
      Pipeline.Commit(static_cast<std::uint32_t>(Block));
    }
    Pipeline.Finish();
    DigestList Partial;
    Pipeline.GetDigests(Partial);
    EXPECT_NE(Partial.GetDigest(htMD2), Expected(Slow, Data).GetDigest(htMD2)) << "the bytes were not all hashed";
    Pipeline.ResetInterrupt();
    const auto Next = Bytes(2 * Block + 9, 4);
    ExpectSameDigests(Expected(Slow, Next), Piped(Pipeline, Slow, Next), "after the reset");
  }
}

TEST(DigestorPipeline, ManyMessagesOfRandomSizesAndTypes) {
  DigestorPipeline Pipeline(3, 2);
  std::minstd_rand Random(2024);
  for (int File = 0; File < 60; ++File) {
    auto Types = HashTypeSet::FromMask(static_cast<std::uint32_t>(Random()) & AllHashTypes().Mask());
    Types.Exclude(htMD2);  // the cost would be all MD2's; it has its own cases above
    if (Types.IsEmpty()) Types.Include(htSHA1);
    const std::int64_t Size = static_cast<std::int64_t>(Random() % (5 * Block));
    const auto Data = Bytes(Size, static_cast<std::uint32_t>(File));
    const bool Announce = File % 2 == 0;
    ExpectSameDigests(
        Expected(Types, Data), Piped(Pipeline, Types, Data, Announce),
        "file " + std::to_string(File) + " of " + std::to_string(Size) + " bytes, " + HashTypesToString(Types));
    if (File % 7 == 3) {  // and now and then a message dropped half-way
      Pipeline.Init(Types, -1);
      for (int I = 0; I < 3; ++I) {
        std::memset(Pipeline.NextBuffer().data(), I, Block);
        Pipeline.Commit(static_cast<std::uint32_t>(Block));
      }
      Pipeline.Abort();
    }
  }
}

TEST(DigestorPipeline, RefusesMisuse) {
  DigestorPipeline Pipeline(2);
  DigestList Digests;
  EXPECT_THROW(Pipeline.NextBuffer(), std::logic_error);
  EXPECT_THROW(Pipeline.Commit(1), std::logic_error);
  EXPECT_THROW(Pipeline.Finish(), std::logic_error);
  EXPECT_THROW(Pipeline.GetDigests(Digests), std::logic_error);
  Pipeline.Init({htMD5, htSHA1}, 10);
  Pipeline.NextBuffer();
  EXPECT_THROW(Pipeline.Commit(static_cast<std::uint32_t>(Block + 1)), std::logic_error);
  EXPECT_THROW(Pipeline.Commit(11), std::logic_error) << "more than announced";
  Pipeline.Commit(10);
  EXPECT_THROW(Pipeline.GetDigests(Digests), std::logic_error) << "still open";
  Pipeline.Finish();
  Pipeline.GetDigests(Digests);
  EXPECT_EQ(Digests.HashTypes(), (HashTypeSet{htMD5, htSHA1}));
}

// --- grouping by cost -----------------------------------------------------------------

TEST(DigestorPipeline, GroupsAreBalancedLongestFirst) {
  const HashTypeSet NoMD2 = HashTypeSet::FromMask(AllHashTypes().Mask() & ~HashTypeSet{htMD2}.Mask());
  struct TCase {
    HashTypeSet Types;
    unsigned Groups;
    std::vector<HashTypeSet> Want;
  };
  const TCase Cases[] = {
      // MD2 outweighs the other nine together, so it runs alone.
      {AllHashTypes(), 2, {{htMD2}, NoMD2}},
      {{htSHA1, htMD5}, 8, {{htMD5}, {htSHA1}}},
      {{htRIPEMD160, htSHA512, htMD5, htMD4}, 2, {{htMD4, htRIPEMD160}, {htMD5, htSHA512}}},
      {{htCRC32}, 4, {{htCRC32}}},
  };
  for (const TCase& C : Cases) {
    auto Got = DigestorPipeline::GroupByCost(C.Types, C.Groups);
    std::sort(Got.begin(), Got.end(), [](HashTypeSet A, HashTypeSet B) { return A.Mask() < B.Mask(); });
    auto Want = C.Want;
    std::sort(Want.begin(), Want.end(), [](HashTypeSet A, HashTypeSet B) { return A.Mask() < B.Mask(); });
    EXPECT_EQ(Got, Want) << HashTypesToString(C.Types) << " in " << C.Groups;
  }
  // Every type is in exactly one group, whatever the count.
  for (unsigned Groups = 1; Groups <= 12; ++Groups) {
    std::uint32_t Seen = 0;
    for (HashTypeSet G : DigestorPipeline::GroupByCost(AllHashTypes(), Groups)) {
      EXPECT_FALSE(G.IsEmpty());
      EXPECT_EQ(Seen & G.Mask(), 0u);
      Seen |= G.Mask();
    }
    EXPECT_EQ(Seen, AllHashTypes().Mask());
  }
}

TEST(DigestorPipeline, ThreadsFollowTheGroups) {
  DigestorPipeline Pipeline(2);
  Piped(Pipeline, AllHashTypes(), Bytes(2 * Block, 3));
  HashTypeSet Computed = AllHashTypes();
  Computed.Exclude(htED2K);  // served by MD4 within one chunk
  EXPECT_EQ(Pipeline.LastGroups(), DigestorPipeline::GroupByCost(Computed, 2));
  Piped(Pipeline, AllHashTypes(), Bytes(2 * Block, 3), false);
  EXPECT_EQ(Pipeline.LastGroups(), DigestorPipeline::GroupByCost(AllHashTypes(), 2));
  EXPECT_EQ(DigestorPipeline(0).ThreadCount(), DefaultPipelineThreadCount());
}

// The default follows the processors the process may run on, as nproc counts them:
// "taskset -c 0 digestor-cli" hashes on one thread.
TEST(DigestorPipeline, DefaultThreadCountFollowsTheAffinity) {
  cpu_set_t Saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof Saved, &Saved), 0);
  EXPECT_EQ(DefaultPipelineThreadCount(), static_cast<unsigned>(CPU_COUNT(&Saved)));
  int First = 0;
  while (!CPU_ISSET(First, &Saved)) ++First;
  for (const int Count : {1, 2}) {
    cpu_set_t Few;
    CPU_ZERO(&Few);
    for (int Cpu = First, Taken = 0; Cpu < CPU_SETSIZE && Taken < Count; ++Cpu)
      if (CPU_ISSET(Cpu, &Saved)) CPU_SET(Cpu, &Few), ++Taken;
    ASSERT_EQ(sched_setaffinity(0, sizeof Few, &Few), 0);
    EXPECT_EQ(DefaultPipelineThreadCount(), static_cast<unsigned>(CPU_COUNT(&Few)));
    EXPECT_EQ(DigestorPipeline(0).ThreadCount(), static_cast<unsigned>(CPU_COUNT(&Few)));
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof Saved, &Saved), 0);
}

}  // namespace
