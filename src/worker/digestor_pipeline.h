// One reader, many digestors: the reader fills a small ring of blocks once, and every
// enabled digestor consumes the ring on a thread of a pool that lives as long as the
// pipeline. The digests equal those of DigestorList over the same bytes.
//
// The pipeline itself is standard C++ (the library digestor_pipeline, no Qt). Two members
// belong to the side that links it: GetDigests, which fills the log record, and
// MakeDigestor, which says how a type this process cannot compute is reported; the
// program's are in pipeline_digests.cpp (digestor_worker).
#pragma once

#include "digestor.h"
#include "hash_types.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

class DigestList;

// Every public member is called from one thread, the reader's. Per message:
//   Init(Types, Size); { Buffer = NextBuffer(); read into Buffer; Commit(N); }...; Finish();
//   GetDigests(List);
// or Abort() at any point after Init, which ends the message within one block.
class DigestorPipeline {
 public:
  static constexpr std::uint32_t kBlockSize = 262144;
  static constexpr int kDefaultRingSlots = 8;

  // ThreadCount: the threads the digestors may use; 0 takes the machine's core count,
  // 1 runs everything on the reader's thread.
  explicit DigestorPipeline(unsigned thread_count = 0, int ring_slots = kDefaultRingSlots);
  ~DigestorPipeline();
  DigestorPipeline(const DigestorPipeline&) = delete;
  DigestorPipeline& operator=(const DigestorPipeline&) = delete;

  // Starts a message. Size is the exact number of bytes that will be committed, or -1
  // when not known; knowing it lets MD4 serve ED2K for a message of one ED2K chunk.
  // A message still open is aborted first.
  void Init(HashTypeSet types, std::int64_t size = -1);
  // The slot to read the next block into, BlockSize bytes. Waits while the slowest
  // digestor is a whole ring behind.
  std::span<std::uint8_t> NextBuffer();
  // Hands the first Count bytes of the slot of NextBuffer to the digestors (0 commits
  // nothing). std::logic_error when Count exceeds BlockSize or the total exceeds Size.
  void Commit(std::uint32_t count);
  // Waits for every digestor and finishes the message; rethrows the first failure of a
  // digestor.
  void Finish();
  // Drops the message: returns once every digestor has left the ring, which is within
  // the processing of one block.
  void Abort();
  // After Finish: stores the digest of every enabled type in Target; other types stay.
  void GetDigests(DigestList& target) const;
  // After Finish: the digest text of an enabled type, ED2K served by MD4 included; empty
  // for a type the message did not compute.
  std::string HexDigest(HashType type) const;
  // After Finish: the digestor that computed Type (for ED2K served by MD4, MD4's);
  // nullptr for a type the message did not compute.
  const Digestor* Result(HashType type) const;
  // The one call from any thread: the message in hand stops hashing within a slice of a
  // block (of a few milliseconds even for MD2), its digests worthless; the caller then
  // aborts it. Holds until ResetInterrupt.
  void Interrupt() { interrupt_.store(true, std::memory_order_relaxed); }
  void ResetInterrupt() { interrupt_.store(false, std::memory_order_relaxed); }

  HashTypeSet HashTypes() const { return hash_types_; }
  // The threads the digestors may use: as asked, or as many as the system made when it
  // refused one (the messages then share those, or run on the reader's thread).
  unsigned ThreadCount() const { return thread_limit_; }
  // The digestors grouped per thread for the last message that used threads, each group
  // in its own list (test and benchmark insight; empty when the message ran inline).
  std::vector<HashTypeSet> LastGroups() const;

  // Relative cost per byte of each type, from single-core throughput measurements.
  static double TypeCost(HashType type);
  // Splits Types into at most GroupCount groups of balanced cost (longest processing
  // time first); no group is empty.
  static std::vector<HashTypeSet> GroupByCost(HashTypeSet types, unsigned group_count);

 private:
  enum State { psIdle, psOpen, psFinished };
  struct Group;
  // Slow digestors take a block in slices, looking for an interrupt between them.
  static constexpr std::uint32_t kSliceSize = 65536;
  static std::uint32_t SliceFor(HashTypeSet types);
  // The digestor of a type, made when a message first needs it; defined by the side that
  // links the pipeline (see the top of this file).
  static std::unique_ptr<Digestor> MakeDigestor(HashType type);

  std::uint8_t* Slot(std::uint64_t block) const;
  void Start();  // hands the blocks held so far to the pool
  // Makes pool threads up to Count; false when the system refused one.
  bool MakeWorkers(unsigned count);
  void WaitForBlockSpace(std::uint64_t block);
  void PublishFeed(std::uint64_t flags);
  void StopConsumers(std::uint64_t flag);
  void UpdateInline(const std::uint8_t* data, std::uint32_t count);
  void WorkerLoop(unsigned index, std::uint64_t seen_job);
  void Consume(Group& group);

  const unsigned thread_count_;
  unsigned thread_limit_;  // thread_count_, lowered when a thread could not be made
  const int ring_slots_;
  std::unique_ptr<std::uint8_t[]> ring_memory_;
  std::uint8_t* ring_ = nullptr;  // ring_slots_ x BlockSize, cache-line aligned
  std::array<std::unique_ptr<Digestor>, kHashTypeCount> digestors_;

  HashTypeSet hash_types_;  // what GetDigests reports
  HashTypeSet work_;        // what is computed (ED2K may be served by MD4)
  bool ed2k_from_md4_ = false;
  bool may_use_threads_ = false;  // else every block is hashed on the reader's thread
  std::uint32_t inline_slice_ = kBlockSize;
  std::atomic<bool> interrupt_{false};
  std::int64_t size_ = -1;
  std::int64_t committed_ = 0;
  State state_ = psIdle;
  bool threaded_ = false;     // the pool has the message
  std::uint64_t blocks_ = 0;  // blocks committed
  std::vector<std::uint32_t> slot_sizes_;

  // Shared with the pool. feed_ holds the committed block count shifted left by two,
  // with FeedFinished and FeedAborted in the low bits: one word to wait on.
  static constexpr std::uint64_t kFeedFinished = 1, kFeedAborted = 2;
  std::atomic<std::uint64_t> feed_{0};
  std::atomic<std::uint64_t> job_{0};  // bumped for every message handed to the pool
  std::atomic<int> running_{0};        // consumers still on the current message
  std::atomic<bool> stopping_{false};
  std::vector<std::unique_ptr<Group>> groups_;  // the first group_count_ serve the message
  std::atomic<unsigned> group_count_{0};
  std::vector<std::thread> workers_;  // thread I consumes for groups_[I]
  std::vector<HashTypeSet> last_groups_;
};

unsigned DefaultPipelineThreadCount();
