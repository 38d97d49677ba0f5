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
  explicit FolderSearch(QString folder) : folder_(std::move(folder)) {}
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
  bool Take(std::vector<QString>& out, std::vector<std::pair<QString, QString>>& errors) {
    std::lock_guard guard(lock_);
    for (QString& p : found_) out.push_back(std::move(p));
    found_.clear();
    for (auto& e : errors_) errors.push_back(std::move(e));
    errors_.clear();
    return finished_;
  }
  bool Finished() {
    std::lock_guard guard(lock_);
    return finished_;
  }
  // Blocks until something new was found or the search is over.
  void WaitForResults() {
    std::unique_lock guard(lock_);
    ready_.wait(guard, [this] { return finished_ || !found_.empty(); });
  }

 private:
  void Run() {
    FolderSearchWithMessages searcher(PathToNativeString(folder_),
                                      [this](const std::string& folder, const std::string& reason) {
                                        std::lock_guard guard(lock_);
                                        errors_.emplace_back(PathFromNative(folder), QString::fromStdString(reason));
                                      });
    std::vector<QString> batch;
    std::string path;
    const auto hand = [&](bool last) {
      std::lock_guard guard(lock_);
      for (QString& p : batch) found_.push_back(std::move(p));
      batch.clear();
      finished_ = last;
      ready_.notify_all();
    };
    while (!cancelled_.load() && searcher.Next(path)) {
      batch.push_back(PathFromNative(path));
      if (batch.size() >= 256) hand(false);
    }
    hand(true);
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

PathAdder::PathAdder(PushHandler push, SliceHandler slice_done)
    : push_(std::move(push)), slice_done_(std::move(slice_done)) {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, [this] { TimerFired(); });
}

PathAdder::~PathAdder() {
  timer_.stop();
  pending_.clear();  // each search ends and is waited for
  cancelled_.clear();
}

void PathAdder::AddFile(const QString& path) {
  if (pending_.empty()) {
    push_(path);
    return;
  }
  pending_.push_back({path, nullptr});
}

void PathAdder::AddFolder(const QString& path) {
  pending_.push_back({QString(), std::make_unique<FolderSearch>(path)});
  if (pending_.size() == 1) pending_.front().folder->Start();
  Schedule();
}

void PathAdder::Cancel() {
  for (PathItem& item : pending_)
    if (item.folder && item.folder->Started()) {
      item.folder->Cancel();
      cancelled_.push_back(std::move(item.folder));  // its thread ends within one folder listing
    }
  pending_.clear();
  taken_.clear();
  taken_pos_ = 0;
  ReapFinishedSearches();
  if (cancelled_.empty()) timer_.stop();
}

void PathAdder::ReapFinishedSearches() {
  std::erase_if(cancelled_, [](const std::unique_ptr<FolderSearch>& s) { return s->Finished(); });
}

void PathAdder::Schedule(int delay_ms) {
  if ((!pending_.empty() || !cancelled_.empty()) && !timer_.isActive()) timer_.start(delay_ms);
}

bool PathAdder::RunSlice(std::chrono::milliseconds budget) {
  QElapsedTimer clock;
  clock.start();
  bool pushed = false;
  int since_check = 0;
  while (!pending_.empty()) {
    PathItem& item = pending_.front();
    if (!item.folder) {
      const QString path = std::move(item.file);
      pending_.pop_front();
      push_(path);
      pushed = true;
    } else {
      if (taken_pos_ == taken_.size()) {
        taken_.clear();
        taken_pos_ = 0;
        item.folder->Start();
        std::vector<std::pair<QString, QString>> errors;
        const bool over = item.folder->Take(taken_, errors);
        if (folder_error_)
          for (const auto& [Folder, Reason] : errors) folder_error_(Folder, Reason);
        if (taken_.empty()) {
          if (!over) break;  // the search has nothing new yet
          pending_.pop_front();
          if (!pending_.empty() && pending_.front().folder) pending_.front().folder->Start();
          continue;
        }
      }
      push_(taken_[taken_pos_++]);
      pushed = true;
    }
    // The clock is read every few files: reading it costs about as much as a push.
    if (++since_check >= 32) {
      since_check = 0;
      if (clock.elapsed() >= budget.count()) break;
    }
  }
  if (pushed && slice_done_) slice_done_();
  ReapFinishedSearches();
  return !pending_.empty();
}

void PathAdder::Flush() {
  timer_.stop();
  while (RunSlice(std::chrono::milliseconds(1000))) {
    PathItem& item = pending_.front();
    if (item.folder && taken_pos_ == taken_.size()) item.folder->WaitForResults();
  }
}

void PathAdder::TimerFired() {
  const bool left = RunSlice(slice_budget);
  // Waiting for a search that has nothing new yet: look again shortly rather than spin.
  const bool waiting = left && pending_.front().folder && taken_pos_ == taken_.size();
  if (left)
    Schedule(waiting ? 2 : 0);
  else if (!cancelled_.empty())
    Schedule(20);
}
