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

ChecksumStream::ChecksumStream(THashType ForcedType) : forced_type_(ForcedType) {}

ChecksumStream::~ChecksumStream() {
  if (owned_handle_ >= 0) ::close(owned_handle_);
}

THashType ChecksumStream::NameType() const { return parser_ ? parser_->NameType() : htNone; }

bool ChecksumStream::Open(const std::string& Path) {
  if (Path == "-") return OpenHandle(0, {});
  // Opened by the name's own bytes: a name that is not UTF-8 is found as well.
  const int Handle = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (Handle < 0) {
    error_ = cfCannotOpen;
    error_message_ = SystemReason(errno);
    finished_ = true;
    return false;
  }
  // A folder opens without complaint and only reading it fails; the system's own words
  // say what it is.
  struct stat Info {};
  if (::fstat(Handle, &Info) == 0 && S_ISDIR(Info.st_mode)) {
    ::close(Handle);
    error_ = cfReadError;
    error_message_ = SystemReason(EISDIR);
    finished_ = true;
    return false;
  }
  if (!OpenHandle(Handle, Path)) {
    ::close(Handle);
    return false;
  }
  owned_handle_ = Handle;
  return true;
}

bool ChecksumStream::OpenHandle(int Handle, const std::string& FileName) {
  return Start(
      [Handle](char* buffer, std::int64_t size, std::string& error) -> std::int64_t {
        for (;;) {
          const ssize_t got = ::read(Handle, buffer, static_cast<size_t>(size));
          if (got >= 0) return got;
          if (errno == EINTR) continue;
          error = SystemReason(errno);
          return -1;
        }
      },
      FileName);
}

bool ChecksumStream::OpenStream(std::istream& Stream, const std::string& FileName) {
  return Start(
      [&Stream](char* buffer, std::int64_t size, std::string& error) -> std::int64_t {
        errno = 0;
        Stream.read(buffer, static_cast<std::streamsize>(size));
        const std::int64_t got = Stream.gcount();
        if (Stream.bad()) {
          error = SystemReason(errno != 0 ? errno : EIO);
          return -1;
        }
        return got;
      },
      FileName);
}

bool ChecksumStream::OpenSource(Source Read, const std::string& FileName) { return Start(std::move(Read), FileName); }

bool ChecksumStream::OpenData(std::string_view Data, const std::string& FileName) {
  return Start(
      [data = std::string(Data), pos = std::size_t{0}](char* buffer, std::int64_t size,
                                                       std::string&) mutable -> std::int64_t {
        const std::size_t count = std::min(static_cast<std::size_t>(size), data.size() - pos);
        std::memcpy(buffer, data.data() + pos, count);
        pos += count;
        return static_cast<std::int64_t>(count);
      },
      FileName);
}

bool ChecksumStream::Start(Source Read, const std::string& FileName) {
  if (owned_handle_ >= 0) ::close(owned_handle_);  // a stream opened a second time
  owned_handle_ = -1;
  source_ = std::move(Read);
  parser_ = std::make_unique<ChecksumLineParser>(forced_type_, FileName);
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
  const std::int64_t Got = source_(buffer_.data(), kBlockSize, error_message_);
  if (Got <= 0) {
    buffer_.clear();
    at_end_ = true;
    failed_ = Got < 0;
    return false;
  }
  buffer_.resize(static_cast<std::size_t>(Got));
  pos_ = 0;
  bytes_ += Got;
  return true;
}

bool ChecksumStream::RawLine(std::string& Line, bool& TooLong) {
  Line.clear();
  TooLong = false;
  bool Any = false;
  // A line of the limit may still end in the carriage return of a CR LF.
  constexpr std::size_t Limit = MaxChecksumLineLength + 1;
  for (;;) {
    if (pos_ >= buffer_.size() && !Fill()) return Any && !failed_;
    const char* Begin = buffer_.data() + pos_;
    const std::size_t Left = buffer_.size() - pos_;
    const auto* Feed = static_cast<const char*>(std::memchr(Begin, '\n', Left));
    const std::size_t Take = Feed ? static_cast<std::size_t>(Feed - Begin) : Left;
    Any = true;
    if (!TooLong) {
      if (Line.size() + Take > Limit) {
        TooLong = true;
        Line = std::string();
      } else {
        Line.append(Begin, Take);
      }
    }
    pos_ += Take + (Feed ? 1 : 0);
    if (Feed) return true;
  }
}

void ChecksumStream::End() {
  finished_ = true;
  if (failed_) {
    error_ = cfReadError;
    return;
  }
  if (bytes_ <= (bom_ ? 3 : 0)) {
    error_ = cfEmpty;
    error_message_ = Translated(schecksumfileempty);
    return;
  }
  if (entries_ == 0) {
    error_ = cfNoProperLines;
    // A file that only names algorithms Digestor lacks says so rather than "improper".
    error_message_ =
        problems_ > 0 && unsupported_ == problems_ ? first_unsupported_.Message : Translated(snoproperchecksumlines);
  }
}

bool ChecksumStream::Next(ChecksumItem& Item) {
  if (finished_ || !parser_) return false;
  std::string Line;
  bool TooLong = false;
  for (;;) {
    if (!RawLine(Line, TooLong)) {
      End();
      return false;
    }
    ++line_;
    if (line_ == 1 && Line.starts_with("\xEF\xBB\xBF")) {
      Line.erase(0, 3);
      bom_ = true;
    }
    bool Gives = false;
    if (TooLong) {
      Item = ChecksumItem{};
      Item.IsProblem = true;
      Item.Problem = parser_->OverlongLine(line_);
      Gives = true;
    } else {
      if (Line.size() > MaxChecksumLineLength && !(Line.size() == MaxChecksumLineLength + 1 && Line.ends_with('\r'))) {
        Item = ChecksumItem{};
        Item.IsProblem = true;
        Item.Problem = parser_->OverlongLine(line_);
        Gives = true;
      } else {
        Gives = parser_->ReadLine(Line, line_, Item);
      }
    }
    if (!Gives) continue;
    if (!Item.IsProblem) {
      ++entries_;
    } else {
      ++problems_;
      if (Item.Problem.Kind == cpUnsupported) {
        if (unsupported_ == 0 && problems_ == 1) first_unsupported_ = Item.Problem;
        if (unsupported_ == problems_ - 1 && Item.Problem.Algorithm == first_unsupported_.Algorithm) ++unsupported_;
      } else {
        ++improper_;
      }
    }
    return true;
  }
}
