// One run of digestor-cli: queues the paths, drives the hash controller without a kept
// log, reports progress and failures on standard error, and writes the header and then
// each file's line as soon as the file is done, so that memory holds only the file in
// flight whatever the number of files.
#pragma once

#include "uCliLines.h"
#include "uCliOptions.h"
#include "uCliProcess.h"
#include "uHashController.h"

#include <QElapsedTimer>
#include <cstdio>

class TCliRun final : private THashControllerListener {
 public:
  // Output is standard output, checked; Err takes progress and failures.
  TCliRun(TCliOptions Options, TCliOutput& Output, std::FILE* Err);
  ~TCliRun() override;

  // Writes the header, queues every path and starts the worker; the event loop then runs
  // until the last file is done.
  void Start();
  int ExitCode() const { return Failures > 0 || Output.Failed() ? 1 : 0; }

 private:
  void HandleWorkerNotification(const TWorkerNotice& Notice, THashFile* Record) override;
  // The only worker hashes the files in queue order: each line can go out at once.
  void FileDone(THashFile& Record, std::uint64_t FileNumber) override;
  // Lines written in a slice go out together at its end.
  void NotificationsHandled() override;
  void AddPath(const QString& Path);
  void Push(const QString& Path);
  void ShowProgress(int Percent);
  void ClearProgress();
  void FinishWhenDone();
  void Finish();

  TCliOptions Options;
  TCliOutput& Output;
  std::FILE* Err;
  bool ErrIsTerminal;
  TCliLines Lines;
  TFileQueue FileQueue;
  THashController Controller{FileQueue, THashController::lmDiscard};  // after the queue it uses
  int Failures = 0;
  int Hashed = 0;
  std::int64_t Queued = 0;
  std::int64_t Done = 0;
  bool AllQueued = false;
  bool ProgressShown = false;
  QElapsedTimer Clock;
  qint64 LastProgressAt = -1000;
};
