#include "cli_run.h"

#include "cli_texts.h"
#include "digestor_pipeline.h"
#include "folder_search.h"
#include "number_separators.h"
#include "resource_text.h"
#include "size_text.h"

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <fstream>

namespace {
constexpr size_t kRefillBatch = 64;
// Descriptors a job may hold at once: the file it reads, its worker's wake-up token, and
// one the way to a long path takes.
constexpr int kDescriptorsPerJob = 3;
// Kept free for the folder search (which closes folders it left when it runs short), the
// library loaded on first use and the way to a long path.
constexpr int kDescriptorsReserved = 8;

int OpenDescriptorCount() {
  int count = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (const dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') ++count;
    ::closedir(d);
    return count - 1;  // the listing's own
  }
  return 3;
}

// Texts carry names as their own bytes.
void Print(std::FILE* f, std::string_view text) { std::fwrite(text.data(), 1, text.size(), f); }

std::string ReadFirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// A few named regular files that hold one block of the pipeline between them: read faster
// than a thread starts, they are hashed on the loop's thread.
bool FewSmallFiles(const std::vector<std::string>& paths) {
  constexpr size_t kFew = 64;
  if (paths.size() > kFew) return false;
  std::int64_t total = 0;
  for (const std::string& path : paths) {
    struct stat info {};
    if (path == "-" || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    total += info.st_size;
    if (total > DigestorPipeline::kBlockSize) return false;
  }
  return !paths.empty();
}
}  // namespace

std::string NumberText(long long value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool OnRotatingDisk(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  // /sys/dev/block/MAJ:MIN leads to the device's folder; a partition's folder lies inside
  // the disk's, and only the disk has the queue. Anything without an entry (tmpfs, overlay,
  // network file systems) is taken as not rotating.
  const std::string link = "/sys/dev/block/" + NumberText(major(info.st_dev)) + ":" + NumberText(minor(info.st_dev));
  char resolved[PATH_MAX];
  if (!::realpath(link.c_str(), resolved)) return false;
  std::string device = resolved;
  if (::access((device + "/partition").c_str(), F_OK) == 0) device = device.substr(0, device.rfind('/'));
  return ReadFirstLine(device + "/queue/rotational") == "1";
}

int CliJobCount(const CliOptions& options) {
  if (options.jobs > 0) return options.jobs;
  const int cores = static_cast<int>(DefaultPipelineThreadCount());
  // Named files only: no more jobs than files, so that one big file keeps every core for
  // its digestors.
  int jobs = 0;
  for (const std::string& path : options.paths) {
    if (jobs >= cores || (path != "-" && GetPathKind(path) == PathKind::pkFolder)) {
      jobs = cores;
      break;
    }
    ++jobs;
  }
  if (jobs <= 1) return 1;
  // Several readers on one rotating disk make it seek between them: slower than one.
  const std::string& first = options.paths.front();
  return first != "-" && OnRotatingDisk(first) ? 1 : jobs;
}

int JobsForOpenFileLimit(int jobs) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return jobs;
  // The soft limit may rise to the hard one without asking anyone.
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur == RLIM_INFINITY || jobs <= 1) return jobs;
  const auto free = static_cast<long long>(limit.rlim_cur) - OpenDescriptorCount() - kDescriptorsReserved;
  return static_cast<int>(std::clamp<long long>(free / kDescriptorsPerJob, 1, jobs));
}

std::string CliMessageLine(std::string_view text) { return "digestor-cli: " + std::string(text); }

CliRun::CliRun(CliOptions options, CliOutput& output, std::FILE* err, EventLoop& loop)
    : loop_(loop),
      options_(std::move(options)),
      output_(output),
      err_(err),
      err_is_terminal_(::isatty(::fileno(err)) == 1),
      lines_(options_, output_) {
  const int wanted = CliJobCount(options_);
  const int jobs = JobsForOpenFileLimit(wanted);
  if (jobs < wanted) {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    Print(err_, FillPlaceholders(Translated(sclijobslowered), {NumberText(wanted), NumberText(jobs),
                                                               NumberText(static_cast<long long>(limit.rlim_cur))}) +
                    '\n');
  }
  // The cores are shared out between the jobs' digestor threads.
  const auto threads = static_cast<unsigned>(std::max(1, static_cast<int>(DefaultPipelineThreadCount()) / jobs));
  ahead_ = std::max<std::int64_t>(ahead_, 128 * static_cast<std::int64_t>(jobs));
  for (int j = 0; j < jobs; ++j) {
    controllers_.push_back(std::make_unique<HashController>(file_queue_, HashController::lmDiscard, threads));
    AttachLoopDelivery(loop_, *controllers_.back());
    controllers_.back()->SetListener(this);
    // Short slices take the jobs' files in turns: a file done by one job waits less for the
    // files before it, done by the others.
    controllers_.back()->slice_budget_ms = 1;
  }
}

CliRun::~CliRun() {
  // Every worker is asked first, then each is waited for: the jobs end together, within
  // one block, instead of one after the other.
  for (auto& controller : controllers_) {
    controller->SetListener(nullptr);
    controller->Worker()->RequestTerminate();
  }
}

bool CliRun::NextPath(std::string& path) {
  for (;;) {
    if (searcher_) {
      std::string found;
      if (searcher_->Next(found)) {
        path = found;
        return true;
      }
      searcher_.reset();
    }
    if (next_argument_ >= options_.paths.size() || CliSignals::Received() != 0) return false;
    const std::string& argument = options_.paths[next_argument_++];
    if (argument == "-") {  // standard input
      path = argument;
      return true;
    }
    switch (GetPathKind(argument)) {
      case PathKind::pkFolder:
        searcher_ = std::make_unique<FolderSearchWithMessages>(
            argument, [this](const std::string& folder, const std::string& reason) {
              ++failures_;
              PrintLine(CliMessageLine(FolderErrorText(folder, reason)));
            });
        break;
      case PathKind::pkMissing:
        ++failures_;
        PrintLine(CliMessageLine(FillPlaceholders(Translated(sclifilenotfound), {argument})));
        break;
      default:
        // Files, and whatever else was named directly: the worker says why it cannot hash it.
        path = argument;
        return true;
    }
  }
}

void CliRun::Refill() {
  const auto written = static_cast<std::int64_t>(next_line_ - 1);
  std::string path;
  std::vector<std::string> batch;
  while (!all_queued_ && queued_ - written < ahead_) {
    if (!NextPath(path)) {
      all_queued_ = true;
      break;
    }
    ++queued_;
    batch.push_back(path);
    // In batches: the workers are woken once for many paths, and need not wait for all.
    if (batch.size() == kRefillBatch) {
      file_queue_.Push(batch);
      batch.clear();
    }
  }
  file_queue_.Push(batch);
}

void CliRun::Start() {
  clock_ = std::chrono::steady_clock::now();
  if (!lines_.Begin()) {
    Finish();
    return;
  }
  if (controllers_.size() == 1 && FewSmallFiles(options_.paths)) {
    HashController& controller = *controllers_.front();
    controller.SetHashTypes(options_.computed_types);
    Refill();
    controller.HashQueuedHere();
    FinishWhenDone();
    return;
  }
  const auto wanted = static_cast<int>(controllers_.size());
  for (auto it = controllers_.begin(); it != controllers_.end();) {
    HashController& controller = **it;
    controller.SetHashTypes(options_.computed_types);
    controller.Worker()->SetStandardInputName("-");
    // A thread the system refuses (a limit of processes or of memory) leaves its job out.
    if (controller.Start()) {
      ++it;
      continue;
    }
    controller.SetListener(nullptr);
    it = controllers_.erase(it);
  }
  if (controllers_.empty()) {
    ++failures_;
    PrintLine(Translated(sclinothread));
    all_queued_ = true;
    Finish();
    return;
  }
  if (static_cast<int>(controllers_.size()) < wanted)
    PrintLine(FillPlaceholders(Translated(sclithreadslowered),
                               {NumberText(wanted), NumberText(static_cast<long long>(controllers_.size()))}));
  // The workers wake with the first path; the folders are searched further as lines go out.
  Refill();
  FinishWhenDone();
}

void CliRun::HandleWorkerNotification(const WorkerNotice& notice, HashedFile* /*Record*/) {
  switch (notice.kind) {
    case wnProgress: ShowProgress(static_cast<int>(notice.value)); break;
    case wnFileHashed: ++hashed_; break;
    case wnError:
      ++failures_;
      // The error texts name their file themselves.
      PrintLine(CliMessageLine(notice.text));
      break;
    case wnNote: PrintLine(CliMessageLine(notice.text)); break;
    default: break;
  }
}

void CliRun::AppendLine(const HashedFile& record) {
  ++next_line_;
  lines_.Append(record, pending_);
}

void CliRun::FileDone(HashedFile& record, std::uint64_t file_number) {
  if (finished_) return;
  ++done_;
  if (file_number == next_line_) {
    AppendLine(record);
    for (auto it = waiting_.begin(); it != waiting_.end() && it->first == next_line_; it = waiting_.erase(it))
      AppendLine(*it->second);
  } else {
    // The record goes with this call: what its line needs is kept.
    auto kept = std::make_unique<HashedFile>(record.file_path);
    kept->properties = record.properties;
    kept->hash_list = record.hash_list;
    waiting_.emplace(file_number, std::move(kept));
  }
}

bool CliRun::WritePending() {
  const bool written = pending_.empty() ? !output_.Failed() : output_.Write(pending_);
  pending_.clear();
  return written;
}

void CliRun::NotificationsHandled() {
  if (finished_) return;
  if (!WritePending()) {
    Finish();  // the output is lost: nothing more is worth hashing
    return;
  }
  Refill();
  FinishWhenDone();
}

std::int64_t CliRun::TotalBytes() const {
  std::int64_t total = 0;
  for (const auto& controller : controllers_) total += controller->TotalBytes();
  return total;
}

void CliRun::ShowProgress(int percent) {
  if (!err_is_terminal_) return;
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - clock_).count();
  if (percent != 100 && now - last_progress_at_ < 100) return;
  last_progress_at_ = now;
  const double seconds = static_cast<double>(std::max<std::int64_t>(1, now)) / 1000.0;
  const int waiting_count = controllers_.size() == 1 ? controllers_.front()->WaitingCount() : file_queue_.Count();
  static const NumberSeparators separators = NumberSeparatorsFromEnvironment();
  const std::string speed = FormatSpeed(static_cast<double>(TotalBytes()) / seconds, separators);
  char line[160];
  std::snprintf(line, sizeof line, "\r%3d%%  %s  %d done, %d waiting\x1b[K", percent, speed.c_str(), hashed_,
                waiting_count);
  Print(err_, line);
  std::fflush(err_);
  progress_shown_ = true;
}

void CliRun::PrintLine(const std::string& text) {
  ClearProgress();
  Print(err_, text + '\n');
}

void CliRun::ClearProgress() {
  if (!progress_shown_) return;
  Print(err_, "\r\x1b[K");
  progress_shown_ = false;
}

void CliRun::FinishWhenDone() {
  // Every queued path gets exactly one of hashed, failed or cancelled.
  if (all_queued_ && done_ == queued_) Finish();
}

void CliRun::Finish() {
  if (finished_) return;
  finished_ = true;
  WritePending();
  ClearProgress();
  for (const std::string& line : lines_.LeftOutMessages()) {
    ++failures_;
    PrintLine(line);
  }
  // A signal's status stays: the slice that ran after it may have ended the run too.
  const int signal = CliSignals::Received();
  loop_.Quit(signal != 0 ? CliSignals::ExitStatus(signal) : ExitCode());
}
