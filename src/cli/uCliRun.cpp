#include "uCliRun.h"

#include "uFolderSearch.h"
#include "uFunctions.h"
#include "uStreams.h"

#include <QCoreApplication>
#include <unistd.h>

namespace {
void Print(std::FILE* F, const QString& Text) {
  const QByteArray Bytes = Text.toUtf8();
  std::fwrite(Bytes.constData(), 1, static_cast<size_t>(Bytes.size()), F);
}
}  // namespace

TCliRun::TCliRun(TCliOptions AOptions, std::FILE* AOut, std::FILE* AErr)
    : Options(std::move(AOptions)), Out(AOut), Err(AErr), ErrIsTerminal(::isatty(::fileno(AErr)) == 1) {}

TCliRun::~TCliRun() {
  // The worker may still write the record of its current file: end it before the log goes.
  Worker.Detach();
  Worker.RequestTerminate();
  Worker.wait();
  QCoreApplication::removePostedEvents(this);
}

void TCliRun::AddPath(const QString& Path) {
  switch (GetPathKind(Path)) {
    case TPathKind::pkFolder: {
      TFolderSearcher Searcher(Path);
      QString File;
      while (Searcher.Next(File)) FileQueue.Push(File);
      break;
    }
    case TPathKind::pkMissing:
      ++Failures;
      Print(Err, QStringLiteral("File not found: ") + Path + QLatin1Char('\n'));
      break;
    default:
      // Files, and whatever else was named directly: the worker says why it cannot hash it.
      FileQueue.Push(Path);
      break;
  }
}

void TCliRun::Start() {
  Clock.start();
  for (const QString& Path : Options.Paths) AddPath(Path);
  if (FileQueue.Count() == 0) {
    Finish();
    return;
  }
  Worker.SetHashTypes(Options.ComputedTypes);
  Worker.SetQueue(&FileQueue);
  Worker.SetWindowHandle(this);
  Worker.start();
}

bool TCliRun::event(QEvent* E) {
  if (E->type() != TWorkerEvent::EventType()) return QObject::event(E);
  Handle(*static_cast<TWorkerEvent*>(E));
  return true;
}

void TCliRun::Handle(TWorkerEvent& E) {
  switch (E.Kind()) {
    case wnFileStarted:
      Current = E.Record();
      FileLog.Add(E.TakeRecord());
      break;
    case wnProgress:
      ShowProgress(static_cast<int>(E.Value()));
      break;
    case wnFileHashed:
      ++Hashed;
      break;
    case wnError:
      ++Failures;
      ClearProgress();
      Print(Err, E.Text() + (Current ? QStringLiteral(": ") + Current->FilePath : QString()) + QLatin1Char('\n'));
      break;
    case wnIdle:
      if (FileQueue.Count() == 0) Finish();
      break;
    default:
      break;
  }
}

void TCliRun::ShowProgress(int Percent) {
  if (!ErrIsTerminal) return;
  const qint64 Now = Clock.elapsed();
  if (Percent != 100 && Now - LastProgressAt < 100) return;
  LastProgressAt = Now;
  const double Seconds = static_cast<double>(std::max<qint64>(1, Now)) / 1000.0;
  const QString Line = QStringLiteral("\r%1%  %2  %3 done, %4 waiting\x1b[K")
                           .arg(Percent, 3)
                           .arg(FormatSpeed(static_cast<double>(Worker.TotalBytes()) / Seconds))
                           .arg(Hashed)
                           .arg(FileQueue.Count());
  Print(Err, Line);
  std::fflush(Err);
  ProgressShown = true;
}

void TCliRun::ClearProgress() {
  if (!ProgressShown) return;
  Print(Err, QStringLiteral("\r\x1b[K"));
  ProgressShown = false;
}

void TCliRun::Finish() {
  ClearProgress();
  TVerificationWriter Writer;
  Writer.UpperCaseHash = Options.UpperCase;
  Writer.HashType = Options.WrittenType;
  Writer.VerifyFormat = Options.Format;
  Writer.UseFullPath = Options.FullPath;
  int Position = 0;
  Writer.OnNextFile = [&](const THashFile*& Record) {
    if (Position >= FileLog.Count()) return false;
    Record = FileLog.Items(Position++);
    return true;
  };
  TMemoryStream Text;
  Writer.SaveToStream(Text);
  std::fwrite(Text.Data().constData(), 1, static_cast<size_t>(Text.Data().size()), Out);
  std::fflush(Out);
  QCoreApplication::exit(ExitCode());
}
