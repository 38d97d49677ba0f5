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

extern "C" void OnProcessSignal(int Signal) {
  const int Saved = errno;
  int Expected = 0;
  FirstSignal.compare_exchange_strong(Expected, Signal);
  ProcessReadCancel().Cancel();
  const unsigned char Byte = static_cast<unsigned char>(Signal);
  [[maybe_unused]] const ssize_t Ignored = ::write(SignalPipe[1], &Byte, 1);
  errno = Saved;
}
}  // namespace

StandardDescriptors ReserveStandardDescriptors() {
  StandardDescriptors Result;
  for (int Fd = 0; Fd <= 2; ++Fd) {
    if (::fcntl(Fd, F_GETFD) != -1 || errno != EBADF) continue;
    Result.Closed[Fd] = true;
    // open() takes the lowest free number, which is Fd: the ones below are open by now.
    const int Null = ::open("/dev/null", Fd == 0 ? O_RDONLY : O_WRONLY);
    if (Null >= 0 && Null != Fd) {
      ::dup2(Null, Fd);
      ::close(Null);
    }
  }
  return Result;
}

// A descriptor closed at start fails at the first write, as gnulib's close_stream judges
// it: a run that writes nothing (--check --status) has lost nothing.
CliOutput::CliOutput(int Handle, bool WasClosed) : FHandle(Handle), was_closed_(WasClosed) {
  struct stat St {};
  pipe_ = ::fstat(Handle, &St) == 0 && (S_ISFIFO(St.st_mode) || S_ISSOCK(St.st_mode));
}

void CliOutput::Fail(int Error) {
  if (error_.empty()) error_ = FillPlaceholders(Translated(scliwriteerror), {std::strerror(Error)});
}

bool CliOutput::Write(std::string_view Bytes) {
  if (Failed() || closed_) return !Failed();
  if (was_closed_ && !Bytes.empty()) {
    Fail(EBADF);
    return false;
  }
  const char* P = Bytes.data();
  size_t Left = Bytes.size();
  while (Left > 0) {
    // A full pipe would hold the write (restarted after a signal) for as long as its reader
    // likes: the wait is in poll, and a write into the space it reports never blocks.
    if (!WaitForHandle(FHandle, POLLOUT, nullptr)) {
      interrupted_ = true;
      return false;
    }
    // A pipe's chunk ends at a line end where one fits: a signal between chunks leaves
    // whole lines in the pipe.
    size_t Chunk = Left;
    if (pipe_ && Left > PIPE_BUF) {
      const void* End = ::memrchr(P, '\n', PIPE_BUF);
      Chunk = End ? static_cast<size_t>(static_cast<const char*>(End) - P + 1) : PIPE_BUF;
    }
    const ssize_t N = ::write(FHandle, P, static_cast<size_t>(Chunk));
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) {
      Fail(N < 0 ? errno : EIO);
      return false;
    }
    P += N;
    Left -= static_cast<size_t>(N);
  }
  return true;
}

bool CliOutput::Close() {
  if (!closed_) {
    closed_ = true;
    // EINTR on close still closes the descriptor on Linux; only real errors count.
    if (::close(FHandle) != 0 && errno != EINTR) Fail(errno);
  }
  return !Failed();
}

bool CliOutput::CloseStdio(std::FILE* Stream) {
  if (closed_) return !Failed();
  closed_ = true;
  if (was_closed_) return !Failed();  // /dev/null stands in: nothing of ours went there
  const bool Marked = std::ferror(Stream) != 0;
  const int MarkError = errno;
  if (std::fflush(Stream) != 0) Fail(errno);
  if (Marked) Fail(MarkError != 0 ? MarkError : EIO);
  if (std::fclose(Stream) != 0 && errno != EINTR) Fail(errno);
  return !Failed();
}

CliSignals::CliSignals(EventLoop& Loop, std::function<void(int Signal)> OnSignal) : on_signal_(std::move(OnSignal)) {
  ProcessReadCancel();  // made now: the handler may not construct it
  if (SignalPipe[0] < 0 && ::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  Loop.WatchReadable(SignalPipe[0], [this] {
    unsigned char Byte = 0;
    while (::read(SignalPipe[0], &Byte, 1) == 1)
      if (on_signal_) on_signal_(Byte);
  });
  struct sigaction Action {};
  Action.sa_handler = OnProcessSignal;
  sigemptyset(&Action.sa_mask);
  Action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &Action, nullptr);
  ::sigaction(SIGTERM, &Action, nullptr);
}

CliSignals::~CliSignals() {
  ::signal(SIGINT, SIG_DFL);
  ::signal(SIGTERM, SIG_DFL);
}

int CliSignals::Received() { return FirstSignal.load(); }
