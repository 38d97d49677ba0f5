#include "uVerifyRun.h"

#include "uChecksumNames.h"
#include "uFolderSearch.h"
#include "uPathCodec.h"

#include <fcntl.h>
#include <unistd.h>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>

void RegisterVerifyRunStrings() {
  RegisterResourceStrings({&sverifyingfile, &sverifyentryfailed, &sverifyentrymissing, &sverifyentryunreadable,
                           &sverifysummary, &sverifynotchecked, &sverifyimproperlines, &sverifycannotread});
}

namespace {

const bool StringsRegistered = (RegisterVerifyRunStrings(), true);

QString SystemReason(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

std::vector<TChecksumEntry> ReadEntries(TChecksumFileReader& Reader, const QString& Path) {
  Reader.ReadFile(Path);
  return Reader.Error() == cfNone ? Reader.Entries() : std::vector<TChecksumEntry>();
}

}  // namespace

TListedFailure DescribeListedFailure(const QString& Path, const QString& WorkerText) {
  int Error = 0;
  switch (GetPathKind(Path, &Error)) {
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

TVerifyRun::TVerifyRun(const QString& Path)
    : FPath(Path), FCheck(ReadEntries(FReader, Path), ChecksumFileFolder(Path)) {
  FFileVerdicts.assign(FCheck.Files().size(), cvPending);
  for (size_t I = 0; I < FCheck.Files().size(); ++I) {
    const TCheckFile& File = FCheck.Files()[I];
    FTypes = THashTypes::FromMask(FTypes.Mask() | File.Types.Mask());
    FPending.insert(PathFromNative(File.Path), static_cast<int>(I));
  }
}

QString TVerifyRun::ErrorMessage() const {
  return FormatText(ResStr(sverifycannotread), {PathForDisplay(FPath), FReader.ErrorMessage()});
}

QStringList TVerifyRun::PathsToQueue() const {
  QStringList Paths;
  Paths.reserve(static_cast<qsizetype>(FCheck.Files().size()));
  for (const TCheckFile& File : FCheck.Files()) Paths << PathFromNative(File.Path);
  return Paths;
}

bool TVerifyRun::TakeRecord(const THashFile& Record, const QString& WorkerText, TVerifyFileResult& Result) {
  const auto Found = FPending.constFind(Record.FilePath);
  if (Found == FPending.cend()) return false;
  const int Index = *Found;
  const TCheckFile& File = FCheck.Files()[static_cast<size_t>(Index)];
  const THashTypes Have = Record.HashList.HashTypes();
  if (!Have.IsEmpty()) {
    if ((Have.Mask() & File.Types.Mask()) != File.Types.Mask()) return false;
    FCheck.SetDigests(Index, Record.HashList);
  } else {
    if (WorkerText.isEmpty()) return false;
    const TListedFailure Failure = DescribeListedFailure(Record.FilePath, WorkerText);
    FCheck.SetFailure(Index, Failure.Missing, Failure.Reason);
  }
  FPending.erase(Found);
  Result = Decide(Index);
  FFileVerdicts[static_cast<size_t>(Index)] = Result.Verdict;
  return true;
}

TVerifyFileResult TVerifyRun::Decide(int FileIndex) const {
  const TCheckFile& File = FCheck.Files()[static_cast<size_t>(FileIndex)];
  TVerifyFileResult Result;
  Result.FileIndex = FileIndex;
  Result.Name = PathForDisplay(PathFromNative(FCheck.Entry(File.Entries.front()).Name));
  Result.Verdict = cvOK;
  // The file's verdict is its worst line's: one line of rhash --bsd may fail alone.
  for (int E : File.Entries) {
    const TCheckOutcome& O = FCheck.Outcome(E);
    if (O.Verdict == cvOK) continue;
    Result.Verdict = O.Verdict;
    Result.Reason = O.Reason;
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
