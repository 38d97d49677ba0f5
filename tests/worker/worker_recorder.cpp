/*
 * Gathers what a hash worker reports into lists that tests can check, and supplies the files and
 * digests to check against. A notice from the worker becomes a posted wake event; when the event
 * loop delivers it, the recorder takes the waiting notices, updates the current file's record and
 * appends to the history that the query methods scan. The event loop must therefore run for
 * anything to be recorded, and a worker must be attached first.
 */
#include "worker_recorder.h"

#include "digest_texts.h"
#include "digestor_text.h"
#include "path_codec.h"
#include "tsan_handover.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

void WorkerRecorder::Attach(HashWorker& Worker) {
  worker_ = &Worker;
  Worker.SetReceiver(this);
}

QEvent::Type WorkerRecorder::WakeEventType() {
  // Registered once: a fresh type on each call would never match the event already posted.
  static const auto Type = static_cast<QEvent::Type>(QEvent::registerEventType(QEvent::User + 11));
  return Type;
}

void WorkerRecorder::NoticesWaiting() {
  QEvent* Wake;
  {
    const SanitizerIgnoreScope Unwatched;  // the event carries no data (see qt_delivery.cpp)
    Wake = new QEvent(WakeEventType());
  }
  // The event queue takes ownership of the event and deletes it after delivery.
  QCoreApplication::postEvent(this, Wake);
}

bool WorkerRecorder::event(QEvent* E) {
  if (E->type() != WakeEventType()) return QObject::event(E);
  // Counts wakes, not notices: one wake may bring several or none.
  ++Wakes;
  WorkerNotices Notices;
  if (worker_) worker_->TakeNotices(Notices);
  for (WorkerNotice& W : Notices) {
    if (W.kind == wnFileStarted) {
      auto Record = std::make_unique<HashedFile>(W.text);
      // The pointer is taken before the move empties Record; Log then owns the object.
      current_ = Record.get();
      Log.Add(std::move(Record));
    }
    if (current_ && W.kind == wnFileProperties) current_->properties = W.properties;
    if (current_ && W.kind == wnFileHashed) current_->hash_list = W.hash_list;
    // A notice with file number 0 gets no record, even while current_ still points to the last
    // file.
    RecordedNotification N{W.kind, W.value, PathFromNative(W.text), W.file_number > 0 ? current_ : nullptr};
    Seen.push_back(N);
    if (OnNotification) OnNotification(N);
  }
  return true;
}

std::string Native(const QString& Path) { return PathToNativeString(Path); }

std::vector<std::string> Native(const QStringList& Paths) {
  std::vector<std::string> Result;
  for (const QString& Path : Paths) Result.push_back(PathToNativeString(Path));
  return Result;
}

bool WorkerRecorder::RunUntil(const std::function<bool()>& Done, int TimeoutMs) {
  return RunEventsUntil(Done, TimeoutMs);
}

bool RunEventsUntil(const std::function<bool()>& Done, int TimeoutMs) {
  QElapsedTimer Clock;
  Clock.start();
  while (!Done()) {
    // Checked only after Done() fails, so a condition met right at the deadline still counts.
    if (Clock.elapsed() > TimeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

int WorkerRecorder::CountOf(WorkerNotification Kind) const {
  int N = 0;
  for (const auto& S : Seen) N += S.Kind == Kind;
  return N;
}

std::vector<std::int64_t> WorkerRecorder::Progress(const HashedFile* Record) const {
  std::vector<std::int64_t> P;
  const HashedFile* Current = nullptr;
  for (const auto& S : Seen) {
    // Progress belongs to the file started last before it, whatever its own Record says.
    if (S.Kind == wnFileStarted) Current = S.Record;
    if (S.Kind == wnProgress && Current == Record) P.push_back(S.Value);
  }
  return P;
}

QString WorkerRecorder::Kinds() const {
  QStringList K;
  for (const auto& S : Seen) K << QString::number(S.Kind);
  return K.join(QLatin1Char(' '));
}

void WriteFile(const QString& Path, qint64 Size, char Fill) {
  QFile F(Path);
  // On failure this leaves only the helper; the calling test runs on.
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  const QByteArray Chunk(1 << 20, Fill);
  // For Size 1500000 it writes 1048576 bytes, then 451424; Left turns negative and the loop ends.
  for (qint64 Left = Size; Left > 0; Left -= Chunk.size())
    F.write(Chunk.constData(), std::min<qint64>(Left, Chunk.size()));
}

void WriteFile(const QString& Path, const QByteArray& Content) {
  QFile F(Path);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(Content);
}

QString DigestOf(HashType Type, const QByteArray& Content) {
  DigestorList L;
  L.Init({Type});
  L.UpdateText(TextOf(Content));
  L.Final();
  DigestList H;
  StoreDigests(L, H);
  return QString::fromStdString(H.GetDigest(Type));
}

void MakeSparseFile(const QString& Path, qint64 Size) {
  QFile F(Path);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  ASSERT_TRUE(F.resize(Size));
}
