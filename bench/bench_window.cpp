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
#include "fMain.h"
#include "uAppWindows.h"
#include "uSettings.h"
#include "uStartup.h"
#include "uStatusPanels.h"
#include "uStorage.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct TOptions {
  QString Cli;
  QString Data = QStringLiteral("/tmp/digestor-bench-window");
  int Files = 100000;
  int BigMiB = 1024;
  int Rounds = 3;
  QString Types = QStringLiteral("all");
};

struct TWindowResult {
  double Seconds = 0;
  double LongestGapMs = 0;
  int Logged = 0;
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
    else if (A == QLatin1String("--files"))
      O.Files = Next().toInt();
    else if (A == QLatin1String("--big-mib"))
      O.BigMiB = Next().toInt();
    else if (A == QLatin1String("--rounds"))
      O.Rounds = std::max(1, Next().toInt());
    else if (A == QLatin1String("--types"))
      O.Types = Next();
    else
      return false;
  }
  return !O.Cli.isEmpty() && O.Files > 0 && O.BigMiB >= 0;
}

// Small files of 1 to 4 KiB with distinct contents, all in one folder, and one large
// file of pseudo-random bytes (real data: a sparse file would read unrealistically fast).
bool PrepareData(const TOptions& O, QString& Folder, QString& Big) {
  const QString Root = O.Data + QStringLiteral("/%1-files-%2-mib").arg(O.Files).arg(O.BigMiB);
  Folder = Root + QStringLiteral("/small");
  Big = Root + QStringLiteral("/big.bin");
  const QString Marker = Root + QStringLiteral("/complete");
  if (QFile::exists(Marker)) return true;
  Say(QStringLiteral("Creating the input in %1 ...\n").arg(Root));
  QDir(Root).removeRecursively();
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
  QFile Done(Marker);
  return Done.open(QIODevice::WriteOnly);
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

double RunCli(const TOptions& O, const QStringList& Paths) {
  QProcess Cli;
  Cli.setStandardOutputFile(QProcess::nullDevice());
  Cli.setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer Clock;
  Clock.start();
  Cli.start(O.Cli, QStringList{QStringLiteral("--compute"), O.Types} + Paths);
  if (!Cli.waitForFinished(-1) || Cli.exitStatus() != QProcess::NormalExit || Cli.exitCode() != 0) return -1;
  return static_cast<double>(Clock.nsecsElapsed()) / 1e9;
}

TWindowResult RunWindow(const TOptions& O, const QStringList& Paths, int Expected) {
  TWindowResult Result;
  QTemporaryDir AppFolder;  // the settings of this run go nowhere else
  SetAppFolder(AppFolder.path() + QLatin1Char('/'));
  TDigestorSession Session;
  Session.Start({});
  TFormMain* Main = AppWindows().Main;
  if (O.Types != QLatin1String("all")) Main->SetSelectedHashTypes(StringToHashTypes(O.Types));
  if (!QTest::qWaitForWindowExposed(Main)) return Result;
  QTest::qWait(300);  // the worker's first look at the queue

  QEventLoop Loop;
  const auto Done = [&] {
    return Main->StatusText() == QLatin1String("Finished") && !Main->AddingPaths() && Main->Queue().Count() == 0 &&
           Main->FileLog().Count() == Expected && !Main->Worker()->Active();
  };
  Main->StatusBar()->OnPanelTextChanged = [&](int Panel, const QString&) {
    if (Panel == spStatus && Done()) Loop.quit();
  };
  QElapsedTimer Tick;
  qint64 LongestGap = 0;
  QTimer Ticker;
  Ticker.setTimerType(Qt::PreciseTimer);
  Ticker.setInterval(10);
  QObject::connect(&Ticker, &QTimer::timeout, [&] {
    LongestGap = std::max(LongestGap, Tick.nsecsElapsed());
    Tick.restart();
  });
  QTimer Limit;
  Limit.setSingleShot(true);
  QObject::connect(&Limit, &QTimer::timeout, &Loop, &QEventLoop::quit);
  Limit.start(30 * 60 * 1000);

  QList<QUrl> Urls;
  for (const QString& P : Paths) Urls << QUrl::fromLocalFile(P);
  QMimeData Data;
  Data.setUrls(Urls);
  const QPoint At = Main->rect().center();

  QElapsedTimer Clock;
  Clock.start();
  Tick.start();
  Ticker.start();
  QDragEnterEvent Enter(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Main, &Enter);
  QDropEvent DropEvent(QPointF(At), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Main, &DropEvent);
  if (!Done()) Loop.exec();
  Result.Seconds = static_cast<double>(Clock.nsecsElapsed()) / 1e9;
  Ticker.stop();
  LongestGap = std::max(LongestGap, Tick.nsecsElapsed());
  Result.LongestGapMs = static_cast<double>(LongestGap) / 1e6;
  Result.Logged = Main->FileLog().Count();
  Result.Ok = Done();
  Main->StatusBar()->OnPanelTextChanged = nullptr;
  Main->close();
  Session.Finish();
  SetAppFolder(QString());
  return Result;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  TOptions O;
  if (!ParseOptions(App.arguments(), O)) {
    std::fputs(
        "usage: bench_window --cli PATH [--data FOLDER] [--files N] [--big-mib N] [--rounds N] [--types all|LIST]\n",
        stderr);
    return 2;
  }
  QString Folder, Big;
  if (!PrepareData(O, Folder, Big)) {
    std::fputs("bench_window: cannot create the input\n", stderr);
    return 1;
  }
  const QStringList Paths{Folder, Big};
  const int Expected = O.Files + (O.BigMiB > 0 ? 1 : 0);
  Say(QStringLiteral("Input: %1 small files in one folder and a %2 MiB file; hash types: %3; platform: %4\n")
          .arg(O.Files)
          .arg(O.BigMiB)
          .arg(O.Types, QGuiApplication::platformName()));
  WarmCache(Folder, Big);

  // The rounds alternate which side goes first, so that a drift of the machine's speed
  // (other load, clock changes) does not favour one side; each round gives one ratio.
  std::vector<double> Ratios;
  double BestCli = -1, BestWindow = -1, WorstGap = 0;
  bool Failed = false;
  for (int R = 1; R <= O.Rounds; ++R) {
    double Cli = -1;
    TWindowResult Window;
    if (R % 2 == 1) {
      Cli = RunCli(O, Paths);
      Window = RunWindow(O, Paths, Expected);
    } else {
      Window = RunWindow(O, Paths, Expected);
      Cli = RunCli(O, Paths);
    }
    Say(QStringLiteral("round %1: digestor-cli %2 s, window %3 s (%4 files), ratio %5, longest event-loop gap %6 ms\n")
            .arg(R)
            .arg(Cli, 0, 'f', 2)
            .arg(Window.Seconds, 0, 'f', 2)
            .arg(Window.Logged)
            .arg(Cli > 0 ? Window.Seconds / Cli : 0.0, 0, 'f', 3)
            .arg(Window.LongestGapMs, 0, 'f', 1));
    if (Cli < 0 || !Window.Ok) {
      Failed = true;
      continue;
    }
    Ratios.push_back(Window.Seconds / Cli);
    BestCli = BestCli < 0 ? Cli : std::min(BestCli, Cli);
    BestWindow = BestWindow < 0 ? Window.Seconds : std::min(BestWindow, Window.Seconds);
    WorstGap = std::max(WorstGap, Window.LongestGapMs);
  }
  if (Failed || Ratios.empty()) {
    Say(QStringLiteral("FAILED: a run did not complete\n"));
    return 1;
  }
  std::sort(Ratios.begin(), Ratios.end());
  const double Median =
      Ratios.size() % 2 ? Ratios[Ratios.size() / 2] : (Ratios[Ratios.size() / 2 - 1] + Ratios[Ratios.size() / 2]) / 2;
  const bool RatioOk = Median <= 1.10;
  const bool GapOk = WorstGap <= 100.0;
  Say(QStringLiteral("\nbest digestor-cli %1 s, best window %2 s (ratio of the bests %3)\n"
                     "median of the rounds' ratios %4 (target <= 1.10) %5\n"
                     "longest event-loop gap over all rounds %6 ms (target <= 100 ms) %7\n")
          .arg(BestCli, 0, 'f', 2)
          .arg(BestWindow, 0, 'f', 2)
          .arg(BestWindow / BestCli, 0, 'f', 3)
          .arg(Median, 0, 'f', 3)
          .arg(RatioOk ? QStringLiteral("ok") : QStringLiteral("MISSED"))
          .arg(WorstGap, 0, 'f', 1)
          .arg(GapOk ? QStringLiteral("ok") : QStringLiteral("MISSED")));
  return RatioOk && GapOk ? 0 : 1;
}
