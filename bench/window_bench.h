// What the window benchmarks (bench_window, bench_window_verify) share: the frame of their
// main, their common options, the input made once, a run of the real program with its
// main window, the 10 ms timer that measures the longest time the event loop did not run,
// timing digestor-cli beside it, and the rounds that set one against the other.
#pragma once

#include "startup.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <optional>

class FormMain;

// The options of every window benchmark; each adds its own.
struct WindowBenchOptions {
  QString Cli;
  QString Data;
  int Rounds = 3;
};

struct WindowResult {
  double Seconds = 0;
  double LongestGapMs = 0;
  int Logged = 0;  // files in the window's log at the end
  bool Ok = false;
};

// The frame of a window benchmark's main: builds the application, reads the options with
// Parse (Usage on standard error and exit status 2 when they are wrong), prepares the
// input (exit status 1 with "NAME: cannot create the input" when Prepare fails) and
// returns what Measure returns.
int RunWindowBench(int& Argc, char** Argv, const char* Name, const char* Usage,
                   const std::function<bool(const QStringList& Args)>& Parse, const std::function<bool()>& Prepare,
                   const std::function<int()>& Measure);

// Prints on standard output at once.
void Say(const QString& Text);

// A benchmark's own option with a number or a text for its value.
struct TNumberOption {
  const char* Name;
  int* Value;
};
struct TextOption {
  const char* Name;
  QString* Value;
};

// Reads --cli, --data, --rounds and a benchmark's own options. False when an option is
// unknown or --cli is missing.
bool ParseWindowBenchOptions(const QStringList& Args, WindowBenchOptions& Common,
                             std::initializer_list<TNumberOption> Numbers,
                             std::initializer_list<TextOption> Texts = {});

// The input of a benchmark, made once in Root and reused by later runs: when Root has no
// mark of a complete input, empties it, runs Make and marks it complete when Make
// succeeds. False when the input could not be made.
bool PrepareOnce(const QString& Root, const std::function<bool()>& Make);

// Seconds of one run of digestor-cli with its output discarded, started in Folder (or
// here when empty); -1 when it does not end normally with an exit code of at most
// MaxExitCode.
double TimeCli(const QString& Cli, const QStringList& Arguments, const QString& Folder = QString(),
               int MaxExitCode = 0);

// One run of the program with its main window, its settings in a temporary folder that
// nothing else sees; closed and finished when destroyed.
class BenchWindow {
 public:
  BenchWindow();
  ~BenchWindow();
  BenchWindow(const BenchWindow&) = delete;
  BenchWindow& operator=(const BenchWindow&) = delete;

  FormMain* Main() const { return main_; }
  // Waits until the window is on screen and the worker has had its first look at the
  // queue; false when the window never showed.
  bool WaitReady();

 private:
  QTemporaryDir app_folder_;
  std::optional<DigestorSession> session_;
  FormMain* main_ = nullptr;
};

// The clock of one window run with a 10 ms timer beside it: the longest gap between the
// timer's ticks is the longest time the window's event loop did not run. OnTick runs at
// every tick.
class GapClock {
 public:
  explicit GapClock(std::function<void()> OnTick = {});

  // Starts the clock and the timer, and a limit of 30 minutes on Wait.
  void Start();
  // Runs an event loop until Quit or the limit.
  void Wait() { loop_.exec(); }
  void Quit() { loop_.quit(); }
  // Stops the clock and the timer, the gap since the last tick counted too, into
  // Result.Seconds and Result.LongestGapMs.
  void Stop(WindowResult& Result);

 private:
  QEventLoop loop_;
  QElapsedTimer clock_;
  QElapsedTimer tick_;
  qint64 longest_gap_ = 0;
  QTimer ticker_;
  QTimer limit_;
  std::function<void()> on_tick_;
};

struct RoundsResult {
  bool Ok = false;  // every round completed
  double MedianRatio = 0;
  double WorstGapMs = 0;
  double BestCli = -1;
  double BestWindow = -1;
};

// Rounds of digestor-cli (Cli returns its seconds, -1 when it failed) and the window,
// alternating which side goes first so that a drift of the machine's speed (other load,
// clock changes) does not favour one side; each round gives one ratio and prints a line
// naming the command line side CliName, with the files logged when ShowLogged. Prints
// "FAILED: a run did not complete" when a round failed.
RoundsResult RunRounds(int Rounds, const QString& CliName, const std::function<double()>& Cli,
                       const std::function<WindowResult()>& Window, bool ShowLogged);
