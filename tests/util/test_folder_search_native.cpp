// The folder search in standard C++, linked without Qt: names are the system's bytes end
// to end, and errors come as the errno or as the sub-folders a move left unsearched.
#include "folder_search.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class NativeFolderSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/folder_search_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  void MakeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    ::close(fd);
  }
  std::vector<std::string> Search(const std::string& folder, std::vector<FolderSearchError>* errors = nullptr) {
    FolderSearcher search(folder, [errors](const FolderSearchError& e) {
      if (errors) errors->push_back(e);
    });
    std::vector<std::string> found;
    for (std::string path; search.Next(path);) found.push_back(path);
    return found;
  }
  std::string root_;
};

TEST_F(NativeFolderSearch, NamesThatAreNoUtf8ComeBackAsTheirBytesFilesBeforeSubFolders) {
  const std::string odd_folder = root_ + "/d\xff\xfe";
  ASSERT_EQ(::mkdir(odd_folder.c_str(), 0755), 0);
  MakeFile(odd_folder + "/f\x80.bin");
  MakeFile(root_ + "/caf\xc3\xa9");                            // valid UTF-8 stays as it is too
  const std::vector<std::string> found = Search(root_ + "/");  // a trailing slash is not doubled
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], root_ + "/caf\xc3\xa9");
  EXPECT_EQ(found[1], odd_folder + "/f\x80.bin");
  EXPECT_EQ(GetPathKind(found[1]), PathKind::pkFile);
  EXPECT_EQ(GetPathKind(odd_folder), PathKind::pkFolder);
}

TEST_F(NativeFolderSearch, AMissingFolderIsReportedWithItsErrno) {
  std::vector<FolderSearchError> errors;
  EXPECT_TRUE(Search(root_ + "/gone", &errors).empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].folder, root_ + "/gone");
  EXPECT_EQ(errors[0].error, ENOENT);
  EXPECT_FALSE(errors[0].moved);
  int error = 0;
  EXPECT_EQ(GetPathKind(root_ + "/gone", &error), PathKind::pkMissing);
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(GetPathKind(""), PathKind::pkMissing);
}

// Deeper than the folders kept open: the first level is closed on the way down and
// reopened by its path on the way back, which then leads elsewhere.
TEST_F(NativeFolderSearch, AFolderMovedUnderTheSearchNamesTheSubFoldersLeftUnsearched) {
  std::string deep = root_ + "/top";
  ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((deep + "/later\xff").c_str(), 0755), 0);
  MakeFile(deep + "/later\xff/never");
  std::string level = deep + "/a";
  ASSERT_EQ(::mkdir(level.c_str(), 0755), 0);
  for (int i = 0; i < 40; ++i) {
    level += "/n";
    ASSERT_EQ(::mkdir(level.c_str(), 0755), 0);
  }
  MakeFile(level + "/bottom");
  std::vector<FolderSearchError> errors;
  std::vector<std::string> found;
  {
    FolderSearcher search(root_, [&](const FolderSearchError& e) { errors.push_back(e); });
    for (std::string path; search.Next(path);) {
      found.push_back(path);
      if (path == level + "/bottom") {
        // "a" and "later\xff" in either listing order: move "top" away when "a" came first.
        ASSERT_EQ(::rename(deep.c_str(), (root_ + "/moved").c_str()), 0);
        ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0);
      }
    }
  }
  ASSERT_FALSE(found.empty());
  const bool later_first = found.front() == deep + "/later\xff/never";
  if (later_first) GTEST_SKIP() << "the file system listed the other folder first";
  EXPECT_EQ(found.size(), 1u) << "nothing searched in the folder now in its place";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].folder, deep);
  EXPECT_TRUE(errors[0].moved);
  EXPECT_EQ(errors[0].not_searched, std::vector<std::string>{"later\xff"});
}

}  // namespace
