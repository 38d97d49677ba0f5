#include "uCliRun.h"

#include "uFolderSearch.h"
#include "uFunctions.h"
#include "uPathCodec.h"
#include "uStreams.h"

#include <QCoreApplication>
#include <unistd.h>

namespace {
// Texts carry names as the codec holds them: written back, they are the names' own bytes.
void Print(std::FILE* F, const QString& Text) {
  const QByteArray Bytes = PathToNative(Text);
  std::fwrite(Bytes.constData(), 1, static_cast<size_t>(Bytes.size()), F);
}
}  // namespace

TCliRun::TCliRun(TCliOptions AOptions, TCliOutput& AOutput, std::FILE* AErr)
    : Options(std::move(AOptions)),
      Output(AOutput),
      Err(AErr),
      ErrIsTerminal(::isatty(::fileno(AErr)) == 1),
      Lines(Options, Output) {
  Controller.SetListener(this);
}

TCliRun::~TCliRun() { Controller.SetListener(nullptr); }

void TCliRun::AddPath(const QString& Path) {
  if (Path == QLatin1String("-")) {  // standard input
    Push(Path);
    return;
  }
  switch (GetPathKind(Path)) {
    case TPathKind::pkFolder: {
      TFolderSearcher Searcher(Path, [this](const QString& Folder, const QString& Reason) {
        ++Failures;
        ClearProgress();
        Print(Err, FolderErrorText(Folder, Reason) + QLatin1Char('\n'));
      });
      QString File;
      while (TCliSignals::Received() == 0 && Searcher.Next(File)) Push(File);
      break;
    }
    case TPathKind::pkMissing:
      ++Failures;
      Print(Err, QStringLiteral("File not found: ") + Path + QLatin1Char('\n'));
      break;
    default:
      // Files, and whatever else was named directly: the worker says why it cannot hash it.
      Push(Path);
      break;
  }
}

void TCliRun::Push(const QString& Path) {
  ++Queued;
  FileQueue.Push(Path);
}

void TCliRun::Start() {
  Clock.start();
  if (!Lines.Begin()) {
    Finish();
    return;
  }
  Controller.SetHashTypes(Options.ComputedTypes);
  Controller.Worker()->SetStandardInputName(QStringLiteral("-"));
  Controller.Start();
  // The worker wakes with the first path and works while the folders are still searched.
  for (const QString& Path : Options.Paths) AddPath(Path);
  AllQueued = true;
  FinishWhenDone();
}

void TCliRun::HandleWorkerNotification(const TWorkerNotice& Notice, THashFile* /*Record*/) {
  switch (Notice.Kind) {
    case wnProgress:
      ShowProgress(static_cast<int>(Notice.Value));
      break;
    case wnFileHashed:
      ++Hashed;
      break;
    case wnError:
      ++Failures;
      ClearProgress();
      // The error texts name their file themselves.
      Print(Err, Notice.Text + QLatin1Char('\n'));
      break;
    default:
      break;
  }
}

void TCliRun::FileDone(THashFile& Record, std::uint64_t /*FileNumber*/) {
  ++Done;
  if (!Lines.Add(Record)) {
    Finish();  // the output is lost: nothing more is worth hashing
    return;
  }
  FinishWhenDone();
}

void TCliRun::NotificationsHandled() {}

void TCliRun::ShowProgress(int Percent) {
  if (!ErrIsTerminal) return;
  const qint64 Now = Clock.elapsed();
  if (Percent != 100 && Now - LastProgressAt < 100) return;
  LastProgressAt = Now;
  const double Seconds = static_cast<double>(std::max<qint64>(1, Now)) / 1000.0;
  const QString Line = QStringLiteral("\r%1%  %2  %3 done, %4 waiting\x1b[K")
                           .arg(Percent, 3)
                           .arg(FormatSpeed(static_cast<double>(Controller.TotalBytes()) / Seconds))
                           .arg(Hashed)
                           .arg(Controller.WaitingCount());
  Print(Err, Line);
  std::fflush(Err);
  ProgressShown = true;
}

void TCliRun::ClearProgress() {
  if (!ProgressShown) return;
  Print(Err, QStringLiteral("\r\x1b[K"));
  ProgressShown = false;
}

void TCliRun::FinishWhenDone() {
  // Every queued path gets exactly one of hashed, failed or cancelled.
  if (AllQueued && Done == Queued) Finish();
}

void TCliRun::Finish() {
  ClearProgress();
  for (const QString& Line : Lines.LeftOutMessages()) {
    ++Failures;
    Print(Err, Line + QLatin1Char('\n'));
  }
  QCoreApplication::exit(ExitCode());
}
