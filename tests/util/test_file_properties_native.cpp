// File properties in standard C++, linked without Qt: the path is the system's bytes.
#include "file_properties.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(NativeFileProperties, BytesNamesLinksAndErrors) {
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char pattern[] = "/tmp/file_properties_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  // The byte 0xff never occurs in UTF-8, so the file is found only if the path reaches the system
  // unconverted. The leading dot is what makes it hidden.
  const std::string hidden = root + "/.h\xff";
  // Mode 0444 governs later opens; the descriptor that creates the file can still write.
  const int fd = ::open(hidden.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0444);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "12345", 5), 5);
  ::close(fd);
  ASSERT_EQ(::symlink(hidden.c_str(), (root + "/link").c_str()), 0);
  ASSERT_EQ(::symlink("loop", (root + "/loop").c_str()), 0);

  struct Case {
    std::string path;
    bool found;
    std::int64_t size;
    std::uint32_t attributes;
    int error;
  };
  // The link lacks faHidden although its target has it: that flag follows the name asked for,
  // while faReadOnly follows the target's mode. Size -1 marks a folder, whose size depends on the
  // file system and is not compared.
  const Case cases[] = {
      {hidden, true, 5, faHidden | faReadOnly, 0},
      {root + "/link", true, 5, faSymLink | faReadOnly, 0},  // the target's size and mode
      {root, true, -1, faDirectory, 0},
      {root + "/missing", false, 0, 0, ENOENT},
      {root + "/loop", false, 0, 0, ELOOP},
      {"", false, 0, 0, ENOENT},
  };
  for (const Case& c : cases) {
    FileProperties p;
    // Success must store 0, which the initial -1 makes visible.
    int error = -1;
    ASSERT_EQ(GetFileProperties(c.path, p, &error), c.found) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
    if (!c.found) {
      EXPECT_FALSE(p.valid) << "left alone";
      continue;
    }
    EXPECT_TRUE(p.valid);
    if (c.size >= 0) {
      EXPECT_EQ(p.size, c.size) << c.path;
    }
    EXPECT_EQ(p.attributes, c.attributes) << c.path;
    EXPECT_GT(p.modified, 40000.0) << "a local time after 2009";
  }
  std::filesystem::remove_all(root);
}

}  // namespace
