// One run of digestor-cli: feeds the paths to a shared file queue, drives one hash
// controller per job without a kept log, reports progress and failures on standard error,
// and writes the header and then each file's line as soon as the file and every file
// before it are done. Paths are queued only a bounded stretch ahead of the last line
// written, so that memory holds the files in flight and a few waiting lines, whatever the
// number of files.
#pragma once

#include "cli_lines.h"
#include "cli_options.h"
#include "cli_process.h"
#include "event_loop.h"
#include "folder_search_messages.h"
#include "hash_controller.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// True when Path lies on a rotating disk (its block device, or the disk a partition is
// part of, reports queue/rotational 1); false when that cannot be told.
bool OnRotatingDisk(const std::string& path);
// The jobs of a run: Options.Jobs when given; else one on a rotating disk, one per named
// file when fewer files than cores are named, otherwise one per core.
int CliJobCount(const CliOptions& options);
// The jobs the limit of open files allows besides what is open now: each job holds the
// file it reads and its worker's wake-up descriptor, the folder search a few folders. At
// least 1; Jobs when the limit allows them all.
int JobsForOpenFileLimit(int jobs);
// A line for standard error: "digestor-cli: " and the message.
std::string CliMessageLine(std::string_view text);
// A number in decimal.
std::string NumberText(long long value);

class CliRun final : private HashControllerListener {
 public:
  // Output is standard output, checked; Err takes progress and failures. Loop serves the
  // jobs' controllers and is told to quit with the run's status when it ends.
  CliRun(CliOptions options, CliOutput& output, std::FILE* err, EventLoop& loop);
  ~CliRun() override;

  // Writes the header, queues the first paths and starts the workers; the event loop then
  // runs until the last file is done.
  void Start();
  int ExitCode() const { return failures_ > 0 || output_.Failed() ? 1 : 0; }

 private:
  void HandleWorkerNotification(const WorkerNotice& notice, HashedFile* record) override;
  // The jobs finish files out of order: a line waits until every file before it is done.
  void FileDone(HashedFile& record, std::uint64_t file_number) override;
  void AppendLine(const HashedFile& record);
  // Lines that became due in a slice go out together at its end, before the event loop
  // can end the run: one write for many small files.
  void NotificationsHandled() override;
  bool WritePending();
  // Queues paths until the stretch ahead of the written lines is full or none are left.
  void Refill();
  bool NextPath(std::string& path);
  void ShowProgress(int percent);
  void PrintLine(const std::string& text);
  void ClearProgress();
  void FinishWhenDone();
  void Finish();
  std::int64_t TotalBytes() const;

  EventLoop& loop_;
  CliOptions options_;
  CliOutput& output_;
  std::FILE* err_;
  bool err_is_terminal_;
  CliLines lines_;
  FileQueue file_queue_;
  std::vector<std::unique_ptr<HashController>> controllers_;  // after the queue they use
  // Lines not yet written, by their file's place in the queue order.
  std::map<std::uint64_t, std::unique_ptr<HashedFile>> waiting_;
  std::uint64_t next_line_ = 1;  // the queue numbers its files from 1
  std::string pending_;          // lines due, not yet written
  size_t next_argument_ = 0;
  std::unique_ptr<FolderSearchWithMessages> searcher_;
  std::int64_t ahead_ = 1024;  // paths queued beyond the last line written, at most
  int failures_ = 0;
  int hashed_ = 0;
  std::int64_t queued_ = 0;
  std::int64_t done_ = 0;
  bool all_queued_ = false;
  bool finished_ = false;
  bool progress_shown_ = false;
  std::chrono::steady_clock::time_point clock_;
  std::int64_t last_progress_at_ = -1000;
};
