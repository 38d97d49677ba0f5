/*
 * Implements the streams on top of two virtual calls, Read and Write, which may handle fewer bytes
 * than asked; ReadBuffer, WriteBuffer and ReadAll loop over them. MemoryStream works on a string
 * with one position shared by reading and writing. FileStream holds either a FileReader, for the
 * reading modes, or a descriptor of its own, for fmCreate, and its methods tell the two apart by
 * which one is set. Failures leave as exceptions whose text is translated at the moment of the
 * throw.
 */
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
// The comma expression runs the registration during static initialization; the bool only gives the
// call a place to stand.
const bool Registered = (RegisterResourceStrings({&sfopenerror, &sfcreateerror, &sreaderror, &swriteerror,
                                                  &snotaregularfile, &sfreaderror, &sendedearly}),
                         true);

// The program's message for what FileReader could not do with Path.
std::string MessageOf(const FileReadError& error, const std::string& path) {
  // Only kNotRegularFile has a text of its own; for any other reason the system's text for the
  // error number is used.
  const std::string reason = error.reason() == FileReadError::Reason::kNotRegularFile ? Translated(snotaregularfile)
                                                                                      : SystemErrorText(error.error());
  return FillPlaceholders(Translated(error.stage() == FileReadError::Stage::kOpen ? sfopenerror : sfreaderror),
                          {NameForDisplay(path), reason});
}
}  // namespace

std::string SystemErrorText(int error) { return SystemErrorMessage(error); }

std::string Stream::EndedEarlyText() const { return Translated(sreaderror); }

void Stream::ReadBuffer(void* buffer, std::int64_t count) {
  auto* p = static_cast<char*>(buffer);
  while (count > 0) {
    const std::int64_t n = Read(p, count);
    // Zero counts as a failure too, since bytes are still owed; those read before it are already
    // in the caller's buffer.
    if (n <= 0) throw ReadError(EndedEarlyText());
    p += n;
    count -= n;
  }
}

void Stream::WriteBuffer(const void* buffer, std::int64_t count) {
  auto* p = static_cast<const char*>(buffer);
  while (count > 0) {
    const std::int64_t n = Write(p, count);
    // A write that accepts nothing must end the loop, which would otherwise never finish.
    if (n <= 0) throw WriteError(Translated(swriteerror));
    p += n;
    count -= n;
  }
}

std::string Stream::ReadAll() {
  std::string result;
  char chunk[65536];
  for (;;) {
    const std::int64_t n = Read(chunk, sizeof chunk);
    // The end is found by a read that returns nothing, not by Size, so streams of unknown length
    // work as well.
    if (n <= 0) break;
    result.append(chunk, static_cast<size_t>(n));
  }
  return result;
}

std::int64_t MemoryStream::Read(void* buffer, std::int64_t count) {
  // position_ never passes the end of data_, so n is zero or less only at the end or when count
  // is.
  const std::int64_t n = std::min<std::int64_t>(count, static_cast<std::int64_t>(data_.size()) - position_);
  if (n <= 0) return 0;
  std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

std::int64_t MemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  const std::int64_t end = position_ + count;
  // Overwrites first and grows only for the excess: with 6 bytes, position 4 and count 4, end is
  // 8, so two bytes are replaced and two added.
  if (end > static_cast<std::int64_t>(data_.size())) data_.resize(static_cast<size_t>(end));
  std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  return count;
}

FileStream::FileStream(const std::string& path, Mode mode) : path_(path) {
  if (mode != fmCreate) {
    const FileReader::Mode reading = mode == fmStandardInput ? FileReader::Mode::kStandardInput
                                     : mode == fmOpenRead    ? FileReader::Mode::kOpenRead
                                                             : FileReader::Mode::kOpenAny;
    try {
      // Standard input is opened with an empty path; the caller's path serves only to name it in
      // messages.
      reader_ = std::make_unique<FileReader>(mode == fmStandardInput ? std::string() : path, reading);
    } catch (const FileReadError& e) {
      throw FileOpenError(MessageOf(e, path));
    }
    return;
  }
  const PathAt at(path);
  // An empty path is reported as ENOENT without trying openat.
  int error = path.empty() ? ENOENT : at.Error();
  if (error == 0) {
    handle_ = ::openat(at.Folder(), at.Name(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // errno is saved at once, because building the message makes calls that may change it.
    if (handle_ < 0) error = errno;
  }
  if (handle_ < 0)
    throw FileCreateError(FillPlaceholders(Translated(sfcreateerror), {NameForDisplay(path), SystemErrorText(error)}));
}

// False for a file made with fmCreate, which has no reader.
bool FileStream::ChangedSinceOpened() const { return reader_ && reader_->ChangedSinceOpened(); }

std::string FileStream::EndedEarlyText() const {
  return FillPlaceholders(Translated(sfreaderror), {NameForDisplay(path_), Translated(sendedearly)});
}

FileStream::~FileStream() {
  // Only fmCreate sets handle_; in the reading modes it stays -1 and reader_ cleans up after
  // itself.
  if (handle_ >= 0) ::close(handle_);
}

std::int64_t FileStream::Read(void* buffer, std::int64_t count) {
  // Made for writing: its descriptor cannot be read.
  if (!reader_)
    throw ReadError(FillPlaceholders(Translated(sfreaderror), {NameForDisplay(path_), SystemErrorText(EBADF)}));
  try {
    return reader_->Read(buffer, count);
  } catch (const FileReadError& e) {
    throw ReadError(MessageOf(e, path_));
  }
}

std::int64_t FileStream::Write(const void* buffer, std::int64_t count) {
  // Streams opened for reading end here, as their handle_ is -1.
  if (handle_ < 0) throw WriteError(Translated(swriteerror) + ": " + SystemErrorText(EBADF));
  for (;;) {
    const ssize_t n = ::write(handle_, buffer, static_cast<size_t>(count));
    // A signal arrived before any byte was written, so the same write is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw WriteError(Translated(swriteerror) + ": " + SystemErrorText(errno));
    position_ += n;
    // May be less than count; WriteBuffer sends the rest.
    return n;
  }
}

std::int64_t FileStream::Size() const {
  if (reader_) return reader_->Size();
  struct stat st {};
  // A failed fstat gives 0, the same as an empty file.
  return ::fstat(handle_, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}
