// Verifying checksum files from the main window: the chooser and the command line, the
// listed files queued with the types their lines need, each file's verdict in the
// messages and the log viewer, and the closing line with the result picture.
#include "fMain.h"

#include "fLogViewer.h"
#include "fVerifyResult.h"
#include "uAppWindows.h"
#include "uChooserTexts.h"
#include "uDialogHooks.h"
#include "uPathAdder.h"
#include "uPathCodec.h"
#include "uVerifyRun.h"

#include <QAction>
#include <utility>

void TFormMain::ActionVerifyChecksumFileExecute() {
  TFileChooserRequest Request;
  Request.Kind = TFileChooserRequest::fcOpenFiles;
  Request.Title = ResStr(schooserverify);
  Request.Filter = VerifyFilter();
  const QStringList Files = ChooseFiles(this, Request);
  if (!Files.isEmpty()) BeginNewWork();
  for (const QString& File : Files) VerifyChecksumFile(File);
}

void TFormMain::VerifyChecksumFile(const QString& Path) {
  HideBanners();
  auto Run = std::make_unique<TVerifyRun>(Path);
  if (Run->Refused()) {
    AddMessage(mkError, Run->ErrorMessage());
    return;
  }
  AddMessage(mkInfo,
             FormatText(ResStr(sverifyingfile), {PathForDisplay(Path), QString::number(Run->Check().Files().size())}));
  if (Run->ImproperLineCount() > 0)
    AddMessage(mkWarning, FormatText(ResStr(sverifyimproperlines), {QString::number(Run->ImproperLineCount())}));
  const QStringList Paths = Run->PathsToQueue();
  FVerifyRuns.push_back(std::move(Run));
  // The types first: they apply from the worker's next file on.
  UpdateWorkerHashTypes();
  // Behind any folder still being searched, as every other added path.
  for (const QString& Listed : Paths) FPathAdder->AddFile(Listed);
  UpdateCounts();
}

bool TFormMain::IsListedFile(const THashFile* Record) const {
  if (!Record) return false;
  for (const auto& Run : FVerifyRuns)
    if (Run->Awaits(Record->FilePath)) return true;
  return false;
}

void TFormMain::FileDone(THashFile& Record, std::uint64_t /*FileNumber*/) {
  const QString WorkerError = std::exchange(FWorkerError, {});
  if (FVerifyRuns.empty()) return;
  for (const auto& Run : FVerifyRuns) {
    TVerifyFileResult Result;
    if (!Run->TakeRecord(Record, WorkerError, Result)) continue;
    ShowVerifyFileResult(Record, Result);
    break;
  }
  EndVerifyRuns(false);
}

void TFormMain::ShowVerifyFileResult(const THashFile& Record, const TVerifyFileResult& Result) {
  if (TFormLogViewer* Viewer = AppWindows().LogViewer) Viewer->SetVerdict(Record, Result.Verdict);
  switch (Result.Verdict) {
    case cvFailed: AddMessage(mkError, FormatText(ResStr(sverifyentryfailed), {Result.Name})); break;
    case cvMissing: AddMessage(mkWarning, FormatText(ResStr(sverifyentrymissing), {Result.Name})); break;
    case cvUnreadable:
      AddMessage(mkError, FormatText(ResStr(sverifyentryunreadable), {Result.Name, Result.Reason}));
      break;
    default: break;
  }
}

void TFormMain::EndVerifyRuns(bool Abandon) {
  bool Ended = false;
  for (auto It = FVerifyRuns.begin(); It != FVerifyRuns.end();) {
    TVerifyRun& Run = **It;
    if (!Abandon && !Run.Complete()) {
      ++It;
      continue;
    }
    const TVerifyTally Tally = Run.Tally();
    if (Tally.NotChecked > 0)
      AddMessage(mkWarning, FormatText(ResStr(sverifynotchecked), {QString::number(Tally.NotChecked)}));
    AddMessage(mkInfo, Run.SummaryText());
    FVerifyResult->ShowResult(Run);
    It = FVerifyRuns.erase(It);
    Ended = true;
  }
  if (Ended) UpdateWorkerHashTypes();
}
