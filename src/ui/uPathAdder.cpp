#include "uPathAdder.h"

#include "uFolderSearch.h"

#include <QElapsedTimer>

TPathAdder::TPathAdder(TPushHandler Push, TSliceHandler SliceDone)
    : FPush(std::move(Push)), FSliceDone(std::move(SliceDone)) {
  FTimer.setSingleShot(true);
  FTimer.setInterval(0);
  QObject::connect(&FTimer, &QTimer::timeout, [this] { TimerFired(); });
}

TPathAdder::~TPathAdder() = default;

void TPathAdder::AddFile(const QString& Path) {
  if (FPending.empty()) {
    FPush(Path);
    return;
  }
  FPending.push_back({Path, nullptr});
}

void TPathAdder::AddFolder(const QString& Path) {
  FPending.push_back({QString(), std::make_unique<TFolderSearcher>(Path)});
  Schedule();
}

void TPathAdder::Cancel() {
  FPending.clear();
  FTimer.stop();
}

void TPathAdder::Schedule() {
  if (!FPending.empty() && !FTimer.isActive()) FTimer.start();
}

bool TPathAdder::RunSlice(std::chrono::milliseconds Budget) {
  QElapsedTimer Clock;
  Clock.start();
  bool Pushed = false;
  int SinceCheck = 0;
  QString Path;
  while (!FPending.empty()) {
    TItem& Item = FPending.front();
    if (!Item.Folder) {
      Path = std::move(Item.File);
      FPending.pop_front();
      FPush(Path);
      Pushed = true;
    } else if (Item.Folder->Next(Path)) {
      FPush(Path);
      Pushed = true;
    } else {
      FPending.pop_front();
    }
    // The clock is read every few files: reading it costs about as much as a push.
    if (++SinceCheck >= 32) {
      SinceCheck = 0;
      if (Clock.elapsed() >= Budget.count()) break;
    }
  }
  if (Pushed && FSliceDone) FSliceDone();
  return !FPending.empty();
}

void TPathAdder::Flush() {
  while (RunSlice(std::chrono::milliseconds(1000))) {
  }
  FTimer.stop();
}

void TPathAdder::TimerFired() {
  if (RunSlice(SliceBudget)) Schedule();
}
