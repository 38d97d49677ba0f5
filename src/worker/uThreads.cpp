/*
 * Runs a background thread that takes paths from a locked queue, hashes each file block by block
 * and reports to a target object through Qt's event queue. The thread's loop pauses, drains the
 * queue and announces busy or idle as that state changes. For each file it posts a started event,
 * the properties, progress percentages and finally the digests or an error text. Requests to skip
 * or to end are flags tested between blocks, so the block in hand is completed first. The target
 * pointer has its own lock, shared by posting and by changing the target.
 */
#include "uThreads.h"

#include "uExceptions.h"
#include "uStreams.h"

#include <QCoreApplication>
#include <chrono>

void RegisterThreadStrings() { RegisterResourceStrings({&sthreadqueuesnotassigned}); }

// --- TWorkerEvent -----------------------------------------------------------------

QEvent::Type TWorkerEvent::EventType() {
  // Registered once, on first use. Qt treats the number as a hint and returns another if it is
  // taken, so compare events with EventType() and not with the constant.
  static const auto Type = static_cast<QEvent::Type>(QEvent::registerEventType(QEvent::User + 10));
  return Type;
}

TWorkerEvent::TWorkerEvent(WorkerNotification Kind, std::int64_t Value)
    : QEvent(EventType()), FKind(Kind), FValue(Value) {}
TWorkerEvent::TWorkerEvent(WorkerNotification Kind, std::unique_ptr<TStringObject> Text)
    : QEvent(EventType()), FKind(Kind), FText(std::move(Text)) {}
// Members are initialised in declaration order, so FRecord must be declared before FOwnedRecord:
// the move leaves OwnedRecord null.
TWorkerEvent::TWorkerEvent(WorkerNotification Kind, std::unique_ptr<THashFile> OwnedRecord)
    : QEvent(EventType()), FKind(Kind), FRecord(OwnedRecord.get()), FOwnedRecord(std::move(OwnedRecord)) {}
TWorkerEvent::TWorkerEvent(WorkerNotification Kind, THashFile* Record)
    : QEvent(EventType()), FKind(Kind), FRecord(Record) {}
TWorkerEvent::~TWorkerEvent() = default;

const QString& TWorkerEvent::Text() const {
  // Gives events without a text something that outlives the call, since a reference is returned.
  static const QString Empty;
  return FText ? FText->Text : Empty;
}

// --- TFileQueue -------------------------------------------------------------------

void TFileQueue::Push(const QString& Path) {
  QMutexLocker Guard(&Lock);
  Queue.Push(Path);
}

// Testing for a path and taking it happen under one lock, so a caller needs no Count first.
bool TFileQueue::Pop(QString& Path) {
  QMutexLocker Guard(&Lock);
  return Queue.Pop(Path);
}

void TFileQueue::Clear() {
  QMutexLocker Guard(&Lock);
  Queue.Clear();
}

int TFileQueue::Count() const {
  QMutexLocker Guard(&Lock);
  return Queue.Count();
}

// --- TDigestorThread --------------------------------------------------------------

TDigestorThread::TDigestorThread() = default;

TDigestorThread::~TDigestorThread() {
  // The run must be over before the members it uses are destroyed.
  RequestTerminate();
  wait();
}

void TDigestorThread::SetWindowHandle(QObject* Target) {
  std::lock_guard Guard(TargetLock);
  FTarget = Target;
}

void TDigestorThread::RequestTerminate() {
  // Set before PauseLock is taken, so a Pause that has tested its condition but is not yet asleep
  // still gets the wake.
  requestInterruption();
  std::lock_guard Guard(PauseLock);
  PauseWake.notify_all();
}

void TDigestorThread::Pause() {
  std::unique_lock Guard(PauseLock);
  PauseWake.wait_for(Guard, std::chrono::milliseconds(200), [this] { return Terminated(); });
}

// Returns null once Qt's queue owns the event; without a target the event comes back, so the
// caller can recover what it carries.
std::unique_ptr<TWorkerEvent> TDigestorThread::Post(std::unique_ptr<TWorkerEvent> Event) {
  // Held while posting, so that a target cleared by Detach never receives another event.
  std::lock_guard Guard(TargetLock);
  if (!FTarget) return Event;
  QCoreApplication::postEvent(FTarget, Event.release());
  return nullptr;
}

void TDigestorThread::Notify(WorkerNotification Kind, std::int64_t Value) {
  Post(std::make_unique<TWorkerEvent>(Kind, Value));
}

void TDigestorThread::NotifyText(WorkerNotification Kind, const QString& Text) {
  Post(std::make_unique<TWorkerEvent>(Kind, std::make_unique<TStringObject>(Text)));
}

void TDigestorThread::run() {
  Notify(wnThreadStarted, 0);
  if (!FQueue) {
    NotifyText(wnError, ResStr(sthreadqueuesnotassigned));
    return;
  }
  while (!Terminated()) {
    // Push wakes no one, so a path queued while the thread is idle can wait up to 200 ms here.
    Pause();
    QString Path;
    while (!Terminated() && FQueue->Pop(Path)) {
      SetActive(true, Path);
      HashFile(Path);
    }
    if (!Terminated()) SetActive(false, QString());
  }
}

void TDigestorThread::SetActive(bool Value, const QString& FileName) {
  if (FActive.load() != Value) {
    FActive.store(Value);
    Notify(Value ? wnBusy : wnIdle, 0);
  }
  // Must run before CurrentFile is replaced, as the skip concerns the previous file. The exchange
  // also clears the flag for the next one; a skip requested while idle finds no name and is
  // dropped silently.
  if (FSkipRequested.exchange(false) && !CurrentFile.isEmpty()) NotifyText(wnFileCancelled, CurrentFile);
  CurrentFile = Value ? FileName : QString();
}

void TDigestorThread::HashFile(const QString& Path) {
  auto Owned = std::make_unique<THashFile>(Path);
  THashFile* Record = Owned.get();
  Record->SetHashListBusy(true);
  // Handed over: the log owns the record from here. Without a target it stays with us.
  std::unique_ptr<THashFile> Kept;
  if (auto Back = Post(std::make_unique<TWorkerEvent>(wnFileStarted, std::move(Owned)))) Kept = Back->TakeRecord();
  try {
    Record->ReadProperties();
    Post(std::make_unique<TWorkerEvent>(wnFileProperties, Record));
    {
      TFileStream Stream(Path, TFileStream::fmOpenRead);
      HashStream(Stream);
    }
    // HashStream leaves the digests unfinished when stopped, so they are not fetched then.
    if (!Terminated() && !FSkipRequested.load()) {
      DigestorList.GetDigests(Record->HashList);
      Record->SetHashListBusy(false);
      Post(std::make_unique<TWorkerEvent>(wnFileHashed, Record));
    }
  } catch (const std::exception& E) {
    // A failure to open or read ends this file alone; the loop in run goes on with the next path.
    ReportError(ExceptionReportText(E));
  } catch (...) {
    ReportError(QStringLiteral("[Exception] ?"));
  }
  Record->SetHashListBusy(false);
}

void TDigestorThread::HashStream(TStream& Stream) {
  Notify(wnProgress, 0);
  DigestorList.Init(HashTypes());  // read once: a change applies from the next file on
  std::int64_t Remaining = Stream.Size() - Stream.Position();
  // An empty stream skips the loop and goes straight to Final, with progress 0 and then 100.
  if (Remaining > 0) {
    const std::int64_t Total = Remaining;
    const std::int64_t Size = std::min<std::int64_t>(BufferSize, Remaining);
    const auto Buffer = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(Size));
    while (!Terminated() && !FSkipRequested.load() && Remaining > 0) {
      const std::int64_t N = std::min(Size, Remaining);
      Stream.ReadBuffer(Buffer.get(), N);
      DigestorList.Update(Buffer.get(), static_cast<std::uint32_t>(N));
      Remaining -= N;
      FTotalBytes.fetch_add(N, std::memory_order_relaxed);
      // Truncated to a whole percentage: 200,000 of 300,000 bytes gives 66.
      Notify(wnProgress, static_cast<std::int64_t>(static_cast<double>(Total - Remaining) / static_cast<double>(Total) * 100.0));
    }
  }
  if (!Terminated() && !FSkipRequested.load()) {
    DigestorList.Final();
    Notify(wnProgress, 100);
  }
}

void TDigestorThread::ReportError(const QString& Text) { NotifyText(wnError, Text); }
