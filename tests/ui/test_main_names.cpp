// What the main window shows of file names that are not UTF-8 (readable, with U+FFFD)
// while the records keep the bytes for opening; folders it cannot list; and what Save Log
// tells when the file it wrote does not hold every record.
#include "test_main_fixture.h"

#include "log_model.h"
#include "log_viewer.h"
#include "path_codec.h"
#include "settings.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const QChar Replacement(0xFFFD);

// While it lives, the calling thread (and the threads it starts) can no longer read past
// a folder's permissions, even as root. Only this thread's capabilities change.
class WithoutReadOverride {
 public:
  WithoutReadOverride() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct Less[2] = {saved_[0], saved_[1]};
    Less[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    dropped_ = ::syscall(SYS_capset, &header_, Less) == 0;
  }
  ~WithoutReadOverride() {
    if (dropped_) ::syscall(SYS_capset, &header_, saved_);
  }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
};

}  // namespace

class NamesWindowTest : public SaveLogTest {
 protected:
  void TearDown() override {
    SaveLogTest::TearDown();
    // The temporary folder's own clean-up goes by QString names and misses this one.
    if (!latin1_name_.isEmpty()) ::unlink(latin1_name_.constData());
  }
  // A file whose name holds the Latin-1 byte E9, as the program carries the name.
  QString MakeLatin1File(const QByteArray& Content) {
    const QByteArray Native = QFile::encodeName(DataFolder.path()) + "/caf\xE9.txt";
    const int Handle = ::open(Native.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(Handle, 0);
    EXPECT_EQ(::write(Handle, Content.constData(), static_cast<size_t>(Content.size())), Content.size());
    ::close(Handle);
    latin1_name_ = Native;
    return PathFromNative(Native);
  }

  QByteArray latin1_name_;
};

TEST_F(NamesWindowTest, ANameThatIsNotUtf8IsShownReadableAndOpenedByItsBytes) {
  const QString Carried = MakeLatin1File("abc");
  ASSERT_TRUE(PathHasEscapedBytes(Carried));
  const QString Shown = PathForDisplay(Carried);
  ASSERT_TRUE(Shown.endsWith(QStringLiteral("caf") + Replacement + QStringLiteral(".txt")));
  StartSession();
  SelectOnly({htMD5});
  Main->ProcessCommandLine({Carried});
  ASSERT_TRUE(WaitUntilFinished(1));
  EXPECT_EQ(PathFromNative(Main->FileLog().Items(0)->file_path), Carried);
  EXPECT_EQ(Edit("EditMD5")->text(), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_EQ(Edit("EditFile")->text(), Shown);
  EXPECT_EQ(AppWindows().log_viewer->Model().Cell(0, LogModel::kColFile), Shown);
  Settings().IncludeHeaderInExport = false;
  EXPECT_TRUE(AppWindows().log_viewer->BuildExportText().startsWith(QStringLiteral("1\t") + Shown + QLatin1Char('\t')));
  EXPECT_TRUE(Main->BuildExportText().startsWith(Shown + QStringLiteral("\r\n")));
  // Rehash takes the name shown as the bytes it stands for.
  TriggerAction(Main, "ActionRehashFile");
  ASSERT_TRUE(WaitUntilFinished(2));
  EXPECT_EQ(PathFromNative(Main->FileLog().Items(1)->file_path), Carried);
  EXPECT_EQ(Main->FileLog().Items(1)->hash_list.GetDigest(htMD5), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Main->Messages().Count(), 0);

  // A name that is not there is named readable as well.
  const QString Missing = PathFromNative(QFile::encodeName(DataFolder.path()) + "/gone\xFF");
  Main->ProcessCommandLine({Missing});
  ASSERT_EQ(Main->Messages().Count(), 2);
  EXPECT_EQ(Main->Messages().Line(1).text, PathForDisplay(Missing));
  EXPECT_TRUE(Main->Messages().Line(1).text.contains(Replacement));
}

TEST_F(NamesWindowTest, AFolderThatCannotBeListedIsReportedWithTheSystemsReason) {
  MakeFile(QStringLiteral("tree/open/a.txt"), "a");
  MakeFile(QStringLiteral("tree/closed/b.txt"), "b");
  const QString Closed = DataFolder.filePath(QStringLiteral("tree/closed"));
  ASSERT_EQ(::chmod(QFile::encodeName(Closed).constData(), 0), 0);
  StartSession();
  {
    const WithoutReadOverride NoOverride;
    Main->ProcessCommandLine({DataFolder.filePath(QStringLiteral("tree"))});
    Main->FlushAddedPaths();
  }
  ASSERT_TRUE(WaitUntilFinished(1));
  ::chmod(QFile::encodeName(Closed).constData(), 0755);
  ASSERT_EQ(Main->Messages().Count(), 1);
  EXPECT_EQ(Main->Messages().Line(0).kind, mkError);
  EXPECT_TRUE(Main->Messages().Line(0).text.endsWith(
      QStringLiteral("Cannot list folder \"%1\". Permission denied").arg(Closed)))
      << qPrintable(Main->Messages().Line(0).text);
}

TEST_F(NamesWindowTest, SaveLogTellsWhichRecordsTheFileDoesNotHold) {
  const QString Loop = DataFolder.filePath(QStringLiteral("loop"));
  ASSERT_EQ(::symlink("loop", QFile::encodeName(Loop).constData()), 0);
  const QString Broken = MakeFile(QStringLiteral("two\nlines.txt"), "x");
  StartSession();
  SelectOnly({htCRC32});
  Main->ProcessCommandLine({MakeFile(QStringLiteral("good.txt"), "abc"), Loop, Broken});
  ASSERT_TRUE(WaitUntilFinished(3));
  Main->ClearMessages();
  const QString Target = DataFolder.filePath(QStringLiteral("out.sfv"));
  AnswerSaveLog(QStringLiteral("Simple file verification (SFV)"), QStringLiteral("CRC32"), lnNamesOnly, Target);
  TriggerAction(Main, "ActionSaveLog");
  EXPECT_EQ(Main->StatusText(), QStringLiteral("Log file saved"));
  ASSERT_EQ(Main->Messages().Count(), 2) << qPrintable(Main->Messages().CopyText());
  EXPECT_EQ(Main->Messages().Line(0).kind, mkWarning);
  EXPECT_TRUE(
      Main->Messages().Line(0).text.endsWith(QStringLiteral("Files without a digest, named in comment lines: 1")));
  EXPECT_TRUE(Main->Messages().Line(1).text.contains(QStringLiteral("Left out: \"")));
  EXPECT_TRUE(
      Main->Messages().Line(1).text.endsWith(QStringLiteral("An SFV file cannot hold a name with a line break.")));
}
