/*
 * Records what the controller reports and checks the protocol on the way: notices arrive inside a
 * slice, a record keeps one file number from wnFileStarted to FileDone, and a file is done once.
 */
#include "controller_recorder.h"

#include <gtest/gtest.h>
#include <QStringList>

void ControllerRecorder::NotificationsStarting() {
  // A depth, not a flag, because slices may nest.
  ++SliceDepth;
  ++Slices;
}

void ControllerRecorder::NotificationsHandled() {
  EXPECT_GT(SliceDepth, 0);
  --SliceDepth;
}

void ControllerRecorder::HandleWorkerNotification(const WorkerNotice& Notice, HashedFile* Record) {
  EXPECT_GT(SliceDepth, 0) << "notifications come inside a slice";
  if (Notice.kind == wnFileStarted) {
    EXPECT_NE(Record, nullptr);
    if (Record) {
      EXPECT_EQ(Record->file_path, Notice.text);
      numbers_[Record] = Notice.file_number;
    }
  }
  if (Record) {
    // An unregistered record reads as 0 here, since operator[] adds it.
    EXPECT_EQ(numbers_[Record], Notice.file_number) << "a record only hears of its own file";
  }
  Seen.push_back(
      {Notice.kind, Notice.value, PathFromNative(Notice.text), Notice.file_number, Record, Notice.hash_list});
  // The callback gets a reference into Seen, which recording another notice may invalidate.
  if (OnNotification) OnNotification(Seen.back());
}

void ControllerRecorder::FileDone(HashedFile& Record, std::uint64_t FileNumber) {
  const auto Number = numbers_.find(&Record);
  ASSERT_NE(Number, numbers_.end());
  EXPECT_EQ(Number->second, FileNumber);
  for (const DoneFile& D : Done) EXPECT_NE(D.FileNumber, Number->second) << "done twice";
  Done.push_back({PathFromNative(Record.file_path), Number->second, Record.hash_list, Record.properties});
  numbers_.erase(Number);  // the address may be reused by a later record
}

int ControllerRecorder::CountOf(WorkerNotification Kind) const {
  int N = 0;
  for (const auto& S : Seen) N += S.Kind == Kind;
  return N;
}

QString ControllerRecorder::Kinds() const {
  QStringList K;
  // The text holds the enumerators' numeric values, so it changes with them.
  for (const auto& S : Seen) K << QString::number(S.Kind);
  return K.join(QLatin1Char(' '));
}
