#include "verify_run.h"

#include "checksum_algorithms.h"
#include "checksum_names.h"
#include "checksum_stream.h"
#include "folder_search_messages.h"
#include "path_codec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFileInfo>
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

ListedFailure DescribeListedFailure(const QString& Path, const QString& WorkerText) {
  int Error = 0;
  switch (GetPathKind(PathToNativeString(Path), &Error)) {
    case PathKind::pkMissing: return {true, SystemReason(ENOENT)};
    case PathKind::pkUnreachable: return {false, SystemReason(Error)};
    case PathKind::pkFolder: return {false, SystemReason(EISDIR)};
    default: break;
  }
  // O_NONBLOCK: a FIFO without a writer must not hang the window.
  const int Handle = ::open(PathToNative(Path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (Handle < 0) return {errno == ENOENT, SystemReason(errno)};
  ::close(Handle);
  // It opens, so reading failed: the worker's text says how.
  return {false, WorkerText};
}

HashType LikelyChecksumType(const ChecksumEntry& Entry) {
  if (Entry.likely != htNone && Entry.candidates.Contains(Entry.likely)) return Entry.likely;
  // The most common type of the candidates (CRC-32, MD5, SHA-1, SHA-256, SHA-512 first).
  return PreferredMatch(Entry.candidates);
}

// Written by the reading thread until Done is set; from then on the window's.
struct TVerifyRun::Reading {
  QString Path;
  std::atomic<bool> Done{false};
  std::atomic<bool> Abandoned{false};
  ChecksumFileError Error = cfNone;
  QString ErrorMessage;
  int Improper = 0;
  QString RelativeTo;
  std::unique_ptr<ChecksumCheck> Check;
  HashTypeSet Types;
  std::vector<HashTypeSet> FirstTypes;
  QHash<QString, int> Pending;
};

namespace {

std::atomic<int> ReadingsRunning{0};

// Everything the window needs of the entries, worked out where they were read: a list
// of a million lines costs the window nothing but the handing over.
void Resolve(TVerifyRun::Reading& R, std::vector<ChecksumEntry> Entries, const std::string& Folder) {
  for (const ChecksumEntry& E : Entries)
    if (!E.name.starts_with('/')) {
      R.RelativeTo = FromNative(Folder);
      break;
    }
  // The likely type of each line, before the check takes the entries.
  std::vector<HashType> Likely;
  Likely.reserve(Entries.size());
  for (const ChecksumEntry& E : Entries) Likely.push_back(LikelyChecksumType(E));
  R.Check = std::make_unique<ChecksumCheck>(std::move(Entries), Folder);
  const std::vector<CheckFile>& Files = R.Check->Files();
  R.FirstTypes.reserve(Files.size());
  R.Pending.reserve(static_cast<qsizetype>(Files.size()));
  for (size_t I = 0; I < Files.size(); ++I) {
    const CheckFile& File = Files[I];
    R.Types = HashTypeSet::FromMask(R.Types.Mask() | File.types.Mask());
    HashTypeSet First;
    for (int E : File.entries) First.Include(Likely[static_cast<size_t>(E)]);
    R.FirstTypes.push_back(First);
    R.Pending.insert(FromNative(File.path), static_cast<int>(I));
  }
}

// Line by line, with the memory of one line of the list besides its entries; an abandoned
// reading stops at the next line.
void ReadList(TVerifyRun::Reading& R) {
  try {
    ChecksumStream Stream;
    std::vector<ChecksumEntry> Entries;
    if (!R.Abandoned.load() && Stream.Open(PathToNative(R.Path).toStdString())) {
      ChecksumItem Item;
      while (!R.Abandoned.load() && Stream.Next(Item))
        if (!Item.is_problem) Entries.push_back(std::move(Item.entry));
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
  ReadList(*reading_);
  Ready();
}

TVerifyRun::TVerifyRun(const QString& Path, TDeferred) : path_(Path), reading_(std::make_shared<Reading>()) {
  reading_->Path = Path;
}

TVerifyRun::TVerifyRun(const QString& Title, std::vector<ChecksumEntry> Entries)
    : path_(Title), from_names_(true), reading_(std::make_shared<Reading>()) {
  Resolve(*reading_, std::move(Entries), {});
  reading_->Done.store(true);
  Ready();
}

TVerifyRun::~TVerifyRun() { AbandonReading(); }

int VerifyReadingsRunning() { return ReadingsRunning.load(); }

void TVerifyRun::StartReading() {
  Since.start();
  // Detached: a slow pipe may keep it reading after the window is gone; the thread owns
  // what it writes into.
  ReadingsRunning.fetch_add(1);
  std::thread([Reading = reading_] {
    ReadList(*Reading);
    ReadingsRunning.fetch_sub(1);
  }).detach();
}

void TVerifyRun::AbandonReading() {
  if (!reading_ || reading_->Done.load(std::memory_order_acquire)) return;
  reading_->Abandoned.store(true);
  // A reader waiting in open() for a FIFO's writer gets one that writes nothing.
  struct stat Info {};
  if (::stat(PathToNative(path_).constData(), &Info) == 0 && S_ISFIFO(Info.st_mode)) {
    const int Handle = ::open(PathToNative(path_).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (Handle >= 0) ::close(Handle);
  }
}

bool TVerifyRun::Ready() {
  if (ready_) return true;
  if (!reading_ || !reading_->Done.load(std::memory_order_acquire) || reading_->Abandoned.load()) return false;
  Take(*reading_);
  reading_.reset();
  ready_ = true;
  return true;
}

void TVerifyRun::Take(Reading& taken) {
  error_ = taken.Error;
  error_message_ = std::move(taken.ErrorMessage);
  improper_ = taken.Improper;
  relative_to_ = std::move(taken.RelativeTo);
  check_ = taken.Check ? std::move(taken.Check)
                       : std::make_unique<ChecksumCheck>(std::vector<ChecksumEntry>(), std::string());
  types_ = taken.Types;
  first_types_ = std::move(taken.FirstTypes);
  pending_ = std::move(taken.Pending);
  file_verdicts_.assign(check_->Files().size(), cvPending);
}

QString TVerifyRun::ErrorMessage() const {
  return FormatText(ResStr(sverifycannotread), {PathForDisplay(path_), error_message_});
}

QStringList TVerifyRun::PathsToQueue() const {
  QStringList Paths;
  Paths.reserve(static_cast<qsizetype>(check_->Files().size()));
  for (const CheckFile& File : check_->Files()) Paths << FromNative(File.path);
  return Paths;
}

bool TVerifyRun::NextBatch(int MaxCount, VerifyBatch& Batch) {
  Batch = {};
  if (AllQueued()) return false;
  Batch.Types = first_types_[next_to_queue_];
  while (next_to_queue_ < first_types_.size() && Batch.Paths.size() < MaxCount &&
         first_types_[next_to_queue_] == Batch.Types)
    Batch.Paths << FromNative(check_->Files()[next_to_queue_++].path);
  return true;
}

bool TVerifyRun::TakeRecord(const HashedFile& Record, const QString& WorkerText, VerifyFileResult& Result) {
  if (!ready_) return false;
  const auto Found = pending_.constFind(PathFromNative(Record.file_path));
  if (Found == pending_.cend()) return false;
  const int Index = *Found;
  const CheckFile& File = check_->Files()[static_cast<size_t>(Index)];
  const auto Retrying = retrying_.constFind(Index);
  const HashTypeSet Needed = Retrying != retrying_.cend() ? *Retrying : FirstTypes(Index);
  const HashTypeSet Have = Record.hash_list.HashTypes();
  if (!Have.IsEmpty()) {
    if ((Have.Mask() & Needed.Mask()) != Needed.Mask()) return false;
    DigestList Digests = Record.hash_list;
    if (Retrying != retrying_.cend()) {
      // The second reading adds the other candidates to what the first one gave.
      const DigestList& First = first_digests_[Index];
      ForEachHashType([&](HashType T) {
        if (First.HasDigest(T) && !Digests.HasDigest(T)) Digests.SetDigest(T, First.GetDigest(T));
      });
      retrying_.remove(Index);
      first_digests_.remove(Index);
    }
    // A line that gives the file's size (hashdeep, ED2K and magnet links) is held to it.
    check_->SetDigests(Index, Digests, Record.properties.valid ? Record.properties.size : -1);
    // Lines that failed with candidates not computed yet: the file is read again with them.
    HashTypeSet Others;
    for (int E : File.entries)
      if (check_->Outcome(E).verdict == cvFailed)
        Others =
            HashTypeSet::FromMask(Others.Mask() | (check_->Entry(E).candidates.Mask() & ~Digests.HashTypes().Mask()));
    if (!Others.IsEmpty()) {
      first_digests_.insert(Index, Digests);
      retrying_.insert(Index, Others);
      Result = {};
      Result.FileIndex = Index;
      Result.Name = PathForDisplay(FromNative(check_->Entry(File.entries.front()).name));
      Result.RetryTypes = Others;
      return true;
    }
  } else {
    if (WorkerText.isEmpty()) return false;
    const ListedFailure Failure = DescribeListedFailure(PathFromNative(Record.file_path), WorkerText);
    check_->SetFailure(Index, Failure.Missing, Failure.Reason.toStdString());
  }
  pending_.erase(Found);
  Result = Decide(Index);
  file_verdicts_[static_cast<size_t>(Index)] = Result.Verdict;
  return true;
}

VerifyFileResult TVerifyRun::Decide(int FileIndex) const {
  const CheckFile& File = check_->Files()[static_cast<size_t>(FileIndex)];
  VerifyFileResult Result;
  Result.FileIndex = FileIndex;
  Result.Name = PathForDisplay(FromNative(check_->Entry(File.entries.front()).name));
  Result.Verdict = cvOK;
  // The file's verdict is its worst line's: one line of rhash --bsd may fail alone.
  for (int E : File.entries) {
    const CheckOutcome& O = check_->Outcome(E);
    if (O.verdict == cvOK) continue;
    Result.Verdict = O.verdict;
    Result.Reason = QString::fromStdString(O.reason);
    break;
  }
  return Result;
}

VerifyTally TVerifyRun::Tally() const {
  VerifyTally T;
  T.Files = static_cast<int>(file_verdicts_.size());
  for (CheckVerdict V : file_verdicts_) switch (V) {
      case cvOK: ++T.OK; break;
      case cvFailed:
      case cvUnreadable: ++T.Failed; break;
      case cvMissing: ++T.Missing; break;
      case cvPending: ++T.NotChecked; break;
    }
  return T;
}

QString TVerifyRun::SummaryText() const {
  const VerifyTally T = Tally();
  return FormatText(ResStr(sverifysummary), {QString::number(T.Verified()), QString::number(T.OK),
                                             QString::number(T.Failed), QString::number(T.Missing)});
}
