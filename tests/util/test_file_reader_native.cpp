// The file reader in standard C++, linked without Qt: errors as the errno or the reader's
// own reason, a cancelled wait for a FIFO, and a file changing under the read.
#include "file_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

class NativeFileReader : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/file_reader_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // With the default flag the content replaces what was there; O_APPEND adds to it instead, which
  // lets a test change a file that a reader already has open. An ASSERT failing here leaves only
  // this helper, not the calling test.
  void Write(const std::string& path, const std::string& content, int flags = O_TRUNC) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    ::close(fd);
  }
  std::string root_;
};

TEST_F(NativeFileReader, WhatCannotBeOpenedSaysWhy) {
  ASSERT_EQ(::mkfifo((root_ + "/fifo").c_str(), 0644), 0);
  struct Case {
    std::string path;
    FileReader::Mode mode;
    FileReadError::Reason reason;
    int error;
  };
  // The FIFO is refused only because of kOpenRead, as kOpenAny accepts one in a later test. That
  // refusal is the reader's own decision, so its error is 0, while the kSystem cases carry an
  // errno. A folder fails already at the open stage, not at the first read.
  const Case cases[] = {
      {root_ + "/missing", FileReader::Mode::kOpenAny, FileReadError::Reason::kSystem, ENOENT},
      {"", FileReader::Mode::kOpenAny, FileReadError::Reason::kSystem, ENOENT},
      {root_, FileReader::Mode::kOpenAny, FileReadError::Reason::kSystem, EISDIR},
      {root_ + "/fifo", FileReader::Mode::kOpenRead, FileReadError::Reason::kNotRegularFile, 0},
      {root_ + "/missing/x\xff", FileReader::Mode::kOpenRead, FileReadError::Reason::kSystem, ENOENT},
  };
  for (const Case& c : cases) {
    try {
      FileReader reader(c.path, c.mode);
      // Without this line a constructor that did not throw would let the case pass unnoticed.
      ADD_FAILURE() << c.path << " opened";
    } catch (const FileReadError& e) {
      EXPECT_EQ(e.stage(), FileReadError::Stage::kOpen) << c.path;
      EXPECT_EQ(e.reason(), c.reason) << c.path;
      EXPECT_EQ(e.error(), c.error) << c.path;
    }
  }
}

TEST_F(NativeFileReader, ARegularFileIsReadToItsSizeAndItsChangeIsSeen) {
  // A lone 0x80 is not valid UTF-8, so the name has to be passed on as raw bytes.
  const std::string path = root_ + "/data\x80";
  Write(path, "hello");
  FileReader reader(path, FileReader::Mode::kOpenRead);
  EXPECT_TRUE(reader.SizeIsLength());
  EXPECT_TRUE(reader.WatchesChanges());
  EXPECT_EQ(reader.OpenedSize(), 5);
  char buffer[16];
  EXPECT_EQ(reader.Read(buffer, sizeof buffer), 5);
  // Read reports a count and the rest of the buffer is uninitialised, so the string is built from
  // exactly 5 bytes.
  EXPECT_EQ(std::string(buffer, 5), "hello");
  EXPECT_EQ(reader.Position(), 5);
  EXPECT_FALSE(reader.ChangedSinceOpened());
  // Appending grows the file from 5 to 6 bytes, so the change shows in the size even if the
  // timestamp is too coarse to differ. The check just before it proves that reading alone does not
  // count as a change.
  Write(path, "!", O_APPEND);
  EXPECT_TRUE(reader.ChangedSinceOpened());
}

TEST_F(NativeFileReader, ACancelEndsTheWaitForAFifosWriter) {
  const std::string path = root_ + "/fifo";
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  FileReader reader(path, FileReader::Mode::kOpenAny);  // no writer: the open does not wait
  EXPECT_FALSE(reader.SizeIsLength());
  ReadCancel cancel;
  reader.SetCancel(&cancel);
  // The pause gives the main thread time to enter Read, so that the cancel arrives from another
  // thread during the wait.
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cancel.Cancel();
  });
  char buffer[16];
  EXPECT_EQ(reader.Read(buffer, sizeof buffer), 0);
  // The thread uses cancel by reference and must end before that object does; destroying a thread
  // that is still joinable would also terminate the program.
  canceller.join();
}

// The token's descriptor is readable exactly while a Cancel is not yet reset, however
// many Cancels and Resets came before: a wait would otherwise end at once, or never.
TEST(ReadCancel, ItsHandleIsReadableFromACancelToTheNextReset) {
  ReadCancel cancel;
  ASSERT_GE(cancel.Handle(), 0);
  // A timeout of 0 makes poll a pure probe: it returns at once and consumes nothing, so asking
  // does not alter the state under test.
  const auto readable = [&cancel] {
    pollfd fd{cancel.Handle(), POLLIN, 0};
    return ::poll(&fd, 1, 0) == 1 && (fd.revents & POLLIN) != 0;
  };
  EXPECT_FALSE(readable());
  cancel.Reset();  // nothing to reset
  EXPECT_FALSE(readable());
  // Cancels must not add up: after three of them a single Reset has to clear the handle. One left
  // over would make it readable again and fail the check after that Reset.
  for (const int cancels : {1, 2, 3}) {
    for (int i = 0; i < cancels; ++i) cancel.Cancel();
    EXPECT_TRUE(cancel.Cancelled());
    EXPECT_TRUE(readable()) << cancels;
    cancel.Reset();
    EXPECT_FALSE(cancel.Cancelled());
    EXPECT_FALSE(readable()) << cancels;
    // A Reset with nothing pending has to return and leave the handle unreadable, also after
    // earlier rounds.
    cancel.Reset();
    EXPECT_FALSE(readable()) << cancels;
  }
}

}  // namespace
