// Recursive folder search: order, and the entries it must not follow or queue.
#include "uFolderSearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class FolderSearch : public ::testing::Test {
 protected:
  QString Touch(const QString& Relative) {
    const QString Path = Dir.filePath(Relative);
    QDir().mkpath(QFileInfo(Path).path());
    QFile F(Path);
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    return Path;
  }
  QStringList Found(const QString& Root) {
    QStringList Result;
    TFolderSearcher S(Root);
    QString P;
    while (S.Next(P)) Result << QDir(Dir.path()).relativeFilePath(P);
    return Result;
  }
  QTemporaryDir Dir;
};

}  // namespace

TEST_F(FolderSearch, FilesOfAFolderComeBeforeItsSubFoldersDepthFirst) {
  Touch(QStringLiteral("top1"));
  Touch(QStringLiteral("a/a1"));
  Touch(QStringLiteral("a/deep/d1"));
  Touch(QStringLiteral("a/a2"));
  Touch(QStringLiteral("b/b1"));
  Touch(QStringLiteral(".hidden"));
  Touch(QStringLiteral("top2"));
  const QStringList F = Found(Dir.path());
  ASSERT_EQ(F.size(), 7) << F.join(' ').toStdString();
  // Top-level files first (in listing order, so compare as a set), then each sub-folder
  // as a whole, its own files before its sub-folders.
  EXPECT_EQ(QSet<QString>(F.begin(), F.begin() + 3), (QSet<QString>{"top1", "top2", ".hidden"}));
  const qsizetype A = F.indexOf("a/a1"), Deep = F.indexOf("a/deep/d1"), B = F.indexOf("b/b1");
  EXPECT_LT(A, Deep);
  EXPECT_LT(F.indexOf("a/a2"), Deep);
  EXPECT_TRUE((B < A && B == 3) || (B > Deep)) << "sub-folders are searched one after the other";
}

TEST_F(FolderSearch, SkipsFifosSocketsAndFolderLinksButKeepsFileLinks) {
  const QString Target = Touch(QStringLiteral("real/file"));
  Touch(QStringLiteral("scan/plain"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(Dir.filePath("scan/fifo")).constData(), 0600), 0);
  ASSERT_EQ(::symlink(QFile::encodeName(Dir.filePath("real")).constData(),
                      QFile::encodeName(Dir.filePath("scan/folderlink")).constData()), 0);
  ASSERT_EQ(::symlink(QFile::encodeName(Dir.path()).constData(),
                      QFile::encodeName(Dir.filePath("scan/cycle")).constData()), 0);
  ASSERT_EQ(::symlink(QFile::encodeName(Target).constData(),
                      QFile::encodeName(Dir.filePath("scan/filelink")).constData()), 0);
  const int Sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un Addr{};
  Addr.sun_family = AF_UNIX;
  const QByteArray SockPath = QFile::encodeName(Dir.filePath("scan/sock"));
  if (SockPath.size() < static_cast<qsizetype>(sizeof Addr.sun_path)) {
    std::memcpy(Addr.sun_path, SockPath.constData(), static_cast<size_t>(SockPath.size()));
    ASSERT_EQ(::bind(Sock, reinterpret_cast<sockaddr*>(&Addr), sizeof Addr), 0);
  }
  QStringList F = Found(Dir.filePath("scan"));
  F.sort();
  EXPECT_EQ(F, (QStringList{"scan/filelink", "scan/plain"}));
  ::close(Sock);
}

TEST_F(FolderSearch, EmptyAndMissingFolders) {
  QDir().mkpath(Dir.filePath("empty/inner"));
  EXPECT_TRUE(Found(Dir.filePath("empty")).isEmpty());
  EXPECT_TRUE(Found(Dir.filePath("missing")).isEmpty());
}

TEST_F(FolderSearch, PathKinds) {
  const QString File = Touch(QStringLiteral("f"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(Dir.filePath("p")).constData(), 0600), 0);
  EXPECT_EQ(GetPathKind(File), TPathKind::pkFile);
  EXPECT_EQ(GetPathKind(Dir.path()), TPathKind::pkFolder);
  EXPECT_EQ(GetPathKind(Dir.filePath("p")), TPathKind::pkOther);
  EXPECT_EQ(GetPathKind(Dir.filePath("none")), TPathKind::pkMissing);
  EXPECT_EQ(GetPathKind(QString()), TPathKind::pkMissing);
}
