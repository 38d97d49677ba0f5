// A notification target for tests: records every notification the worker posts, in
// order, and keeps a log of records filled from the values posted, as a receiver would.
#pragma once

#include "hash_worker.h"
#include "native_compare.h"

#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

struct RecordedNotification {
  WorkerNotification Kind;
  std::int64_t Value = 0;
  QString Text;                  // error text, started or cancelled path (decoded as a carried name)
  HashedFile* Record = nullptr;  // the logged record of the file it is about, from wnFileStarted on
};

class WorkerRecorder final : public QObject, public NoticeReceiver {
 public:
  std::vector<RecordedNotification> Seen;
  HashFileList Log;
  int Wakes = 0;  // wake events received
  // The worker whose notifications are taken when it wakes the recorder.
  void Attach(HashWorker& Worker);
  // Called for each notification as it arrives, on the main thread.
  std::function<void(const RecordedNotification&)> OnNotification;

  // Runs the event loop until Done() holds or the time is up; false on time-out.
  bool RunUntil(const std::function<bool()>& Done, int TimeoutMs = 20000);
  int CountOf(WorkerNotification Kind) const;
  std::vector<std::int64_t> Progress(const HashedFile* Record) const;
  // The kinds seen, as a compact text such as "0 7 2 4 5 5 3 8".
  QString Kinds() const;

  // The worker's thread: posts one wake event to this object, as the window's side does.
  void NoticesWaiting() override;
  static QEvent::Type WakeEventType();

 protected:
  bool event(QEvent* E) override;

 private:
  HashWorker* worker_ = nullptr;
  HashedFile* current_ = nullptr;
};

// The system's bytes of a path the tests carry in a QString (path_codec.h), for the queue.
std::string Native(const QString& Path);
std::vector<std::string> Native(const QStringList& Paths);
// Runs the event loop until Done() holds or the time is up; false on time-out.
bool RunEventsUntil(const std::function<bool()>& Done, int TimeoutMs = 20000);
// Writes Size bytes of a repeating pattern (or zeros) to a new file.
void WriteFile(const QString& Path, qint64 Size, char Fill = 'x');
void WriteFile(const QString& Path, const QByteArray& Content);
// The digest of Type over Content, computed in one piece.
QString DigestOf(HashType Type, const QByteArray& Content);
// A sparse file of Size bytes (reads as zeros, costs no disk).
void MakeSparseFile(const QString& Path, qint64 Size);
