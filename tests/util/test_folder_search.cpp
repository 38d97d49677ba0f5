// Recursive folder search: order, and the entries it must not follow or queue.
#include "exceptions.h"
#include "file_properties.h"
#include "folder_search_messages.h"
#include "path_codec.h"
#include "streams.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <climits>
#include <filesystem>
#include <functional>

namespace {

// The searcher as these tests drive it: names carried in QStrings (path_codec.h), so that
// QDir and QTemporaryDir serve the fixtures.
class QtSearcher {
 public:
  using ErrorHandler = std::function<void(const QString& Folder, const QString& Reason)>;
  explicit QtSearcher(const QString& Folder, ErrorHandler OnError = {})
      : search_(PathToNativeString(Folder), Adapt(std::move(OnError))) {}
  bool Next(QString& Path) {
    std::string Native;
    if (!search_.Next(Native)) return false;
    Path = PathFromNative(Native);
    return true;
  }
  int FailedFolders() const { return search_.FailedFolders(); }

 private:
  static FolderSearchWithMessages::ErrorHandler Adapt(ErrorHandler OnError) {
    if (!OnError) return {};
    return [OnError = std::move(OnError)](const std::string& Folder, const std::string& Reason) {
      OnError(PathFromNative(Folder), QString::fromStdString(Reason));
    };
  }
  FolderSearchWithMessages search_;
};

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
    QtSearcher S(Root);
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
                      QFile::encodeName(Dir.filePath("scan/folderlink")).constData()),
            0);
  ASSERT_EQ(
      ::symlink(QFile::encodeName(Dir.path()).constData(), QFile::encodeName(Dir.filePath("scan/cycle")).constData()),
      0);
  ASSERT_EQ(
      ::symlink(QFile::encodeName(Target).constData(), QFile::encodeName(Dir.filePath("scan/filelink")).constData()),
      0);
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
  EXPECT_EQ(GetPathKind(PathToNativeString(File)), PathKind::pkFile);
  EXPECT_EQ(GetPathKind(PathToNativeString(Dir.path())), PathKind::pkFolder);
  EXPECT_EQ(GetPathKind(PathToNativeString(Dir.filePath("p"))), PathKind::pkOther);
  EXPECT_EQ(GetPathKind(PathToNativeString(Dir.filePath("none"))), PathKind::pkMissing);
  EXPECT_EQ(GetPathKind(PathToNativeString(QString())), PathKind::pkMissing);
}

namespace {
struct Failure {
  QString Folder, Reason;
};
}  // namespace

TEST_F(FolderSearch, UnlistableFoldersAreReportedWithTheSystemsReason) {
  ASSERT_EQ(::symlink("loop", QFile::encodeName(Dir.filePath("loop")).constData()), 0);
  const struct {
    QString Folder;
    const char* Reason;
  } Cases[] = {
      {Dir.filePath("loop"), "Too many levels of symbolic links"},
      {Dir.filePath(QString(300, QLatin1Char('n'))), "File name too long"},
      {Dir.filePath("missing"), "No such file or directory"},
  };
  for (const auto& C : Cases) {
    std::vector<Failure> Failures;
    QtSearcher S(C.Folder, [&](const QString& F, const QString& R) { Failures.push_back({F, R}); });
    QString P;
    EXPECT_FALSE(S.Next(P));
    ASSERT_EQ(Failures.size(), 1u) << C.Reason;
    EXPECT_EQ(Failures[0].Folder, C.Folder);
    EXPECT_EQ(Failures[0].Reason, QString::fromLatin1(C.Reason));
    EXPECT_EQ(S.FailedFolders(), 1);
    EXPECT_EQ(QString::fromStdString(
                  FolderErrorText(PathToNativeString(Failures[0].Folder), Failures[0].Reason.toStdString())),
              QStringLiteral("Cannot list folder \"%1\". %2").arg(C.Folder, QString::fromLatin1(C.Reason)));
  }
}

TEST_F(FolderSearch, AFolderWithoutReadPermissionIsReportedAndTheRestSearched) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  Touch(QStringLiteral("closed/secret"));
  Touch(QStringLiteral("open/visible"));
  ASSERT_EQ(::chmod(QFile::encodeName(Dir.filePath("closed")).constData(), 0), 0);
  std::vector<Failure> Failures;
  QtSearcher S(Dir.path(), [&](const QString& F, const QString& R) { Failures.push_back({F, R}); });
  QStringList Files;
  QString P;
  while (S.Next(P)) Files << P;
  ::chmod(QFile::encodeName(Dir.filePath("closed")).constData(), 0755);
  EXPECT_EQ(Files, QStringList{Dir.filePath("open/visible")});
  ASSERT_EQ(Failures.size(), 1u);
  EXPECT_EQ(Failures[0].Folder, Dir.filePath("closed"));
  EXPECT_EQ(Failures[0].Reason, QStringLiteral("Permission denied"));
}

TEST_F(FolderSearch, TreesDeeperThanPathMaxAreSearchedAndTheirFilesOpen) {
  // 40 levels of 120-byte names: about 4,900 bytes, beyond PATH_MAX and beyond the
  // folders the search keeps open; a side folder on each level is found on the way back.
  const QByteArray Part(120, 'd');
  int Fd = ::open(QFile::encodeName(Dir.path()).constData(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(Fd, 0);
  QString Expected = Dir.path();
  QSet<QString> Want;
  for (int Level = 0; Level < 40; ++Level) {
    // Each level's side folder has a name of its own, so reaching one through the wrong
    // folder is seen.
    const QByteArray SideName = "side" + QByteArray::number(Level);
    ASSERT_EQ(::mkdirat(Fd, SideName.constData(), 0755), 0);
    const int Side = ::openat(Fd, (SideName + "/f").constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(Side, 0);
    ::close(Side);
    Want << Expected + QLatin1Char('/') + QString::fromLatin1(SideName) + QStringLiteral("/f");
    ASSERT_EQ(::mkdirat(Fd, Part.constData(), 0755), 0);
    const int Next = ::openat(Fd, Part.constData(), O_RDONLY | O_DIRECTORY);
    ::close(Fd);
    Fd = Next;
    ASSERT_GE(Fd, 0);
    Expected += QLatin1Char('/') + QString::fromLatin1(Part);
  }
  const int Leaf = ::openat(Fd, "leaf.txt", O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(::write(Leaf, "abc", 3), 3);
  ::close(Leaf);
  ::close(Fd);
  const QString LeafPath = Expected + QStringLiteral("/leaf.txt");
  ASSERT_GT(LeafPath.size(), PATH_MAX);
  Want << LeafPath;

  int Failed = 0;
  QtSearcher S(Dir.path(), [&](const QString&, const QString&) { ++Failed; });
  QSet<QString> Got;
  QString P;
  while (S.Next(P)) Got << P;
  EXPECT_EQ(Failed, 0);
  EXPECT_EQ(Got, Want);
  EXPECT_EQ(GetPathKind(PathToNativeString(LeafPath)), PathKind::pkFile);
  FileStream Stream(PathToNativeString(LeafPath), FileStream::fmOpenRead);
  EXPECT_EQ(Stream.ReadAll(), "abc");
  FileProperties Properties;
  ASSERT_TRUE(GetFileProperties(PathToNativeString(LeafPath), Properties));
  EXPECT_EQ(Properties.size, 3);
  // Removing needs the same stretch-by-stretch walk.
  std::filesystem::remove_all(QFile::encodeName(Dir.path()).toStdString());
}

TEST_F(FolderSearch, PathsTheSystemRefusesToDescribeAreUnreachableNotMissing) {
  ASSERT_EQ(::symlink("loop", QFile::encodeName(Dir.filePath("loop")).constData()), 0);
  const struct {
    QString Path;
    int Error;
    const char* Reason;
  } Cases[] = {
      {Dir.filePath("loop"), ELOOP, "Too many levels of symbolic links"},
      {Dir.filePath(QString(300, QLatin1Char('n'))), ENAMETOOLONG, "File name too long"},
  };
  for (const auto& C : Cases) {
    int Error = 0;
    EXPECT_EQ(GetPathKind(PathToNativeString(C.Path), &Error), PathKind::pkUnreachable);
    EXPECT_EQ(Error, C.Error);
    try {
      FileStream Stream(PathToNativeString(C.Path), FileStream::fmOpenRead);
      ADD_FAILURE() << "opened " << C.Reason;
    } catch (const FileOpenError& E) {
      EXPECT_EQ(QString::fromStdString(E.Message()),
                QStringLiteral("Cannot open file \"%1\". %2").arg(C.Path, QString::fromLatin1(C.Reason)));
    }
  }
}

namespace {

// A chain of 40 folders c0/c1/.../c39, each holding a file f; the first eight also hold ten
// sibling folders s0..s9 with a file g each. Deeper than the folders the search keeps
// open: on its way back it opens the first levels again.
class FolderChain : public FolderSearch {
 protected:
  static constexpr int Depth = 40, SiblingLevels = 8, Siblings = 10;
  void SetUp() override {
    QString Level = QStringLiteral("root");
    for (int L = 0; L < Depth; ++L) {
      Level += QStringLiteral("/c%1").arg(L);
      Touch(Level + QStringLiteral("/f"));
      if (L < SiblingLevels)
        for (int S = 0; S < Siblings; ++S) Touch(Level + QStringLiteral("/s%1/g").arg(S));
      All << Level + QStringLiteral("/f");
      if (L < SiblingLevels)
        for (int S = 0; S < Siblings; ++S) All << Level + QStringLiteral("/s%1/g").arg(S);
    }
  }
  QString LevelPath(int L) const {
    QString P = QStringLiteral("root");
    for (int I = 0; I <= L; ++I) P += QStringLiteral("/c%1").arg(I);
    return P;
  }
  QStringList All;
};

}  // namespace

// The walk paused at the bottom of the chain while a level is moved away: moved back, the
// walk finds everything; with another folder of the same name in its place, the walk says
// which folders it could not search there and never lists the impostor's files as its own.
TEST_F(FolderChain, ALevelMovedWhileTheWalkIsAtTheBottomIsReportedNeverSearchedInTheWrongPlace) {
  for (const bool PutBack : {true, false}) {
    SCOPED_TRACE(PutBack ? "moved away and back" : "another folder in its place");
    QStringList Reports;
    QtSearcher S(Dir.filePath("root"), [&](const QString& Folder, const QString& Reason) {
      Reports << QDir(Dir.path()).relativeFilePath(Folder) + QStringLiteral(": ") + Reason;
    });
    QStringList Found;
    QString P;
    while (S.Next(P)) {
      Found << QDir(Dir.path()).relativeFilePath(P);
      if (Found.back().endsWith(QStringLiteral("/c39/f"))) break;  // the pause, at the bottom
    }
    ASSERT_TRUE(Found.back().endsWith(QStringLiteral("/c39/f")));
    // The deepest level the search closed whose siblings are still to come.
    int Level = -1;
    QStringList Left;
    for (int L = SiblingLevels - 1; L >= 0 && Level < 0; --L)
      for (int I = 0; I < Siblings; ++I)
        if (!Found.contains(LevelPath(L) + QStringLiteral("/s%1/g").arg(I))) {
          Level = L;
          Left << QStringLiteral("\"s%1\"").arg(I);
        }
    ASSERT_GE(Level, 0) << "some siblings come after the chain in the listing";
    const QByteArray Moved = QFile::encodeName(Dir.filePath(LevelPath(Level)));
    const QByteArray Away = QFile::encodeName(Dir.filePath(QStringLiteral("away")));
    ASSERT_EQ(::rename(Moved.constData(), Away.constData()), 0);
    if (PutBack) {
      ASSERT_EQ(::rename(Away.constData(), Moved.constData()), 0);
    } else {
      for (int I = 0; I < Siblings; ++I) Touch(LevelPath(Level) + QStringLiteral("/s%1/impostor").arg(I));
    }
    while (S.Next(P)) Found << QDir(Dir.path()).relativeFilePath(P);
    for (const QString& F : Found) EXPECT_FALSE(F.endsWith(QStringLiteral("impostor"))) << F.toStdString();
    if (PutBack) {
      EXPECT_TRUE(Reports.isEmpty()) << Reports.join('\n').toStdString();
      EXPECT_EQ(QSet<QString>(Found.begin(), Found.end()), QSet<QString>(All.begin(), All.end()));
      EXPECT_EQ(Found.size(), All.size());
    } else {
      Left.sort();
      // The order of the listing decides which siblings were left: the message names them.
      ASSERT_EQ(Reports.size(), 1);
      EXPECT_TRUE(Reports[0].startsWith(LevelPath(Level) + QStringLiteral(": It was moved while it was searched; "
                                                                          "not searched in it: ")))
          << Reports[0].toStdString();
      QStringList Named = Reports[0].mid(Reports[0].lastIndexOf(QStringLiteral(": ")) + 2).split(QStringLiteral(", "));
      Named.sort();
      EXPECT_EQ(Named, Left);
      EXPECT_EQ(S.FailedFolders(), 1);
      // Nothing lost silently: every file was found or lies in a folder named as not searched.
      for (const QString& F : All) {
        if (!Found.contains(F)) {
          EXPECT_TRUE(F.startsWith(LevelPath(Level) + QStringLiteral("/s"))) << F.toStdString();
        }
      }
      std::filesystem::remove_all(Dir.filePath(QStringLiteral("root")).toStdString());
      std::filesystem::remove_all(Away.toStdString());
      SetUp();
    }
  }
}

// With few descriptors left, the search closes more of the folders it left behind and
// still finds every file; they are opened again by their paths when it comes back.
TEST_F(FolderChain, FewDescriptorsStillSearchTheWholeTree) {
  rlimit Saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &Saved), 0);
  // The limit that leaves six descriptors free below it.
  int Limit = 0;
  for (int Free = 0; Free < 6; ++Limit)
    if (::fcntl(Limit, F_GETFD) == -1) ++Free;
  rlimit Low = Saved;
  Low.rlim_cur = static_cast<rlim_t>(Limit);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &Low), 0);
  QStringList Reports;
  QStringList Found;
  {
    QtSearcher S(Dir.filePath("root"), [&](const QString& Folder, const QString& Reason) {
      Reports << Folder + QStringLiteral(": ") + Reason;
    });
    QString P;
    while (S.Next(P)) Found << QDir(Dir.path()).relativeFilePath(P);
  }
  ::setrlimit(RLIMIT_NOFILE, &Saved);
  EXPECT_TRUE(Reports.isEmpty()) << Reports.join('\n').toStdString();
  EXPECT_EQ(QSet<QString>(Found.begin(), Found.end()), QSet<QString>(All.begin(), All.end()));
}
