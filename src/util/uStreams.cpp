#include "uStreams.h"

#include "uExceptions.h"
#include "uResourceStrings.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

DIGESTOR_RESOURCESTRING(sfopenerror, "uStreams", "Cannot open file \"%s\". %s");
DIGESTOR_RESOURCESTRING(sfcreateerror, "uStreams", "Unable to create file \"%s\". %s");
DIGESTOR_RESOURCESTRING(sreaderror, "uStreams", "Stream read error");
DIGESTOR_RESOURCESTRING(swriteerror, "uStreams", "Stream write error");
DIGESTOR_RESOURCESTRING(snotaregularfile, "uStreams", "Not a regular file");

namespace {
const bool Registered = (RegisterResourceStrings({&sfopenerror, &sfcreateerror, &sreaderror, &swriteerror,
                                                  &snotaregularfile}),
                         true);

QString SystemErrorText(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }
}  // namespace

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
  const QByteArray Native = Path.toLocal8Bit();
  if (Mode == fmOpenRead) {
    // O_NONBLOCK keeps a FIFO without writer from hanging the open; it is cleared again
    // once the descriptor is known to be a regular file.
    FHandle = Native.isEmpty() ? -1 : ::open(Native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (FHandle < 0) throw EFOpenError(FormatText(ResStr(sfopenerror), {Path, SystemErrorText(Native.isEmpty() ? ENOENT : errno)}));
    struct stat St {};
    if (::fstat(FHandle, &St) != 0 || !S_ISREG(St.st_mode)) {
      const QString Reason = S_ISREG(St.st_mode) ? SystemErrorText(errno) : ResStr(snotaregularfile);
      ::close(FHandle);
      FHandle = -1;
      throw EFOpenError(FormatText(ResStr(sfopenerror), {Path, Reason}));
    }
    ::fcntl(FHandle, F_SETFL, ::fcntl(FHandle, F_GETFL) & ~O_NONBLOCK);
    ::posix_fadvise(FHandle, 0, 0, POSIX_FADV_SEQUENTIAL);
  } else {
    FHandle = Native.isEmpty() ? -1 : ::open(Native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0) throw EFCreateError(FormatText(ResStr(sfcreateerror), {Path, SystemErrorText(Native.isEmpty() ? ENOENT : errno)}));
  }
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
