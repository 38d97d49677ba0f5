// The main window's plain logic without a window: the messages list, the time-sliced
// folder queueing, the compare modes and the speed meter.
#include "compare_modes.h"
#include "hash_list.h"
#include "message_list.h"
#include "path_adder.h"
#include "path_codec.h"
#include "speed_meter.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

// --- messages list ------------------------------------------------------------------

TEST(MessageList, StampsCountsAndStateFollowTheWorstKind) {
  MessageList L;
  EXPECT_EQ(L.MessageState(), 0);
  L.AddMessageLine(QStringLiteral("plain"));  // continues a message; never counted
  EXPECT_EQ(L.MessageState(), 0);
  L.AddMessage(mkInfo, QStringLiteral("info"), QTime(9, 5, 7));
  EXPECT_EQ(L.MessageState(), 1);
  L.AddMessage(mkError, QStringLiteral("An error has occurred."), QTime(23, 59, 1));
  L.AddMessage(mkWarning, QStringLiteral("File cancelled"), QTime(0, 0, 0));
  EXPECT_EQ(L.MessageState(), 3);  // an error outweighs a later warning
  EXPECT_EQ(L.MessageCount(mkInfo), 1);
  EXPECT_EQ(L.MessageCount(mkWarning), 1);
  EXPECT_EQ(L.MessageCount(mkError), 1);
  EXPECT_EQ(L.MessageCount(mkPlain), 0);
  EXPECT_EQ(L.Line(1).text, QStringLiteral("[09:05:07] info"));
  EXPECT_EQ(L.Line(2).text, QStringLiteral("[23:59:01] An error has occurred."));
  EXPECT_EQ(L.Line(2).kind, mkError);
  EXPECT_EQ(L.CopyText(), QStringLiteral("plain\r\n[09:05:07] info\r\n[23:59:01] An error has occurred.\r\n"
                                         "[00:00:00] File cancelled\r\n"));
  L.Clear();
  EXPECT_EQ(L.Count(), 0);
  EXPECT_EQ(L.MessageState(), 0);
  EXPECT_EQ(L.MessageCount(mkError), 0);
  EXPECT_EQ(L.CopyText(), QString());
}

TEST(MessageList, WarningsAndErrorsHaveTheirOwnBackgrounds) {
  const QColor Normal(Qt::white);
  EXPECT_EQ(MessageList::Background(mkPlain, Normal), Normal);
  EXPECT_EQ(MessageList::Background(mkInfo, Normal), Normal);
  EXPECT_EQ(MessageList::Background(mkWarning, Normal), QColor(255, 223, 102));
  EXPECT_EQ(MessageList::Background(mkError, Normal), QColor(255, 154, 154));
}

// --- folder queueing in slices --------------------------------------------------------

class PathAdderTest : public ::testing::Test {
 protected:
  QString Make(const QString& Name) {
    const QString Path = Folder.filePath(Name);
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile F(Path);
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    return Path;
  }
  // Runs slices without budget, and without the event loop (so the adder's own slices do
  // not run), until the search has delivered something.
  bool SliceUntilSomethingIsPushed() {
    for (int I = 0; I < 5000 && Pushed.isEmpty(); ++I) {
      Adder.RunSlice(std::chrono::milliseconds(0));
      if (Pushed.isEmpty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !Pushed.isEmpty();
  }
  QTemporaryDir Folder;
  QStringList Pushed;
  int Slices = 0;
  PathAdder Adder{[this](const QString& P) { Pushed << P; }, [this] { ++Slices; }};
};

TEST_F(PathAdderTest, AFileGoesStraightThroughWhileNothingWaits) {
  Adder.AddFile(QStringLiteral("/a"));
  EXPECT_EQ(Pushed, QStringList{QStringLiteral("/a")});
  EXPECT_FALSE(Adder.Busy());
}

TEST_F(PathAdderTest, FilesAddedBehindAFolderWaitForItsFilesAndKeepTheirOrder) {
  for (int I = 0; I < 300; ++I) Make(QStringLiteral("tree/f%1").arg(I));
  Make(QStringLiteral("tree/sub/deep"));
  Adder.AddFolder(Folder.filePath(QStringLiteral("tree")));
  Adder.AddFile(QStringLiteral("/after-folder"));
  EXPECT_TRUE(Adder.Busy());
  EXPECT_TRUE(Pushed.isEmpty());  // the folder is searched in later slices

  // A slice without budget still makes progress once the search has found something,
  // but stops after a few files.
  ASSERT_TRUE(SliceUntilSomethingIsPushed());
  EXPECT_LE(Pushed.size(), 32);
  EXPECT_EQ(Slices, 1);

  ASSERT_TRUE(QTest::qWaitFor([&] { return !Adder.Busy(); }, 5000));  // the event loop runs the rest
  ASSERT_EQ(Pushed.size(), 302);
  EXPECT_EQ(Pushed[300], Folder.filePath(QStringLiteral("tree/sub/deep")));  // sub-folders after the files
  EXPECT_EQ(Pushed[301], QStringLiteral("/after-folder"));
}

TEST_F(PathAdderTest, CancelDropsWhatWaitsAndKeepsWhatWasPushed) {
  for (int I = 0; I < 100; ++I) Make(QStringLiteral("tree/f%1").arg(I));
  Adder.AddFolder(Folder.filePath(QStringLiteral("tree")));
  Adder.AddFile(QStringLiteral("/later"));
  ASSERT_TRUE(SliceUntilSomethingIsPushed());
  const auto Before = Pushed.size();
  EXPECT_LT(Before, 100);
  Adder.Cancel();
  EXPECT_FALSE(Adder.Busy());
  QTest::qWait(20);
  EXPECT_EQ(Pushed.size(), Before);
  Adder.AddFile(QStringLiteral("/next"));  // nothing waits any more
  EXPECT_EQ(Pushed.back(), QStringLiteral("/next"));
}

TEST_F(PathAdderTest, FoldersAreSearchedOneAfterTheOtherInTheOrderAdded) {
  for (int I = 0; I < 50; ++I) Make(QStringLiteral("one/f%1").arg(I));
  Make(QStringLiteral("two/only"));
  Adder.AddFolder(Folder.filePath(QStringLiteral("one")));
  Adder.AddFolder(Folder.filePath(QStringLiteral("two")));
  Adder.Flush();
  ASSERT_EQ(Pushed.size(), 51);
  EXPECT_EQ(Pushed.back(), Folder.filePath(QStringLiteral("two/only")));
  EXPECT_FALSE(Adder.Busy());
}

TEST_F(PathAdderTest, AnEmptyFolderAddsNothing) {
  QDir().mkpath(Folder.filePath(QStringLiteral("empty/inner")));
  Adder.AddFolder(Folder.filePath(QStringLiteral("empty")));
  Adder.Flush();
  EXPECT_TRUE(Pushed.isEmpty());
  EXPECT_EQ(Slices, 0);
}

TEST_F(PathAdderTest, AFolderThatCannotBeListedIsReportedWithItsReason) {
  QStringList Errors;
  Adder.SetFolderErrorHandler([&](const QString& F, const QString& R) { Errors << F + QStringLiteral(": ") + R; });
  const QString Long = Folder.filePath(QString(300, QLatin1Char('n')));
  Make(QStringLiteral("after/file"));
  Adder.AddFolder(Long);
  Adder.AddFolder(Folder.filePath(QStringLiteral("after")));
  Adder.Flush();
  EXPECT_EQ(Errors, QStringList{Long + QStringLiteral(": File name too long")});
  EXPECT_EQ(Pushed, QStringList{Folder.filePath(QStringLiteral("after/file"))});
}

// --- compare modes ----------------------------------------------------------------------

class CompareModesTest : public ::testing::Test {
 protected:
  HashedFile& Log(const char* Name) {
    auto Record = std::make_unique<HashedFile>(Name);
    HashedFile& R = *Record;
    FileLog.Add(std::move(Record));
    return R;
  }
  ComparisonModes::CompareFiles Recorder() {
    return [this](const HashedFile& A, const HashedFile& B) {
      Compared.push_back({PathFromNative(A.file_path), PathFromNative(B.file_path)});
      return Answer;
    };
  }
  HashFileList FileLog;
  ComparisonModes Modes;
  std::vector<std::pair<QString, QString>> Compared;
  bool Answer = true;
};

TEST_F(CompareModesTest, KeysOnlySwitchModesOn) {
  Modes.CheckKeys(true, false);
  EXPECT_TRUE(Modes.CompareToNext());
  Modes.CheckKeys(false, false);
  EXPECT_TRUE(Modes.CompareToNext());
  EXPECT_FALSE(Modes.CompareNextTwo());
  Modes.CheckKeys(false, true);
  EXPECT_TRUE(Modes.CompareNextTwo());
}

TEST_F(CompareModesTest, CompareToNextComparesWithThePreviousRecordAndEnds) {
  Log("A");
  Modes.SetCompareToNext(true);
  Answer = false;
  const auto R = Modes.Check(Log("B"), FileLog, Recorder());
  EXPECT_TRUE(R.compared);
  EXPECT_FALSE(R.matched);
  ASSERT_NE(R.previous, nullptr);
  EXPECT_EQ(PathFromNative(R.previous->file_path), QStringLiteral("A"));
  ASSERT_EQ(Compared.size(), 1u);
  EXPECT_EQ(Compared[0], std::make_pair(QStringLiteral("B"), QStringLiteral("A")));  // newer first
  EXPECT_FALSE(Modes.CompareToNext());
}

TEST_F(CompareModesTest, WithoutAPredecessorCompareToNextStaysOn) {
  Modes.SetCompareToNext(true);
  const auto R = Modes.Check(Log("A"), FileLog, Recorder());
  EXPECT_FALSE(R.compared);
  EXPECT_TRUE(Modes.CompareToNext());
}

TEST_F(CompareModesTest, BothModesIntoAnEmptyLogCompareTheSecondFileWithTheFirst) {
  int Changes = 0;
  Modes.on_change = [&] { ++Changes; };
  Modes.CheckKeys(true, true);
  EXPECT_FALSE(Modes.Check(Log("A"), FileLog, Recorder()).compared);
  EXPECT_TRUE(Modes.CompareToNext());
  EXPECT_FALSE(Modes.CompareNextTwo());
  EXPECT_TRUE(Modes.Check(Log("B"), FileLog, Recorder()).compared);
  ASSERT_EQ(Compared.size(), 1u);
  EXPECT_EQ(Compared[0], std::make_pair(QStringLiteral("B"), QStringLiteral("A")));
  EXPECT_FALSE(Modes.CompareToNext());
  EXPECT_FALSE(Modes.CompareNextTwo());
  EXPECT_GT(Changes, 0);
}

// --- speed meter ------------------------------------------------------------------------

TEST(SpeedMeter, BytesSinceTheLastSampleOverTheTimeBetween) {
  SpeedMeter M;
  M.Reset(10.0, 0);
  EXPECT_EQ(M.Sample(11.0, 100000000), 100000000);  // the first sample counts from the reset
  EXPECT_EQ(M.Sample(11.5, 100000001), 2);          // one byte in half a second
  EXPECT_EQ(M.Sample(12.5, 100000001), 0);          // nothing read: the panel empties
  EXPECT_EQ(M.Sample(12.5, 100000500), 0);          // no time passed
  EXPECT_EQ(M.Sample(10.5, 100000502), 1);          // a clock going back counts its distance
}

// The worker's count only grows: a reset in the middle of a run measures from the bytes
// read by then, never shows everything read so far as the speed of one second.
TEST(SpeedMeter, ResetKeepsTheBytesReadSoFar) {
  SpeedMeter M;
  M.Reset(0.0, 0);
  EXPECT_EQ(M.Sample(1.0, 5000000), 5000000);
  M.Reset(30.0, 9000000);
  EXPECT_EQ(M.Sample(31.0, 9001000), 1000);
  M.Reset(40.0, 9001000);
  EXPECT_EQ(M.Sample(41.0, 9001000), 0);
}
