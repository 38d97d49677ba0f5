/*
 * Shared scaffolding for benchmarks that time an application window against a command-line
 * program. RunWindowBench turns the parse, prepare and measure callbacks into an exit code.
 * TimeCli and TGapClock supply the two kinds of timing that RunRounds compares, a negative CLI
 * time or an unset Ok marking a failed run. TBenchWindow keeps an application session running from
 * its constructor to its destructor.
 */
#include "WindowBench.h"

#include "fMain.h"
#include "uAppWindows.h"
#include "uStorage.h"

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
  // Lives until Measure returns, so windows can be used there. Qt keeps a reference to Argc and
  // takes out the options it handles itself before Parse sees the rest.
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
  // Flushed at once, since stdout is fully buffered when it goes to a pipe or file.
  std::fflush(stdout);
}

bool ParseWindowBenchOptions(const QStringList& Args, TWindowBenchOptions& Common,
                             std::initializer_list<TNumberOption> Numbers, std::initializer_list<TTextOption> Texts) {
  for (qsizetype I = 1; I < Args.size(); ++I) {
    const QString& A = Args[I];
    // Advances I, so a value is never read as an option. A missing value gives an empty string: a
    // trailing --rounds becomes 1, another number option 0.
    const auto Next = [&]() -> QString { return I + 1 < Args.size() ? Args[++I] : QString(); };
    const auto Number = std::find_if(Numbers.begin(), Numbers.end(),
                                     [&](const TNumberOption& N) { return A == QLatin1String(N.Name); });
    const auto Text =
        std::find_if(Texts.begin(), Texts.end(), [&](const TTextOption& T) { return A == QLatin1String(T.Name); });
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
  const QString Marker = Root + QStringLiteral("/complete");
  if (QFile::exists(Marker)) return true;
  Say(QStringLiteral("Creating the input in %1 ...\n").arg(Root));
  // Without the marker, whatever an interrupted run left is discarded. Make must create Root
  // again, because the marker, written last, goes inside it.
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
  // The -1 lifts Qt's 30-second limit. With MaxExitCode 1, exit codes 0 and 1 count as success and
  // 2 gives -1.
  if (!Process.waitForFinished(-1) || Process.exitStatus() != QProcess::NormalExit || Process.exitCode() > MaxExitCode)
    return -1;
  return static_cast<double>(Clock.nsecsElapsed()) / 1e9;
}

TBenchWindow::TBenchWindow() {
  SetAppFolder(FAppFolder.path() + QLatin1Char('/'));
  FSession.emplace();
  FSession->Start({});
  FMain = AppWindows().Main;
}

// Members outlive this body, so FAppFolder still exists while the session finishes.
TBenchWindow::~TBenchWindow() {
  FMain->close();
  FSession->Finish();
  SetAppFolder(QString());
}

bool TBenchWindow::WaitReady() {
  if (!QTest::qWaitForWindowExposed(FMain)) return false;
  QTest::qWait(300);  // the worker's first look at the queue
  return true;
}

TGapClock::TGapClock(std::function<void()> OnTick) : FOnTick(std::move(OnTick)) {
  FTicker.setTimerType(Qt::PreciseTimer);
  FTicker.setInterval(10);
  QObject::connect(&FTicker, &QTimer::timeout, [this] {
    // A handler that blocks the loop for 250 ms delays the tick by as much, so the gap shows it;
    // an idle loop reads about 10 ms, not 0.
    FLongestGap = std::max(FLongestGap, FTick.nsecsElapsed());
    FTick.restart();
    if (FOnTick) FOnTick();
  });
  FLimit.setSingleShot(true);
  QObject::connect(&FLimit, &QTimer::timeout, &FLoop, &QEventLoop::quit);
}

void TGapClock::Start() {
  // Thirty minutes in milliseconds, after which FLoop is told to quit. FLongestGap is not reset
  // here, so each measurement needs a fresh clock.
  FLimit.start(30 * 60 * 1000);
  FClock.start();
  FTick.start();
  FTicker.start();
}

void TGapClock::Stop(TWindowResult& Result) {
  Result.Seconds = static_cast<double>(FClock.nsecsElapsed()) / 1e9;
  FTicker.stop();
  FLimit.stop();
  // Counts the stretch since the last tick too, or a block lasting until the end would go unseen.
  FLongestGap = std::max(FLongestGap, FTick.nsecsElapsed());
  Result.LongestGapMs = static_cast<double>(FLongestGap) / 1e6;
}

TRoundsResult RunRounds(int Rounds, const QString& CliName, const std::function<double()>& Cli,
                        const std::function<TWindowResult()>& Window, bool ShowLogged) {
  TRoundsResult Result;
  std::vector<double> Ratios;
  bool Failed = false;
  for (int R = 1; R <= Rounds; ++R) {
    double CliSeconds = -1;
    TWindowResult Run;
    // Swapping the order each round keeps warm caches from favouring one side.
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
    // Later rounds still run and print, but one failure is enough to withhold the median and Ok.
    if (CliSeconds < 0 || !Run.Ok) {
      Failed = true;
      continue;
    }
    Ratios.push_back(Run.Seconds / CliSeconds);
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
  // Four sorted ratios 0.9, 1.0, 1.2, 1.5 give Half = 2 and (1.0 + 1.2) / 2 = 1.1; below 1 the
  // window was faster.
  Result.MedianRatio = Ratios.size() % 2 ? Ratios[Half] : (Ratios[Half - 1] + Ratios[Half]) / 2;
  Result.Ok = true;
  return Result;
}
