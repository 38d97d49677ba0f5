// digestor-cli --check: reads each checksum file in turn, hands the files it lists to the
// hash controller (each file once, with every type its lines may be, in one pass) and
// writes the report of sha256sum -c as the verdicts come in: a line goes out once it and
// every line before it are decided.
#pragma once

#include "uCheckReport.h"
#include "uChecksumCheck.h"
#include "uChecksumFile.h"
#include "uCliOptions.h"
#include "uCliProcess.h"
#include "uHashController.h"

#include <cstdio>
#include <memory>
#include <optional>

class TCliCheckRun final : private THashControllerListener {
 public:
  // Output is standard output, checked; Err takes the failures and warnings.
  TCliCheckRun(TCliOptions Options, TCliOutput& Output, std::FILE* Err);
  ~TCliCheckRun() override;

  // Reads the first checksum file and starts the worker on it; the event loop then runs
  // until the last one is reported.
  void Start();
  int ExitCode() const { return AllPassed && !Output.Failed() ? 0 : 1; }

 private:
  void HandleWorkerNotification(const TWorkerNotice& Notice, THashFile* Record) override;
  // The one worker hashes in queue order: FileDone comes in the order of Check's files.
  void FileDone(THashFile& Record, std::uint64_t FileNumber) override;
  // Reads checksum files until one lists files to read (queued then) or none is left.
  void NextChecksumFile();
  // Standard-output lines written in a slice of notifications go out together at its end.
  void NotificationsHandled() override;
  // Lines in order: standard error at once, standard output at the end of the slice.
  void Write(const std::vector<TReportLine>& Lines);
  // False once standard output failed.
  bool FlushOutput();
  void EndChecksumFile();
  void Finish();

  // The checksum file being checked.
  struct TChecksumFileRun {
    QString Path;
    TChecksumFileReader Reader;
    std::unique_ptr<TChecksumCheck> Check;
    std::optional<TCheckReporter> Reporter;
    std::uint64_t FirstNumber = 0;  // the queue's count of taken paths before its files
    int Done = 0;
  };

  TCliOptions Options;
  TCliOutput& Output;
  std::FILE* Err;
  TFileQueue FileQueue;
  THashController Controller{FileQueue, THashController::lmDiscard};  // after the queue it uses
  std::unique_ptr<TChecksumFileRun> Current;
  qsizetype NextPath = 0;
  bool AllPassed = true;
  bool Started = false;
  QByteArray Pending;  // standard-output lines not yet written
  // What the worker said about the file in flight.
  bool Hashed = false;
  QString WorkerError;
};
