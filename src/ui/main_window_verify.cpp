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
constexpr qint64 kReadingNoticeMs = 500;
// How long one slice may queue files before the event loop gets its turn.
constexpr qint64 kQueueSliceMs = 8;
constexpr int kQueueBatch = 2000;
// Verdict lines go into the messages at most this often: the list view lays out all its
// lines after each insertion, and a check may give a million of them.
constexpr qint64 kMessageFlushMs = 100;

// A check of a million lines takes a few hundred milliseconds to free: not on the
// window's thread.
void FreeElsewhere(std::unique_ptr<VerifyRun> run) {
  if (run->Check().EntryCount() < 10000) return;
  std::thread([gone = std::move(run)]() mutable { gone.reset(); }).detach();
}

}  // namespace

void MainWindow::browseForChecksumFile() {
  FileChooserRequest request;
  request.kind = FileChooserRequest::fcOpenFiles;
  request.title = ResStr(schooserverify);
  request.filter = VerifyFilter();
  const QStringList files = ChooseFiles(this, request);
  if (!files.isEmpty()) BeginNewWork();
  for (const QString& file : files) VerifyChecksumFile(file);
}

void MainWindow::browseForCrcFiles() {
  FileChooserRequest request;
  request.kind = FileChooserRequest::fcOpenFiles;
  request.title = ResStr(schoosercrcnames);
  const QStringList files = ChooseFiles(this, request);
  if (!files.isEmpty()) CheckCrcInFileNames(files);
}

void MainWindow::VerifyChecksumFile(const QString& path) {
  HideBanners();
  auto run = std::make_unique<VerifyRun>(path, VerifyRun::Deferred);
  run->StartReading();
  StartVerifyRun(std::move(run));
}

void MainWindow::CheckCrcInFileNames(const QStringList& files) {
  HideBanners();
  std::vector<ChecksumEntry> entries;
  QStringList without;
  for (const QString& file : files) {
    const QByteArray native = PathToNative(QFileInfo(file).absoluteFilePath());
    const QByteArray name = native.mid(native.lastIndexOf('/') + 1);
    const std::optional<std::string> crc = EmbeddedCrc32(name.toStdString());
    if (!crc) {
      without << file;
      continue;
    }
    ChecksumEntry entry;
    entry.name = native.toStdString();
    entry.digest = *crc;
    entry.candidates = HashTypeSet{htCRC32};
    entry.line = static_cast<int>(entries.size()) + 1;
    entries.push_back(std::move(entry));
  }
  for (const QString& file : without) AddMessage(mkWarning, FormatText(ResStr(scrcnamesnone), {PathForDisplay(file)}));
  if (entries.empty()) return;
  StartVerifyRun(std::make_unique<VerifyRun>(ResStr(scrcnamescaption), std::move(entries)));
}

void MainWindow::StartVerifyRun(std::unique_ptr<VerifyRun> run) {
  verify_runs_.push_back(std::move(run));
  if (!verify_timer_) {
    verify_timer_ = new QTimer(this);
    verify_timer_->setInterval(10);
    QObject::connect(verify_timer_, &QTimer::timeout, this, [this] { VerifySlice(); });
  }
  // The first slice at once: a list read in no time is queued without a wait.
  VerifySlice();
}

bool MainWindow::VerifyPreparing() const {
  for (const auto& run : verify_runs_)
    if (!run->announced || !run->AllQueued()) return true;
  return false;
}

namespace {
// When the verdict lines last went into the messages.
QElapsedTimer& LastMessageFlush() {
  static QElapsedTimer clock;
  return clock;
}
}  // namespace

void MainWindow::VerifySlice() {
  QElapsedTimer clock;
  clock.start();
  FlushVerifyMessages();
  bool queued = false;
  for (auto it = verify_runs_.begin(); it != verify_runs_.end();) {
    VerifyRun& run = **it;
    if (!run.Ready()) {
      if (!run.reading_told && run.since.isValid() && run.since.elapsed() >= kReadingNoticeMs) {
        run.reading_told = true;
        AddMessage(mkInfo, FormatText(ResStr(sverifyreading), {PathForDisplay(run.Path())}));
      }
      ++it;
      continue;
    }
    if (!run.announced) {
      run.announced = true;
      if (run.Refused()) {
        AddMessage(mkError, run.ErrorMessage());
        it = verify_runs_.erase(it);
        continue;
      }
      const QString count = QString::number(run.Check().Files().size());
      if (run.FromNames())
        AddMessage(mkInfo, FormatText(ResStr(scrcnameschecking), {count}));
      else
        AddMessage(mkInfo, FormatText(ResStr(sverifyingfile), {PathForDisplay(run.Path()), count}));
      if (!run.RelativeTo().isEmpty())
        AddMessage(mkInfo, FormatText(ResStr(sverifyrelativeto), {PathForDisplay(run.RelativeTo())}));
      if (run.ImproperLineCount() > 0)
        AddMessage(mkWarning, FormatText(ResStr(sverifyimproperlines), {QString::number(run.ImproperLineCount())}));
    }
    // Behind any folder still being searched, as every other added path.
    VerifyBatch batch;
    while (!path_adder_->Busy() && clock.elapsed() < kQueueSliceMs && run.NextBatch(kQueueBatch, batch)) {
      std::vector<std::string> paths;
      paths.reserve(static_cast<size_t>(batch.paths.size()));
      for (const QString& path : batch.paths) paths.push_back(PathToNativeString(path));
      queue_.Push(paths, batch.types);
      queued = true;
    }
    ++it;
  }
  if (queued) UpdateCounts();
  if (VerifyPreparing() || !verify_messages_.empty()) {
    if (!verify_timer_->isActive()) verify_timer_->start();
  } else if (verify_timer_->isActive()) {
    verify_timer_->stop();
  }
  UpdateActions();
}

void MainWindow::CancelVerifyRuns() {
  for (auto it = verify_runs_.begin(); it != verify_runs_.end();) {
    VerifyRun& run = **it;
    if (!run.Ready() || !run.announced) {
      run.AbandonReading();
      AddMessage(mkWarning, FormatText(ResStr(sverifyreadingcancelled), {PathForDisplay(run.Path())}));
      it = verify_runs_.erase(it);
      continue;
    }
    run.StopQueueing();
    ++it;
  }
  // The worker may have nothing left to tell: the checks close now.
  if (!controller_->Active() && controller_->WaitingCount() == 0) EndVerifyRuns(true);
  UpdateActions();
}

bool MainWindow::IsListedFile(const HashedFile* record) const {
  if (!record) return false;
  for (const auto& run : verify_runs_)
    if (run->Awaits(PathFromNative(record->file_path))) return true;
  return false;
}

void MainWindow::FileDone(HashedFile& record, std::uint64_t /*FileNumber*/) {
  const QString worker_error = std::exchange(worker_error_, {});
  if (verify_runs_.empty()) return;
  for (const auto& run : verify_runs_) {
    VerifyFileResult result;
    if (!run->TakeRecord(record, worker_error, result)) continue;
    if (result.verdict == cvPending)
      queue_.Push(std::vector<std::string>{record.file_path}, result.retry_types);
    else
      ShowVerifyFileResult(*run, record, result);
    break;
  }
  EndVerifyRuns(false);
}

void MainWindow::ShowVerifyFileResult(VerifyRun& run, const HashedFile& record, const VerifyFileResult& result) {
  if (LogViewer* viewer = AppWindows().log_viewer) viewer->SetVerdict(record, result.verdict);
  if (result.verdict == cvOK || result.verdict == cvPending) return;
  if (run.listed_lines >= verify_message_limit) {
    ++run.unlisted_lines;
    return;
  }
  ++run.listed_lines;
  switch (result.verdict) {
    case cvFailed: verify_messages_.push_back({FormatText(ResStr(sverifyentryfailed), {result.name}), mkError}); break;
    case cvMissing:
      verify_messages_.push_back({FormatText(ResStr(sverifyentrymissing), {result.name}), mkWarning});
      break;
    case cvUnreadable:
      verify_messages_.push_back({FormatText(ResStr(sverifyentryunreadable), {result.name, result.reason}), mkError});
      break;
    default: break;
  }
}

void MainWindow::FlushVerifyMessages() { FlushVerifyMessages(false); }

void MainWindow::FlushVerifyMessages(bool now) {
  if (verify_messages_.empty()) return;
  QElapsedTimer& last = LastMessageFlush();
  if (!now && last.isValid() && last.elapsed() < kMessageFlushMs) {
    // The slices of the check's timer take the rest.
    if (verify_timer_ && !verify_timer_->isActive()) verify_timer_->start();
    return;
  }
  last.start();
  messages_panel_->AddMessages(verify_messages_);
  verify_messages_.clear();
  UpdateStatusIcons();
  ShowMessagesPanel(true, false);
  messages_panel_->ScrollToEnd();
}

void MainWindow::EndVerifyRuns(bool abandon) {
  for (auto it = verify_runs_.begin(); it != verify_runs_.end();) {
    VerifyRun& run = **it;
    // A check still reading or queueing is not over, whatever the worker says.
    if (!run.announced || !run.AllQueued() || (!abandon && !run.Complete())) {
      ++it;
      continue;
    }
    // Its verdict lines, then its closing line, in one insertion: the list view lays out
    // its lines once.
    if (run.unlisted_lines > 0)
      verify_messages_.push_back(
          {FormatText(ResStr(sverifyunlisted), {QString::number(run.unlisted_lines)}), mkWarning});
    const VerifyTally tally = run.Tally();
    if (tally.not_checked > 0)
      verify_messages_.push_back(
          {FormatText(ResStr(sverifynotchecked), {QString::number(tally.not_checked)}), mkWarning});
    verify_messages_.push_back({run.SummaryText(), mkInfo});
    FlushVerifyMessages(true);
    verify_result_->ShowResult(run);
    FreeElsewhere(std::move(*it));
    it = verify_runs_.erase(it);
  }
}
