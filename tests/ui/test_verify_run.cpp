// The check of one checksum file as the window runs it: a record decides a listed file
// only when it holds every digest the file needs, a cancelled record decides nothing, the
// tally by file, and why a file that could not be read failed.
#include "uVerifyRun.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class VerifyRun : public ::testing::Test {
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

TEST_F(VerifyRun, ARecordDecidesAListedFileOnlyWithEveryDigestItNeeds) {
  const QString A = Write(QStringLiteral("a.bin"), "abc");
  const QString Sums =
      Write(QStringLiteral("x.sha256"), Sha256("abc").toLatin1() + "  a.bin\n" + QByteArray(64, '0') + "  b.bin\n");
  TVerifyRun Run(Sums);
  ASSERT_FALSE(Run.Refused());
  EXPECT_EQ(Run.Types(), THashTypes({htSHA256}));
  EXPECT_EQ(Run.PathsToQueue(), QStringList({A, Dir.filePath(QStringLiteral("b.bin"))}));
  TVerifyFileResult Result;

  THashFile Earlier(A);  // hashed before the check, with other types
  Earlier.HashList.SetDigest(htMD5, QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_FALSE(Run.TakeRecord(Earlier, {}, Result));
  THashFile Cancelled(A);
  EXPECT_FALSE(Run.TakeRecord(Cancelled, {}, Result));
  EXPECT_TRUE(Run.Awaits(A));

  THashFile Hashed(A);
  Hashed.HashList.SetDigest(htSHA256, Sha256("abc"));
  ASSERT_TRUE(Run.TakeRecord(Hashed, {}, Result));
  EXPECT_EQ(Result.Verdict, cvOK);
  EXPECT_EQ(Result.Name, QStringLiteral("a.bin"));
  EXPECT_FALSE(Run.Awaits(A));
  EXPECT_FALSE(Run.TakeRecord(Hashed, {}, Result));  // decided once
  EXPECT_FALSE(Run.Complete());

  THashFile Missing(Dir.filePath(QStringLiteral("b.bin")));
  ASSERT_TRUE(Run.TakeRecord(Missing, QStringLiteral("[EFOpenError] Cannot open file"), Result));
  EXPECT_EQ(Result.Verdict, cvMissing);
  EXPECT_EQ(Result.Reason, QStringLiteral("No such file or directory"));
  EXPECT_TRUE(Run.Complete());
  const TVerifyTally T = Run.Tally();
  EXPECT_EQ(T.OK, 1);
  EXPECT_EQ(T.Missing, 1);
  EXPECT_FALSE(T.Passed());
  EXPECT_EQ(Run.SummaryText(), QStringLiteral("Verified 2 files: 1 OK, 0 failed, 1 missing"));
}

TEST_F(VerifyRun, AFileThatIsThereButCannotBeReadCountsAsFailed) {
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
    const TListedFailure F =
        DescribeListedFailure(C.Path, QStringLiteral("[EReadError] Read error: Input/output error"));
    EXPECT_EQ(F.Missing, C.Missing) << qPrintable(C.Path);
    EXPECT_EQ(F.Reason, QLatin1String(C.Reason)) << qPrintable(C.Path);
  }
  const QString Sums = Write(QStringLiteral("y.sfv"), "sub 12345678\n");
  TVerifyRun Run(Sums);
  THashFile Folder(Dir.filePath(QStringLiteral("sub")));
  TVerifyFileResult Result;
  ASSERT_TRUE(Run.TakeRecord(Folder, QStringLiteral("[EFOpenError] Cannot open"), Result));
  EXPECT_EQ(Result.Verdict, cvUnreadable);
  EXPECT_EQ(Run.Tally().Failed, 1);
  EXPECT_EQ(Run.SummaryText(), QStringLiteral("Verified 1 files: 0 OK, 1 failed, 0 missing"));
}

}  // namespace
