#include "uPathAdder.h"

#include "uFolderSearch.h"
#include "uPathCodec.h"

#include <QElapsedTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

// One folder searched on its own thread. The thread hands over what it finds in small
// batches; the window's thread takes them in order.
class TFolderSearch {
 public:
  explicit TFolderSearch(QString Folder) : FFolder(std::move(Folder)) {}
  ~TFolderSearch() {
    Cancel();
    if (FThread.joinable()) FThread.join();
  }

  void Start() {
    if (!FThread.joinable()) FThread = std::thread([this] { Run(); });
  }
  bool Started() const { return FThread.joinable(); }
  void Cancel() { FCancelled.store(true); }

  // Appends what was found so far to Out and the folders that could not be listed to
  // Errors; true when the search is over and everything it found has been taken.
  bool Take(std::vector<QString>& Out, std::vector<std::pair<QString, QString>>& Errors) {
    std::lock_guard Guard(FLock);
    for (QString& P : FFound) Out.push_back(std::move(P));
    FFound.clear();
    for (auto& E : FErrors) Errors.push_back(std::move(E));
    FErrors.clear();
    return FFinished;
  }
  bool Finished() {
    std::lock_guard Guard(FLock);
    return FFinished;
  }
  // Blocks until something new was found or the search is over.
  void WaitForResults() {
    std::unique_lock Guard(FLock);
    FReady.wait(Guard, [this] { return FFinished || !FFound.empty(); });
  }

 private:
  void Run() {
    TFolderSearcher Searcher(PathToNativeString(FFolder), [this](const std::string& Folder, const std::string& Reason) {
      std::lock_guard Guard(FLock);
      FErrors.emplace_back(PathFromNative(Folder), QString::fromStdString(Reason));
    });
    std::vector<QString> Batch;
    std::string Path;
    const auto Hand = [&](bool Last) {
      std::lock_guard Guard(FLock);
      for (QString& P : Batch) FFound.push_back(std::move(P));
      Batch.clear();
      FFinished = Last;
      FReady.notify_all();
    };
    while (!FCancelled.load() && Searcher.Next(Path)) {
      Batch.push_back(PathFromNative(Path));
      if (Batch.size() >= 256) Hand(false);
    }
    Hand(true);
  }

  QString FFolder;
  std::thread FThread;
  std::atomic<bool> FCancelled{false};
  std::mutex FLock;
  std::condition_variable FReady;
  std::vector<QString> FFound;
  std::vector<std::pair<QString, QString>> FErrors;
  bool FFinished = false;
};

TPathAdder::TPathAdder(TPushHandler Push, TSliceHandler SliceDone)
    : FPush(std::move(Push)), FSliceDone(std::move(SliceDone)) {
  FTimer.setSingleShot(true);
  QObject::connect(&FTimer, &QTimer::timeout, [this] { TimerFired(); });
}

TPathAdder::~TPathAdder() {
  FTimer.stop();
  FPending.clear();  // each search ends and is waited for
  FCancelled.clear();
}

void TPathAdder::AddFile(const QString& Path) {
  if (FPending.empty()) {
    FPush(Path);
    return;
  }
  FPending.push_back({Path, nullptr});
}

void TPathAdder::AddFolder(const QString& Path) {
  FPending.push_back({QString(), std::make_unique<TFolderSearch>(Path)});
  if (FPending.size() == 1) FPending.front().Folder->Start();
  Schedule();
}

void TPathAdder::Cancel() {
  for (TItem& Item : FPending)
    if (Item.Folder && Item.Folder->Started()) {
      Item.Folder->Cancel();
      FCancelled.push_back(std::move(Item.Folder));  // its thread ends within one folder listing
    }
  FPending.clear();
  FTaken.clear();
  FTakenPos = 0;
  ReapFinishedSearches();
  if (FCancelled.empty()) FTimer.stop();
}

void TPathAdder::ReapFinishedSearches() {
  std::erase_if(FCancelled, [](const std::unique_ptr<TFolderSearch>& S) { return S->Finished(); });
}

void TPathAdder::Schedule(int DelayMs) {
  if ((!FPending.empty() || !FCancelled.empty()) && !FTimer.isActive()) FTimer.start(DelayMs);
}

bool TPathAdder::RunSlice(std::chrono::milliseconds Budget) {
  QElapsedTimer Clock;
  Clock.start();
  bool Pushed = false;
  int SinceCheck = 0;
  while (!FPending.empty()) {
    TItem& Item = FPending.front();
    if (!Item.Folder) {
      const QString Path = std::move(Item.File);
      FPending.pop_front();
      FPush(Path);
      Pushed = true;
    } else {
      if (FTakenPos == FTaken.size()) {
        FTaken.clear();
        FTakenPos = 0;
        Item.Folder->Start();
        std::vector<std::pair<QString, QString>> Errors;
        const bool Over = Item.Folder->Take(FTaken, Errors);
        if (FFolderError)
          for (const auto& [Folder, Reason] : Errors) FFolderError(Folder, Reason);
        if (FTaken.empty()) {
          if (!Over) break;  // the search has nothing new yet
          FPending.pop_front();
          if (!FPending.empty() && FPending.front().Folder) FPending.front().Folder->Start();
          continue;
        }
      }
      FPush(FTaken[FTakenPos++]);
      Pushed = true;
    }
    // The clock is read every few files: reading it costs about as much as a push.
    if (++SinceCheck >= 32) {
      SinceCheck = 0;
      if (Clock.elapsed() >= Budget.count()) break;
    }
  }
  if (Pushed && FSliceDone) FSliceDone();
  ReapFinishedSearches();
  return !FPending.empty();
}

void TPathAdder::Flush() {
  FTimer.stop();
  while (RunSlice(std::chrono::milliseconds(1000))) {
    TItem& Item = FPending.front();
    if (Item.Folder && FTakenPos == FTaken.size()) Item.Folder->WaitForResults();
  }
}

void TPathAdder::TimerFired() {
  const bool Left = RunSlice(SliceBudget);
  // Waiting for a search that has nothing new yet: look again shortly rather than spin.
  const bool Waiting = Left && FPending.front().Folder && FTakenPos == FTaken.size();
  if (Left)
    Schedule(Waiting ? 2 : 0);
  else if (!FCancelled.empty())
    Schedule(20);
}
