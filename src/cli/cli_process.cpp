#include "cli_process.h"

#include "cli_texts.h"
#include "event_loop.h"
#include "file_reader.h"
#include "resource_text.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

namespace {
int SignalPipe[2] = {-1, -1};
std::atomic<int> FirstSignal{0};

extern "C" void OnProcessSignal(int signal) {
  const int saved = errno;
  int expected = 0;
  FirstSignal.compare_exchange_strong(expected, signal);
  ProcessReadCancel().Cancel();
  const unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t ignored = ::write(SignalPipe[1], &byte, 1);
  errno = saved;
}
}  // namespace

StandardDescriptors ReserveStandardDescriptors() {
  StandardDescriptors result;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    result.closed[fd] = true;
    // open() takes the lowest free number, which is Fd: the ones below are open by now.
    const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
  return result;
}

// A descriptor closed at start fails at the first write, as gnulib's close_stream judges
// it: a run that writes nothing (--check --status) has lost nothing.
CliOutput::CliOutput(int handle, bool was_closed) : handle_(handle), was_closed_(was_closed) {
  struct stat st {};
  pipe_ = ::fstat(handle, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

void CliOutput::Fail(int error) {
  if (error_.empty()) error_ = FillPlaceholders(Translated(scliwriteerror), {std::strerror(error)});
}

bool CliOutput::Write(std::string_view bytes) {
  if (Failed() || closed_) return !Failed();
  if (was_closed_ && !bytes.empty()) {
    Fail(EBADF);
    return false;
  }
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    // A full pipe would hold the write (restarted after a signal) for as long as its reader
    // likes: the wait is in poll, and a write into the space it reports never blocks.
    if (!WaitForHandle(handle_, POLLOUT, nullptr)) {
      interrupted_ = true;
      return false;
    }
    // A pipe's chunk ends at a line end where one fits: a signal between chunks leaves
    // whole lines in the pipe.
    size_t chunk = left;
    if (pipe_ && left > PIPE_BUF) {
      const void* end = ::memrchr(p, '\n', PIPE_BUF);
      chunk = end ? static_cast<size_t>(static_cast<const char*>(end) - p + 1) : PIPE_BUF;
    }
    const ssize_t n = ::write(handle_, p, static_cast<size_t>(chunk));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(n < 0 ? errno : EIO);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool CliOutput::Close() {
  if (!closed_) {
    closed_ = true;
    // EINTR on close still closes the descriptor on Linux; only real errors count.
    if (::close(handle_) != 0 && errno != EINTR) Fail(errno);
  }
  return !Failed();
}

bool CliOutput::CloseStdio(std::FILE* stream) {
  if (closed_) return !Failed();
  closed_ = true;
  if (was_closed_) return !Failed();  // /dev/null stands in: nothing of ours went there
  const bool marked = std::ferror(stream) != 0;
  const int mark_error = errno;
  if (std::fflush(stream) != 0) Fail(errno);
  if (marked) Fail(mark_error != 0 ? mark_error : EIO);
  if (std::fclose(stream) != 0 && errno != EINTR) Fail(errno);
  return !Failed();
}

CliSignals::CliSignals(EventLoop& loop, std::function<void(int signal)> on_signal) : on_signal_(std::move(on_signal)) {
  ProcessReadCancel();  // made now: the handler may not construct it
  if (SignalPipe[0] < 0 && ::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  loop.WatchReadable(SignalPipe[0], [this] {
    unsigned char byte = 0;
    while (::read(SignalPipe[0], &byte, 1) == 1)
      if (on_signal_) on_signal_(byte);
  });
  struct sigaction action {};
  action.sa_handler = OnProcessSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

CliSignals::~CliSignals() {
  ::signal(SIGINT, SIG_DFL);
  ::signal(SIGTERM, SIG_DFL);
}

int CliSignals::Received() { return FirstSignal.load(); }
