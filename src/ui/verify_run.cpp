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

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A path of the check (the system's bytes) as the window's paths are.
QString FromNative(const std::string& path) { return PathFromNative(QByteArray::fromStdString(path)); }

}  // namespace

ListedFailure DescribeListedFailure(const QString& path, const QString& worker_text) {
  int error = 0;
  switch (GetPathKind(PathToNativeString(path), &error)) {
    case PathKind::pkMissing: return {true, SystemReason(ENOENT)};
    case PathKind::pkUnreachable: return {false, SystemReason(error)};
    case PathKind::pkFolder: return {false, SystemReason(EISDIR)};
    default: break;
  }
  // O_NONBLOCK: a FIFO without a writer must not hang the window.
  const int handle = ::open(PathToNative(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) return {errno == ENOENT, SystemReason(errno)};
  ::close(handle);
  // It opens, so reading failed: the worker's text says how.
  return {false, worker_text};
}

HashType LikelyChecksumType(const ChecksumEntry& entry) {
  if (entry.likely != htNone && entry.candidates.Contains(entry.likely)) return entry.likely;
  // The most common type of the candidates (CRC-32, MD5, SHA-1, SHA-256, SHA-512 first).
  return PreferredMatch(entry.candidates);
}

// Written by the reading thread until Done is set; from then on the window's.
struct VerifyRun::Reading {
  QString path;
  std::atomic<bool> done{false};
  std::atomic<bool> abandoned{false};
  ChecksumFileError error = cfNone;
  QString error_message;
  int improper = 0;
  QString relative_to;
  std::unique_ptr<ChecksumCheck> check;
  HashTypeSet types;
  std::vector<HashTypeSet> first_types;
  QHash<QString, int> pending;
};

namespace {

std::atomic<int> ReadingsRunning{0};

// Everything the window needs of the entries, worked out where they were read: a list
// of a million lines costs the window nothing but the handing over.
void Resolve(VerifyRun::Reading& r, std::vector<ChecksumEntry> entries, const std::string& folder) {
  for (const ChecksumEntry& e : entries)
    if (!e.name.starts_with('/')) {
      r.relative_to = FromNative(folder);
      break;
    }
  // The likely type of each line, before the check takes the entries.
  std::vector<HashType> likely;
  likely.reserve(entries.size());
  for (const ChecksumEntry& e : entries) likely.push_back(LikelyChecksumType(e));
  r.check = std::make_unique<ChecksumCheck>(std::move(entries), folder);
  const std::vector<CheckFile>& files = r.check->Files();
  r.first_types.reserve(files.size());
  r.pending.reserve(static_cast<qsizetype>(files.size()));
  for (size_t i = 0; i < files.size(); ++i) {
    const CheckFile& file = files[i];
    r.types = HashTypeSet::FromMask(r.types.Mask() | file.types.Mask());
    HashTypeSet first;
    for (int e : file.entries) first.Include(likely[static_cast<size_t>(e)]);
    r.first_types.push_back(first);
    r.pending.insert(FromNative(file.path), static_cast<int>(i));
  }
}

// Line by line, with the memory of one line of the list besides its entries; an abandoned
// reading stops at the next line.
void ReadList(VerifyRun::Reading& r) {
  try {
    ChecksumStream stream;
    std::vector<ChecksumEntry> entries;
    if (!r.abandoned.load() && stream.Open(PathToNative(r.path).toStdString())) {
      ChecksumItem item;
      while (!r.abandoned.load() && stream.Next(item))
        if (!item.is_problem) entries.push_back(std::move(item.entry));
    }
    r.error = stream.Error();
    r.error_message = QString::fromStdString(stream.ErrorMessage());
    r.improper = stream.ImproperLineCount();
    if (r.error == cfNone && !r.abandoned.load())
      Resolve(r, std::move(entries),
              ChecksumFileFolder(PathToNative(QFileInfo(r.path).absoluteFilePath()).toStdString()));
  } catch (const std::exception& e) {
    r.error = cfReadError;
    r.error_message = QString::fromLocal8Bit(e.what());
    r.check.reset();
  }
  r.done.store(true, std::memory_order_release);
}

}  // namespace

VerifyRun::VerifyRun(const QString& path) : VerifyRun(path, Deferred) {
  ReadList(*reading_);
  Ready();
}

VerifyRun::VerifyRun(const QString& path, DeferredStart) : path_(path), reading_(std::make_shared<Reading>()) {
  reading_->path = path;
}

VerifyRun::VerifyRun(const QString& title, std::vector<ChecksumEntry> entries)
    : path_(title), from_names_(true), reading_(std::make_shared<Reading>()) {
  Resolve(*reading_, std::move(entries), {});
  reading_->done.store(true);
  Ready();
}

VerifyRun::~VerifyRun() { AbandonReading(); }

int VerifyReadingsRunning() { return ReadingsRunning.load(); }

void VerifyRun::StartReading() {
  since.start();
  // Detached: a slow pipe may keep it reading after the window is gone; the thread owns
  // what it writes into.
  ReadingsRunning.fetch_add(1);
  std::thread([reading = reading_] {
    ReadList(*reading);
    ReadingsRunning.fetch_sub(1);
  }).detach();
}

void VerifyRun::AbandonReading() {
  if (!reading_ || reading_->done.load(std::memory_order_acquire)) return;
  reading_->abandoned.store(true);
  // A reader waiting in open() for a FIFO's writer gets one that writes nothing.
  struct stat info {};
  if (::stat(PathToNative(path_).constData(), &info) == 0 && S_ISFIFO(info.st_mode)) {
    const int handle = ::open(PathToNative(path_).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle >= 0) ::close(handle);
  }
}

bool VerifyRun::Ready() {
  if (ready_) return true;
  if (!reading_ || !reading_->done.load(std::memory_order_acquire) || reading_->abandoned.load()) return false;
  Take(*reading_);
  reading_.reset();
  ready_ = true;
  return true;
}

void VerifyRun::Take(Reading& taken) {
  error_ = taken.error;
  error_message_ = std::move(taken.error_message);
  improper_ = taken.improper;
  relative_to_ = std::move(taken.relative_to);
  check_ = taken.check ? std::move(taken.check)
                       : std::make_unique<ChecksumCheck>(std::vector<ChecksumEntry>(), std::string());
  types_ = taken.types;
  first_types_ = std::move(taken.first_types);
  pending_ = std::move(taken.pending);
  file_verdicts_.assign(check_->Files().size(), cvPending);
}

QString VerifyRun::ErrorMessage() const {
  return FormatText(ResStr(sverifycannotread), {PathForDisplay(path_), error_message_});
}

QStringList VerifyRun::PathsToQueue() const {
  QStringList paths;
  paths.reserve(static_cast<qsizetype>(check_->Files().size()));
  for (const CheckFile& file : check_->Files()) paths << FromNative(file.path);
  return paths;
}

bool VerifyRun::NextBatch(int max_count, VerifyBatch& batch) {
  batch = {};
  if (AllQueued()) return false;
  batch.types = first_types_[next_to_queue_];
  while (next_to_queue_ < first_types_.size() && batch.paths.size() < max_count &&
         first_types_[next_to_queue_] == batch.types)
    batch.paths << FromNative(check_->Files()[next_to_queue_++].path);
  return true;
}

bool VerifyRun::TakeRecord(const HashedFile& record, const QString& worker_text, VerifyFileResult& result) {
  if (!ready_) return false;
  const auto found = pending_.constFind(PathFromNative(record.file_path));
  if (found == pending_.cend()) return false;
  const int index = *found;
  const CheckFile& file = check_->Files()[static_cast<size_t>(index)];
  const auto retrying = retrying_.constFind(index);
  const HashTypeSet needed = retrying != retrying_.cend() ? *retrying : FirstTypes(index);
  const HashTypeSet have = record.hash_list.HashTypes();
  if (!have.IsEmpty()) {
    if ((have.Mask() & needed.Mask()) != needed.Mask()) return false;
    DigestList digests = record.hash_list;
    if (retrying != retrying_.cend()) {
      // The second reading adds the other candidates to what the first one gave.
      const DigestList& first = first_digests_[index];
      ForEachHashType([&](HashType t) {
        if (first.HasDigest(t) && !digests.HasDigest(t)) digests.SetDigest(t, first.GetDigest(t));
      });
      retrying_.remove(index);
      first_digests_.remove(index);
    }
    // A line that gives the file's size (hashdeep, ED2K and magnet links) is held to it.
    check_->SetDigests(index, digests, record.properties.valid ? record.properties.size : -1);
    // Lines that failed with candidates not computed yet: the file is read again with them.
    HashTypeSet others;
    for (int e : file.entries)
      if (check_->Outcome(e).verdict == cvFailed)
        others =
            HashTypeSet::FromMask(others.Mask() | (check_->Entry(e).candidates.Mask() & ~digests.HashTypes().Mask()));
    if (!others.IsEmpty()) {
      first_digests_.insert(index, digests);
      retrying_.insert(index, others);
      result = {};
      result.file_index = index;
      result.name = PathForDisplay(FromNative(check_->Entry(file.entries.front()).name));
      result.retry_types = others;
      return true;
    }
  } else {
    if (worker_text.isEmpty()) return false;
    const ListedFailure failure = DescribeListedFailure(PathFromNative(record.file_path), worker_text);
    check_->SetFailure(index, failure.missing, failure.reason.toStdString());
  }
  pending_.erase(found);
  result = Decide(index);
  file_verdicts_[static_cast<size_t>(index)] = result.verdict;
  return true;
}

VerifyFileResult VerifyRun::Decide(int file_index) const {
  const CheckFile& file = check_->Files()[static_cast<size_t>(file_index)];
  VerifyFileResult result;
  result.file_index = file_index;
  result.name = PathForDisplay(FromNative(check_->Entry(file.entries.front()).name));
  result.verdict = cvOK;
  // The file's verdict is its worst line's: one line of rhash --bsd may fail alone.
  for (int e : file.entries) {
    const CheckOutcome& o = check_->Outcome(e);
    if (o.verdict == cvOK) continue;
    result.verdict = o.verdict;
    result.reason = QString::fromStdString(o.reason);
    break;
  }
  return result;
}

VerifyTally VerifyRun::Tally() const {
  VerifyTally t;
  t.files = static_cast<int>(file_verdicts_.size());
  for (CheckVerdict v : file_verdicts_) switch (v) {
      case cvOK: ++t.ok; break;
      case cvFailed:
      case cvUnreadable: ++t.failed; break;
      case cvMissing: ++t.missing; break;
      case cvPending: ++t.not_checked; break;
    }
  return t;
}

QString VerifyRun::SummaryText() const {
  const VerifyTally t = Tally();
  return FormatText(ResStr(sverifysummary), {QString::number(t.Verified()), QString::number(t.ok),
                                             QString::number(t.failed), QString::number(t.missing)});
}
