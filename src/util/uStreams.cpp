/*
 * Implements byte streams over memory and files, plus the loops that move an exact number of bytes
 * through them. ReadBuffer and WriteBuffer repeat the stream's own Read and Write until the count
 * is met, and throw when one makes no progress. A file stream holds either a FileReader or a raw
 * write descriptor, depending on its mode, and rewords the reader's errors as translated messages
 * that name the path.
 */
#include "uStreams.h"

#include "display_name.h"
#include "resource_text.h"
#include "uExceptions.h"
#include "uNativePath.h"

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
  // Two independent choices: the reason fills the second placeholder, while the stage decides
  // between the "open" and "read" messages.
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
    // Read may deliver less than asked. Getting nothing before Count is met means the data ended
    // early, and EndedEarlyText lets a file stream name its path.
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
    // Without this a write that takes nothing would keep the loop running forever.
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
    // Zero is the normal end here. A failing file read throws from Read instead, so a partial
    // result is not returned as if complete.
    if (N <= 0) break;
    Result.append(Chunk, static_cast<size_t>(N));
  }
  return Result;
}

std::int64_t TMemoryStream::Read(void* Buffer, std::int64_t Count) {
  // At or past the end the difference is zero or less and nothing is copied. With 10 bytes,
  // position 8 and Count 5, min(5, 2) gives 2.
  const std::int64_t N = std::min<std::int64_t>(Count, static_cast<std::int64_t>(FData.size()) - FPosition);
  if (N <= 0) return 0;
  std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(N));
  FPosition += N;
  return N;
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  const std::int64_t End = FPosition + Count;
  // Grows only when the write passes the end, so one in the middle overwrites and keeps what
  // follows. With 10 bytes, position 8 and Count 5, the size becomes 13.
  if (End > static_cast<std::int64_t>(FData.size())) FData.resize(static_cast<size_t>(End));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition = End;
  return Count;
}

TFileStream::TFileStream(const std::string& Path, TMode Mode) : FPath(Path) {
  if (Mode != fmCreate) {
    const FileReader::Mode Reading = Mode == fmStandardInput ? FileReader::Mode::kStandardInput
                                     : Mode == fmOpenRead    ? FileReader::Mode::kOpenRead
                                                             : FileReader::Mode::kOpenAny;
    try {
      // Standard input is opened without a path; the given Path still names it in messages.
      reader_ = std::make_unique<FileReader>(Mode == fmStandardInput ? std::string() : Path, Reading);
    } catch (const FileReadError& E) {
      throw EFOpenError(MessageOf(E, Path));
    }
    return;
  }
  // Must live until openat returns, which uses the folder and name it holds.
  const TPathAt At(Path);
  // An empty path counts as ENOENT, and a folder that could not be reached brings its own error;
  // either way openat is skipped.
  int Error = Path.empty() ? ENOENT : At.Error();
  if (Error == 0) {
    // An existing file is emptied, the umask narrows 0666, and O_CLOEXEC keeps the descriptor out
    // of programs started later.
    FHandle = ::openat(At.Folder(), At.Name(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0) Error = errno;
  }
  if (FHandle < 0)
    throw EFCreateError(FillPlaceholders(Translated(sfcreateerror), {NameForDisplay(Path), SystemErrorText(Error)}));
}

// A stream made for writing has no reader and reports false.
bool TFileStream::ChangedSinceOpened() const { return reader_ && reader_->ChangedSinceOpened(); }

std::string TFileStream::EndedEarlyText() const {
  return FillPlaceholders(Translated(sfreaderror), {NameForDisplay(FPath), Translated(sendedearly)});
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

std::int64_t TFileStream::Read(void* Buffer, std::int64_t Count) {
  // Made for writing: its descriptor cannot be read.
  if (!reader_)
    throw EReadError(FillPlaceholders(Translated(sfreaderror), {NameForDisplay(FPath), SystemErrorText(EBADF)}));
  try {
    return reader_->Read(Buffer, Count);
  } catch (const FileReadError& E) {
    throw EReadError(MessageOf(E, FPath));
  }
}

std::int64_t TFileStream::Write(const void* Buffer, std::int64_t Count) {
  if (FHandle < 0) throw EWriteError(Translated(swriteerror) + ": " + SystemErrorText(EBADF));
  for (;;) {
    const ssize_t N = ::write(FHandle, Buffer, static_cast<size_t>(Count));
    // A signal arrived before any byte was written, so repeating the call duplicates nothing.
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) throw EWriteError(Translated(swriteerror) + ": " + SystemErrorText(errno));
    FPosition += N;
    // May be less than Count; WriteBuffer loops for the rest.
    return N;
  }
}

std::int64_t TFileStream::Size() const {
  if (reader_) return reader_->Size();
  struct stat St {};
  // Asks the open descriptor, so a rename does not matter; if that fails the size reads as 0.
  return ::fstat(FHandle, &St) == 0 ? static_cast<std::int64_t>(St.st_size) : 0;
}
