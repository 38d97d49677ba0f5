#include "uVerifyRun.h"

#include "ChecksumStream.h"
#include "uChecksumAlgorithms.h"
#include "uChecksumNames.h"
#include "uFolderSearch.h"
#include "uPathCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

void RegisterVerifyRunStrings() {
  RegisterResourceStrings({&sverifyingfile, &sverifyentryfailed, &sverifyentrymissing, &sverifyentryunreadable,
                           &sverifysummary, &sverifynotchecked, &sverifyimproperlines, &sverifycannotread,
                           &sverifyreading, &sverifyrelativeto, &sverifyreadingcancelled, &scrcnamescaption,
                           &scrcnameschecking, &scrcnamesnone, &schoosercrcnames, &sverifyunlisted});
}

namespace {

const bool StringsRegistered = (RegisterVerifyRunStrings(), true);

QString SystemReason(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

// A path of the check (the system's bytes) as the window's paths are.
QString FromNative(const std::string& Path) { return PathFromNative(QByteArray::fromStdString(Path)); }

}  // namespace

TListedFailure DescribeListedFailure(const QString& Path, const QString& WorkerText) {
  int Error = 0;
  switch (GetPathKind(PathToNativeString(Path), &Error)) {
    case TPathKind::pkMissing: return {true, SystemReason(ENOENT)};
    case TPathKind::pkUnreachable: return {false, SystemReason(Error)};
    case TPathKind::pkFolder: return {false, SystemReason(EISDIR)};
    default: break;
  }
  // O_NONBLOCK: a FIFO without a writer must not hang the window.
  const int Handle = ::open(PathToNative(Path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (Handle < 0) return {errno == ENOENT, SystemReason(errno)};
  ::close(Handle);
  // It opens, so reading failed: the worker's text says how, after its exception's name.
  static const QRegularExpression ClassName(QStringLiteral("^\\[\\w+\\] "));
  return {false, QString(WorkerText).remove(ClassName)};
}

THashType LikelyChecksumType(const TChecksumEntry& Entry) {
  if (Entry.Likely != htNone && Entry.Candidates.Contains(Entry.Likely)) return Entry.Likely;
  // The most common type of the candidates (CRC-32, MD5, SHA-1, SHA-256, SHA-512 first).
  return PreferredMatch(Entry.Candidates);
}

// Written by the reading thread until Done is set; from then on the window's.
struct TVerifyRun::TReading {
  QString Path;
  std::atomic<bool> Done{false};
  std::atomic<bool> Abandoned{false};
  TChecksumFileError Error = cfNone;
  QString ErrorMessage;
  int Improper = 0;
  QString RelativeTo;
  std::unique_ptr<TChecksumCheck> Check;
  THashTypes Types;
  std::vector<THashTypes> FirstTypes;
  QHash<QString, int> Pending;
};

namespace {

std::atomic<int> ReadingsRunning{0};

// Everything the window needs of the entries, worked out where they were read: a list
// of a million lines costs the window nothing but the handing over.
void Resolve(TVerifyRun::TReading& R, std::vector<TChecksumEntry> Entries, const std::string& Folder) {
  for (const TChecksumEntry& E : Entries)
    if (!E.Name.starts_with('/')) {
      R.RelativeTo = FromNative(Folder);
      break;
    }
  // The likely type of each line, before the check takes the entries.
  std::vector<THashType> Likely;
  Likely.reserve(Entries.size());
  for (const TChecksumEntry& E : Entries) Likely.push_back(LikelyChecksumType(E));
  R.Check = std::make_unique<TChecksumCheck>(std::move(Entries), Folder);
  const std::vector<TCheckFile>& Files = R.Check->Files();
  R.FirstTypes.reserve(Files.size());
  R.Pending.reserve(static_cast<qsizetype>(Files.size()));
  for (size_t I = 0; I < Files.size(); ++I) {
    const TCheckFile& File = Files[I];
    R.Types = THashTypes::FromMask(R.Types.Mask() | File.Types.Mask());
    THashTypes First;
    for (int E : File.Entries) First.Include(Likely[static_cast<size_t>(E)]);
    R.FirstTypes.push_back(First);
    R.Pending.insert(FromNative(File.Path), static_cast<int>(I));
  }
}

// Line by line, with the memory of one line of the list besides its entries; an abandoned
// reading stops at the next line.
void ReadList(TVerifyRun::TReading& R) {
  try {
    TChecksumStream Stream;
    std::vector<TChecksumEntry> Entries;
    if (!R.Abandoned.load() && Stream.Open(PathToNative(R.Path).toStdString())) {
      TChecksumItem Item;
      while (!R.Abandoned.load() && Stream.Next(Item))
        if (!Item.IsProblem) Entries.push_back(std::move(Item.Entry));
    }
    R.Error = Stream.Error();
    R.ErrorMessage = QString::fromStdString(Stream.ErrorMessage());
    R.Improper = Stream.ImproperLineCount();
    if (R.Error == cfNone && !R.Abandoned.load())
      Resolve(R, std::move(Entries),
              ChecksumFileFolder(PathToNative(QFileInfo(R.Path).absoluteFilePath()).toStdString()));
  } catch (const std::exception& E) {
    R.Error = cfReadError;
    R.ErrorMessage = QString::fromLocal8Bit(E.what());
    R.Check.reset();
  }
  R.Done.store(true, std::memory_order_release);
}

}  // namespace

TVerifyRun::TVerifyRun(const QString& Path) : TVerifyRun(Path, Deferred) {
  ReadList(*FReading);
  Ready();
}

TVerifyRun::TVerifyRun(const QString& Path, TDeferred) : FPath(Path), FReading(std::make_shared<TReading>()) {
  FReading->Path = Path;
}

TVerifyRun::TVerifyRun(const QString& Title, std::vector<TChecksumEntry> Entries)
    : FPath(Title), FFromNames(true), FReading(std::make_shared<TReading>()) {
  Resolve(*FReading, std::move(Entries), {});
  FReading->Done.store(true);
  Ready();
}

TVerifyRun::~TVerifyRun() { AbandonReading(); }

int VerifyReadingsRunning() { return ReadingsRunning.load(); }

void TVerifyRun::StartReading() {
  Since.start();
  // Detached: a slow pipe may keep it reading after the window is gone; the thread owns
  // what it writes into.
  ReadingsRunning.fetch_add(1);
  std::thread([Reading = FReading] {
    ReadList(*Reading);
    ReadingsRunning.fetch_sub(1);
  }).detach();
}

void TVerifyRun::AbandonReading() {
  if (!FReading || FReading->Done.load(std::memory_order_acquire)) return;
  FReading->Abandoned.store(true);
  // A reader waiting in open() for a FIFO's writer gets one that writes nothing.
  struct stat Info {};
  if (::stat(PathToNative(FPath).constData(), &Info) == 0 && S_ISFIFO(Info.st_mode)) {
    const int Handle = ::open(PathToNative(FPath).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (Handle >= 0) ::close(Handle);
  }
}

bool TVerifyRun::Ready() {
  if (FReady) return true;
  if (!FReading || !FReading->Done.load(std::memory_order_acquire) || FReading->Abandoned.load()) return false;
  Take(*FReading);
  FReading.reset();
  FReady = true;
  return true;
}

void TVerifyRun::Take(TReading& Reading) {
  FError = Reading.Error;
  FErrorMessage = std::move(Reading.ErrorMessage);
  FImproper = Reading.Improper;
  FRelativeTo = std::move(Reading.RelativeTo);
  FCheck = Reading.Check ? std::move(Reading.Check)
                         : std::make_unique<TChecksumCheck>(std::vector<TChecksumEntry>(), std::string());
  FTypes = Reading.Types;
  FFirstTypes = std::move(Reading.FirstTypes);
  FPending = std::move(Reading.Pending);
  FFileVerdicts.assign(FCheck->Files().size(), cvPending);
}

QString TVerifyRun::ErrorMessage() const {
  return FormatText(ResStr(sverifycannotread), {PathForDisplay(FPath), FErrorMessage});
}

QStringList TVerifyRun::PathsToQueue() const {
  QStringList Paths;
  Paths.reserve(static_cast<qsizetype>(FCheck->Files().size()));
  for (const TCheckFile& File : FCheck->Files()) Paths << FromNative(File.Path);
  return Paths;
}

bool TVerifyRun::NextBatch(int MaxCount, TVerifyBatch& Batch) {
  Batch = {};
  if (AllQueued()) return false;
  Batch.Types = FFirstTypes[FNextToQueue];
  while (FNextToQueue < FFirstTypes.size() && Batch.Paths.size() < MaxCount && FFirstTypes[FNextToQueue] == Batch.Types)
    Batch.Paths << FromNative(FCheck->Files()[FNextToQueue++].Path);
  return true;
}

bool TVerifyRun::TakeRecord(const THashFile& Record, const QString& WorkerText, TVerifyFileResult& Result) {
  if (!FReady) return false;
  const auto Found = FPending.constFind(PathFromNative(Record.FilePath));
  if (Found == FPending.cend()) return false;
  const int Index = *Found;
  const TCheckFile& File = FCheck->Files()[static_cast<size_t>(Index)];
  const auto Retrying = FRetrying.constFind(Index);
  const THashTypes Needed = Retrying != FRetrying.cend() ? *Retrying : FirstTypes(Index);
  const THashTypes Have = Record.HashList.HashTypes();
  if (!Have.IsEmpty()) {
    if ((Have.Mask() & Needed.Mask()) != Needed.Mask()) return false;
    THashList Digests = Record.HashList;
    if (Retrying != FRetrying.cend()) {
      // The second reading adds the other candidates to what the first one gave.
      const THashList& First = FFirstDigests[Index];
      ForEachHashType([&](THashType T) {
        if (First.HasDigest(T) && !Digests.HasDigest(T)) Digests.SetDigest(T, First.GetDigest(T));
      });
      FRetrying.remove(Index);
      FFirstDigests.remove(Index);
    }
    // A line that gives the file's size (hashdeep, ED2K and magnet links) is held to it.
    FCheck->SetDigests(Index, Digests, Record.Properties.Valid ? Record.Properties.Size : -1);
    // Lines that failed with candidates not computed yet: the file is read again with them.
    THashTypes Others;
    for (int E : File.Entries)
      if (FCheck->Outcome(E).Verdict == cvFailed)
        Others =
            THashTypes::FromMask(Others.Mask() | (FCheck->Entry(E).Candidates.Mask() & ~Digests.HashTypes().Mask()));
    if (!Others.IsEmpty()) {
      FFirstDigests.insert(Index, Digests);
      FRetrying.insert(Index, Others);
      Result = {};
      Result.FileIndex = Index;
      Result.Name = PathForDisplay(FromNative(FCheck->Entry(File.Entries.front()).Name));
      Result.RetryTypes = Others;
      return true;
    }
  } else {
    if (WorkerText.isEmpty()) return false;
    const TListedFailure Failure = DescribeListedFailure(PathFromNative(Record.FilePath), WorkerText);
    FCheck->SetFailure(Index, Failure.Missing, Failure.Reason.toStdString());
  }
  FPending.erase(Found);
  Result = Decide(Index);
  FFileVerdicts[static_cast<size_t>(Index)] = Result.Verdict;
  return true;
}

TVerifyFileResult TVerifyRun::Decide(int FileIndex) const {
  const TCheckFile& File = FCheck->Files()[static_cast<size_t>(FileIndex)];
  TVerifyFileResult Result;
  Result.FileIndex = FileIndex;
  Result.Name = PathForDisplay(FromNative(FCheck->Entry(File.Entries.front()).Name));
  Result.Verdict = cvOK;
  // The file's verdict is its worst line's: one line of rhash --bsd may fail alone.
  for (int E : File.Entries) {
    const TCheckOutcome& O = FCheck->Outcome(E);
    if (O.Verdict == cvOK) continue;
    Result.Verdict = O.Verdict;
    Result.Reason = QString::fromStdString(O.Reason);
    break;
  }
  return Result;
}

TVerifyTally TVerifyRun::Tally() const {
  TVerifyTally T;
  T.Files = static_cast<int>(FFileVerdicts.size());
  for (TCheckVerdict V : FFileVerdicts) switch (V) {
      case cvOK: ++T.OK; break;
      case cvFailed:
      case cvUnreadable: ++T.Failed; break;
      case cvMissing: ++T.Missing; break;
      case cvPending: ++T.NotChecked; break;
    }
  return T;
}

QString TVerifyRun::SummaryText() const {
  const TVerifyTally T = Tally();
  return FormatText(ResStr(sverifysummary), {QString::number(T.Verified()), QString::number(T.OK),
                                             QString::number(T.Failed), QString::number(T.Missing)});
}
