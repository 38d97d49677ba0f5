// Verifying a checksum list in the main window against digestor-cli --check on the same
// list, in the same run: 100,000 entries of which 80,000 name files that are not there
// (the window's messages and counts must scale with failures), and a list of a million
// lines whose files are all missing (the window must paint while it is read). The time
// until the window has closed the check is set beside digestor-cli's; a 10 ms timer
// measures the longest gap between its ticks, the longest time the window did not repaint.
//
// Targets: window time <= 2 x digestor-cli time on the 100,000 entries, longest gap
// <= 100 ms in both cases.
//
// Usage: bench_window_verify --cli PATH [--data FOLDER] [--entries N] [--missing N]
//                            [--big-list N] [--rounds N]
// The input is created once in the data folder (default: /tmp/digestor-bench-verify)
// and reused. Exit status 1 when a target is missed or a run fails.
#include "fMain.h"
#include "uAppWindows.h"
#include "uSettings.h"
#include "uStartup.h"
#include "uStorage.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct TOptions {
  QString Cli;
  QString Data = QStringLiteral("/tmp/digestor-bench-verify");
  int Entries = 100000;
  int Missing = 80000;
  int BigList = 1000000;
  int Rounds = 3;
};

struct TWindowResult {
  double Seconds = 0;
  double LongestGapMs = 0;
  bool Ok = false;
};

void Say(const QString& Text) {
  std::fputs(Text.toUtf8().constData(), stdout);
  std::fflush(stdout);
}

bool ParseOptions(const QStringList& Args, TOptions& O) {
  for (qsizetype I = 1; I < Args.size(); ++I) {
    const QString& A = Args[I];
    const auto Next = [&]() -> QString { return I + 1 < Args.size() ? Args[++I] : QString(); };
    if (A == QLatin1String("--cli"))
      O.Cli = Next();
    else if (A == QLatin1String("--data"))
      O.Data = Next();
    else if (A == QLatin1String("--entries"))
      O.Entries = Next().toInt();
    else if (A == QLatin1String("--missing"))
      O.Missing = Next().toInt();
    else if (A == QLatin1String("--big-list"))
      O.BigList = Next().toInt();
    else if (A == QLatin1String("--rounds"))
      O.Rounds = std::max(1, Next().toInt());
    else
      return false;
  }
  return !O.Cli.isEmpty() && O.Entries > 0 && O.Missing >= 0 && O.Missing <= O.Entries && O.BigList >= 0;
}

// "files/NNNNNNN.dat": the first Entries - Missing exist (small, distinct), the rest do
// not; SHA256SUMS lists them all. BIG.sha256 lists BigList files that are all missing.
bool PrepareData(const TOptions& O, QString& List, QString& BigList) {
  const QString Root =
      O.Data + QStringLiteral("/%1-entries-%2-missing-%3").arg(O.Entries).arg(O.Missing).arg(O.BigList);
  List = Root + QStringLiteral("/SHA256SUMS");
  BigList = Root + QStringLiteral("/BIG.sha256");
  const QString Marker = Root + QStringLiteral("/complete");
  if (QFile::exists(Marker)) return true;
  Say(QStringLiteral("Creating the input in %1 ...\n").arg(Root));
  QDir(Root).removeRecursively();
  if (!QDir().mkpath(Root + QStringLiteral("/files"))) return false;
  QFile Sums(List);
  if (!Sums.open(QIODevice::WriteOnly)) return false;
  for (int I = 0; I < O.Entries; ++I) {
    const QString Name = QStringLiteral("files/%1.dat").arg(I, 7, 10, QLatin1Char('0'));
    const QByteArray Content = "file " + QByteArray::number(I) + QByteArray(I % 13 * 64, 'x');
    if (I < O.Entries - O.Missing) {
      QFile F(Root + QLatin1Char('/') + Name);
      if (!F.open(QIODevice::WriteOnly)) return false;
      F.write(Content);
    }
    Sums.write(QCryptographicHash::hash(Content, QCryptographicHash::Sha256).toHex() + "  " + Name.toUtf8() + "\n");
  }
  Sums.close();
  QFile Big(BigList);
  if (!Big.open(QIODevice::WriteOnly)) return false;
  const QByteArray Digest(64, 'a');
  for (int I = 0; I < O.BigList; ++I)
    Big.write(Digest + "  gone/" + QByteArray::number(I).rightJustified(7, '0') + ".dat\n");
  Big.close();
  QFile Done(Marker);
  return Done.open(QIODevice::WriteOnly);
}

double RunCli(const TOptions& O, const QString& List) {
  QProcess Cli;
  Cli.setWorkingDirectory(QFileInfo(List).absolutePath());
  Cli.setStandardOutputFile(QProcess::nullDevice());
  Cli.setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer Clock;
  Clock.start();
  Cli.start(O.Cli, QStringList{QStringLiteral("--check"), QFileInfo(List).fileName()});
  // Exit status 1: entries failed, as they should.
  if (!Cli.waitForFinished(-1) || Cli.exitStatus() != QProcess::NormalExit || Cli.exitCode() > 1) return -1;
  return static_cast<double>(Clock.nsecsElapsed()) / 1e9;
}

TWindowResult RunWindow(const QString& List) {
  TWindowResult Result;
  QTemporaryDir AppFolder;  // the settings of this run go nowhere else
  SetAppFolder(AppFolder.path() + QLatin1Char('/'));
  TDigestorSession Session;
  Session.Start({});
  TFormMain* Main = AppWindows().Main;
  if (!QTest::qWaitForWindowExposed(Main)) return Result;
  QTest::qWait(300);  // the worker's first look at the queue

  QEventLoop Loop;
  const auto Done = [&] { return Main->VerifyingCount() == 0 && !Main->Worker()->Active(); };
  QElapsedTimer Tick;
  qint64 LongestGap = 0;
  QTimer Ticker;
  Ticker.setTimerType(Qt::PreciseTimer);
  Ticker.setInterval(10);
  QObject::connect(&Ticker, &QTimer::timeout, [&] {
    LongestGap = std::max(LongestGap, Tick.nsecsElapsed());
    Tick.restart();
    if (Done()) Loop.quit();
  });
  QTimer Limit;
  Limit.setSingleShot(true);
  QObject::connect(&Limit, &QTimer::timeout, &Loop, &QEventLoop::quit);
  Limit.start(30 * 60 * 1000);

  QElapsedTimer Clock;
  Clock.start();
  Tick.start();
  Ticker.start();
  Main->ProcessCommandLine({QStringLiteral("--verify"), List});
  Loop.exec();
  Result.Seconds = static_cast<double>(Clock.nsecsElapsed()) / 1e9;
  Ticker.stop();
  Result.LongestGapMs = static_cast<double>(LongestGap) / 1e6;
  Result.Ok = Done() && Main->Messages().Count() > 0 &&
              Main->Messages().Line(Main->Messages().Count() - 1).Text.contains(QLatin1String("Verified "));
  Main->close();
  Session.Finish();
  SetAppFolder(QString());
  return Result;
}

// One case: rounds alternating which side goes first; the median ratio and the worst gap.
bool RunCase(const TOptions& O, const QString& Title, const QString& List, double RatioTarget) {
  Say(QStringLiteral("\n%1\n").arg(Title));
  std::vector<double> Ratios;
  double WorstGap = 0;
  bool Failed = false;
  for (int R = 1; R <= O.Rounds; ++R) {
    double Cli = -1;
    TWindowResult Window;
    if (R % 2 == 1) {
      Cli = RunCli(O, List);
      Window = RunWindow(List);
    } else {
      Window = RunWindow(List);
      Cli = RunCli(O, List);
    }
    Say(QStringLiteral("round %1: digestor-cli --check %2 s, window %3 s, ratio %4, longest event-loop gap %5 ms\n")
            .arg(R)
            .arg(Cli, 0, 'f', 2)
            .arg(Window.Seconds, 0, 'f', 2)
            .arg(Cli > 0 ? Window.Seconds / Cli : 0.0, 0, 'f', 3)
            .arg(Window.LongestGapMs, 0, 'f', 1));
    if (Cli < 0 || !Window.Ok) {
      Failed = true;
      continue;
    }
    Ratios.push_back(Window.Seconds / Cli);
    WorstGap = std::max(WorstGap, Window.LongestGapMs);
  }
  if (Failed || Ratios.empty()) {
    Say(QStringLiteral("FAILED: a run did not complete\n"));
    return false;
  }
  std::sort(Ratios.begin(), Ratios.end());
  const double Median =
      Ratios.size() % 2 ? Ratios[Ratios.size() / 2] : (Ratios[Ratios.size() / 2 - 1] + Ratios[Ratios.size() / 2]) / 2;
  const bool RatioOk = RatioTarget <= 0 || Median <= RatioTarget;
  const bool GapOk = WorstGap <= 100.0;
  Say(QStringLiteral("median ratio %1 (target %2) %3; longest event-loop gap %4 ms (target <= 100 ms) %5\n")
          .arg(Median, 0, 'f', 3)
          .arg(RatioTarget > 0 ? QStringLiteral("<= %1").arg(RatioTarget, 0, 'f', 2) : QStringLiteral("none"))
          .arg(RatioOk ? QStringLiteral("ok") : QStringLiteral("MISSED"))
          .arg(WorstGap, 0, 'f', 1)
          .arg(GapOk ? QStringLiteral("ok") : QStringLiteral("MISSED")));
  return RatioOk && GapOk;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  TOptions O;
  if (!ParseOptions(App.arguments(), O)) {
    std::fputs(
        "usage: bench_window_verify --cli PATH [--data FOLDER] [--entries N] [--missing N] [--big-list N] "
        "[--rounds N]\n",
        stderr);
    return 2;
  }
  QString List, BigList;
  if (!PrepareData(O, List, BigList)) {
    std::fputs("bench_window_verify: cannot create the input\n", stderr);
    return 1;
  }
  Say(QStringLiteral("Platform: %1\n").arg(QGuiApplication::platformName()));
  bool Ok =
      RunCase(O, QStringLiteral("%1 entries, %2 of them missing (SHA-256)").arg(O.Entries).arg(O.Missing), List, 2.0);
  if (O.BigList > 0)
    Ok = RunCase(O, QStringLiteral("a list of %1 lines, every file missing").arg(O.BigList), BigList, 0) && Ok;
  return Ok ? 0 : 1;
}
