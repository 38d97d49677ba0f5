// digestor-cli: the headless face of Digestor's engine, for scripts.
#include "cli_check.h"
#include "cli_options.h"
#include "cli_process.h"
#include "cli_run.h"
#include "cli_translation.h"
#include "event_loop.h"
#include "exceptions.h"
#include "file_reader.h"

#include <unistd.h>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace {

void PrintError(const std::string& Line) {
  const std::string Bytes = Line + '\n';
  [[maybe_unused]] const ssize_t Ignored = ::write(STDERR_FILENO, Bytes.data(), Bytes.size());
}

// The output's last check decides over a run that went well: lost lines are a failure. An
// output stopped by a signal has nothing to say: the signal's status tells.
int Finished(CliOutput& Output, int Status) {
  if (Output.CloseStdio(stdout)) return Status;
  if (!Output.Error().empty()) PrintError(Output.Error());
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

// An exception that escaped (allocations throw from code that cannot pass them on):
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
  const StandardDescriptors Reserved = ReserveStandardDescriptors();
  // "-" with descriptor 0 closed is "Bad file descriptor", not the empty input of /dev/null.
  SetStandardInputClosed(Reserved.Closed[STDIN_FILENO]);
  // The user's locale, as every C program of the system takes it: the system's error texts
  // in the user's language.
  std::setlocale(LC_ALL, "");
  TranslateCommandLine();
  CliOutput Output(STDOUT_FILENO, Reserved.Closed[STDOUT_FILENO]);
  CliOptions Options;
  std::string Error;
  // The arguments as the system's bytes: a name that is not UTF-8 is a name all the same.
  const std::vector<std::string> Arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (!ParseCliOptions(Arguments, Options, Error)) {
    PrintError(CliUsageErrorLine(Error));
    return 2;
  }
  if (Options.Help || Options.Version) {
    Output.Write(Options.Help ? CliUsageText() : CliVersionText());
    return Finished(Output, 0);
  }
  EventLoop Loop;
  if (Loop.Error() != 0) {
    PrintError(std::string("digestor-cli: ") + std::strerror(Loop.Error()));
    return 1;
  }
  CliSignals Signals(Loop, [&Loop](int Signal) { Loop.Quit(CliSignals::ExitStatus(Signal)); });
  if (Options.Check) {
    CliCheckRun Check(std::move(Options), Output, stderr, Loop);
    Loop.RunAfter(std::chrono::milliseconds(0), [&Check] { Check.Start(); });
    return Finished(Output, Loop.Run());
  }
  CliRun Run(std::move(Options), Output, stderr, Loop);
  Loop.RunAfter(std::chrono::milliseconds(0), [&Run] { Run.Start(); });
  const int Status = Loop.Run();
  return Finished(Output, Status);
}

}  // namespace
