#include "uCliRun.h"

#include "cli_texts.h"
#include "qt_delivery.h"

#include "uFunctions.h"
#include "uPathCodec.h"
#include "uStreams.h"

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>

namespace {
constexpr qsizetype RefillBatch = 64;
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

// Texts carry names as the codec holds them: written back, they are the names' own bytes.
void Print(std::FILE* F, const QString& Text) {
  const QByteArray Bytes = PathToNative(Text);
  std::fwrite(Bytes.constData(), 1, static_cast<size_t>(Bytes.size()), F);
}

std::string ReadFirstLine(const std::string& Path) {
  std::ifstream In(Path);
  std::string Line;
  std::getline(In, Line);
  return Line;
}
}  // namespace

bool OnRotatingDisk(const QString& Path) {
  struct stat Info {};
  if (::stat(PathToNative(Path).constData(), &Info) != 0) return false;
  // /sys/dev/block/MAJ:MIN leads to the device's folder; a partition's folder lies inside
  // the disk's, and only the disk has the queue. Anything without an entry (tmpfs, overlay,
  // network file systems) is taken as not rotating.
  const std::string Link =
      "/sys/dev/block/" + std::to_string(major(Info.st_dev)) + ":" + std::to_string(minor(Info.st_dev));
  char Resolved[PATH_MAX];
  if (!::realpath(Link.c_str(), Resolved)) return false;
  std::string Device = Resolved;
  if (::access((Device + "/partition").c_str(), F_OK) == 0) Device = Device.substr(0, Device.rfind('/'));
  return ReadFirstLine(Device + "/queue/rotational") == "1";
}

int CliJobCount(const TCliOptions& Options) {
  if (Options.Jobs > 0) return Options.Jobs;
  const int Cores = static_cast<int>(DefaultPipelineThreadCount());
  const QString& First = Options.Paths.value(0);
  // Several readers on one rotating disk make it seek between them: slower than one.
  if (First != QLatin1String("-") && OnRotatingDisk(First)) return 1;
  // Named files only: no more jobs than files, so that one big file keeps every core for
  // its digestors.
  int Files = 0;
  for (const QString& Path : Options.Paths) {
    if (Files >= Cores || (Path != QLatin1String("-") && GetPathKind(PathToNativeString(Path)) == TPathKind::pkFolder))
      return Cores;
    ++Files;
  }
  return std::max(1, Files);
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
  if (Limit.rlim_cur == RLIM_INFINITY) return Jobs;
  const auto Free = static_cast<long long>(Limit.rlim_cur) - OpenDescriptorCount() - DescriptorsReserved;
  return static_cast<int>(std::clamp<long long>(Free / DescriptorsPerJob, 1, Jobs));
}

QString CliMessageLine(const QString& Text) {
  static const QRegularExpression ClassName(QStringLiteral("^\\[\\w+\\] "));
  return QStringLiteral("digestor-cli: ") + QString(Text).remove(ClassName);
}

TCliRun::TCliRun(TCliOptions AOptions, TCliOutput& AOutput, std::FILE* AErr)
    : Options(std::move(AOptions)),
      Output(AOutput),
      Err(AErr),
      ErrIsTerminal(::isatty(::fileno(AErr)) == 1),
      Lines(Options, Output) {
  const int Wanted = CliJobCount(Options);
  const int Jobs = JobsForOpenFileLimit(Wanted);
  if (Jobs < Wanted) {
    rlimit Limit{};
    ::getrlimit(RLIMIT_NOFILE, &Limit);
    Print(Err, FormatText(ResStr(sclijobslowered), {QString::number(Wanted), QString::number(Jobs),
                                                    QString::number(static_cast<qulonglong>(Limit.rlim_cur))}) +
                   QLatin1Char('\n'));
  }
  // The cores are shared out between the jobs' digestor threads.
  const auto Threads = static_cast<unsigned>(std::max(1, static_cast<int>(DefaultPipelineThreadCount()) / Jobs));
  Ahead = std::max<std::int64_t>(Ahead, 128 * static_cast<std::int64_t>(Jobs));
  for (int J = 0; J < Jobs; ++J) {
    Controllers.push_back(std::make_unique<THashController>(FileQueue, THashController::lmDiscard, Threads));
    AttachQtDelivery(*Controllers.back());
    Controllers.back()->SetListener(this);
    // Short slices take the jobs' files in turns: a file done by one job waits less for the
    // files before it, done by the others.
    Controllers.back()->SliceBudgetMs = 1;
  }
}

TCliRun::~TCliRun() {
  // Every worker is asked first, then each is waited for: the jobs end together, within
  // one block, instead of one after the other.
  for (auto& Controller : Controllers) {
    Controller->SetListener(nullptr);
    Controller->Worker()->RequestTerminate();
  }
}

bool TCliRun::NextPath(QString& Path) {
  for (;;) {
    if (Searcher) {
      if (std::string Found; Searcher->Next(Found)) {
        Path = PathFromNative(Found);
        return true;
      }
      Searcher.reset();
    }
    if (NextArgument >= Options.Paths.size() || TCliSignals::Received() != 0) return false;
    const QString& Argument = Options.Paths[NextArgument++];
    if (Argument == QLatin1String("-")) {  // standard input
      Path = Argument;
      return true;
    }
    switch (GetPathKind(PathToNativeString(Argument))) {
      case TPathKind::pkFolder:
        Searcher = std::make_unique<TFolderSearcher>(
            PathToNativeString(Argument), [this](const std::string& Folder, const std::string& Reason) {
              ++Failures;
              PrintLine(CliMessageLine(QString::fromStdString(FolderErrorText(Folder, Reason))));
            });
        break;
      case TPathKind::pkMissing:
        ++Failures;
        PrintLine(CliMessageLine(FormatText(ResStr(sclifilenotfound), {Argument})));
        break;
      default:
        // Files, and whatever else was named directly: the worker says why it cannot hash it.
        Path = Argument;
        return true;
    }
  }
}

void TCliRun::Refill() {
  const auto Written = static_cast<std::int64_t>(NextLine - 1);
  QString Path;
  std::vector<std::string> Batch;
  while (!AllQueued && Queued - Written < Ahead) {
    if (!NextPath(Path)) {
      AllQueued = true;
      break;
    }
    ++Queued;
    Batch.push_back(PathToNativeString(Path));
    // In batches: the workers are woken once for many paths, and need not wait for all.
    if (static_cast<qsizetype>(Batch.size()) == RefillBatch) {
      FileQueue.Push(Batch);
      Batch.clear();
    }
  }
  FileQueue.Push(Batch);
}

void TCliRun::Start() {
  Clock.start();
  if (!Lines.Begin()) {
    Finish();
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
    PrintLine(ResStr(sclinothread));
    AllQueued = true;
    Finish();
    return;
  }
  if (static_cast<int>(Controllers.size()) < Wanted)
    PrintLine(FormatText(ResStr(sclithreadslowered), {QString::number(Wanted), QString::number(Controllers.size())}));
  // The workers wake with the first path; the folders are searched further as lines go out.
  Refill();
  FinishWhenDone();
}

void TCliRun::HandleWorkerNotification(const TWorkerNotice& Notice, THashFile* /*Record*/) {
  switch (Notice.Kind) {
    case wnProgress: ShowProgress(static_cast<int>(Notice.Value)); break;
    case wnFileHashed: ++Hashed; break;
    case wnError:
      ++Failures;
      // The error texts name their file themselves.
      PrintLine(CliMessageLine(QString::fromStdString(Notice.Text)));
      break;
    case wnNote: PrintLine(CliMessageLine(QString::fromStdString(Notice.Text))); break;
    default: break;
  }
}

void TCliRun::AppendLine(const THashFile& Record) {
  ++NextLine;
  Lines.Append(Record, Pending);
}

void TCliRun::FileDone(THashFile& Record, std::uint64_t FileNumber) {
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

bool TCliRun::WritePending() {
  const bool Written = Pending.isEmpty() ? !Output.Failed() : Output.Write(Pending);
  Pending.clear();
  return Written;
}

void TCliRun::NotificationsHandled() {
  if (Finished) return;
  if (!WritePending()) {
    Finish();  // the output is lost: nothing more is worth hashing
    return;
  }
  Refill();
  FinishWhenDone();
}

std::int64_t TCliRun::TotalBytes() const {
  std::int64_t Total = 0;
  for (const auto& Controller : Controllers) Total += Controller->TotalBytes();
  return Total;
}

void TCliRun::ShowProgress(int Percent) {
  if (!ErrIsTerminal) return;
  const qint64 Now = Clock.elapsed();
  if (Percent != 100 && Now - LastProgressAt < 100) return;
  LastProgressAt = Now;
  const double Seconds = static_cast<double>(std::max<qint64>(1, Now)) / 1000.0;
  const int WaitingCount = Controllers.size() == 1 ? Controllers.front()->WaitingCount() : FileQueue.Count();
  const QString Line = QStringLiteral("\r%1%  %2  %3 done, %4 waiting\x1b[K")
                           .arg(Percent, 3)
                           .arg(FormatSpeed(static_cast<double>(TotalBytes()) / Seconds))
                           .arg(Hashed)
                           .arg(WaitingCount);
  Print(Err, Line);
  std::fflush(Err);
  ProgressShown = true;
}

void TCliRun::PrintLine(const QString& Text) {
  ClearProgress();
  Print(Err, Text + QLatin1Char('\n'));
}

void TCliRun::ClearProgress() {
  if (!ProgressShown) return;
  Print(Err, QStringLiteral("\r\x1b[K"));
  ProgressShown = false;
}

void TCliRun::FinishWhenDone() {
  // Every queued path gets exactly one of hashed, failed or cancelled.
  if (AllQueued && Done == Queued) Finish();
}

void TCliRun::Finish() {
  if (Finished) return;
  Finished = true;
  WritePending();
  ClearProgress();
  for (const QString& Line : Lines.LeftOutMessages()) {
    ++Failures;
    PrintLine(Line);
  }
  // A signal's status stays: the slice that ran after it may have ended the run too.
  const int Signal = TCliSignals::Received();
  QCoreApplication::exit(Signal != 0 ? TCliSignals::ExitStatus(Signal) : ExitCode());
}
