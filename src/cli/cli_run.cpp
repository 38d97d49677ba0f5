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
constexpr size_t RefillBatch = 64;
// Descriptors a job may hold at once: the file it reads, its worker's wake-up token, and
// one the way to a long path takes.
constexpr int DescriptorsPerJob = 3;
// Kept free for the folder search (which closes folders it left when it runs short), the
// library loaded on first use and the way to a long path.
constexpr int DescriptorsReserved = 8;

int OpenDescriptorCount() {
  int Count = 0;
  if (DIR* D = ::opendir("/proc/self/fd")) {
    while (const dirent* E = ::readdir(D))
      if (E->d_name[0] != '.') ++Count;
    ::closedir(D);
    return Count - 1;  // the listing's own
  }
  return 3;
}

// Texts carry names as their own bytes.
void Print(std::FILE* F, std::string_view Text) { std::fwrite(Text.data(), 1, Text.size(), F); }

std::string ReadFirstLine(const std::string& Path) {
  std::ifstream In(Path);
  std::string Line;
  std::getline(In, Line);
  return Line;
}

// A few named regular files that hold one block of the pipeline between them: read faster
// than a thread starts, they are hashed on the loop's thread.
bool FewSmallFiles(const std::vector<std::string>& Paths) {
  constexpr size_t Few = 64;
  if (Paths.size() > Few) return false;
  std::int64_t Total = 0;
  for (const std::string& Path : Paths) {
    struct stat Info {};
    if (Path == "-" || ::stat(Path.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode)) return false;
    Total += Info.st_size;
    if (Total > DigestorPipeline::BlockSize) return false;
  }
  return !Paths.empty();
}

bool IsWordChar(char C) {
  return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_';
}
}  // namespace

std::string NumberText(long long Value) {
  char Buffer[24];
  const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
  return std::string(Buffer, Result.ptr);
}

bool OnRotatingDisk(const std::string& Path) {
  struct stat Info {};
  if (::stat(Path.c_str(), &Info) != 0) return false;
  // /sys/dev/block/MAJ:MIN leads to the device's folder; a partition's folder lies inside
  // the disk's, and only the disk has the queue. Anything without an entry (tmpfs, overlay,
  // network file systems) is taken as not rotating.
  const std::string Link = "/sys/dev/block/" + NumberText(major(Info.st_dev)) + ":" + NumberText(minor(Info.st_dev));
  char Resolved[PATH_MAX];
  if (!::realpath(Link.c_str(), Resolved)) return false;
  std::string Device = Resolved;
  if (::access((Device + "/partition").c_str(), F_OK) == 0) Device = Device.substr(0, Device.rfind('/'));
  return ReadFirstLine(Device + "/queue/rotational") == "1";
}

int CliJobCount(const CliOptions& Options) {
  if (Options.Jobs > 0) return Options.Jobs;
  const int Cores = static_cast<int>(DefaultPipelineThreadCount());
  // Named files only: no more jobs than files, so that one big file keeps every core for
  // its digestors.
  int Jobs = 0;
  for (const std::string& Path : Options.Paths) {
    if (Jobs >= Cores || (Path != "-" && GetPathKind(Path) == PathKind::pkFolder)) {
      Jobs = Cores;
      break;
    }
    ++Jobs;
  }
  if (Jobs <= 1) return 1;
  // Several readers on one rotating disk make it seek between them: slower than one.
  const std::string& First = Options.Paths.front();
  return First != "-" && OnRotatingDisk(First) ? 1 : Jobs;
}

int JobsForOpenFileLimit(int Jobs) {
  rlimit Limit{};
  if (::getrlimit(RLIMIT_NOFILE, &Limit) != 0 || Limit.rlim_cur == RLIM_INFINITY) return Jobs;
  // The soft limit may rise to the hard one without asking anyone.
  if (Limit.rlim_cur < Limit.rlim_max) {
    rlimit Raised = Limit;
    Raised.rlim_cur = Limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &Raised) == 0) Limit = Raised;
  }
  if (Limit.rlim_cur == RLIM_INFINITY || Jobs <= 1) return Jobs;
  const auto Free = static_cast<long long>(Limit.rlim_cur) - OpenDescriptorCount() - DescriptorsReserved;
  return static_cast<int>(std::clamp<long long>(Free / DescriptorsPerJob, 1, Jobs));
}

std::string CliMessageLine(std::string_view Text) {
  // "[EFOpenError] ": a word in brackets and a blank.
  if (Text.starts_with('[')) {
    size_t End = 1;
    while (End < Text.size() && IsWordChar(Text[End])) ++End;
    if (End > 1 && Text.substr(End, 2) == "] ") Text.remove_prefix(End + 2);
  }
  return "digestor-cli: " + std::string(Text);
}

CliRun::CliRun(CliOptions AOptions, CliOutput& AOutput, std::FILE* AErr, EventLoop& ALoop)
    : Loop(ALoop),
      Options(std::move(AOptions)),
      Output(AOutput),
      Err(AErr),
      ErrIsTerminal(::isatty(::fileno(AErr)) == 1),
      Lines(Options, Output) {
  const int Wanted = CliJobCount(Options);
  const int Jobs = JobsForOpenFileLimit(Wanted);
  if (Jobs < Wanted) {
    rlimit Limit{};
    ::getrlimit(RLIMIT_NOFILE, &Limit);
    Print(Err, FillPlaceholders(Translated(sclijobslowered), {NumberText(Wanted), NumberText(Jobs),
                                                              NumberText(static_cast<long long>(Limit.rlim_cur))}) +
                   '\n');
  }
  // The cores are shared out between the jobs' digestor threads.
  const auto Threads = static_cast<unsigned>(std::max(1, static_cast<int>(DefaultPipelineThreadCount()) / Jobs));
  Ahead = std::max<std::int64_t>(Ahead, 128 * static_cast<std::int64_t>(Jobs));
  for (int J = 0; J < Jobs; ++J) {
    Controllers.push_back(std::make_unique<THashController>(FileQueue, THashController::lmDiscard, Threads));
    AttachLoopDelivery(Loop, *Controllers.back());
    Controllers.back()->SetListener(this);
    // Short slices take the jobs' files in turns: a file done by one job waits less for the
    // files before it, done by the others.
    Controllers.back()->SliceBudgetMs = 1;
  }
}

CliRun::~CliRun() {
  // Every worker is asked first, then each is waited for: the jobs end together, within
  // one block, instead of one after the other.
  for (auto& Controller : Controllers) {
    Controller->SetListener(nullptr);
    Controller->Worker()->RequestTerminate();
  }
}

bool CliRun::NextPath(std::string& Path) {
  for (;;) {
    if (Searcher) {
      std::string Found;
      if (Searcher->Next(Found)) {
        Path = Found;
        return true;
      }
      Searcher.reset();
    }
    if (NextArgument >= Options.Paths.size() || CliSignals::Received() != 0) return false;
    const std::string& Argument = Options.Paths[NextArgument++];
    if (Argument == "-") {  // standard input
      Path = Argument;
      return true;
    }
    switch (GetPathKind(Argument)) {
      case PathKind::pkFolder:
        Searcher =
            std::make_unique<TFolderSearcher>(Argument, [this](const std::string& Folder, const std::string& Reason) {
              ++Failures;
              PrintLine(CliMessageLine(FolderErrorText(Folder, Reason)));
            });
        break;
      case PathKind::pkMissing:
        ++Failures;
        PrintLine(CliMessageLine(FillPlaceholders(Translated(sclifilenotfound), {Argument})));
        break;
      default:
        // Files, and whatever else was named directly: the worker says why it cannot hash it.
        Path = Argument;
        return true;
    }
  }
}

void CliRun::Refill() {
  const auto Written = static_cast<std::int64_t>(NextLine - 1);
  std::string Path;
  std::vector<std::string> Batch;
  while (!AllQueued && Queued - Written < Ahead) {
    if (!NextPath(Path)) {
      AllQueued = true;
      break;
    }
    ++Queued;
    Batch.push_back(Path);
    // In batches: the workers are woken once for many paths, and need not wait for all.
    if (Batch.size() == RefillBatch) {
      FileQueue.Push(Batch);
      Batch.clear();
    }
  }
  FileQueue.Push(Batch);
}

void CliRun::Start() {
  Clock = std::chrono::steady_clock::now();
  if (!Lines.Begin()) {
    Finish();
    return;
  }
  if (Controllers.size() == 1 && FewSmallFiles(Options.Paths)) {
    THashController& Controller = *Controllers.front();
    Controller.SetHashTypes(Options.ComputedTypes);
    Refill();
    Controller.HashQueuedHere();
    FinishWhenDone();
    return;
  }
  const auto Wanted = static_cast<int>(Controllers.size());
  for (auto It = Controllers.begin(); It != Controllers.end();) {
    THashController& Controller = **It;
    Controller.SetHashTypes(Options.ComputedTypes);
    Controller.Worker()->SetStandardInputName("-");
    // A thread the system refuses (a limit of processes or of memory) leaves its job out.
    if (Controller.Start()) {
      ++It;
      continue;
    }
    Controller.SetListener(nullptr);
    It = Controllers.erase(It);
  }
  if (Controllers.empty()) {
    ++Failures;
    PrintLine(Translated(sclinothread));
    AllQueued = true;
    Finish();
    return;
  }
  if (static_cast<int>(Controllers.size()) < Wanted)
    PrintLine(FillPlaceholders(Translated(sclithreadslowered),
                               {NumberText(Wanted), NumberText(static_cast<long long>(Controllers.size()))}));
  // The workers wake with the first path; the folders are searched further as lines go out.
  Refill();
  FinishWhenDone();
}

void CliRun::HandleWorkerNotification(const WorkerNotice& Notice, THashFile* /*Record*/) {
  switch (Notice.Kind) {
    case wnProgress: ShowProgress(static_cast<int>(Notice.Value)); break;
    case wnFileHashed: ++Hashed; break;
    case wnError:
      ++Failures;
      // The error texts name their file themselves.
      PrintLine(CliMessageLine(Notice.Text));
      break;
    case wnNote: PrintLine(CliMessageLine(Notice.Text)); break;
    default: break;
  }
}

void CliRun::AppendLine(const THashFile& Record) {
  ++NextLine;
  Lines.Append(Record, Pending);
}

void CliRun::FileDone(THashFile& Record, std::uint64_t FileNumber) {
  if (Finished) return;
  ++Done;
  if (FileNumber == NextLine) {
    AppendLine(Record);
    for (auto It = Waiting.begin(); It != Waiting.end() && It->first == NextLine; It = Waiting.erase(It))
      AppendLine(*It->second);
  } else {
    // The record goes with this call: what its line needs is kept.
    auto Kept = std::make_unique<THashFile>(Record.FilePath);
    Kept->Properties = Record.Properties;
    Kept->HashList = Record.HashList;
    Waiting.emplace(FileNumber, std::move(Kept));
  }
}

bool CliRun::WritePending() {
  const bool Written = Pending.empty() ? !Output.Failed() : Output.Write(Pending);
  Pending.clear();
  return Written;
}

void CliRun::NotificationsHandled() {
  if (Finished) return;
  if (!WritePending()) {
    Finish();  // the output is lost: nothing more is worth hashing
    return;
  }
  Refill();
  FinishWhenDone();
}

std::int64_t CliRun::TotalBytes() const {
  std::int64_t Total = 0;
  for (const auto& Controller : Controllers) Total += Controller->TotalBytes();
  return Total;
}

void CliRun::ShowProgress(int Percent) {
  if (!ErrIsTerminal) return;
  const std::int64_t Now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Clock).count();
  if (Percent != 100 && Now - LastProgressAt < 100) return;
  LastProgressAt = Now;
  const double Seconds = static_cast<double>(std::max<std::int64_t>(1, Now)) / 1000.0;
  const int WaitingCount = Controllers.size() == 1 ? Controllers.front()->WaitingCount() : FileQueue.Count();
  static const NumberSeparators Separators = NumberSeparatorsFromEnvironment();
  const std::string Speed = FormatSpeed(static_cast<double>(TotalBytes()) / Seconds, Separators);
  char Line[160];
  std::snprintf(Line, sizeof Line, "\r%3d%%  %s  %d done, %d waiting\x1b[K", Percent, Speed.c_str(), Hashed,
                WaitingCount);
  Print(Err, Line);
  std::fflush(Err);
  ProgressShown = true;
}

void CliRun::PrintLine(const std::string& Text) {
  ClearProgress();
  Print(Err, Text + '\n');
}

void CliRun::ClearProgress() {
  if (!ProgressShown) return;
  Print(Err, "\r\x1b[K");
  ProgressShown = false;
}

void CliRun::FinishWhenDone() {
  // Every queued path gets exactly one of hashed, failed or cancelled.
  if (AllQueued && Done == Queued) Finish();
}

void CliRun::Finish() {
  if (Finished) return;
  Finished = true;
  WritePending();
  ClearProgress();
  for (const std::string& Line : Lines.LeftOutMessages()) {
    ++Failures;
    PrintLine(Line);
  }
  // A signal's status stays: the slice that ran after it may have ended the run too.
  const int Signal = CliSignals::Received();
  Loop.Quit(Signal != 0 ? CliSignals::ExitStatus(Signal) : ExitCode());
}
