/*
 * Starts a program through fork and exec, gathers both its output streams until they end, then
 * reaps it for its exit status. A second helper signals a process that QProcess already runs.
 */
#include "native_process.h"

#include <QProcess>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

NativeResult RunNative(const std::vector<QByteArray>& Args, const QByteArray& Folder, NativeStdout Stdout) {
  int OutPipe[2], ErrPipe[2];
  if (::pipe(OutPipe) != 0) return {};
  if (::pipe(ErrPipe) != 0) return {};
  const pid_t Child = ::fork();
  if (Child == 0) {
    ::dup2(ErrPipe[1], 2);
    if (Stdout == NativeStdout::nsPipe) {
      ::dup2(OutPipe[1], 1);
    } else if (Stdout == NativeStdout::nsDevFull) {
      const int Full = ::open("/dev/full", O_WRONLY);
      ::dup2(Full, 1);
    } else {
      ::close(1);
    }
    // Drops the pipe ends and other inherited descriptors, so the program holds no extra write end
    // that would delay end of file.
    for (int Fd = 3; Fd < 256; ++Fd) ::close(Fd);
    // Setup failures show up as exit statuses: 126 for the folder, 127 for a program that could
    // not be executed.
    if (!Folder.isEmpty() && ::chdir(Folder.constData()) != 0) ::_exit(126);
    std::vector<char*> Argv;
    for (const QByteArray& A : Args) Argv.push_back(const_cast<char*>(A.constData()));
    Argv.push_back(nullptr);
    ::execvp(Argv[0], Argv.data());
    ::_exit(127);
  }
  ::close(OutPipe[1]);
  ::close(ErrPipe[1]);
  NativeResult R;
  pollfd Fds[2] = {{OutPipe[0], POLLIN, 0}, {ErrPipe[0], POLLIN, 0}};
  QByteArray* Sinks[2] = {&R.Out, &R.Err};
  int Open = 2;
  // Both pipes are drained together, as a child blocked on a full one would never finish the
  // other. The 60 s limit one silence, not the whole run.
  while (Open > 0 && ::poll(Fds, 2, 60000) > 0) {
    for (int I = 0; I < 2; ++I) {
      if (Fds[I].fd < 0 || !(Fds[I].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char Buffer[4096];
      const ssize_t N = ::read(Fds[I].fd, Buffer, sizeof Buffer);
      if (N > 0) {
        Sinks[I]->append(Buffer, N);
      } else {
        ::close(Fds[I].fd);
        // poll skips negative descriptors.
        Fds[I].fd = -1;
        --Open;
      }
    }
  }
  int Status = 0;
  ::waitpid(Child, &Status, 0);
  R.Exit = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  return R;
}

int SignalAndWait(QProcess& P, int Signal) {
  ::kill(static_cast<pid_t>(P.processId()), Signal);
  // Death by the signal itself gives -1; a program that catches SIGINT and exits with 130 gives
  // 130.
  if (!P.waitForFinished(20000) || P.exitStatus() != QProcess::NormalExit) return -1;
  return P.exitCode();
}
