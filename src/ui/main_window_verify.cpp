// Verifying checksum files from the main window: the chooser and the command line, the
// list read off the window's thread, the listed files queued in slices with the types
// their lines need, each file's verdict in the messages (gathered per slice) and the log
// viewer, and the closing line with the result picture. The CRC-32 in file names is
// checked the same way.
#include "main_window.h"

#include "app_windows.h"
#include "checksum_file.h"
#include "chooser_texts.h"
#include "dialog_hooks.h"
#include "log_viewer.h"
#include "path_adder.h"
#include "path_codec.h"
#include "verify_result_dialog.h"
#include "verify_run.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListView>
#include <QTime>
#include <QTimer>
#include <thread>
#include <utility>

namespace {

// A reading that takes longer than this is announced, so that a slow pipe is not silent.
constexpr qint64 ReadingNoticeMs = 500;
// How long one slice may queue files before the event loop gets its turn.
constexpr qint64 QueueSliceMs = 8;
constexpr int QueueBatch = 2000;
// Verdict lines go into the messages at most this often: the list view lays out all its
// lines after each insertion, and a check may give a million of them.
constexpr qint64 MessageFlushMs = 100;

// A check of a million lines takes a few hundred milliseconds to free: not on the
// window's thread.
void FreeElsewhere(std::unique_ptr<TVerifyRun> Run) {
  if (Run->Check().EntryCount() < 10000) return;
  std::thread([Gone = std::move(Run)]() mutable { Gone.reset(); }).detach();
}

}  // namespace

void FormMain::browseForChecksumFile() {
  FileChooserRequest Request;
  Request.Kind = FileChooserRequest::fcOpenFiles;
  Request.Title = ResStr(schooserverify);
  Request.Filter = VerifyFilter();
  const QStringList Files = ChooseFiles(this, Request);
  if (!Files.isEmpty()) BeginNewWork();
  for (const QString& File : Files) VerifyChecksumFile(File);
}

void FormMain::browseForCrcFiles() {
  FileChooserRequest Request;
  Request.Kind = FileChooserRequest::fcOpenFiles;
  Request.Title = ResStr(schoosercrcnames);
  const QStringList Files = ChooseFiles(this, Request);
  if (!Files.isEmpty()) CheckCrcInFileNames(Files);
}

void FormMain::VerifyChecksumFile(const QString& Path) {
  HideBanners();
  auto Run = std::make_unique<TVerifyRun>(Path, TVerifyRun::Deferred);
  Run->StartReading();
  StartVerifyRun(std::move(Run));
}

void FormMain::CheckCrcInFileNames(const QStringList& Files) {
  HideBanners();
  std::vector<ChecksumEntry> Entries;
  QStringList Without;
  for (const QString& File : Files) {
    const QByteArray Native = PathToNative(QFileInfo(File).absoluteFilePath());
    const QByteArray Name = Native.mid(Native.lastIndexOf('/') + 1);
    const std::optional<std::string> Crc = EmbeddedCrc32(Name.toStdString());
    if (!Crc) {
      Without << File;
      continue;
    }
    ChecksumEntry Entry;
    Entry.name = Native.toStdString();
    Entry.digest = *Crc;
    Entry.candidates = HashTypeSet{htCRC32};
    Entry.line = static_cast<int>(Entries.size()) + 1;
    Entries.push_back(std::move(Entry));
  }
  for (const QString& File : Without) AddMessage(mkWarning, FormatText(ResStr(scrcnamesnone), {PathForDisplay(File)}));
  if (Entries.empty()) return;
  StartVerifyRun(std::make_unique<TVerifyRun>(ResStr(scrcnamescaption), std::move(Entries)));
}

void FormMain::StartVerifyRun(std::unique_ptr<TVerifyRun> Run) {
  verify_runs_.push_back(std::move(Run));
  if (!verify_timer_) {
    verify_timer_ = new QTimer(this);
    verify_timer_->setInterval(10);
    QObject::connect(verify_timer_, &QTimer::timeout, this, [this] { VerifySlice(); });
  }
  // The first slice at once: a list read in no time is queued without a wait.
  VerifySlice();
}

bool FormMain::VerifyPreparing() const {
  for (const auto& Run : verify_runs_)
    if (!Run->Announced || !Run->AllQueued()) return true;
  return false;
}

namespace {
// When the verdict lines last went into the messages.
QElapsedTimer& LastMessageFlush() {
  static QElapsedTimer Clock;
  return Clock;
}
}  // namespace

void FormMain::VerifySlice() {
  QElapsedTimer Clock;
  Clock.start();
  FlushVerifyMessages();
  bool Queued = false;
  for (auto It = verify_runs_.begin(); It != verify_runs_.end();) {
    TVerifyRun& Run = **It;
    if (!Run.Ready()) {
      if (!Run.ReadingTold && Run.Since.isValid() && Run.Since.elapsed() >= ReadingNoticeMs) {
        Run.ReadingTold = true;
        AddMessage(mkInfo, FormatText(ResStr(sverifyreading), {PathForDisplay(Run.Path())}));
      }
      ++It;
      continue;
    }
    if (!Run.Announced) {
      Run.Announced = true;
      if (Run.Refused()) {
        AddMessage(mkError, Run.ErrorMessage());
        It = verify_runs_.erase(It);
        continue;
      }
      const QString Count = QString::number(Run.Check().Files().size());
      if (Run.FromNames())
        AddMessage(mkInfo, FormatText(ResStr(scrcnameschecking), {Count}));
      else
        AddMessage(mkInfo, FormatText(ResStr(sverifyingfile), {PathForDisplay(Run.Path()), Count}));
      if (!Run.RelativeTo().isEmpty())
        AddMessage(mkInfo, FormatText(ResStr(sverifyrelativeto), {PathForDisplay(Run.RelativeTo())}));
      if (Run.ImproperLineCount() > 0)
        AddMessage(mkWarning, FormatText(ResStr(sverifyimproperlines), {QString::number(Run.ImproperLineCount())}));
    }
    // Behind any folder still being searched, as every other added path.
    VerifyBatch Batch;
    while (!path_adder_->Busy() && Clock.elapsed() < QueueSliceMs && Run.NextBatch(QueueBatch, Batch)) {
      std::vector<std::string> Paths;
      Paths.reserve(static_cast<size_t>(Batch.Paths.size()));
      for (const QString& Path : Batch.Paths) Paths.push_back(PathToNativeString(Path));
      queue_.Push(Paths, Batch.Types);
      Queued = true;
    }
    ++It;
  }
  if (Queued) UpdateCounts();
  if (VerifyPreparing() || !verify_messages_.empty()) {
    if (!verify_timer_->isActive()) verify_timer_->start();
  } else if (verify_timer_->isActive()) {
    verify_timer_->stop();
  }
  UpdateActions();
}

void FormMain::CancelVerifyRuns() {
  for (auto It = verify_runs_.begin(); It != verify_runs_.end();) {
    TVerifyRun& Run = **It;
    if (!Run.Ready() || !Run.Announced) {
      Run.AbandonReading();
      AddMessage(mkWarning, FormatText(ResStr(sverifyreadingcancelled), {PathForDisplay(Run.Path())}));
      It = verify_runs_.erase(It);
      continue;
    }
    Run.StopQueueing();
    ++It;
  }
  // The worker may have nothing left to tell: the checks close now.
  if (!controller_->Active() && controller_->WaitingCount() == 0) EndVerifyRuns(true);
  UpdateActions();
}

bool FormMain::IsListedFile(const HashedFile* Record) const {
  if (!Record) return false;
  for (const auto& Run : verify_runs_)
    if (Run->Awaits(PathFromNative(Record->file_path))) return true;
  return false;
}

void FormMain::FileDone(HashedFile& Record, std::uint64_t /*FileNumber*/) {
  const QString WorkerError = std::exchange(worker_error_, {});
  if (verify_runs_.empty()) return;
  for (const auto& Run : verify_runs_) {
    VerifyFileResult Result;
    if (!Run->TakeRecord(Record, WorkerError, Result)) continue;
    if (Result.Verdict == cvPending)
      queue_.Push(std::vector<std::string>{Record.file_path}, Result.RetryTypes);
    else
      ShowVerifyFileResult(*Run, Record, Result);
    break;
  }
  EndVerifyRuns(false);
}

void FormMain::ShowVerifyFileResult(TVerifyRun& Run, const HashedFile& Record, const VerifyFileResult& Result) {
  if (FormLogViewer* Viewer = AppWindows().LogViewer) Viewer->SetVerdict(Record, Result.Verdict);
  if (Result.Verdict == cvOK || Result.Verdict == cvPending) return;
  if (Run.ListedLines >= VerifyMessageLimit) {
    ++Run.UnlistedLines;
    return;
  }
  ++Run.ListedLines;
  switch (Result.Verdict) {
    case cvFailed: verify_messages_.push_back({FormatText(ResStr(sverifyentryfailed), {Result.Name}), mkError}); break;
    case cvMissing:
      verify_messages_.push_back({FormatText(ResStr(sverifyentrymissing), {Result.Name}), mkWarning});
      break;
    case cvUnreadable:
      verify_messages_.push_back({FormatText(ResStr(sverifyentryunreadable), {Result.Name, Result.Reason}), mkError});
      break;
    default: break;
  }
}

void FormMain::FlushVerifyMessages() { FlushVerifyMessages(false); }

void FormMain::FlushVerifyMessages(bool Now) {
  if (verify_messages_.empty()) return;
  QElapsedTimer& Last = LastMessageFlush();
  if (!Now && Last.isValid() && Last.elapsed() < MessageFlushMs) {
    // The slices of the check's timer take the rest.
    if (verify_timer_ && !verify_timer_->isActive()) verify_timer_->start();
    return;
  }
  Last.start();
  messages_panel_->AddMessages(verify_messages_);
  verify_messages_.clear();
  UpdateStatusIcons();
  ShowMessagesPanel(true, false);
  messages_panel_->ScrollToEnd();
}

void FormMain::EndVerifyRuns(bool Abandon) {
  for (auto It = verify_runs_.begin(); It != verify_runs_.end();) {
    TVerifyRun& Run = **It;
    // A check still reading or queueing is not over, whatever the worker says.
    if (!Run.Announced || !Run.AllQueued() || (!Abandon && !Run.Complete())) {
      ++It;
      continue;
    }
    // Its verdict lines, then its closing line, in one insertion: the list view lays out
    // its lines once.
    if (Run.UnlistedLines > 0)
      verify_messages_.push_back(
          {FormatText(ResStr(sverifyunlisted), {QString::number(Run.UnlistedLines)}), mkWarning});
    const VerifyTally Tally = Run.Tally();
    if (Tally.NotChecked > 0)
      verify_messages_.push_back(
          {FormatText(ResStr(sverifynotchecked), {QString::number(Tally.NotChecked)}), mkWarning});
    verify_messages_.push_back({Run.SummaryText(), mkInfo});
    FlushVerifyMessages(true);
    verify_result_->ShowResult(Run);
    FreeElsewhere(std::move(*It));
    It = verify_runs_.erase(It);
  }
}
