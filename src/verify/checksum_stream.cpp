/*
 * Hands out a checksum list one entry or problem at a time. Each way of opening wraps its input in
 * a read callback and passes it to Start, which resets the reading state and makes a new line
 * parser. Next then pulls: RawLine cuts lines from the block buffer, Fill refills that from the
 * callback, and the parser turns a line into an item. When no line is left, End settles the error,
 * so for a list that opened it is final only once Next has returned false.
 */
#include "checksum_stream.h"

#include "checksum_file_texts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::int64_t kBlockSize = 64 * 1024;

std::string SystemReason(int error) { return std::strerror(error); }

}  // namespace

ChecksumStream::ChecksumStream(HashType forced_type) : forced_type_(forced_type) {}

ChecksumStream::~ChecksumStream() {
  if (owned_handle_ >= 0) ::close(owned_handle_);
}

HashType ChecksumStream::NameType() const { return parser_ ? parser_->NameType() : htNone; }

bool ChecksumStream::Open(const std::string& path) {
  // Descriptor 0 is not stored in owned_handle_, so the destructor leaves standard input open.
  if (path == "-") return OpenHandle(0, {});
  // Opened by the name's own bytes: a name that is not UTF-8 is found as well.
  const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) {
    error_ = cfCannotOpen;
    error_message_ = SystemReason(errno);
    finished_ = true;
    return false;
  }
  // A folder opens without complaint and only reading it fails; the system's own words
  // say what it is.
  struct stat info {};
  if (::fstat(handle, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(handle);
    error_ = cfReadError;
    error_message_ = SystemReason(EISDIR);
    finished_ = true;
    return false;
  }
  if (!OpenHandle(handle, path)) {
    ::close(handle);
    return false;
  }
  // Set only now: Start closes whatever owned_handle_ holds, and would have closed this new
  // handle.
  owned_handle_ = handle;
  return true;
}

bool ChecksumStream::OpenHandle(int handle, const std::string& file_name) {
  return Start(
      [handle](char* buffer, std::int64_t size, std::string& error) -> std::int64_t {
        for (;;) {
          const ssize_t got = ::read(handle, buffer, static_cast<size_t>(size));
          if (got >= 0) return got;
          if (errno == EINTR) continue;
          error = SystemReason(errno);
          return -1;
        }
      },
      file_name);
}

// The callback keeps a reference, so the stream must live until the last call of Next.
bool ChecksumStream::OpenStream(std::istream& stream, const std::string& file_name) {
  return Start(
      [&stream](char* buffer, std::int64_t size, std::string& error) -> std::int64_t {
        // Cleared so that an errno left by an earlier call is not reported as this read's reason.
        errno = 0;
        stream.read(buffer, static_cast<std::streamsize>(size));
        const std::int64_t got = stream.gcount();
        // A short last block sets failbit and eofbit too, so only badbit counts as a failure and
        // the bytes got are still returned.
        if (stream.bad()) {
          error = SystemReason(errno != 0 ? errno : EIO);
          return -1;
        }
        return got;
      },
      file_name);
}

bool ChecksumStream::OpenSource(Source read, const std::string& file_name) { return Start(std::move(read), file_name); }

bool ChecksumStream::OpenData(std::string_view data, const std::string& file_name) {
  // The callback owns a copy, so the caller's bytes need not outlive this call.
  return Start(
      [data = std::string(data), pos = std::size_t{0}](char* buffer, std::int64_t size,
                                                       std::string&) mutable -> std::int64_t {
        const std::size_t count = std::min(static_cast<std::size_t>(size), data.size() - pos);
        std::memcpy(buffer, data.data() + pos, count);
        pos += count;
        return static_cast<std::int64_t>(count);
      },
      file_name);
}

bool ChecksumStream::Start(Source read, const std::string& file_name) {
  if (owned_handle_ >= 0) ::close(owned_handle_);  // a stream opened a second time
  owned_handle_ = -1;
  source_ = std::move(read);
  parser_ = std::make_unique<ChecksumLineParser>(forced_type_, file_name);
  buffer_.clear();
  pos_ = 0;
  at_end_ = failed_ = finished_ = bom_ = false;
  bytes_ = 0;
  line_ = entries_ = improper_ = problems_ = unsupported_ = 0;
  error_ = cfNone;
  error_message_.clear();
  return true;
}

bool ChecksumStream::Fill() {
  if (at_end_) return false;
  buffer_.resize(kBlockSize);
  const std::int64_t got = source_(buffer_.data(), kBlockSize, error_message_);
  if (got <= 0) {
    buffer_.clear();
    at_end_ = true;
    failed_ = got < 0;
    return false;
  }
  buffer_.resize(static_cast<std::size_t>(got));
  pos_ = 0;
  bytes_ += got;
  return true;
}

// Joins a line across blocks, taking the part up to the line feed or the rest of the block. A last
// line without a line feed still counts, but one cut short by a read error does not.
bool ChecksumStream::RawLine(std::string& line, bool& too_long) {
  line.clear();
  too_long = false;
  bool any = false;
  // A line of the limit may still end in the carriage return of a CR LF.
  constexpr std::size_t kLimit = kMaxChecksumLineLength + 1;
  for (;;) {
    if (pos_ >= buffer_.size() && !Fill()) return any && !failed_;
    const char* begin = buffer_.data() + pos_;
    const std::size_t left = buffer_.size() - pos_;
    const auto* feed = static_cast<const char*>(std::memchr(begin, '\n', left));
    const std::size_t take = feed ? static_cast<std::size_t>(feed - begin) : left;
    any = true;
    if (!too_long) {
      if (line.size() + take > kLimit) {
        too_long = true;
        // The memory is released, yet the loop goes on to the line feed, so the overlong line is
        // skipped whole and counts once.
        line = std::string();
      } else {
        line.append(begin, take);
      }
    }
    pos_ += take + (feed ? 1 : 0);
    if (feed) return true;
  }
}

void ChecksumStream::End() {
  finished_ = true;
  if (failed_) {
    error_ = cfReadError;
    return;
  }
  // A lone byte order mark, 3 bytes, is an empty file; a single line feed is not, and ends as
  // cfNoProperLines.
  if (bytes_ <= (bom_ ? 3 : 0)) {
    error_ = cfEmpty;
    error_message_ = Translated(schecksumfileempty);
    return;
  }
  if (entries_ == 0) {
    error_ = cfNoProperLines;
    // A file that only names algorithms Digestor lacks says so rather than "improper".
    error_message_ =
        problems_ > 0 && unsupported_ == problems_ ? first_unsupported_.message : Translated(snoproperchecksumlines);
  }
}

bool ChecksumStream::Next(ChecksumItem& item) {
  if (finished_ || !parser_) return false;
  std::string line;
  bool too_long = false;
  for (;;) {
    if (!RawLine(line, too_long)) {
      End();
      return false;
    }
    ++line_;
    if (line_ == 1 && line.starts_with("\xEF\xBB\xBF")) {
      line.erase(0, 3);
      bom_ = true;
    }
    bool gives = false;
    if (too_long) {
      item = ChecksumItem{};
      item.is_problem = true;
      item.problem = parser_->OverlongLine(line_);
      gives = true;
    } else {
      // RawLine lets 65537 bytes through for the sake of a carriage return; without one at the
      // end, that length is overlong after all.
      if (line.size() > kMaxChecksumLineLength &&
          !(line.size() == kMaxChecksumLineLength + 1 && line.ends_with('\r'))) {
        item = ChecksumItem{};
        item.is_problem = true;
        item.problem = parser_->OverlongLine(line_);
        gives = true;
      } else {
        gives = parser_->ReadLine(line, line_, item);
      }
    }
    // Blank lines, comments and headers give no item but have been counted in line_, so numbers
    // match the file.
    if (!gives) continue;
    if (!item.is_problem) {
      ++entries_;
    } else {
      ++problems_;
      if (item.problem.kind == cpUnsupported) {
        if (unsupported_ == 0 && problems_ == 1) first_unsupported_ = item.problem;
        // Counts only while every problem so far names the same algorithm: after X, X, Y problems_
        // is 3 and unsupported_ stays 2, so End can no longer use the first one's message.
        if (unsupported_ == problems_ - 1 && item.problem.algorithm == first_unsupported_.algorithm) ++unsupported_;
      } else {
        ++improper_;
      }
    }
    return true;
  }
}
