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
#include "main_window.h"
#include "window_bench.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

struct TOptions : WindowBenchOptions {
  TOptions() { Data = QStringLiteral("/tmp/digestor-bench-verify"); }
  int Entries = 100000;
  int Missing = 80000;
  int BigList = 1000000;
};

bool ParseOptions(const QStringList& Args, TOptions& O) {
  return ParseWindowBenchOptions(Args, O,
                                 {{"--entries", &O.Entries}, {"--missing", &O.Missing}, {"--big-list", &O.BigList}}) &&
         O.Entries > 0 && O.Missing >= 0 && O.Missing <= O.Entries && O.BigList >= 0;
}

// "files/NNNNNNN.dat": the first Entries - Missing exist (small, distinct), the rest do
// not; SHA256SUMS lists them all. BIG.sha256 lists BigList files that are all missing.
bool PrepareData(const TOptions& O, QString& List, QString& BigList) {
  const QString Root =
      O.Data + QStringLiteral("/%1-entries-%2-missing-%3").arg(O.Entries).arg(O.Missing).arg(O.BigList);
  List = Root + QStringLiteral("/SHA256SUMS");
  BigList = Root + QStringLiteral("/BIG.sha256");
  return PrepareOnce(Root, [&] {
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
    return true;
  });
}

double RunCli(const TOptions& O, const QString& List) {
  // Exit status 1: entries failed, as they should.
  return TimeCli(O.Cli, QStringList{QStringLiteral("--check"), QFileInfo(List).fileName()},
                 QFileInfo(List).absolutePath(), 1);
}

WindowResult RunWindow(const QString& List) {
  WindowResult Result;
  BenchWindow Window;
  FormMain* Main = Window.Main();
  if (!Window.WaitReady()) return Result;

  const auto Done = [&] { return Main->VerifyingCount() == 0 && !Main->Worker()->Active(); };
  GapClock Clock([&] {
    if (Done()) Clock.Quit();
  });
  Clock.Start();
  Main->ProcessCommandLine({QStringLiteral("--verify"), List});
  Clock.Wait();
  Clock.Stop(Result);
  Result.Ok = Done() && Main->Messages().Count() > 0 &&
              Main->Messages().Line(Main->Messages().Count() - 1).Text.contains(QLatin1String("Verified "));
  return Result;
}

// One case: rounds alternating which side goes first; the median ratio and the worst gap.
bool RunCase(const TOptions& O, const QString& Title, const QString& List, double RatioTarget) {
  Say(QStringLiteral("\n%1\n").arg(Title));
  const RoundsResult Rounds = RunRounds(
      O.Rounds, QStringLiteral("digestor-cli --check"), [&] { return RunCli(O, List); },
      [&] { return RunWindow(List); }, false);
  if (!Rounds.Ok) return false;
  const bool RatioOk = RatioTarget <= 0 || Rounds.MedianRatio <= RatioTarget;
  const bool GapOk = Rounds.WorstGapMs <= 100.0;
  Say(QStringLiteral("median ratio %1 (target %2) %3; longest event-loop gap %4 ms (target <= 100 ms) %5\n")
          .arg(Rounds.MedianRatio, 0, 'f', 3)
          .arg(RatioTarget > 0 ? QStringLiteral("<= %1").arg(RatioTarget, 0, 'f', 2) : QStringLiteral("none"))
          .arg(RatioOk ? QStringLiteral("ok") : QStringLiteral("MISSED"))
          .arg(Rounds.WorstGapMs, 0, 'f', 1)
          .arg(GapOk ? QStringLiteral("ok") : QStringLiteral("MISSED")));
  return RatioOk && GapOk;
}

// The two cases, the second only with a big list.
int Measure(const TOptions& O, const QString& List, const QString& BigList) {
  Say(QStringLiteral("Platform: %1\n").arg(QGuiApplication::platformName()));
  bool Ok =
      RunCase(O, QStringLiteral("%1 entries, %2 of them missing (SHA-256)").arg(O.Entries).arg(O.Missing), List, 2.0);
  if (O.BigList > 0)
    Ok = RunCase(O, QStringLiteral("a list of %1 lines, every file missing").arg(O.BigList), BigList, 0) && Ok;
  return Ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions O;
  QString List, BigList;
  return RunWindowBench(
      argc, argv, "bench_window_verify",
      "usage: bench_window_verify --cli PATH [--data FOLDER] [--entries N] [--missing N] [--big-list N] "
      "[--rounds N]\n",
      [&](const QStringList& Args) { return ParseOptions(Args, O); }, [&] { return PrepareData(O, List, BigList); },
      [&] { return Measure(O, List, BigList); });
}
