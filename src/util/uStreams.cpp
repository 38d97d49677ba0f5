#include "uStreams.h"

#include "uExceptions.h"
#include "uNativePath.h"
#include "uPathCodec.h"
#include "uResourceStrings.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

DIGESTOR_RESOURCESTRING(sfopenerror, "uStreams", "Cannot open file \"%s\". %s");
DIGESTOR_RESOURCESTRING(sfcreateerror, "uStreams", "Unable to create file \"%s\". %s");
DIGESTOR_RESOURCESTRING(sreaderror, "uStreams", "Stream read error");
DIGESTOR_RESOURCESTRING(swriteerror, "uStreams", "Stream write error");
DIGESTOR_RESOURCESTRING(snotaregularfile, "uStreams", "Not a regular file");
DIGESTOR_RESOURCESTRING(sfreaderror, "uStreams", "Cannot read file \"%s\". %s");
DIGESTOR_RESOURCESTRING(sendedearly, "uStreams", "It ended early");

namespace {
const bool Registered = (RegisterResourceStrings({&sfopenerror, &sfcreateerror, &sreaderror, &swriteerror,
                                                  &snotaregularfile, &sfreaderror, &sendedearly}),
                         true);

std::atomic<bool> StandardInputClosed{false};

bool SameTime(const struct timespec& A, const struct timespec& B) {
  return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec;
}

// Below this size a file is read in one go: a read-ahead hint gains nothing.
constexpr off_t SequentialHintMinSize = 262144;

bool ReportedSizeIsLength(int Handle, const struct stat& St) {
  if (St.st_size == 0) return false;
  // proc and sysfs, like every file system without a block device, have device numbers
  // of major 0; a file on a disk needs no further question.
  if (major(St.st_dev) != 0) return true;
  struct statfs Fs {};
  if (::fstatfs(Handle, &Fs) != 0) return true;
  return Fs.f_type != PROC_SUPER_MAGIC && Fs.f_type != SYSFS_MAGIC;
}
}  // namespace

QString SystemErrorText(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

// --- TReadCancel ----------------------------------------------------------------------

TReadCancel::TReadCancel() : FHandle(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TReadCancel::~TReadCancel() {
  if (FHandle >= 0) ::close(FHandle);
}

void TReadCancel::Cancel() {
  // Only async-signal-safe calls: a signal handler cancels the process token.
  FCancelled.store(true);
  if (FHandle >= 0) {
    const int Saved = errno;
    const std::uint64_t One = 1;
    [[maybe_unused]] const ssize_t Ignored = ::write(FHandle, &One, sizeof One);
    errno = Saved;
  }
}

void TReadCancel::Reset() {
  // The flag first: a Cancel racing with the reset leaves the descriptor readable at worst,
  // and a wait that finds the flag clear then just looks again.
  FCancelled.store(false);
  if (FHandle >= 0) {
    std::uint64_t Count = 0;
    [[maybe_unused]] const ssize_t Ignored = ::read(FHandle, &Count, sizeof Count);
  }
  if (FCancelled.load()) Cancel();
}

TReadCancel& ProcessReadCancel() {
  static TReadCancel Token;
  return Token;
}

bool WaitForHandle(int Handle, short Events, const TReadCancel* Cancel) {
  const TReadCancel& Process = ProcessReadCancel();
  for (;;) {
    if (Process.Cancelled() || (Cancel && Cancel->Cancelled())) return false;
    pollfd Fds[3] = {{Handle, Events, 0}, {Process.Handle(), POLLIN, 0}, {-1, POLLIN, 0}};
    if (Cancel) Fds[2].fd = Cancel->Handle();
    const bool Fallback = Process.Handle() < 0 || (Cancel && Cancel->Handle() < 0);
    const int N = ::poll(Fds, 3, Fallback ? TReadCancel::PollFallbackMs : -1);
    if (N < 0 && errno != EINTR) return true;  // the read or write that follows says why
    if (Process.Cancelled() || (Cancel && Cancel->Cancelled())) return false;
    if (N > 0 && Fds[0].revents != 0) return true;
  }
}

void SetStandardInputClosed(bool Closed) { StandardInputClosed.store(Closed); }

QString TStream::EndedEarlyText() const { return ResStr(sreaderror); }

void TStream::ReadBuffer(void* Buffer, std::int64_t Count) {
  auto* P = static_cast<char*>(Buffer);
  while (Count > 0) {
    const std::int64_t N = Read(P, Count);
    if (N <= 0) throw EReadError(EndedEarlyText());
    P += N;
    Count -= N;
  }
}

void TStream::WriteBuffer(const void* Buffer, std::int64_t Count) {
  auto* P = static_cast<const char*>(Buffer);
  while (Count > 0) {
    const std::int64_t N = Write(P, Count);
    if (N <= 0) throw EWriteError(ResStr(swriteerror));
    P += N;
    Count -= N;
  }
}

QByteArray TStream::ReadAll() {
  QByteArray Result;
  char Chunk[65536];
  for (;;) {
    const std::int64_t N = Read(Chunk, sizeof Chunk);
    if (N <= 0) break;
    Result.append(Chunk, static_cast<qsizetype>(N));
  }
  return Result;
}

std::int64_t TMemoryStream::Read(void* Buffer, std::int64_t Count) {
  const std::int64_t N = std::min<std::int64_t>(Count, FData.size() - FPosition);
  if (N <= 0) return 0;
  std::memcpy(Buffer, FData.constData() + FPosition, static_cast<size_t>(N));
  FPosition += N;
  return N;
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  const std::int64_t End = FPosition + Count;
  if (End > FData.size()) FData.resize(static_cast<qsizetype>(End));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition = End;
  return Count;
}

TFileStream::TFileStream(const QString& Path, TMode Mode) : FPath(Path) {
  if (Mode == fmStandardInput) {
    FHandle = StandardInputClosed.load() ? -1 : ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    const int Error = StandardInputClosed.load() ? EBADF : errno;
    if (FHandle < 0) throw EFOpenError(FormatText(ResStr(sfopenerror), {PathForDisplay(Path), SystemErrorText(Error)}));
    struct stat St {};
    const bool Regular = ::fstat(FHandle, &St) == 0 && S_ISREG(St.st_mode);
    FSizeIsLength = Regular && ReportedSizeIsLength(FHandle, St);
    FOpenedSize = St.st_size;
    FPolled = !Regular;
    return;
  }
  const TPathAt At(Path);
  const bool Reading = Mode == fmOpenRead || Mode == fmOpenAny;
  const int Flags = Reading ? O_RDONLY | O_NONBLOCK | O_CLOEXEC : O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  // O_NONBLOCK keeps a FIFO without writer from hanging the open; a regular file's
  // descriptor has it cleared again, a FIFO's read waits in poll for its writer.
  int Error = Path.isEmpty() ? ENOENT : At.Error();
  if (Error == 0) {
    FHandle = ::openat(At.Folder(), At.Name(), Flags, 0666);
    if (FHandle < 0) Error = errno;
  }
  if (!Reading) {
    if (FHandle < 0)
      throw EFCreateError(FormatText(ResStr(sfcreateerror), {PathForDisplay(Path), SystemErrorText(Error)}));
    return;
  }
  if (FHandle < 0) throw EFOpenError(FormatText(ResStr(sfopenerror), {PathForDisplay(Path), SystemErrorText(Error)}));
  struct stat St {};
  const bool Described = ::fstat(FHandle, &St) == 0;
  const int StatError = errno;
  // A folder is no file to read; fmOpenRead takes regular files only.
  if (!Described || S_ISDIR(St.st_mode) || (Mode == fmOpenRead && !S_ISREG(St.st_mode))) {
    const QString Reason = !Described            ? SystemErrorText(StatError)
                           : S_ISDIR(St.st_mode) ? SystemErrorText(EISDIR)
                                                 : ResStr(snotaregularfile);
    ::close(FHandle);
    FHandle = -1;
    throw EFOpenError(FormatText(ResStr(sfopenerror), {PathForDisplay(Path), Reason}));
  }
  FOpened = St;
  FOpenedSize = St.st_size;
  if (!S_ISREG(St.st_mode)) {
    // A FIFO, a device, a terminal: read to its end, once.
    FSizeIsLength = false;
    FPolled = true;
    return;
  }
  FSizeIsLength = ReportedSizeIsLength(FHandle, St);
  // Pseudo-files of proc and sysfs change with every read of them: nothing to compare.
  FWatchChanges = FSizeIsLength || St.st_size == 0;
  if (FWatchChanges && major(St.st_dev) == 0) {
    struct statfs Fs {};
    if (::fstatfs(FHandle, &Fs) == 0 && (Fs.f_type == PROC_SUPER_MAGIC || Fs.f_type == SYSFS_MAGIC))
      FWatchChanges = false;
  }
  // Of the status flags F_SETFL can change, the open set only O_NONBLOCK.
  ::fcntl(FHandle, F_SETFL, 0);
  if (St.st_size >= SequentialHintMinSize) ::posix_fadvise(FHandle, 0, 0, POSIX_FADV_SEQUENTIAL);
}

bool TFileStream::ChangedSinceOpened() const {
  if (!FWatchChanges) return false;
  struct stat Now {};
  if (::fstat(FHandle, &Now) != 0) return true;
  if (Now.st_size != FOpened.st_size || !SameTime(Now.st_mtim, FOpened.st_mtim) ||
      !SameTime(Now.st_ctim, FOpened.st_ctim))
    return true;
  // What the path names now: the file read, or one put in its place meanwhile.
  const TPathAt At(FPath);
  struct stat Named {};
  if (At.Error() != 0 || ::fstatat(At.Folder(), At.Name(), &Named, 0) != 0) return true;
  return Named.st_dev != FOpened.st_dev || Named.st_ino != FOpened.st_ino;
}

QString TFileStream::EndedEarlyText() const {
  return FormatText(ResStr(sfreaderror), {PathForDisplay(FPath), ResStr(sendedearly)});
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

std::int64_t TFileStream::Read(void* Buffer, std::int64_t Count) {
  for (;;) {
    if (FPolled && !WaitForHandle(FHandle, POLLIN, FCancel)) return 0;
    const ssize_t N = ::read(FHandle, Buffer, static_cast<size_t>(Count));
    if (N < 0 && (errno == EINTR || (FPolled && errno == EAGAIN))) continue;
    if (N < 0) throw EReadError(FormatText(ResStr(sfreaderror), {PathForDisplay(FPath), SystemErrorText(errno)}));
    FPosition += N;
    return N;
  }
}

std::int64_t TFileStream::Write(const void* Buffer, std::int64_t Count) {
  for (;;) {
    const ssize_t N = ::write(FHandle, Buffer, static_cast<size_t>(Count));
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) throw EWriteError(ResStr(swriteerror) + QStringLiteral(": ") + SystemErrorText(errno));
    FPosition += N;
    return N;
  }
}

std::int64_t TFileStream::Size() const {
  struct stat St {};
  return ::fstat(FHandle, &St) == 0 ? static_cast<std::int64_t>(St.st_size) : 0;
}
