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

void PrintError(const std::string& line) {
  const std::string bytes = line + '\n';
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, bytes.data(), bytes.size());
}

// The output's last check decides over a run that went well: lost lines are a failure. An
// output stopped by a signal has nothing to say: the signal's status tells.
int Finished(CliOutput& output, int status) {
  if (output.CloseStdio(stdout)) return status;
  if (!output.Error().empty()) PrintError(output.Error());
  return status == 0 ? 1 : status;
}

// Memory ran out (a small ulimit -v): one line and status 1, as coreutils' tools end,
// from whichever thread asked. The lines written so far stay; nothing else is worth doing.
[[noreturn]] void OutOfMemory() {
  static std::atomic<bool> said{false};
  if (!said.exchange(true)) {
    static const char text[] = "digestor-cli: memory exhausted\n";
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, text, sizeof text - 1);
    ::_exit(1);
  }
  for (;;) ::pause();  // another thread is ending the process
}

// An exception that escaped (allocations throw from code that cannot pass them on):
// running out of memory still gets its one line; anything else aborts as it would.
[[noreturn]] void Terminated() {
  if (const std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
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
  const StandardDescriptors reserved = ReserveStandardDescriptors();
  // "-" with descriptor 0 closed is "Bad file descriptor", not the empty input of /dev/null.
  SetStandardInputClosed(reserved.closed[STDIN_FILENO]);
  // The user's locale, as every C program of the system takes it: the system's error texts
  // in the user's language.
  std::setlocale(LC_ALL, "");
  TranslateCommandLine();
  CliOutput output(STDOUT_FILENO, reserved.closed[STDOUT_FILENO]);
  CliOptions options;
  std::string error;
  // The arguments as the system's bytes: a name that is not UTF-8 is a name all the same.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (!ParseCliOptions(arguments, options, error)) {
    PrintError(CliUsageErrorLine(error));
    return 2;
  }
  if (options.help || options.version) {
    output.Write(options.help ? CliUsageText() : CliVersionText());
    return Finished(output, 0);
  }
  EventLoop loop;
  if (loop.Error() != 0) {
    PrintError(std::string("digestor-cli: ") + std::strerror(loop.Error()));
    return 1;
  }
  CliSignals signals(loop, [&loop](int signal) { loop.Quit(CliSignals::ExitStatus(signal)); });
  if (options.check) {
    CliCheckRun check(std::move(options), output, stderr, loop);
    loop.RunAfter(std::chrono::milliseconds(0), [&check] { check.Start(); });
    return Finished(output, loop.Run());
  }
  CliRun run(std::move(options), output, stderr, loop);
  loop.RunAfter(std::chrono::milliseconds(0), [&run] { run.Start(); });
  const int status = loop.Run();
  return Finished(output, status);
}

}  // namespace
