// The main window against digestor-cli on the same input, in the same run: a folder of
// 100,000 small files and a 1 GiB file are dropped on the real window, and the time until
// the window says "Finished" with everything hashed is set beside the time digestor-cli
// takes for the same paths and hash types. While the window works, a 10 ms timer measures
// the longest gap between its ticks: the longest time the event loop was not responsive.
//
// Targets: window time <= 1.10 x digestor-cli time, longest gap <= 100 ms.
//
// Usage: bench_window --cli PATH [--data FOLDER] [--files N] [--big-mib N] [--rounds N]
//                     [--types all|NAME,NAME...]
// The input is created once in the data folder (default: /tmp/digestor-bench-window) and
// reused by later runs. Exit status 1 when a target is missed or a run fails.
#include "main_window.h"
#include "settings.h"
#include "status_panels.h"
#include "window_bench.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <cstdio>

namespace {

struct TOptions : WindowBenchOptions {
  TOptions() { Data = QStringLiteral("/tmp/digestor-bench-window"); }
  int Files = 100000;
  int BigMiB = 1024;
  QString Types = QStringLiteral("all");
};

bool ParseOptions(const QStringList& Args, TOptions& O) {
  return ParseWindowBenchOptions(Args, O, {{"--files", &O.Files}, {"--big-mib", &O.BigMiB}}, {{"--types", &O.Types}}) &&
         O.Files > 0 && O.BigMiB >= 0;
}

// Small files of 1 to 4 KiB with distinct contents, all in one folder, and one large
// file of pseudo-random bytes (real data: a sparse file would read unrealistically fast).
bool PrepareData(const TOptions& O, QString& Folder, QString& Big) {
  const QString Root = O.Data + QStringLiteral("/%1-files-%2-mib").arg(O.Files).arg(O.BigMiB);
  Folder = Root + QStringLiteral("/small");
  Big = Root + QStringLiteral("/big.bin");
  return PrepareOnce(Root, [&] {
    if (!QDir().mkpath(Folder)) return false;
    QByteArray Block(4096, Qt::Uninitialized);
    quint64 Seed = 0x9E3779B97F4A7C15ull;
    const auto Fill = [&](QByteArray& B) {
      auto* Words = reinterpret_cast<quint64*>(B.data());
      for (qsizetype W = 0; W < B.size() / 8; ++W) {
        Seed ^= Seed << 13;
        Seed ^= Seed >> 7;
        Seed ^= Seed << 17;
        Words[W] = Seed;
      }
    };
    for (int I = 0; I < O.Files; ++I) {
      QFile F(Folder + QStringLiteral("/file%1.dat").arg(I, 6, 10, QLatin1Char('0')));
      if (!F.open(QIODevice::WriteOnly)) return false;
      Fill(Block);
      F.write(Block.constData(), 1024 + (I % 7) * 512);
    }
    QFile F(Big);
    if (!F.open(QIODevice::WriteOnly)) return false;
    QByteArray Chunk(1 << 20, Qt::Uninitialized);
    for (int M = 0; M < O.BigMiB; ++M) {
      Fill(Chunk);
      if (F.write(Chunk) != Chunk.size()) return false;
    }
    F.close();
    return true;
  });
}

// Reads everything once, so that both sides find the input in the page cache.
void WarmCache(const QString& Folder, const QString& Big) {
  QByteArray Buffer(1 << 20, Qt::Uninitialized);
  const auto ReadAll = [&](const QString& Path) {
    QFile F(Path);
    if (F.open(QIODevice::ReadOnly))
      while (F.read(Buffer.data(), Buffer.size()) > 0) {
      }
  };
  for (const QString& Name : QDir(Folder).entryList(QDir::Files)) ReadAll(Folder + QLatin1Char('/') + Name);
  ReadAll(Big);
}

WindowResult RunWindow(const TOptions& O, const QStringList& Paths, int Expected) {
  WindowResult Result;
  BenchWindow Window;
  FormMain* Main = Window.Main();
  if (O.Types != QLatin1String("all")) Main->SetSelectedHashTypes(StringToHashTypes(O.Types));
  if (!Window.WaitReady()) return Result;

  GapClock Clock;
  const auto Done = [&] {
    return Main->StatusText() == QLatin1String("Finished") && !Main->AddingPaths() && Main->Queue().Count() == 0 &&
           Main->FileLog().Count() == Expected && !Main->Worker()->Active();
  };
  Main->StatusBar()->OnPanelTextChanged = [&](int Panel, const QString&) {
    if (Panel == spStatus && Done()) Clock.Quit();
  };

  QList<QUrl> Urls;
  for (const QString& P : Paths) Urls << QUrl::fromLocalFile(P);
  QMimeData Data;
  Data.setUrls(Urls);
  const QPoint At = Main->rect().center();

  Clock.Start();
  QDragEnterEvent Enter(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Main, &Enter);
  QDropEvent DropEvent(QPointF(At), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Main, &DropEvent);
  if (!Done()) Clock.Wait();
  Clock.Stop(Result);
  Result.Logged = Main->FileLog().Count();
  Result.Ok = Done();
  Main->StatusBar()->OnPanelTextChanged = nullptr;
  return Result;
}

// Both sides over the prepared input, its rounds and the verdict on the targets.
int Measure(const TOptions& O, const QString& Folder, const QString& Big) {
  const QStringList Paths{Folder, Big};
  const int Expected = O.Files + (O.BigMiB > 0 ? 1 : 0);
  Say(QStringLiteral("Input: %1 small files in one folder and a %2 MiB file; hash types: %3; platform: %4\n")
          .arg(O.Files)
          .arg(O.BigMiB)
          .arg(O.Types, QGuiApplication::platformName()));
  WarmCache(Folder, Big);

  const RoundsResult Rounds = RunRounds(
      O.Rounds, QStringLiteral("digestor-cli"),
      [&] {
        return TimeCli(O.Cli, QStringList{QStringLiteral("--compute"), O.Types} + Paths);
      },
      [&] { return RunWindow(O, Paths, Expected); }, true);
  if (!Rounds.Ok) return 1;
  const bool RatioOk = Rounds.MedianRatio <= 1.10;
  const bool GapOk = Rounds.WorstGapMs <= 100.0;
  Say(QStringLiteral("\nbest digestor-cli %1 s, best window %2 s (ratio of the bests %3)\n"
                     "median of the rounds' ratios %4 (target <= 1.10) %5\n"
                     "longest event-loop gap over all rounds %6 ms (target <= 100 ms) %7\n")
          .arg(Rounds.BestCli, 0, 'f', 2)
          .arg(Rounds.BestWindow, 0, 'f', 2)
          .arg(Rounds.BestWindow / Rounds.BestCli, 0, 'f', 3)
          .arg(Rounds.MedianRatio, 0, 'f', 3)
          .arg(RatioOk ? QStringLiteral("ok") : QStringLiteral("MISSED"))
          .arg(Rounds.WorstGapMs, 0, 'f', 1)
          .arg(GapOk ? QStringLiteral("ok") : QStringLiteral("MISSED")));
  return RatioOk && GapOk ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions O;
  QString Folder, Big;
  return RunWindowBench(
      argc, argv, "bench_window",
      "usage: bench_window --cli PATH [--data FOLDER] [--files N] [--big-mib N] [--rounds N] [--types all|LIST]\n",
      [&](const QStringList& Args) { return ParseOptions(Args, O); }, [&] { return PrepareData(O, Folder, Big); },
      [&] { return Measure(O, Folder, Big); });
}
