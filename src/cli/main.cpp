// digestor-cli: the headless face of Digestor's engine, for scripts.
#include "cli_translation.h"
#include "uCliCheck.h"
#include "uCliOptions.h"
#include "uCliProcess.h"
#include "uCliRun.h"
#include "uExceptions.h"
#include "uPathCodec.h"
#include "uStreams.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace {

void PrintError(const QString& Line) {
  const QByteArray Bytes = PathToNative(Line) + '\n';
  [[maybe_unused]] const ssize_t Ignored = ::write(STDERR_FILENO, Bytes.constData(), static_cast<size_t>(Bytes.size()));
}

// The output's last check decides over a run that went well: lost lines are a failure. An
// output stopped by a signal has nothing to say: the signal's status tells.
int Finished(TCliOutput& Output, int Status) {
  if (Output.CloseStdio(stdout)) return Status;
  if (!Output.Error().isEmpty()) PrintError(Output.Error());
  return Status == 0 ? 1 : Status;
}

// Memory ran out (a small ulimit -v): one line and status 1, as coreutils' tools end,
// from whichever thread asked. The lines written so far stay; nothing else is worth doing.
[[noreturn]] void OutOfMemory() {
  static std::atomic<bool> Said{false};
  if (!Said.exchange(true)) {
    static const char Text[] = "digestor-cli: memory exhausted\n";
    [[maybe_unused]] const ssize_t Ignored = ::write(STDERR_FILENO, Text, sizeof Text - 1);
    ::_exit(1);
  }
  for (;;) ::pause();  // another thread is ending the process
}

// An exception that escaped (Qt's allocations throw from code that cannot pass them on):
// running out of memory still gets its one line; anything else aborts as it would.
[[noreturn]] void Terminated() {
  if (const std::exception_ptr E = std::current_exception()) {
    try {
      std::rethrow_exception(E);
    } catch (const std::bad_alloc&) {
      OutOfMemory();
    } catch (...) {
    }
  }
  std::abort();
}

int RunProgram(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(OutOfMemory);
  std::set_terminate(Terminated);
  SetOutOfMemoryHandler(OutOfMemory);
  try {
    return RunProgram(argc, argv);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

namespace {

int RunProgram(int argc, char** argv) {
  const TStandardDescriptors Reserved = ReserveStandardDescriptors();
  // "-" with descriptor 0 closed is "Bad file descriptor", not the empty input of /dev/null.
  SetStandardInputClosed(Reserved.Closed[STDIN_FILENO]);
  QCoreApplication App(argc, argv);
  RememberNativeArguments(argc, argv);
  TranslateCommandLine();
  TCliOutput Output(STDOUT_FILENO, Reserved.Closed[STDOUT_FILENO]);
  TCliOptions Options;
  QString Error;
  if (!ParseCliOptions(NativeArguments(), Options, Error)) {
    PrintError(CliUsageErrorLine(Error));
    return 2;
  }
  if (Options.Help || Options.Version) {
    Output.Write((Options.Help ? CliUsageText() : CliVersionText()).toUtf8());
    return Finished(Output, 0);
  }
  TCliSignals Signals([](int Signal) { QCoreApplication::exit(TCliSignals::ExitStatus(Signal)); });
  if (Options.Check) {
    TCliCheckRun Check(std::move(Options), Output, stderr);
    QTimer::singleShot(0, &App, [&Check] { Check.Start(); });
    return Finished(Output, App.exec());
  }
  TCliRun Run(std::move(Options), Output, stderr);
  QTimer::singleShot(0, &App, [&Run] { Run.Start(); });
  const int Status = App.exec();
  return Finished(Output, Status);
}

}  // namespace
