// Queues the files of dropped or chosen folders in short time slices, so that a folder of
// a hundred thousand files never freezes the window: each slice pushes files for a few
// milliseconds and then lets the event loop run (repaints, input, the worker's
// notifications) before the next one. Paths keep the order in which they were added: a
// file added while folders are still being searched waits behind them.
#pragma once

#include <QString>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>

class TFolderSearcher;

class TPathAdder {
 public:
  using TPushHandler = std::function<void(const QString& Path)>;
  using TSliceHandler = std::function<void()>;

  // Push receives every file in order; SliceDone runs after every slice that pushed files
  // (the window updates its counts there).
  explicit TPathAdder(TPushHandler Push, TSliceHandler SliceDone = {});
  ~TPathAdder();
  TPathAdder(const TPathAdder&) = delete;
  TPathAdder& operator=(const TPathAdder&) = delete;

  // Pushed at once while no folder is being searched, otherwise queued behind the folders.
  void AddFile(const QString& Path);
  // Searched recursively in later slices (files of a folder first, then its sub-folders).
  void AddFolder(const QString& Path);

  // Folders or files are still waiting.
  bool Busy() const { return !FPending.empty(); }
  // Drops everything that waits; what was pushed stays pushed.
  void Cancel();
  // Runs waiting work for about Budget; true when work is left afterwards.
  bool RunSlice(std::chrono::milliseconds Budget);
  // Runs all waiting work at once.
  void Flush();

  // How long one slice may push before the event loop gets its turn.
  std::chrono::milliseconds SliceBudget{15};

 private:
  struct TItem {
    QString File;                              // a single file, or
    std::unique_ptr<TFolderSearcher> Folder;   // a folder being searched
  };
  void Schedule();
  void TimerFired();

  TPushHandler FPush;
  TSliceHandler FSliceDone;
  std::deque<TItem> FPending;
  QTimer FTimer;
};
