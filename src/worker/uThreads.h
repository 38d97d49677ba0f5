// The hashing worker: the thread-safe queue of paths, and the background thread that
// reads each file once and feeds every block to all selected digestors, announcing
// every stage to its notification target through posted events.
#pragma once

#include "uDigestor.h"
#include "uHashList.h"
#include "uResourceStrings.h"
#include "uStringQueue.h"

#include <QEvent>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

class TStream;

DIGESTOR_RESOURCESTRING(sthreadqueuesnotassigned, "uThreads", "Thread queues are not assigned");

enum WorkerNotification : int {
  wnThreadStarted = 0,
  wnError = 1,           // TStringObject with the error text; the receiver takes it
  wnFileStarted = 2,     // the new THashFile; the receiver takes ownership (into the log)
  wnFileHashed = 3,      // the same THashFile, HashList now filled
  wnFileProperties = 4,  // the same THashFile, Properties now read
  wnProgress = 5,        // percentage 0 to 100
  wnFileCancelled = 6,   // TStringObject with the cancelled path; the receiver takes it
  wnBusy = 7,
  wnIdle = 8,
};

// The posted form of a notification. Whatever payload the receiver does not take is
// freed with the event. Receivers that are destroyed while events are still queued must
// let the worker end first, because a record handed over with wnFileStarted is still
// written by the worker until its file is done.
class TWorkerEvent final : public QEvent {
 public:
  static QEvent::Type EventType();

  TWorkerEvent(WorkerNotification Kind, std::int64_t Value);
  TWorkerEvent(WorkerNotification Kind, std::unique_ptr<TStringObject> Text);
  TWorkerEvent(WorkerNotification Kind, std::unique_ptr<THashFile> OwnedRecord);
  TWorkerEvent(WorkerNotification Kind, THashFile* Record);
  ~TWorkerEvent() override;

  WorkerNotification Kind() const { return FKind; }
  std::int64_t Value() const { return FValue; }
  THashFile* Record() const { return FRecord; }
  const QString& Text() const;
  std::unique_ptr<TStringObject> TakeText() { return std::move(FText); }
  // wnFileStarted: the record, now owned by the caller.
  std::unique_ptr<THashFile> TakeRecord() { return std::move(FOwnedRecord); }

 private:
  WorkerNotification FKind;
  std::int64_t FValue = 0;
  THashFile* FRecord = nullptr;
  std::unique_ptr<THashFile> FOwnedRecord;
  std::unique_ptr<TStringObject> FText;
};

class TFileQueue {
 public:
  void Push(const QString& Path);
  bool Pop(QString& Path);
  void Clear();
  int Count() const;

 private:
  mutable QMutex Lock;
  TStringQueue Queue;
};

class TDigestorThread final : public QThread {
 public:
  TDigestorThread();
  ~TDigestorThread() override;  // asks the run to end and waits for it

  // Set before start.
  void SetQueue(TFileQueue* Queue) { FQueue = Queue; }
  void SetWindowHandle(QObject* Target);
  // Clears the notification target: nothing is posted from now on.
  void Detach() { SetWindowHandle(nullptr); }

  // The types computed from the next file on.
  void SetHashTypes(THashTypes Types) { FHashTypes.store(Types.Mask(), std::memory_order_relaxed); }
  THashTypes HashTypes() const { return THashTypes::FromMask(FHashTypes.load(std::memory_order_relaxed)); }
  void RequestSkip() { FSkipRequested.store(true); }
  bool Active() const { return FActive.load(); }
  std::int64_t TotalBytes() const { return FTotalBytes.load(std::memory_order_relaxed); }
  // Ends the run within one block read or one pause.
  void RequestTerminate();

  std::uint32_t BufferSize = 262144;

 protected:
  void run() override;  // Execute

 private:
  bool Terminated() const { return isInterruptionRequested(); }
  void SetActive(bool Value, const QString& FileName);
  void HashFile(const QString& Path);
  void HashStream(TStream& Stream);
  void ReportError(const QString& Text);
  void Notify(WorkerNotification Kind, std::int64_t Value);
  void NotifyText(WorkerNotification Kind, const QString& Text);
  // Posts the event if there is a target; otherwise hands it back, payload and all.
  std::unique_ptr<TWorkerEvent> Post(std::unique_ptr<TWorkerEvent> Event);
  void Pause();

  TDigestorList DigestorList;
  std::atomic<std::uint32_t> FHashTypes{0};
  TFileQueue* FQueue = nullptr;
  std::atomic<std::int64_t> FTotalBytes{0};
  std::atomic<bool> FSkipRequested{false};
  std::atomic<bool> FActive{false};
  QString CurrentFile;

  std::mutex TargetLock;
  QObject* FTarget = nullptr;
  std::mutex PauseLock;
  std::condition_variable PauseWake;
};

void RegisterThreadStrings();
