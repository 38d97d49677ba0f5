#include "file_reader.h"

#include "path_at.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <cerrno>

namespace {

std::atomic<bool> StandardInputClosed{false};

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Below this size a file is read in one go: a read-ahead hint gains nothing.
constexpr off_t kSequentialHintMinSize = 262144;

bool ReportedSizeIsLength(int handle, const struct stat& st) {
  if (st.st_size == 0) return false;
  // proc and sysfs, like every file system without a block device, have device numbers
  // of major 0; a file on a disk needs no further question.
  if (major(st.st_dev) != 0) return true;
  struct statfs fs {};
  if (::fstatfs(handle, &fs) != 0) return true;
  return fs.f_type != PROC_SUPER_MAGIC && fs.f_type != SYSFS_MAGIC;
}

}  // namespace

// --- ReadCancel ----------------------------------------------------------------------

ReadCancel::ReadCancel() : event_handle_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ReadCancel::~ReadCancel() {
  if (event_handle_ >= 0) ::close(event_handle_);
}

void ReadCancel::Cancel() {
  // Only async-signal-safe calls: a signal handler cancels the process token.
  cancelled_.store(true);
  if (event_handle_ >= 0) {
    const int saved = errno;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(event_handle_, &one, sizeof one);
    errno = saved;
    written_.store(true);
  }
}

void ReadCancel::Reset() {
  // The flag first: a Cancel racing with the reset leaves the descriptor readable at worst
  // (until the next reset), and a wait that finds the flag clear then just looks again.
  // The descriptor is read only after a Cancel wrote to it: the worker resets its token
  // for every file, and a read that finds nothing would be a system call per file.
  cancelled_.store(false);
  if (event_handle_ >= 0 && written_.exchange(false)) {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t ignored = ::read(event_handle_, &count, sizeof count);
  }
  if (cancelled_.load()) Cancel();
}

ReadCancel& ProcessReadCancel() {
  static ReadCancel token;
  return token;
}

bool WaitForHandle(int handle, short events, const ReadCancel* cancel) {
  const ReadCancel& process = ProcessReadCancel();
  for (;;) {
    if (process.Cancelled() || (cancel && cancel->Cancelled())) return false;
    pollfd fds[3] = {{handle, events, 0}, {process.Handle(), POLLIN, 0}, {-1, POLLIN, 0}};
    if (cancel) fds[2].fd = cancel->Handle();
    const bool fallback = process.Handle() < 0 || (cancel && cancel->Handle() < 0);
    const int n = ::poll(fds, 3, fallback ? ReadCancel::kPollFallbackMs : -1);
    if (n < 0 && errno != EINTR) return true;  // the read or write that follows says why
    if (process.Cancelled() || (cancel && cancel->Cancelled())) return false;
    if (n > 0 && fds[0].revents != 0) return true;
  }
}

void SetStandardInputClosed(bool closed) { StandardInputClosed.store(closed); }

// --- FileReader -----------------------------------------------------------------------

const char* FileReadError::what() const noexcept {
  return stage_ == Stage::kOpen ? "cannot open file" : "cannot read file";
}

FileReader::FileReader(const std::string& native, Mode mode) : path_(native) {
  using Stage = FileReadError::Stage;
  using Reason = FileReadError::Reason;
  if (mode == Mode::kStandardInput) {
    handle_ = StandardInputClosed.load() ? -1 : ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    const int error = StandardInputClosed.load() ? EBADF : errno;
    if (handle_ < 0) throw FileReadError(Stage::kOpen, Reason::kSystem, error);
    struct stat st {};
    const bool regular = ::fstat(handle_, &st) == 0 && S_ISREG(st.st_mode);
    size_is_length_ = regular && ReportedSizeIsLength(handle_, st);
    opened_size_ = st.st_size;
    polled_ = !regular;
    return;
  }
  // O_NONBLOCK keeps a FIFO without writer from hanging the open; a FIFO's read waits in
  // poll for its writer. A regular file's reads ignore the flag: it is cleared only if
  // one says otherwise (Read), which spares a call for each of many small files.
  const PathAt at(native);
  int error = native.empty() ? ENOENT : at.Error();
  if (error == 0) {
    handle_ = ::openat(at.Folder(), at.Name(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle_ < 0) error = errno;
  }
  if (handle_ < 0) throw FileReadError(Stage::kOpen, Reason::kSystem, error);
  struct stat st {};
  const bool described = ::fstat(handle_, &st) == 0;
  const int stat_error = errno;
  // A folder is no file to read; kOpenRead takes regular files only.
  if (!described || S_ISDIR(st.st_mode) || (mode == Mode::kOpenRead && !S_ISREG(st.st_mode))) {
    ::close(handle_);
    handle_ = -1;
    if (!described) throw FileReadError(Stage::kOpen, Reason::kSystem, stat_error);
    if (S_ISDIR(st.st_mode)) throw FileReadError(Stage::kOpen, Reason::kSystem, EISDIR);
    throw FileReadError(Stage::kOpen, Reason::kNotRegularFile, 0);
  }
  opened_ = st;
  opened_size_ = st.st_size;
  if (!S_ISREG(st.st_mode)) {
    // A FIFO, a device, a terminal: read to its end, once.
    size_is_length_ = false;
    polled_ = true;
    return;
  }
  size_is_length_ = ReportedSizeIsLength(handle_, st);
  // Pseudo-files of proc and sysfs change with every read of them: nothing to compare.
  watch_changes_ = size_is_length_ || st.st_size == 0;
  if (watch_changes_ && major(st.st_dev) == 0) {
    struct statfs fs {};
    if (::fstatfs(handle_, &fs) == 0 && (fs.f_type == PROC_SUPER_MAGIC || fs.f_type == SYSFS_MAGIC))
      watch_changes_ = false;
  }
  if (st.st_size >= kSequentialHintMinSize) ::posix_fadvise(handle_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

FileReader::~FileReader() {
  if (handle_ >= 0) ::close(handle_);
}

bool FileReader::ChangedSinceOpened() const {
  if (!watch_changes_) return false;
  struct stat now {};
  if (::fstat(handle_, &now) != 0) return true;
  if (now.st_size != opened_.st_size || !SameTime(now.st_mtim, opened_.st_mtim) ||
      !SameTime(now.st_ctim, opened_.st_ctim))
    return true;
  // What the path names now: the file read, or one put in its place meanwhile.
  const PathAt at(path_);
  struct stat named {};
  if (at.Error() != 0 || ::fstatat(at.Folder(), at.Name(), &named, 0) != 0) return true;
  return named.st_dev != opened_.st_dev || named.st_ino != opened_.st_ino;
}

std::int64_t FileReader::Read(void* buffer, std::int64_t count) {
  for (;;) {
    if (polled_ && !WaitForHandle(handle_, POLLIN, cancel_)) return 0;
    const ssize_t n = ::read(handle_, buffer, static_cast<size_t>(count));
    if (n < 0 && (errno == EINTR || (polled_ && errno == EAGAIN))) continue;
    // Of the status flags F_SETFL can change, the open set only O_NONBLOCK.
    if (n < 0 && errno == EAGAIN && ::fcntl(handle_, F_SETFL, 0) == 0) continue;
    if (n < 0) throw FileReadError(FileReadError::Stage::kRead, FileReadError::Reason::kSystem, errno);
    position_ += n;
    return n;
  }
}

std::int64_t FileReader::Size() const {
  struct stat st {};
  return ::fstat(handle_, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}
