#include "uStreams.h"

#include "uExceptions.h"
#include "uNativePath.h"
#include "uPathCodec.h"
#include "uResourceStrings.h"

#include <fcntl.h>
#include <linux/magic.h>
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

namespace {
const bool Registered =
    (RegisterResourceStrings({&sfopenerror, &sfcreateerror, &sreaderror, &swriteerror, &snotaregularfile}), true);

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

void TStream::ReadBuffer(void* Buffer, std::int64_t Count) {
  auto* P = static_cast<char*>(Buffer);
  while (Count > 0) {
    const std::int64_t N = Read(P, Count);
    if (N <= 0) throw EReadError(ResStr(sreaderror));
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
    FHandle = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    if (FHandle < 0) throw EFOpenError(FormatText(ResStr(sfopenerror), {PathForDisplay(Path), SystemErrorText(errno)}));
    struct stat St {};
    FSizeIsLength = ::fstat(FHandle, &St) == 0 && S_ISREG(St.st_mode) && ReportedSizeIsLength(FHandle, St);
    FOpenedSize = St.st_size;
    return;
  }
  const TPathAt At(Path);
  const int Flags = Mode == fmOpenRead ? O_RDONLY | O_NONBLOCK | O_CLOEXEC : O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  // O_NONBLOCK keeps a FIFO without writer from hanging the open; it is cleared again
  // once the descriptor is known to be a regular file.
  int Error = Path.isEmpty() ? ENOENT : At.Error();
  if (Error == 0) {
    FHandle = ::openat(At.Folder(), At.Name(), Flags, 0666);
    if (FHandle < 0) Error = errno;
  }
  if (Mode != fmOpenRead) {
    if (FHandle < 0)
      throw EFCreateError(FormatText(ResStr(sfcreateerror), {PathForDisplay(Path), SystemErrorText(Error)}));
    return;
  }
  if (FHandle < 0) throw EFOpenError(FormatText(ResStr(sfopenerror), {PathForDisplay(Path), SystemErrorText(Error)}));
  struct stat St {};
  if (::fstat(FHandle, &St) != 0 || !S_ISREG(St.st_mode)) {
    const QString Reason = S_ISREG(St.st_mode) ? SystemErrorText(errno) : ResStr(snotaregularfile);
    ::close(FHandle);
    FHandle = -1;
    throw EFOpenError(FormatText(ResStr(sfopenerror), {PathForDisplay(Path), Reason}));
  }
  FSizeIsLength = ReportedSizeIsLength(FHandle, St);
  FOpenedSize = St.st_size;
  // Of the status flags F_SETFL can change, the open set only O_NONBLOCK.
  ::fcntl(FHandle, F_SETFL, 0);
  if (St.st_size >= SequentialHintMinSize) ::posix_fadvise(FHandle, 0, 0, POSIX_FADV_SEQUENTIAL);
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

std::int64_t TFileStream::Read(void* Buffer, std::int64_t Count) {
  for (;;) {
    const ssize_t N = ::read(FHandle, Buffer, static_cast<size_t>(Count));
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) throw EReadError(ResStr(sreaderror) + QStringLiteral(": ") + SystemErrorText(errno));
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
