// The file layer with the program's messages, linked without Qt: paths are the system's
// bytes, messages are UTF-8 and name files as NameForDisplay shows them.
#include "exceptions.h"
#include "folder_search_messages.h"
#include "native_path.h"
#include "streams.h"
#include "string_queue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// U+FFFD in UTF-8, the character shown in place of a byte that is not valid UTF-8.
constexpr const char* kReplacement = "\xEF\xBF\xBD";

class FileLayerTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/file_layer_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    // The resolved name: /tmp may be a link.
    char* real = ::realpath(pattern, nullptr);
    // Given a null buffer, realpath allocates the result, which is why it is copied and then
    // freed. Tests compare whole paths with root_, so an unresolved link in it would make them
    // differ.
    ASSERT_NE(real, nullptr);
    root_ = real;
    std::free(real);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // An existing file is truncated, so a test can call this twice on one path to replace the
  // content.
  void MakeFile(const std::string& path, const std::string& content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    ::close(fd);
  }
  // Catches just the expected type E. When nothing is thrown, the returned "<no error>" differs
  // from the expected message and fails the comparison; an exception of another type passes
  // through to the test framework.
  template <typename E, typename F>
  static std::string CaughtMessage(F&& action) {
    try {
      action();
    } catch (const E& error) {
      return error.Message();
    }
    return "<no error>";
  }
  std::string root_;
};

}  // namespace

TEST_F(FileLayerTexts, StreamsOpenNamesByTheirBytesAndNameThemReadableInMessages) {
  // The byte E9 is a letter in Latin-1 but not valid UTF-8 on its own. The file must open by
  // exactly these bytes, while messages show the replacement character in its place.
  const std::string latin1 = root_ + "/caf\xE9";
  MakeFile(latin1, "bytes of a Latin-1 name");
  FileStream in(latin1, FileStream::fmOpenRead);
  EXPECT_EQ(in.FileName(), latin1);
  EXPECT_EQ(in.ReadAll(), "bytes of a Latin-1 name");

  const std::string shown = root_ + "/caf" + kReplacement;
  const std::string missing = root_ + "/gone\xFF";
  const std::string missing_shown = root_ + "/gone" + kReplacement;
  EXPECT_EQ(CaughtMessage<FileOpenError>([&] { FileStream s(missing, FileStream::fmOpenRead); }),
            "Cannot open file \"" + missing_shown + "\". No such file or directory");
  EXPECT_EQ(CaughtMessage<FileCreateError>([&] { FileStream s(missing + "/x", FileStream::fmCreate); }),
            "Unable to create file \"" + missing_shown + "/x\". No such file or directory");
  // A file made for writing cannot be read; one that ends early says so, naming it.
  EXPECT_EQ(CaughtMessage<ReadError>([&] {
              // A stream opened with fmCreate is for writing, so the system refuses the read with
              // "Bad file descriptor". Creating it also emptied the file, which is why the content
              // is written again for the next case.
              FileStream out(latin1, FileStream::fmCreate);
              char byte;
              out.Read(&byte, 1);
            }),
            "Cannot read file \"" + shown + "\". Bad file descriptor");
  MakeFile(latin1, "ab");
  EXPECT_EQ(CaughtMessage<ReadError>([&] {
              FileStream s(latin1, FileStream::fmOpenRead);
              char buffer[3];
              // Two bytes are there and three are asked for. ReadBuffer demands the full count, so
              // a short read is an error and not a smaller result.
              s.ReadBuffer(buffer, 3);
            }),
            "Cannot read file \"" + shown + "\". It ended early");
}

TEST_F(FileLayerTexts, FolderSearchGivesBytesAndItsMessagesNameFoldersReadable) {
  const std::string odd = root_ + "/sub\xE9";
  ASSERT_EQ(::mkdir(odd.c_str(), 0755), 0);
  MakeFile(odd + "/in\xFF", "deep");
  std::vector<std::string> found;
  std::vector<std::string> failures;
  FolderSearchWithMessages search(
      root_, [&](const std::string& folder, const std::string& reason) { failures.push_back(folder + ": " + reason); });
  for (std::string path; search.Next(path);) found.push_back(path);
  // The search goes down into the subfolder but reports files alone: the folder itself is not in
  // the list, and both odd bytes come back unchanged.
  EXPECT_EQ(found, std::vector<std::string>{odd + "/in\xFF"});
  EXPECT_TRUE(failures.empty());

  FolderSearchWithMessages gone(root_ + "/gone\xFF", [&](const std::string& folder, const std::string& reason) {
    failures.push_back(FolderErrorText(folder, reason));
  });
  std::string path;
  // A starting folder that cannot be listed does not throw. Next returns false, the reason goes to
  // the callback, and the folder is counted as failed.
  EXPECT_FALSE(gone.Next(path));
  EXPECT_EQ(failures, std::vector<std::string>{"Cannot list folder \"" + root_ + "/gone" + kReplacement +
                                               "\". No such file or directory"});
  EXPECT_EQ(gone.FailedFolders(), 1);
}

TEST(CleanPath, DropsWhatTheTextSaysNothingWith) {
  // The cleaning works on the text alone, without looking at the disk. The parent of the root is
  // the root ("/../a" gives "/a"), but in a relative path a leading ".." has nothing to cancel and
  // stays. So "a/../.." becomes ".." and "a/.." becomes "." and not an empty path.
  const struct {
    const char* path;
    const char* clean;
  } cases[] = {
      {"/a//b/./c/", "/a/b/c"},
      {"/a/b/../c", "/a/c"},
      {"/..", "/"},
      {"/../a", "/a"},
      {"/", "/"},
      {"a/../..", ".."},
      {"./a/.", "a"},
      {"a/..", "."},
      {"../../x", "../../x"},
      {"\xE9/./\xFF", "\xE9/\xFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanPath(c.path), c.clean) << c.path;
}

TEST_F(FileLayerTexts, SystemAbsolutePathResolvesTheFolderAndKeepsTheLastPart) {
  ASSERT_EQ(::mkdir((root_ + "/real").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((root_ + "/real/inner").c_str(), 0755), 0);
  // The link leads to real/inner, so "link/.." is real on the disk, whereas cleaning the text
  // alone would give root_.
  ASSERT_EQ(::symlink((root_ + "/real/inner").c_str(), (root_ + "/link").c_str()), 0);
  // "link/.." is where the link leads on the disk, not the folder the text names.
  EXPECT_EQ(SystemAbsolutePath(root_ + "/link/../f\xE9"), root_ + "/real/f\xE9");
  EXPECT_EQ(SystemAbsolutePath(root_ + "/link/.."), root_ + "/real");
  // name-link does not exist. The last part is kept as written without being looked up, so a path
  // about to be created, or a link itself, can be named.
  EXPECT_EQ(SystemAbsolutePath(root_ + "/link/name-link"), root_ + "/real/inner/name-link");
  // A folder that is not there: the text made absolute and cleaned.
  EXPECT_EQ(SystemAbsolutePath(root_ + "/gone/./x/../f"), root_ + "/gone/f");
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(root_ + "/real");
  EXPECT_EQ(SystemAbsolutePath("f"), root_ + "/real/f");
  EXPECT_EQ(SystemAbsolutePath("inner/../g"), root_ + "/real/g");
  // "missing" does not exist, so the text decides: real/missing/../../h loses two levels and ends
  // as h directly under root_.
  EXPECT_EQ(SystemAbsolutePath("missing/../../h"), root_ + "/h");
  std::filesystem::current_path(saved);
}

TEST(MemoryStream, WritesOverAndBeyondItsDataAndReadsBack) {
  MemoryStream s(std::string("abcdef"));
  char buffer[4] = {};
  s.ReadBuffer(buffer, 2);
  // Reading and writing share one position. After two bytes are read it stands at 2, so five bytes
  // cover positions 2 to 6 and the size grows from 6 to 7. It then stands at the end, which is why
  // ReadAll gives nothing.
  s.WriteBuffer("XYZWV", 5);  // over "cdef" and one byte beyond
  EXPECT_EQ(s.Data(), "abXYZWV");
  EXPECT_EQ(s.Size(), 7);
  EXPECT_EQ(s.ReadAll(), "");
  MemoryStream r(s.Data());
  EXPECT_EQ(r.ReadAll(), "abXYZWV");
  try {
    r.ReadBuffer(buffer, 1);
    ADD_FAILURE() << "read past the end";
  } catch (const ReadError& error) {
    // A memory stream has no file to name, so its message is the general one.
    EXPECT_EQ(error.Message(), "Stream read error");
  }
}

// The report of a failure is its message alone: what failed and why, never the name of a
// class of the program or of the library.
TEST(ExceptionReport, IsTheMessageAloneForEveryKindOfFailure) {
  // exception_ptr lets one table hold unrelated exception types. The bad_alloc row shows a text
  // chosen by the program, since the library's own what() could be a class name.
  const struct {
    std::exception_ptr failure;
    std::string text;
  } cases[] = {
      {std::make_exception_ptr(FileOpenError("Cannot open file \"a\". Permission denied")),
       "Cannot open file \"a\". Permission denied"},
      {std::make_exception_ptr(ReadError("Read error: Input/output error")), "Read error: Input/output error"},
      {std::make_exception_ptr(std::bad_alloc()), "Out of memory"},
      {std::make_exception_ptr(std::runtime_error("no room on the device")), "no room on the device"},
  };
  for (const auto& c : cases) {
    try {
      // Rethrowing and catching by reference to std::exception keeps the real type, so
      // ExceptionReportText can still tell the program's own errors from the library's.
      std::rethrow_exception(c.failure);
    } catch (const std::exception& e) {
      EXPECT_EQ(ExceptionReportText(e), c.text);
    }
  }
}
