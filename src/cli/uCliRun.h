// One run of digestor-cli: queues the paths, drives the real worker, reports progress
// and failures on standard error, and writes the verification text once the worker is
// idle.
#pragma once

#include "uCliOptions.h"
#include "uHashList.h"
#include "uThreads.h"

#include <QElapsedTimer>
#include <QObject>
#include <cstdio>

class TCliRun final : public QObject {
 public:
  TCliRun(TCliOptions Options, std::FILE* Out, std::FILE* Err);
  ~TCliRun() override;

  // Queues every path and starts the worker; the event loop then runs until Finished.
  void Start();
  int ExitCode() const { return Failures > 0 ? 1 : 0; }

 protected:
  bool event(QEvent* E) override;

 private:
  void Handle(TWorkerEvent& E);
  void AddPath(const QString& Path);
  void ShowProgress(int Percent);
  void ClearProgress();
  void Finish();

  TCliOptions Options;
  std::FILE* Out;
  std::FILE* Err;
  bool ErrIsTerminal;
  TFileQueue FileQueue;
  THashFileList FileLog;
  TDigestorThread Worker;
  THashFile* Current = nullptr;
  int Failures = 0;
  int Hashed = 0;
  bool ProgressShown = false;
  QElapsedTimer Clock;
  qint64 LastProgressAt = -1000;
};
