// The check of one checksum file as the window runs it: a record decides a listed file
// only when it holds every digest the file needs, a cancelled record decides nothing, the
// likely type first and the other candidates only for a file that fails it, the batches
// the files are queued in, the reading off the caller's thread, the tally by file and why a
// file that could not be read failed.
#include "verify_run.h"

#include "checksum_algorithms.h"
#include "path_codec.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

class VerifyRunTest : public ::testing::Test {
 protected:
  QString Write(const QString& Name, const QByteArray& Content) {
    QFile F(Dir.filePath(Name));
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Content);
    return F.fileName();
  }
  static QString Sha256(const QByteArray& Data) {
    return QString::fromLatin1(QCryptographicHash::hash(Data, QCryptographicHash::Sha256).toHex());
  }
  QTemporaryDir Dir;
};

TEST_F(VerifyRunTest, ARecordDecidesAListedFileOnlyWithEveryDigestItNeeds) {
  const QString A = Write(QStringLiteral("a.bin"), "abc");
  const QString Sums =
      Write(QStringLiteral("x.sha256"), Sha256("abc").toLatin1() + "  a.bin\n" + QByteArray(64, '0') + "  b.bin\n");
  VerifyRun Run(Sums);
  ASSERT_FALSE(Run.Refused());
  EXPECT_EQ(Run.Types(), HashTypeSet({htSHA256}));
  EXPECT_EQ(Run.PathsToQueue(), QStringList({A, Dir.filePath(QStringLiteral("b.bin"))}));
  VerifyFileResult Result;

  HashedFile Earlier(PathToNativeString(A));  // hashed before the check, with other types
  Earlier.hash_list.SetDigest(htMD5, "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_FALSE(Run.TakeRecord(Earlier, {}, Result));
  HashedFile Cancelled(PathToNativeString(A));
  EXPECT_FALSE(Run.TakeRecord(Cancelled, {}, Result));
  EXPECT_TRUE(Run.Awaits(A));

  HashedFile Hashed(PathToNativeString(A));
  Hashed.hash_list.SetDigest(htSHA256, (Sha256("abc")).toStdString());
  ASSERT_TRUE(Run.TakeRecord(Hashed, {}, Result));
  EXPECT_EQ(Result.verdict, cvOK);
  EXPECT_EQ(Result.name, QStringLiteral("a.bin"));
  EXPECT_FALSE(Run.Awaits(A));
  EXPECT_FALSE(Run.TakeRecord(Hashed, {}, Result));  // decided once
  EXPECT_FALSE(Run.Complete());

  HashedFile Missing(PathToNativeString(Dir.filePath(QStringLiteral("b.bin"))));
  ASSERT_TRUE(Run.TakeRecord(Missing, QStringLiteral("Cannot open file"), Result));
  EXPECT_EQ(Result.verdict, cvMissing);
  EXPECT_EQ(Result.reason, QStringLiteral("No such file or directory"));
  EXPECT_TRUE(Run.Complete());
  const VerifyTally T = Run.Tally();
  EXPECT_EQ(T.ok, 1);
  EXPECT_EQ(T.missing, 1);
  EXPECT_FALSE(T.Passed());
  EXPECT_EQ(Run.SummaryText(), QStringLiteral("Verified 2 files: 1 OK, 0 failed, 1 missing"));
}

TEST_F(VerifyRunTest, AFileThatIsThereButCannotBeReadCountsAsFailed) {
  ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("sub")));
  const QString Readable = Write(QStringLiteral("r.bin"), "r");
  const struct {
    QString Path;
    bool Missing;
    const char* Reason;
  } Cases[] = {
      {Dir.filePath(QStringLiteral("none")), true, "No such file or directory"},
      {Dir.filePath(QStringLiteral("sub")), false, "Is a directory"},
      // It opens: the worker's text tells what failed, without its exception's name.
      {Readable, false, "Read error: Input/output error"},
  };
  for (const auto& C : Cases) {
    const ListedFailure F = DescribeListedFailure(C.Path, QStringLiteral("Read error: Input/output error"));
    EXPECT_EQ(F.missing, C.Missing) << qPrintable(C.Path);
    EXPECT_EQ(F.reason, QLatin1String(C.Reason)) << qPrintable(C.Path);
  }
  const QString Sums = Write(QStringLiteral("y.sfv"), "sub 12345678\n");
  VerifyRun Run(Sums);
  HashedFile Folder(PathToNativeString(Dir.filePath(QStringLiteral("sub"))));
  VerifyFileResult Result;
  ASSERT_TRUE(Run.TakeRecord(Folder, QStringLiteral("Cannot open"), Result));
  EXPECT_EQ(Result.verdict, cvUnreadable);
  EXPECT_EQ(Run.Tally().failed, 1);
  EXPECT_EQ(Run.SummaryText(), QStringLiteral("Verified 1 files: 0 OK, 1 failed, 0 missing"));
}

TEST_F(VerifyRunTest, AnAmbiguousDigestIsTriedWithItsLikelyTypeFirstAndTheOthersOnlyAfterAFailure) {
  const QString A = Write(QStringLiteral("a.bin"), "abc");
  const QString B = Write(QStringLiteral("b.bin"), "abc");
  const QByteArray Md5 = QCryptographicHash::hash("abc", QCryptographicHash::Md5).toHex();
  const QByteArray Md4 = QCryptographicHash::hash("abc", QCryptographicHash::Md4).toHex();
  // No tag, no telling name: 32 digits may be MD5, MD4, MD2, RIPEMD-128, ED2K or XXH128.
  const QString Sums = Write(QStringLiteral("list.txt"), Md5 + "  a.bin\n" + Md4 + "  b.bin\n");
  VerifyRun Run(Sums);
  ASSERT_FALSE(Run.Refused());
  EXPECT_EQ(Run.FirstTypes(0), HashTypeSet({htMD5}));
  EXPECT_EQ(Run.FirstTypes(1), HashTypeSet({htMD5}));
  VerifyFileResult Result;

  HashedFile FirstA(PathToNativeString(A));
  FirstA.hash_list.SetDigest(htMD5, (QString::fromLatin1(Md5)).toStdString());
  ASSERT_TRUE(Run.TakeRecord(FirstA, {}, Result));
  EXPECT_EQ(Result.verdict, cvOK);

  HashedFile FirstB(PathToNativeString(B));
  FirstB.hash_list.SetDigest(htMD5,
                             (QString::fromLatin1(Md5)).toStdString());  // the MD5 of "abc" is not the listed MD4
  ASSERT_TRUE(Run.TakeRecord(FirstB, {}, Result));
  EXPECT_EQ(Result.verdict, cvPending);
  const HashTypeSet Others = HashTypeSet::FromMask(HashTypesOfDigestLength(32).Mask() & ~HashTypeSet{htMD5}.Mask());
  EXPECT_EQ(Result.retry_types, Others);
  EXPECT_TRUE(Run.Awaits(B));
  // The second reading must hold the other candidates: the first record again does not do.
  EXPECT_FALSE(Run.TakeRecord(FirstB, {}, Result));

  HashedFile SecondB(PathToNativeString(B));
  ForEachHashType([&](HashType T) {
    if (Others.Contains(T)) SecondB.hash_list.SetDigest(T, (QString(32, QLatin1Char('0'))).toStdString());
  });
  SecondB.hash_list.SetDigest(htMD4, (QString::fromLatin1(Md4)).toStdString());
  ASSERT_TRUE(Run.TakeRecord(SecondB, {}, Result));
  EXPECT_EQ(Result.verdict, cvOK);
  EXPECT_EQ(Run.Check().Outcome(1).matched, htMD4);
  EXPECT_TRUE(Run.Complete());
  EXPECT_EQ(Run.SummaryText(), QStringLiteral("Verified 2 files: 2 OK, 0 failed, 0 missing"));

  // A file that fails every candidate fails once they are all known.
  const QString Bad = Write(QStringLiteral("bad.md5"), QByteArray(32, 'a') + "  a.bin\n");
  VerifyRun Tagged(Bad);
  EXPECT_EQ(Tagged.FirstTypes(0), HashTypeSet({htMD5}));
  ASSERT_TRUE(Tagged.TakeRecord(FirstA, {}, Result));
  EXPECT_EQ(Result.verdict, cvFailed);  // the list's name says MD5: nothing else to try
}

TEST_F(VerifyRunTest, FilesAreHandedOutInBatchesOfTheSameTypesInListOrder) {
  const QByteArray Md5(32, 'a'), Sha1(40, 'b');
  const QByteArray Text = "MD5 (f0) = " + Md5 + "\nMD5 (f1) = " + Md5 + "\nSHA1 (f2) = " + Sha1 +
                          "\nMD5 (f3) = " + Md5 + "\nSHA1 (f3) = " + Sha1 + "\n";
  const QString Sums = Write(QStringLiteral("mixed.txt"), Text);
  VerifyRun Run(Sums);
  ASSERT_EQ(Run.Check().Files().size(), 4u);
  const auto Path = [&](const char* Name) { return Dir.filePath(QLatin1String(Name)); };
  const struct {
    int Max;
    QStringList Paths;
    HashTypeSet Types;
  } Expected[] = {
      {1, {Path("f0")}, {htMD5}},
      {5, {Path("f1")}, {htMD5}},
      {5, {Path("f2")}, {htSHA1}},
      {5, {Path("f3")}, {htMD5, htSHA1}},  // one file, both lines' types in one reading
  };
  VerifyBatch Batch;
  for (const auto& E : Expected) {
    ASSERT_FALSE(Run.AllQueued());
    ASSERT_TRUE(Run.NextBatch(E.Max, Batch));
    EXPECT_EQ(Batch.paths, E.Paths);
    EXPECT_EQ(Batch.types, E.Types);
  }
  EXPECT_TRUE(Run.AllQueued());
  EXPECT_FALSE(Run.NextBatch(5, Batch));
  EXPECT_EQ(Run.RelativeTo(), Dir.path());
}

TEST_F(VerifyRunTest, AListReadOnItsOwnThreadIsReadyOnlyOnceReadAndAnAbandonedOneNever) {
  const QString Sums = Write(QStringLiteral("x.sha256"), Sha256("abc").toLatin1() + "  /abs/a.bin\n");
  VerifyRun Run(Sums, VerifyRun::Deferred);
  EXPECT_FALSE(Run.Ready());
  Run.StartReading();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Run.Ready(); }, 5000));
  EXPECT_FALSE(Run.Refused());
  EXPECT_EQ(Run.PathsToQueue(), QStringList({QStringLiteral("/abs/a.bin")}));
  EXPECT_TRUE(Run.RelativeTo().isEmpty());  // every name is absolute

  VerifyRun Refused(Dir.filePath(QStringLiteral("none.sha256")), VerifyRun::Deferred);
  Refused.StartReading();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Refused.Ready(); }, 5000));
  EXPECT_TRUE(Refused.Refused());
  EXPECT_TRUE(Refused.ErrorMessage().endsWith(QStringLiteral("No such file or directory")))
      << qPrintable(Refused.ErrorMessage());

  const QString Fifo = Dir.filePath(QStringLiteral("fifo.sha256"));
  ASSERT_EQ(::mkfifo(Fifo.toLocal8Bit().constData(), 0600), 0);
  {
    VerifyRun Waiting(Fifo, VerifyRun::Deferred);
    Waiting.StartReading();
    QTest::qWait(100);
    EXPECT_FALSE(Waiting.Ready());
    EXPECT_EQ(VerifyReadingsRunning(), 1);
    Waiting.AbandonReading();
    QTest::qWait(100);
    EXPECT_FALSE(Waiting.Ready());
  }
  EXPECT_TRUE(QTest::qWaitFor([] { return VerifyReadingsRunning() == 0; }, 5000));
}

}  // namespace
