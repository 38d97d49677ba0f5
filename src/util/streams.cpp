#include "streams.h"

#include "display_name.h"
#include "exceptions.h"
#include "native_path.h"
#include "resource_text.h"

#include <fcntl.h>
#include <sys/stat.h>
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

// The program's message for what FileReader could not do with Path.
std::string MessageOf(const FileReadError& Error, const std::string& Path) {
  const std::string Reason = Error.reason() == FileReadError::Reason::kNotRegularFile ? Translated(snotaregularfile)
                                                                                      : SystemErrorText(Error.error());
  return FillPlaceholders(Translated(Error.stage() == FileReadError::Stage::kOpen ? sfopenerror : sfreaderror),
                          {NameForDisplay(Path), Reason});
}
}  // namespace

std::string SystemErrorText(int Error) { return SystemErrorMessage(Error); }

std::string TStream::EndedEarlyText() const { return Translated(sreaderror); }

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
    if (N <= 0) throw EWriteError(Translated(swriteerror));
    P += N;
    Count -= N;
  }
}

std::string TStream::ReadAll() {
  std::string Result;
  char Chunk[65536];
  for (;;) {
    const std::int64_t N = Read(Chunk, sizeof Chunk);
    if (N <= 0) break;
    Result.append(Chunk, static_cast<size_t>(N));
  }
  return Result;
}

std::int64_t MemoryStream::Read(void* Buffer, std::int64_t Count) {
  const std::int64_t N = std::min<std::int64_t>(Count, static_cast<std::int64_t>(data_.size()) - position_);
  if (N <= 0) return 0;
  std::memcpy(Buffer, data_.data() + position_, static_cast<size_t>(N));
  position_ += N;
  return N;
}

std::int64_t MemoryStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  const std::int64_t End = position_ + Count;
  if (End > static_cast<std::int64_t>(data_.size())) data_.resize(static_cast<size_t>(End));
  std::memcpy(data_.data() + position_, Buffer, static_cast<size_t>(Count));
  position_ = End;
  return Count;
}

FileStream::FileStream(const std::string& Path, TMode Mode) : path_(Path) {
  if (Mode != fmCreate) {
    const FileReader::Mode Reading = Mode == fmStandardInput ? FileReader::Mode::kStandardInput
                                     : Mode == fmOpenRead    ? FileReader::Mode::kOpenRead
                                                             : FileReader::Mode::kOpenAny;
    try {
      reader_ = std::make_unique<FileReader>(Mode == fmStandardInput ? std::string() : Path, Reading);
    } catch (const FileReadError& E) {
      throw FileOpenError(MessageOf(E, Path));
    }
    return;
  }
  const PathAt At(Path);
  int Error = Path.empty() ? ENOENT : At.Error();
  if (Error == 0) {
    FHandle = ::openat(At.Folder(), At.Name(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0) Error = errno;
  }
  if (FHandle < 0)
    throw FileCreateError(FillPlaceholders(Translated(sfcreateerror), {NameForDisplay(Path), SystemErrorText(Error)}));
}

bool FileStream::ChangedSinceOpened() const { return reader_ && reader_->ChangedSinceOpened(); }

std::string FileStream::EndedEarlyText() const {
  return FillPlaceholders(Translated(sfreaderror), {NameForDisplay(path_), Translated(sendedearly)});
}

FileStream::~FileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

std::int64_t FileStream::Read(void* Buffer, std::int64_t Count) {
  // Made for writing: its descriptor cannot be read.
  if (!reader_)
    throw EReadError(FillPlaceholders(Translated(sfreaderror), {NameForDisplay(path_), SystemErrorText(EBADF)}));
  try {
    return reader_->Read(Buffer, Count);
  } catch (const FileReadError& E) {
    throw EReadError(MessageOf(E, path_));
  }
}

std::int64_t FileStream::Write(const void* Buffer, std::int64_t Count) {
  if (FHandle < 0) throw EWriteError(Translated(swriteerror) + ": " + SystemErrorText(EBADF));
  for (;;) {
    const ssize_t N = ::write(FHandle, Buffer, static_cast<size_t>(Count));
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) throw EWriteError(Translated(swriteerror) + ": " + SystemErrorText(errno));
    position_ += N;
    return N;
  }
}

std::int64_t FileStream::Size() const {
  if (reader_) return reader_->Size();
  struct stat St {};
  return ::fstat(FHandle, &St) == 0 ? static_cast<std::int64_t>(St.st_size) : 0;
}
