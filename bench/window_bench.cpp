/*
 * Runs a real window session and a command line program in turn and turns their times into a
 * median ratio and a worst event-loop gap. RunWindowBench carries control through parsing,
 * preparation and measurement, each supplied by the benchmark. In a measurement, RunRounds calls
 * back for one side and then the other; the benchmark's callbacks build on TimeCli, BenchWindow
 * and GapClock. A failed step travels back as false, -1 or an Ok left false, and one failed round
 * fails the whole result.
 */
#include "window_bench.h"

#include "app_windows.h"
#include "main_window.h"
#include "storage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

int RunWindowBench(int& Argc, char** Argv, const char* Name, const char* Usage,
                   const std::function<bool(const QStringList& Args)>& Parse, const std::function<bool()>& Prepare,
                   const std::function<int()>& Measure) {
  // Built before parsing, since QApplication takes Qt's own options, such as -platform, out of the
  // arguments; Parse would reject them as unknown.
  QApplication App(Argc, Argv);
  if (!Parse(App.arguments())) {
    std::fputs(Usage, stderr);
    return 2;
  }
  if (!Prepare()) {
    std::fprintf(stderr, "%s: cannot create the input\n", Name);
    return 1;
  }
  return Measure();
}

void Say(const QString& Text) {
  std::fputs(Text.toUtf8().constData(), stdout);
  std::fflush(stdout);
}

bool ParseWindowBenchOptions(const QStringList& Args, WindowBenchOptions& Common,
                             std::initializer_list<TNumberOption> Numbers, std::initializer_list<TextOption> Texts) {
  for (qsizetype I = 1; I < Args.size(); ++I) {
    const QString& A = Args[I];
    const auto Next = [&]() -> QString { return I + 1 < Args.size() ? Args[++I] : QString(); };
    const auto Number = std::find_if(Numbers.begin(), Numbers.end(),
                                     [&](const TNumberOption& N) { return A == QLatin1String(N.Name); });
    const auto Text =
        std::find_if(Texts.begin(), Texts.end(), [&](const TextOption& T) { return A == QLatin1String(T.Name); });
    if (A == QLatin1String("--cli"))
      Common.Cli = Next();
    else if (A == QLatin1String("--data"))
      Common.Data = Next();
    else if (A == QLatin1String("--rounds"))
      Common.Rounds = std::max(1, Next().toInt());
    else if (Number != Numbers.end())
      *Number->Value = Next().toInt();
    else if (Text != Texts.end())
      *Text->Value = Next();
    else
      return false;
  }
  return !Common.Cli.isEmpty();
}

bool PrepareOnce(const QString& Root, const std::function<bool()>& Make) {
  // Written only after Make succeeds, so an interrupted run leaves no marker and the next one
  // starts again from an emptied folder. Make has to create Root itself, because opening the
  // marker does not create folders.
  const QString Marker = Root + QStringLiteral("/complete");
  if (QFile::exists(Marker)) return true;
  Say(QStringLiteral("Creating the input in %1 ...\n").arg(Root));
  QDir(Root).removeRecursively();
  if (!Make()) return false;
  QFile Done(Marker);
  return Done.open(QIODevice::WriteOnly);
}

double TimeCli(const QString& Cli, const QStringList& Arguments, const QString& Folder, int MaxExitCode) {
  QProcess Process;
  if (!Folder.isEmpty()) Process.setWorkingDirectory(Folder);
  Process.setStandardOutputFile(QProcess::nullDevice());
  Process.setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer Clock;
  Clock.start();
  Process.start(Cli, Arguments);
  // The wait has no time limit; it also returns false when the program could not be started. With
  // MaxExitCode 1, exit code 1 still yields a time and 2 yields -1.
  if (!Process.waitForFinished(-1) || Process.exitStatus() != QProcess::NormalExit || Process.exitCode() > MaxExitCode)
    return -1;
  return static_cast<double>(Clock.nsecsElapsed()) / 1e9;
}

BenchWindow::BenchWindow() {
  SetAppFolder(app_folder_.path() + QLatin1Char('/'));
  // Constructed here rather than as a plain member, so that the application folder is already set
  // when the session comes into being.
  session_.emplace();
  session_->Start({});
  main_ = AppWindows().Main;
}

BenchWindow::~BenchWindow() {
  main_->close();
  session_->Finish();
  SetAppFolder(QString());
}

bool BenchWindow::WaitReady() {
  if (!QTest::qWaitForWindowExposed(main_)) return false;
  QTest::qWait(300);  // the worker's first look at the queue
  return true;
}

GapClock::GapClock(std::function<void()> OnTick) : on_tick_(std::move(OnTick)) {
  ticker_.setTimerType(Qt::PreciseTimer);
  ticker_.setInterval(10);
  // A gap includes the normal interval, so an idle loop shows about 10 ms, not 0. The tick clock
  // restarts before on_tick_ runs, so time spent in that callback counts towards the next gap.
  QObject::connect(&ticker_, &QTimer::timeout, [this] {
    longest_gap_ = std::max(longest_gap_, tick_.nsecsElapsed());
    tick_.restart();
    if (on_tick_) on_tick_();
  });
  limit_.setSingleShot(true);
  // Wait returns the same way on the limit as on Quit, so the caller must test for itself whether
  // the run completed.
  QObject::connect(&limit_, &QTimer::timeout, &loop_, &QEventLoop::quit);
}

// The longest gap is not reset here, so each run needs its own GapClock.
void GapClock::Start() {
  limit_.start(30 * 60 * 1000);
  clock_.start();
  tick_.start();
  ticker_.start();
}

void GapClock::Stop(WindowResult& Result) {
  Result.Seconds = static_cast<double>(clock_.nsecsElapsed()) / 1e9;
  ticker_.stop();
  limit_.stop();
  // Catches a block that lasted until the end, after which no tick came to record it.
  longest_gap_ = std::max(longest_gap_, tick_.nsecsElapsed());
  Result.LongestGapMs = static_cast<double>(longest_gap_) / 1e6;
}

RoundsResult RunRounds(int Rounds, const QString& CliName, const std::function<double()>& Cli,
                       const std::function<WindowResult()>& Window, bool ShowLogged) {
  RoundsResult Result;
  std::vector<double> Ratios;
  bool Failed = false;
  for (int R = 1; R <= Rounds; ++R) {
    double CliSeconds = -1;
    WindowResult Run;
    if (R % 2 == 1) {
      CliSeconds = Cli();
      Run = Window();
    } else {
      Run = Window();
      CliSeconds = Cli();
    }
    Say(QStringLiteral("round %1: %2 %3 s, window %4 s%5, ratio %6, longest event-loop gap %7 ms\n")
            .arg(R)
            .arg(CliName)
            .arg(CliSeconds, 0, 'f', 2)
            .arg(Run.Seconds, 0, 'f', 2)
            .arg(ShowLogged ? QStringLiteral(" (%1 files)").arg(Run.Logged) : QString())
            .arg(CliSeconds > 0 ? Run.Seconds / CliSeconds : 0.0, 0, 'f', 3)
            .arg(Run.LongestGapMs, 0, 'f', 1));
    // A failed round adds no ratio, but the later rounds still run and print their lines.
    if (CliSeconds < 0 || !Run.Ok) {
      Failed = true;
      continue;
    }
    Ratios.push_back(Run.Seconds / CliSeconds);
    // A negative best means that no round has counted yet.
    Result.BestCli = Result.BestCli < 0 ? CliSeconds : std::min(Result.BestCli, CliSeconds);
    Result.BestWindow = Result.BestWindow < 0 ? Run.Seconds : std::min(Result.BestWindow, Run.Seconds);
    Result.WorstGapMs = std::max(Result.WorstGapMs, Run.LongestGapMs);
  }
  if (Failed || Ratios.empty()) {
    Say(QStringLiteral("FAILED: a run did not complete\n"));
    return Result;
  }
  std::sort(Ratios.begin(), Ratios.end());
  const size_t Half = Ratios.size() / 2;
  // Sorted ratios 1.02, 1.05 and 1.30 give Half = 1 and the median 1.05; with four, the ones at
  // index 1 and 2 are averaged.
  Result.MedianRatio = Ratios.size() % 2 ? Ratios[Half] : (Ratios[Half - 1] + Ratios[Half]) / 2;
  Result.Ok = true;
  return Result;
}
