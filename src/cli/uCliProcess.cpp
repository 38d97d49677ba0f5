#include "uCliProcess.h"

#include "cli_texts.h"
#include "uResourceStrings.h"
#include "uStreams.h"

#include <QSocketNotifier>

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

TStandardDescriptors ReserveStandardDescriptors() {
  TStandardDescriptors Result;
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
TCliOutput::TCliOutput(int Handle, bool WasClosed) : FHandle(Handle), FWasClosed(WasClosed) {
  struct stat St {};
  FPipe = ::fstat(Handle, &St) == 0 && (S_ISFIFO(St.st_mode) || S_ISSOCK(St.st_mode));
}

void TCliOutput::Fail(int Error) {
  if (FError.isEmpty()) FError = FormatText(ResStr(scliwriteerror), {QString::fromStdString(SystemErrorText(Error))});
}

bool TCliOutput::Write(const QByteArray& Bytes) {
  if (Failed() || FClosed) return !Failed();
  if (FWasClosed && !Bytes.isEmpty()) {
    Fail(EBADF);
    return false;
  }
  const char* P = Bytes.constData();
  qsizetype Left = Bytes.size();
  while (Left > 0) {
    // A full pipe would hold the write (restarted after a signal) for as long as its reader
    // likes: the wait is in poll, and a write into the space it reports never blocks.
    if (!WaitForHandle(FHandle, POLLOUT, nullptr)) {
      FInterrupted = true;
      return false;
    }
    // A pipe's chunk ends at a line end where one fits: a signal between chunks leaves
    // whole lines in the pipe.
    qsizetype Chunk = Left;
    if (FPipe && Left > PIPE_BUF) {
      const void* End = ::memrchr(P, '\n', PIPE_BUF);
      Chunk = End ? static_cast<const char*>(End) - P + 1 : PIPE_BUF;
    }
    const ssize_t N = ::write(FHandle, P, static_cast<size_t>(Chunk));
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) {
      Fail(N < 0 ? errno : EIO);
      return false;
    }
    P += N;
    Left -= N;
  }
  return true;
}

bool TCliOutput::Close() {
  if (!FClosed) {
    FClosed = true;
    // EINTR on close still closes the descriptor on Linux; only real errors count.
    if (::close(FHandle) != 0 && errno != EINTR) Fail(errno);
  }
  return !Failed();
}

bool TCliOutput::CloseStdio(std::FILE* Stream) {
  if (FClosed) return !Failed();
  FClosed = true;
  if (FWasClosed) return !Failed();  // /dev/null stands in: nothing of ours went there
  const bool Marked = std::ferror(Stream) != 0;
  const int MarkError = errno;
  if (std::fflush(Stream) != 0) Fail(errno);
  if (Marked) Fail(MarkError != 0 ? MarkError : EIO);
  if (std::fclose(Stream) != 0 && errno != EINTR) Fail(errno);
  return !Failed();
}

TCliSignals::TCliSignals(std::function<void(int Signal)> OnSignal) : FOnSignal(std::move(OnSignal)) {
  ProcessReadCancel();  // made now: the handler may not construct it
  if (SignalPipe[0] < 0 && ::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  FNotifier = std::make_unique<QSocketNotifier>(SignalPipe[0], QSocketNotifier::Read);
  QObject::connect(FNotifier.get(), &QSocketNotifier::activated, this, [this] {
    unsigned char Byte = 0;
    while (::read(SignalPipe[0], &Byte, 1) == 1)
      if (FOnSignal) FOnSignal(Byte);
  });
  struct sigaction Action {};
  Action.sa_handler = OnProcessSignal;
  sigemptyset(&Action.sa_mask);
  Action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &Action, nullptr);
  ::sigaction(SIGTERM, &Action, nullptr);
}

TCliSignals::~TCliSignals() {
  ::signal(SIGINT, SIG_DFL);
  ::signal(SIGTERM, SIG_DFL);
}

int TCliSignals::Received() { return FirstSignal.load(); }
