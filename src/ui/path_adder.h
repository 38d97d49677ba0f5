// Queues the files of dropped or chosen folders without ever freezing the window. The
// folder is searched on a helper thread (listing a folder of a hundred thousand entries
// alone takes longer than a tenth of a second); the window takes what the search has
// found in short time slices and pushes it to the file queue, then lets the event loop
// run (repaints, input, the worker's notifications) before the next slice. Paths keep
// the order in which they were added: a file added while folders are still being searched
// waits behind them, and one folder is searched after the other.
#pragma once

#include <QString>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class FolderSearch;

class PathAdder {
 public:
  using PushHandler = std::function<void(const QString& path)>;
  using SliceHandler = std::function<void()>;
  // A folder that could not be listed, with the system's reason; runs on the window's thread.
  using FolderErrorHandler = std::function<void(const QString& folder, const QString& reason)>;

  // Push receives every file in order; SliceDone runs after every slice that pushed files
  // (the window updates its counts there).
  explicit PathAdder(PushHandler push, SliceHandler slice_done = {});
  ~PathAdder();  // waits for searches that are still running
  PathAdder(const PathAdder&) = delete;
  PathAdder& operator=(const PathAdder&) = delete;

  void SetFolderErrorHandler(FolderErrorHandler handler) { folder_error_ = std::move(handler); }

  // Pushed at once while no folder is being searched, otherwise queued behind the folders.
  void AddFile(const QString& path);
  // Searched recursively (files of a folder first, then its sub-folders, depth first).
  void AddFolder(const QString& path);

  // Folders or files are still waiting.
  bool Busy() const { return !pending_.empty(); }
  // Drops everything that waits; what was pushed stays pushed.
  void Cancel();
  // Pushes what is ready for about Budget; true when work is left afterwards.
  bool RunSlice(std::chrono::milliseconds budget);
  // Runs all waiting work at once, waiting for the searches.
  void Flush();

  // How long one slice may push before the event loop gets its turn.
  std::chrono::milliseconds slice_budget{10};

 private:
  struct PathItem {
    QString file;                          // a single file, or
    std::unique_ptr<FolderSearch> folder;  // a folder, searched while it is first in line
  };
  void Schedule(int delay_ms = 0);
  void TimerFired();
  void ReapFinishedSearches();

  PushHandler push_;
  SliceHandler slice_done_;
  FolderErrorHandler folder_error_;
  std::deque<PathItem> pending_;
  std::vector<std::unique_ptr<FolderSearch>> cancelled_;  // ending on their own
  std::vector<QString> taken_;
  std::size_t taken_pos_ = 0;
  QTimer timer_;
};
