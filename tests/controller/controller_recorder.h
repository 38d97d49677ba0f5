// A listener for the controller tests: records every notification with the record it came
// with, every file done, and the slices, as a window or the command line would see them.
// The routines for files and the event loop are the worker tests'.
#pragma once

#include "hash_controller.h"
#include "worker_recorder.h"

#include <QString>
#include <functional>
#include <map>
#include <vector>

struct SeenNotice {
  WorkerNotification Kind;
  std::int64_t Value = 0;
  QString Text;
  std::uint64_t FileNumber = 0;
  HashedFile* Record = nullptr;
  DigestList HashList;
};

struct DoneFile {
  QString Path;
  std::uint64_t FileNumber = 0;
  DigestList HashList;
  FileProperties Properties;
};

class ControllerRecorder final : public HashControllerListener {
 public:
  std::vector<SeenNotice> Seen;
  std::vector<DoneFile> Done;
  int Slices = 0;
  // A listener that clears the log or runs the event loop sees a slice inside its own.
  int SliceDepth = 0;
  // Called for each notification after it was recorded.
  std::function<void(const SeenNotice&)> OnNotification;

  void NotificationsStarting() override;
  void HandleWorkerNotification(const WorkerNotice& Notice, HashedFile* Record) override;
  void FileDone(HashedFile& Record, std::uint64_t FileNumber) override;
  void NotificationsHandled() override;

  int CountOf(WorkerNotification Kind) const;
  // The kinds seen, as a compact text such as "0 7 2 4 5 5 3 8".
  QString Kinds() const;

 private:
  std::map<const HashedFile*, std::uint64_t> numbers_;  // record -> file number, while alive
};

// Runs the event loop until Done() holds or the time is up; false on time-out.
inline bool RunUntil(const std::function<bool()>& Done, int TimeoutMs = 20000) {
  return RunEventsUntil(Done, TimeoutMs);
}
