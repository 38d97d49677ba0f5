#include "path_adder.h"

#include "folder_search_messages.h"
#include "path_codec.h"

#include <QElapsedTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

// One folder searched on its own thread. The thread hands over what it finds in small
// batches; the window's thread takes them in order.
class FolderSearch {
 public:
  explicit FolderSearch(QString Folder) : folder_(std::move(Folder)) {}
  ~FolderSearch() {
    Cancel();
    if (thread_.joinable()) thread_.join();
  }

  void Start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  bool Started() const { return thread_.joinable(); }
  void Cancel() { cancelled_.store(true); }

  // Appends what was found so far to Out and the folders that could not be listed to
  // Errors; true when the search is over and everything it found has been taken.
  bool Take(std::vector<QString>& Out, std::vector<std::pair<QString, QString>>& Errors) {
    std::lock_guard Guard(lock_);
    for (QString& P : found_) Out.push_back(std::move(P));
    found_.clear();
    for (auto& E : errors_) Errors.push_back(std::move(E));
    errors_.clear();
    return finished_;
  }
  bool Finished() {
    std::lock_guard Guard(lock_);
    return finished_;
  }
  // Blocks until something new was found or the search is over.
  void WaitForResults() {
    std::unique_lock Guard(lock_);
    ready_.wait(Guard, [this] { return finished_ || !found_.empty(); });
  }

 private:
  void Run() {
    FolderSearchWithMessages Searcher(PathToNativeString(folder_),
                                      [this](const std::string& Folder, const std::string& Reason) {
                                        std::lock_guard Guard(lock_);
                                        errors_.emplace_back(PathFromNative(Folder), QString::fromStdString(Reason));
                                      });
    std::vector<QString> Batch;
    std::string Path;
    const auto Hand = [&](bool Last) {
      std::lock_guard Guard(lock_);
      for (QString& P : Batch) found_.push_back(std::move(P));
      Batch.clear();
      finished_ = Last;
      ready_.notify_all();
    };
    while (!cancelled_.load() && Searcher.Next(Path)) {
      Batch.push_back(PathFromNative(Path));
      if (Batch.size() >= 256) Hand(false);
    }
    Hand(true);
  }

  QString folder_;
  std::thread thread_;
  std::atomic<bool> cancelled_{false};
  std::mutex lock_;
  std::condition_variable ready_;
  std::vector<QString> found_;
  std::vector<std::pair<QString, QString>> errors_;
  bool finished_ = false;
};

PathAdder::PathAdder(PushHandler Push, SliceHandler SliceDone)
    : push_(std::move(Push)), slice_done_(std::move(SliceDone)) {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, [this] { TimerFired(); });
}

PathAdder::~PathAdder() {
  timer_.stop();
  pending_.clear();  // each search ends and is waited for
  cancelled_.clear();
}

void PathAdder::AddFile(const QString& Path) {
  if (pending_.empty()) {
    push_(Path);
    return;
  }
  pending_.push_back({Path, nullptr});
}

void PathAdder::AddFolder(const QString& Path) {
  pending_.push_back({QString(), std::make_unique<FolderSearch>(Path)});
  if (pending_.size() == 1) pending_.front().Folder->Start();
  Schedule();
}

void PathAdder::Cancel() {
  for (TItem& Item : pending_)
    if (Item.Folder && Item.Folder->Started()) {
      Item.Folder->Cancel();
      cancelled_.push_back(std::move(Item.Folder));  // its thread ends within one folder listing
    }
  pending_.clear();
  taken_.clear();
  taken_pos_ = 0;
  ReapFinishedSearches();
  if (cancelled_.empty()) timer_.stop();
}

void PathAdder::ReapFinishedSearches() {
  std::erase_if(cancelled_, [](const std::unique_ptr<FolderSearch>& S) { return S->Finished(); });
}

void PathAdder::Schedule(int DelayMs) {
  if ((!pending_.empty() || !cancelled_.empty()) && !timer_.isActive()) timer_.start(DelayMs);
}

bool PathAdder::RunSlice(std::chrono::milliseconds Budget) {
  QElapsedTimer Clock;
  Clock.start();
  bool Pushed = false;
  int SinceCheck = 0;
  while (!pending_.empty()) {
    TItem& Item = pending_.front();
    if (!Item.Folder) {
      const QString Path = std::move(Item.File);
      pending_.pop_front();
      push_(Path);
      Pushed = true;
    } else {
      if (taken_pos_ == taken_.size()) {
        taken_.clear();
        taken_pos_ = 0;
        Item.Folder->Start();
        std::vector<std::pair<QString, QString>> Errors;
        const bool Over = Item.Folder->Take(taken_, Errors);
        if (folder_error_)
          for (const auto& [Folder, Reason] : Errors) folder_error_(Folder, Reason);
        if (taken_.empty()) {
          if (!Over) break;  // the search has nothing new yet
          pending_.pop_front();
          if (!pending_.empty() && pending_.front().Folder) pending_.front().Folder->Start();
          continue;
        }
      }
      push_(taken_[taken_pos_++]);
      Pushed = true;
    }
    // The clock is read every few files: reading it costs about as much as a push.
    if (++SinceCheck >= 32) {
      SinceCheck = 0;
      if (Clock.elapsed() >= Budget.count()) break;
    }
  }
  if (Pushed && slice_done_) slice_done_();
  ReapFinishedSearches();
  return !pending_.empty();
}

void PathAdder::Flush() {
  timer_.stop();
  while (RunSlice(std::chrono::milliseconds(1000))) {
    TItem& Item = pending_.front();
    if (Item.Folder && taken_pos_ == taken_.size()) Item.Folder->WaitForResults();
  }
}

void PathAdder::TimerFired() {
  const bool Left = RunSlice(SliceBudget);
  // Waiting for a search that has nothing new yet: look again shortly rather than spin.
  const bool Waiting = Left && pending_.front().Folder && taken_pos_ == taken_.size();
  if (Left)
    Schedule(Waiting ? 2 : 0);
  else if (!cancelled_.empty())
    Schedule(20);
}
