// digestor-cli --check: a thread reads the checksum lists line by line and hands their
// lines over in bounded batches; the files they name go to the hash controllers (one per
// job), each read with only the types its lines need; the report of sha256sum -c is
// written in list order as the verdicts come in: a line goes out once it and every line
// before it are decided. Memory holds the lines in flight, not the lists.
//
// Which types a file is read with: the line's one type (its tag, --type or the list's
// name), or for a digest whose length several types share, the most likely of them
// first; a line that fails it is read again with its other candidates, alone.
// A file named by several lines in flight at once is read once for all of them.
//
// --check-embedded: the same over the files found under the paths given, each against
// the CRC-32 in its name.
#pragma once

#include "check_report.h"
#include "checksum_check.h"
#include "checksum_file.h"
#include "cli_options.h"
#include "cli_process.h"
#include "event_loop.h"
#include "hash_controller.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Items numbered in the order they are added, from the oldest still kept: a vector used
// as a ring that doubles when full, so that a run that keeps about as many items as it
// drops allocates nothing per item (a std::deque of items this size would allocate a
// block for each).
template <typename T>
class NumberedRing {
 public:
  explicit NumberedRing(std::uint64_t first = 0) : first_(first) {}
  void Reserve(size_t count) {
    if (count > items_.size()) Regrow(std::bit_ceil(count));
  }
  std::uint64_t First() const { return first_; }
  std::uint64_t End() const { return first_ + size_; }  // the number the next item gets
  size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  bool Contains(std::uint64_t number) const { return number >= first_ && number - first_ < size_; }
  T& At(std::uint64_t number) { return items_[static_cast<size_t>(number) & (items_.size() - 1)]; }
  T& Front() { return At(first_); }
  // Adds item as number End().
  T& Push(T&& item) {
    if (size_ == items_.size()) Regrow(std::max<size_t>(16, items_.size() * 2));
    T& added = At(first_ + size_);
    added = std::move(item);
    ++size_;
    return added;
  }
  // Drops the oldest item; what it held is freed now.
  void PopFront() {
    Front() = T();
    ++first_;
    --size_;
  }

 private:
  void Regrow(size_t capacity) {  // a power of two
    std::vector<T> grown(capacity);
    for (std::uint64_t n = first_; n != first_ + size_; ++n)
      grown[static_cast<size_t>(n) & (capacity - 1)] = std::move(At(n));
    items_.swap(grown);
  }
  std::vector<T> items_;
  std::uint64_t first_;
  size_t size_ = 0;
};

// One thing a list said, in its order: its start, a line (an entry or a problem), a
// message for standard error, its end, and after the last list, the end of them all.
struct CheckListEvent {
  enum Kind : int { ceBegin, ceEntry, ceProblem, ceNote, ceEnd, ceDone };
  Kind kind = ceBegin;
  int list = 0;  // the list's place among the paths given
  ChecksumEntry entry;
  ChecksumProblem problem;
  // ceEnd: why the list could not be read (cfNone: read to its end), the improperly
  // formatted lines it held; ceNote: the message, and whether it makes the run fail.
  ChecksumFileError error = cfNone;
  std::string message;
  int improper = 0;
  bool fails = false;
  // ceEntry, worked out on the list thread so that the check's main thread does no more
  // per file than hashing's: the file to read (empty for standard input), as bytes and as
  // the queue takes it, and the types it is read with first.
  std::string path;
  HashTypeSet first;
};

class CheckListSource;
class CheckTypesByFile;

class CliCheckRun final : private HashControllerListener {
 public:
  // Output is standard output, checked; Err takes the failures and warnings.
  // Loop serves the jobs and the list thread's wakes, and is told to quit at the end.
  CliCheckRun(CliOptions options, CliOutput& output, std::FILE* err, EventLoop& loop);
  ~CliCheckRun() override;

  // Starts the list thread and the workers; the event loop then runs until the last list
  // is reported.
  void Start();
  int ExitCode() const { return all_passed_ && !output_.Failed() ? 0 : 1; }

 private:
  static constexpr std::uint64_t kNoSlot = ~std::uint64_t{0};
  // A line of the lists, from its reading until it is told.
  struct Slot {
    CheckListEvent event;
    CheckOutcome outcome;  // entries: cvPending until decided
    HashTypeSet tried;     // the types its file was read with so far
    // The next line waiting for the same read: the lines of one read are chained through
    // their slots instead of listed in the read.
    std::uint64_t next_waiting = kNoSlot;
  };
  // One read of a file, for the lines that wait for it.
  struct Read {
    std::string path;  // "-" for standard input
    HashTypeSet types;
    std::uint64_t first_waiting = kNoSlot;  // the chain of the lines waiting for it
    std::uint64_t last_waiting = kNoSlot;
    bool standard_input = false;
    bool hashed = false;
    bool live = false;  // queued and not yet done
    std::string error;  // the worker's message when it failed
  };

  void HandleWorkerNotification(const WorkerNotice& notice, HashedFile* record) override;
  void FileDone(HashedFile& record, std::uint64_t file_number) override;
  void NotificationsHandled() override;
  // Takes the lines the list thread has read, as far as the window has room; tells what
  // is decided and ends the run when everything is. Flush: the output goes out now (else
  // at the end of the slice of notifications).
  void Pump(bool flush);
  void AddEvent(CheckListEvent&& event);
  // The line at Slot waits for a read of Path with Types: one already queued that serves,
  // or a new one.
  void AddToRead(std::uint64_t slot, const std::string& path, HashTypeSet types);
  // Numbers read (its lines already chained) and queues it with the next FlushReads.
  void QueueRead(Read&& read);
  // Appends the line at slot to the lines waiting for read.
  void ChainSlot(Read& read, std::uint64_t slot);
  // Hands the reads queued since the last call to the workers, at once.
  void FlushReads();
  Slot& SlotAt(std::uint64_t number) { return slots_.At(number); }
  // Tells the slots at the front that are decided.
  void TellDecided();
  void TellFront();  // into Told
  // Lines in order: standard error at once, standard output at the end of the slice.
  void Write(const std::vector<ReportLine>& lines);
  bool FlushOutput();
  void Finish();

  EventLoop& loop_;
  CliOptions options_;
  CliOutput& output_;
  std::FILE* err_;
  int jobs_ = 1;
  size_t window_ = 1024;                             // lines in flight, at most
  std::shared_ptr<CheckTypesByFile> types_by_file_;  // before the workers that ask it
  FileQueue file_queue_;
  std::vector<std::unique_ptr<HashController>> controllers_;  // after the queue they use
  std::unique_ptr<CheckListSource> source_;
  NumberedRing<Slot> slots_;                                   // the lines in flight, numbered from 0
  NumberedRing<Read> reads_{1};                                // by their place in the queue order, from 1
  std::unordered_map<std::string, std::uint64_t> open_reads_;  // path: its latest read not yet done
  std::deque<Read> standard_input_waiting_;                    // standard input is read by one at a time
  bool standard_input_busy_ = false;
  std::vector<std::string> queued_paths_;  // of the reads not yet handed to the workers
  std::vector<CheckListEvent> taken_;      // from the list thread (kept for its storage)
  std::map<int, std::unique_ptr<CheckTeller>> tellers_;
  std::map<int, int> extra_improper_;  // lines refused here, by list
  bool all_passed_ = true;
  bool source_done_ = false;
  bool finished_ = false;
  bool pumping_ = false;
  std::string pending_;           // standard-output lines not yet written
  std::vector<ReportLine> told_;  // lines told, not yet written (kept for its storage)
};
