// The Unix permission text of the file-information panel, against a table of modes and
// against what "ls -l" prints for real files.
#include "file_properties.h"
#include "path_codec.h"
#include "size_text.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

struct ModeCase {
  std::uint32_t Mode;
  const char* Text;
};

class FormatFileModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(FormatFileModeTest, TypeLetterAndNinePermissionLetters) {
  EXPECT_EQ(FormatFileMode(GetParam().Mode), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Modes, FormatFileModeTest,
                         ::testing::Values(ModeCase{0100644, "-rw-r--r--"}, ModeCase{0100755, "-rwxr-xr-x"},
                                           ModeCase{0040755, "drwxr-xr-x"}, ModeCase{0120777, "lrwxrwxrwx"},
                                           ModeCase{0104755, "-rwsr-xr-x"}, ModeCase{0104644, "-rwSr--r--"},
                                           ModeCase{0102755, "-rwxr-sr-x"}, ModeCase{0102745, "-rwxr-Sr-x"},
                                           ModeCase{0041777, "drwxrwxrwt"}, ModeCase{0041776, "drwxrwxrwT"},
                                           ModeCase{0010600, "prw-------"}, ModeCase{0140755, "srwxr-xr-x"},
                                           ModeCase{0020620, "crw--w----"}, ModeCase{0060660, "brw-rw----"},
                                           ModeCase{0100000, "----------"}, ModeCase{0, ""}));

// The properties reader keeps the mode of what is hashed, and the text matches ls -l.
TEST(FileModeOfRealFiles, MatchesLsLong) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const QString File = Folder.filePath(QStringLiteral("data.bin"));
  QFile F(File);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write("x");
  F.close();
  for (mode_t Permissions : {mode_t(0644), mode_t(0755), mode_t(04711), mode_t(0600), mode_t(02640)}) {
    ASSERT_EQ(chmod(QFile::encodeName(File).constData(), Permissions), 0);
    FileProperties Properties;
    ASSERT_TRUE(GetFileProperties(PathToNativeString(File), Properties));
    QProcess Ls;
    Ls.start(QStringLiteral("ls"), {QStringLiteral("-ld"), File});
    ASSERT_TRUE(Ls.waitForFinished());
    const QString Listed = QString::fromLocal8Bit(Ls.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
    // ls adds "." or "+" for security contexts and ACLs; the ten letters come first.
    EXPECT_EQ(QString::fromStdString(FormatFileMode(Properties.mode)), Listed.left(10)) << Permissions;
  }
  FileProperties FolderProperties;
  ASSERT_TRUE(GetFileProperties(PathToNativeString(Folder.path()), FolderProperties));
  EXPECT_EQ(FormatFileMode(FolderProperties.mode).front(), 'd');
}

}  // namespace
