// Which running copy of the program this is, among those sharing one settings folder:
// copies that share it also share the remembered window placement and would open exactly
// on top of each other. Each copy holds a lock file "<key>-<slot>.lock" in a folder for
// the session's runtime files; the first free slot is this copy's. A copy that ended
// without cleaning up leaves a stale lock, which QLockFile recognises by its process id.
#pragma once

#include <QString>
#include <memory>

class QLockFile;

class InstanceSlot {
 public:
  // Takes the lowest free slot below MaxSlots for Key in Folder; Slot() is 0 when no lock
  // could be taken at all (folder not writable), as for a single copy.
  InstanceSlot(const QString& folder, const QString& key, int max_slots = 32);
  ~InstanceSlot();
  InstanceSlot(const InstanceSlot&) = delete;
  InstanceSlot& operator=(const InstanceSlot&) = delete;

  int Slot() const { return slot_; }

 private:
  std::unique_ptr<QLockFile> lock_;
  int slot_ = 0;
};

// The slot of this process for its settings folder, taken at the first call and held
// until the process ends; the lock lives in the user's runtime folder.
int ThisInstanceSlot(const QString& settings_folder);
