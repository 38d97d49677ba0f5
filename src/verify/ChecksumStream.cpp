/*
 * Reads a checksum file block by block and hands out its entries and problem lines one at a time.
 * The ways of opening it differ only in the callback they give to Start, which also resets the
 * state of an earlier run. Next then pulls lines through RawLine and Fill, lets the parser judge
 * them and keeps the counts. When the lines run out, End decides whether the file as a whole was
 * unreadable, empty or without a proper line, so FError is final only once Next has returned
 * false.
 */
#include "ChecksumStream.h"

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

TChecksumStream::TChecksumStream(THashType ForcedType) : FForcedType(ForcedType) {}

// Only a descriptor opened by Open is closed; one passed to OpenHandle, standard input included,
// stays with the caller.
TChecksumStream::~TChecksumStream() {
  if (FOwnedHandle >= 0) ::close(FOwnedHandle);
}

THashType TChecksumStream::NameType() const { return FParser ? FParser->NameType() : htNone; }

bool TChecksumStream::Open(const std::string& Path) {
  if (Path == "-") return OpenHandle(0, {});
  // Opened by the name's own bytes: a name that is not UTF-8 is found as well.
  const int Handle = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (Handle < 0) {
    FError = cfCannotOpen;
    FErrorMessage = SystemReason(errno);
    // Makes Next return false at once after a failed open.
    FFinished = true;
    return false;
  }
  // A folder opens without complaint and only reading it fails; the system's own words
  // say what it is.
  struct stat Info {};
  if (::fstat(Handle, &Info) == 0 && S_ISDIR(Info.st_mode)) {
    ::close(Handle);
    FError = cfReadError;
    FErrorMessage = SystemReason(EISDIR);
    FFinished = true;
    return false;
  }
  if (!OpenHandle(Handle, Path)) {
    ::close(Handle);
    return false;
  }
  // Ownership is taken after OpenHandle, because Start closes whatever FOwnedHandle holds and
  // would close the new file.
  FOwnedHandle = Handle;
  return true;
}

bool TChecksumStream::OpenHandle(int Handle, const std::string& FileName) {
  return Start(
      [Handle](char* buffer, std::int64_t size, std::string& error) -> std::int64_t {
        for (;;) {
          const ssize_t got = ::read(Handle, buffer, static_cast<size_t>(size));
          if (got >= 0) return got;
          // A read interrupted by a signal has delivered nothing and is simply repeated.
          if (errno == EINTR) continue;
          error = SystemReason(errno);
          return -1;
        }
      },
      FileName);
}

bool TChecksumStream::OpenStream(std::istream& Stream, const std::string& FileName) {
  // The stream is captured by reference and must outlive the reading.
  return Start(
      [&Stream](char* buffer, std::int64_t size, std::string& error) -> std::int64_t {
        // Cleared so that an old errno isn't reported for this read; EIO stands in when the stream
        // sets none.
        errno = 0;
        Stream.read(buffer, static_cast<std::streamsize>(size));
        const std::int64_t got = Stream.gcount();
        // A short last block sets the fail and end bits too, so only bad() counts as an error.
        if (Stream.bad()) {
          error = SystemReason(errno != 0 ? errno : EIO);
          return -1;
        }
        return got;
      },
      FileName);
}

bool TChecksumStream::OpenSource(Source Read, const std::string& FileName) { return Start(std::move(Read), FileName); }

bool TChecksumStream::OpenData(std::string_view Data, const std::string& FileName) {
  // The callback owns a copy, so Data may go away after the call. pos never passes the size, and a
  // count of 0 signals the end.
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

bool TChecksumStream::Start(Source Read, const std::string& FileName) {
  if (FOwnedHandle >= 0) ::close(FOwnedHandle);  // a stream opened a second time
  FOwnedHandle = -1;
  FSource = std::move(Read);
  FParser = std::make_unique<TChecksumLineParser>(FForcedType, FileName);
  FBuffer.clear();
  FPos = 0;
  FAtEnd = FFailed = FFinished = FBom = false;
  FBytes = 0;
  FLine = FEntries = FImproper = FProblems = FUnsupported = 0;
  FError = cfNone;
  FErrorMessage.clear();
  return true;
}

bool TChecksumStream::Fill() {
  if (FAtEnd) return false;
  FBuffer.resize(kBlockSize);
  const std::int64_t Got = FSource(FBuffer.data(), kBlockSize, FErrorMessage);
  // Zero is the end and a negative count a failure; FAtEnd keeps the source from being called
  // again after either.
  if (Got <= 0) {
    FBuffer.clear();
    FAtEnd = true;
    FFailed = Got < 0;
    return false;
  }
  FBuffer.resize(static_cast<std::size_t>(Got));
  FPos = 0;
  FBytes += Got;
  return true;
}

bool TChecksumStream::RawLine(std::string& Line, bool& TooLong) {
  Line.clear();
  TooLong = false;
  bool Any = false;
  // A line of the limit may still end in the carriage return of a CR LF.
  constexpr std::size_t Limit = MaxChecksumLineLength + 1;
  for (;;) {
    // A last line without a line feed still counts, but a partial line cut off by a read error is
    // dropped.
    if (FPos >= FBuffer.size() && !Fill()) return Any && !FFailed;
    const char* Begin = FBuffer.data() + FPos;
    const std::size_t Left = FBuffer.size() - FPos;
    const auto* Feed = static_cast<const char*>(std::memchr(Begin, '\n', Left));
    const std::size_t Take = Feed ? static_cast<std::size_t>(Feed - Begin) : Left;
    Any = true;
    if (!TooLong) {
      // An overlong line loses its text but is scanned on to its line feed, which bounds the
      // memory used and lets the next line start in the right place.
      if (Line.size() + Take > Limit) {
        TooLong = true;
        Line = std::string();
      } else {
        Line.append(Begin, Take);
      }
    }
    // Steps over the line feed as well: in "ab\ncd" Take is 2 and FPos becomes 3; "cd" then waits
    // for the next block to be appended.
    FPos += Take + (Feed ? 1 : 0);
    if (Feed) return true;
  }
}

void TChecksumStream::End() {
  FFinished = true;
  if (FFailed) {
    FError = cfReadError;
    return;
  }
  // A file holding just the three-byte mark is as empty as one of 0 bytes.
  if (FBytes <= (FBom ? 3 : 0)) {
    FError = cfEmpty;
    FErrorMessage = Translated(schecksumfileempty);
    return;
  }
  if (FEntries == 0) {
    FError = cfNoProperLines;
    // A file that only names algorithms Digestor lacks says so rather than "improper".
    FErrorMessage =
        FProblems > 0 && FUnsupported == FProblems ? FFirstUnsupported.Message : Translated(snoproperchecksumlines);
  }
}

// Loops until a line yields an entry or a problem; lines the parser passes over still advance
// FLine, so reported numbers match the file.
bool TChecksumStream::Next(TChecksumItem& Item) {
  if (FFinished || !FParser) return false;
  std::string Line;
  bool TooLong = false;
  for (;;) {
    if (!RawLine(Line, TooLong)) {
      End();
      return false;
    }
    ++FLine;
    if (FLine == 1 && Line.starts_with("\xEF\xBB\xBF")) {
      Line.erase(0, 3);
      FBom = true;
    }
    bool Gives = false;
    if (TooLong) {
      Item = TChecksumItem{};
      Item.IsProblem = true;
      Item.Problem = FParser->OverlongLine(FLine);
      Gives = true;
    } else {
      // RawLine lets one byte more than the limit through; that byte is accepted only if it is a
      // carriage return.
      if (Line.size() > MaxChecksumLineLength && !(Line.size() == MaxChecksumLineLength + 1 && Line.ends_with('\r'))) {
        Item = TChecksumItem{};
        Item.IsProblem = true;
        Item.Problem = FParser->OverlongLine(FLine);
        Gives = true;
      } else {
        Gives = FParser->ReadLine(Line, FLine, Item);
      }
    }
    if (!Gives) continue;
    if (!Item.IsProblem) {
      ++FEntries;
    } else {
      ++FProblems;
      if (Item.Problem.Kind == cpUnsupported) {
        if (FUnsupported == 0 && FProblems == 1) FFirstUnsupported = Item.Problem;
        // FProblems is already raised, so FUnsupported keeps pace only while each problem so far
        // names the same unsupported algorithm. Two such lines, an improper one and another such
        // line give 2 against 4, and End then uses the general message.
        if (FUnsupported == FProblems - 1 && Item.Problem.Algorithm == FFirstUnsupported.Algorithm) ++FUnsupported;
      } else {
        ++FImproper;
      }
    }
    return true;
  }
}
