// The compare-files dialog: the report lines, the result, the pictures and the window's
// size rules.
#include "compare_dialog.h"
#include "compare_files_dialog.h"
#include "path_codec.h"
#include "save_log_dialog.h"
#include "settings.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Checks the comparison of two digest lists at two levels: CompareHashLists alone, which turns the
// lists into report lines and a result, and the dialog, which shows that report with both paths
// and a picture. The fixture builds a fresh dialog on default settings. Its Compare helper puts
// digests into two fixed records, hands them to the dialog and waits for the window, after which
// Report and ShowsMatch read the widgets back. The final test checks text registration and opens
// no window.
const QString CrcA = QStringLiteral("352441c2");
const QString Md5A = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
const QString Sha1A = QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d");
// Each B digest differs from the A digest of its type, so pairing them gives a mismatch. CRC32 has
// no B value because no case here needs it to differ.
const QString Sha1B = QStringLiteral("da39a3ee5e6b4b0d3255bfef95601890afd80709");
const QString Md5B = QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");

DigestList Digests(std::initializer_list<std::pair<HashType, QString>> Items) {
  DigestList L;
  for (const auto& [Type, Digest] : Items) L.SetDigest(Type, Digest.toStdString());
  return L;
}

TEST(CompareHashLists, ReportOfTheTypicalMismatchIsExact) {
  // Stored in upper case: the report follows the case asked for, not the stored one.
  const DigestList A = Digests({{htCRC32, CrcA.toUpper()}, {htMD5, Md5A}, {htSHA1, Sha1A}});
  // CRC32 and MD5 differ from A only in letter case and count as equal. SHA1 really differs, and
  // that one mismatch makes the whole result false.
  const DigestList B = Digests({{htCRC32, CrcA}, {htMD5, Md5A.toUpper()}, {htSHA1, Sha1B}});
  const FileComparison C = CompareHashLists(A, B, false);
  EXPECT_FALSE(C.result);
  // A matching type gets one digest line, a differing type two, A's before B's. Here that makes
  // nine lines: the result, then blank, heading and two digests, then blank, heading and two
  // digests.
  const QStringList Expected{
      "Result: 2 out of 3 available hashes matched.",
      "",
      "Matching: CRC32,MD5",
      "* CRC32: " + CrcA,
      "* MD5: " + Md5A,
      "",
      "Not matching: SHA1",
      "* SHA1: " + Sha1A,
      "* SHA1: " + Sha1B,
  };
  EXPECT_EQ(C.lines, Expected);
  // Index 3 is the first digest line, after the result, the blank and the heading.
  EXPECT_EQ(CompareHashLists(A, B, true).lines[3], "* CRC32: " + CrcA.toUpper());
}

TEST(CompareHashLists, ReportShapes) {
  struct TCase {
    const char* Name;
    DigestList A;
    DigestList B;
    bool Result;
    QStringList Lines;
  };
  // Only types present in both lists are counted, so three digests against two can still give "2
  // out of 2" and true. With nothing in common the result is false, not an empty success, and the
  // report stops after its first line. A group without entries gets neither heading nor blank
  // line.
  const std::vector<TCase> Cases{
      {"no type in common",
       Digests({{htMD5, Md5A}}),
       Digests({{htSHA1, Sha1A}}),
       false,
       {"Result: 0 out of 0 available hashes matched."}},
      {"a predecessor without digests",
       Digests({{htMD5, Md5A}}),
       Digests({}),
       false,
       {"Result: 0 out of 0 available hashes matched."}},
      {"all common types equal, extra types ignored",
       Digests({{htCRC32, CrcA}, {htMD5, Md5A}, {htSHA1, Sha1A}}),
       Digests({{htMD5, Md5A}, {htSHA1, Sha1A}}),
       true,
       {"Result: 2 out of 2 available hashes matched.", "", "Matching: MD5,SHA1", "* MD5: " + Md5A,
        "* SHA1: " + Sha1A}},
      {"all common types different",
       Digests({{htMD5, Md5A}, {htSHA1, Sha1A}}),
       Digests({{htMD5, Md5B}, {htSHA1, Sha1B}, {htCRC32, CrcA}}),
       false,
       {"Result: 0 out of 2 available hashes matched.", "", "Not matching: MD5,SHA1", "* MD5: " + Md5A,
        "* MD5: " + Md5B, "* SHA1: " + Sha1A, "* SHA1: " + Sha1B}},
  };
  for (const TCase& C : Cases) {
    const FileComparison R = CompareHashLists(C.A, C.B, false);
    EXPECT_EQ(R.result, C.Result) << C.Name;
    EXPECT_EQ(R.lines, C.Lines) << C.Name;
  }
}

class CompareFilesDialogTest : public ::testing::Test {
 protected:
  // The settings are shared by the whole process, so they are reset before the dialog is built.
  // findChild gives null for an unknown object name; the assertion then ends the test before a
  // helper can dereference it.
  void SetUp() override {
    Settings().SetDefaults();
    Dialog = std::make_unique<CompareFilesDialog>();
    Memo = Dialog->findChild<QPlainTextEdit*>(QStringLiteral("Memo_Notes"));
    EditA = Dialog->findChild<QLineEdit*>(QStringLiteral("Edit_FileA"));
    EditB = Dialog->findChild<QLineEdit*>(QStringLiteral("Edit_FileB"));
    Good = Dialog->findChild<QWidget*>(QStringLiteral("Image_Good"));
    Bad = Dialog->findChild<QWidget*>(QStringLiteral("Image_Bad"));
    ASSERT_TRUE(Memo && EditA && EditB && Good && Bad);
  }
  void TearDown() override {
    // Destroys the child widgets too, so the raw pointers are dead from here on. The reset that
    // follows keeps a changed UpperCaseHash from reaching the next test.
    Dialog.reset();
    Settings().SetDefaults();
  }

  // Replaces only the digests of the two records and keeps their paths, so a test can call it
  // repeatedly on the same dialog. The wait uses EXPECT, so a timeout is reported but the result
  // is still returned.
  bool Compare(DigestList DigestsA, DigestList DigestsB) {
    A.hash_list = std::move(DigestsA);
    B.hash_list = std::move(DigestsB);
    const bool Result = Dialog->CompareFiles(A, B);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
    return Result;
  }
  // Blank lines survive the split as empty strings, which lets the list be compared directly with
  // FileComparison::lines.
  QStringList Report() const { return Memo->toPlainText().split(QLatin1Char('\n')); }
  bool ShowsMatch() const {
    // Exactly one picture may be hidden. isHidden looks at the widget's own state, while isVisible
    // would also depend on its parents being shown.
    EXPECT_NE(Good->isHidden(), Bad->isHidden());
    return !Good->isHidden();
  }

  // Both paths end in the same file name and differ only in the folder, so swapped fields or a
  // bare file name would be noticed.
  HashedFile A{"/data/new/file.iso"};
  HashedFile B{"/data/old/file.iso"};
  std::unique_ptr<CompareFilesDialog> Dialog;
  QPlainTextEdit* Memo = nullptr;
  QLineEdit* EditA = nullptr;
  QLineEdit* EditB = nullptr;
  QWidget* Good = nullptr;
  QWidget* Bad = nullptr;
};

TEST_F(CompareFilesDialogTest, WindowAsDesigned) {
  EXPECT_EQ(Dialog->objectName(), "FormCompareFiles");
  EXPECT_EQ(Dialog->windowTitle(), "Compare Files");
  EXPECT_EQ(Dialog->findChild<QLabel*>(QStringLiteral("Label_FileA"))->text(), "File A:");
  EXPECT_EQ(Dialog->findChild<QLabel*>(QStringLiteral("Label_FileB"))->text(), "File B:");
  EXPECT_EQ(Dialog->findChild<QLabel*>(QStringLiteral("Label_Notes"))->text(), "Additional information:");
  EXPECT_TRUE(EditA->isReadOnly() && EditB->isReadOnly() && Memo->isReadOnly());
  EXPECT_EQ(Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(Memo->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  const Qt::WindowFlags Flags = Dialog->windowFlags();
  EXPECT_TRUE(Flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(Flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(Flags & Qt::WindowMaximizeButtonHint);
  EXPECT_GE(Dialog->width(), 481);
  EXPECT_GE(Dialog->height(), 257);
  // The starting size is also the minimum, which the resize test below relies on.
  EXPECT_EQ(Dialog->minimumSize(), Dialog->size());
}

TEST_F(CompareFilesDialogTest, ShowsPathsReportAndPictureAndReturnsTheResult) {
  EXPECT_FALSE(Compare(Digests({{htCRC32, CrcA}, {htMD5, Md5A}, {htSHA1, Sha1A}}),
                       Digests({{htCRC32, CrcA}, {htMD5, Md5A}, {htSHA1, Sha1B}})));
  EXPECT_TRUE(Dialog->isVisible());
  EXPECT_EQ(EditA->text(), PathFromNative(A.file_path));
  EXPECT_EQ(EditB->text(), PathFromNative(B.file_path));
  EXPECT_FALSE(ShowsMatch());
  EXPECT_EQ(Report(), CompareHashLists(A.hash_list, B.hash_list, false).lines);
  // Must be an ASSERT, as the next line indexes into the list.
  ASSERT_EQ(Report().size(), 9);
  EXPECT_EQ(Report()[6], "Not matching: SHA1");

  // A second call replaces everything, also while the window is shown.
  EXPECT_TRUE(Compare(Digests({{htMD5, Md5A}}), Digests({{htMD5, Md5A.toUpper()}})));
  EXPECT_TRUE(ShowsMatch());
  // Four lines now stand where nine stood, so any remainder of the first report would show.
  EXPECT_EQ(Report(),
            (QStringList{"Result: 1 out of 1 available hashes matched.", "", "Matching: MD5", "* MD5: " + Md5A}));
}

TEST_F(CompareFilesDialogTest, DigestsFollowTheCaseSettingAtTheMomentOfTheCall) {
  // Changed after the dialog was built: a setting read only in the constructor would fail here.
  Settings().UpperCaseHash = true;
  Compare(Digests({{htMD5, Md5A}}), Digests({{htMD5, Md5B}}));
  EXPECT_EQ(Report()[3], "* MD5: " + Md5A.toUpper());
  EXPECT_EQ(Report()[4], "* MD5: " + Md5B.toUpper());
  Settings().UpperCaseHash = false;
  // The stored digest is upper case this time, so lower case in the report proves a conversion and
  // not a plain copy.
  Compare(Digests({{htMD5, Md5A.toUpper()}}), Digests({{htMD5, Md5B}}));
  EXPECT_EQ(Report()[3], "* MD5: " + Md5A);
}

TEST_F(CompareFilesDialogTest, GrowsButNeverShrinksBelowItsInitialSize) {
  const QSize Initial = Dialog->size();
  Compare(Digests({{htMD5, Md5A}}), Digests({{htMD5, Md5A}}));
  // Measured after Compare has shown the window, when the layout has given the children their real
  // sizes.
  const int FieldWidth = EditA->width();
  const int MemoHeight = Memo->height();
  Dialog->resize(Initial.width() + 200, Initial.height() + 100);
  // Lets the event loop deliver the resize and the layout run before the children are measured.
  QTest::qWait(20);
  // The path fields take all of the extra width and the memo all of the extra height; labels and
  // margins stay as they were.
  EXPECT_EQ(EditA->width(), FieldWidth + 200);
  EXPECT_EQ(EditB->width(), FieldWidth + 200);
  EXPECT_EQ(Memo->height(), MemoHeight + 100);
  // Far below the minimum, so Qt limits the request to the minimum size, which equals Initial.
  Dialog->resize(100, 80);
  EXPECT_EQ(Dialog->size(), Initial);
}

TEST_F(CompareFilesDialogTest, EscapeHidesTheWindow) {
  Compare(Digests({{htMD5, Md5A}}), Digests({{htMD5, Md5A}}));
  Memo->setFocus();
  // Sent to the memo and not to the dialog: the key must still close the window when the text
  // field has the focus.
  QTest::keyClick(Memo, Qt::Key_Escape);
  EXPECT_FALSE(Dialog->isVisible());
}

}  // namespace

namespace {

// The localization reads the list of registered strings: every text of these windows that
// is not a window text must be on it, under its module.
TEST(WindowResourceStrings, AreRegisteredUnderTheirModules) {
  struct TCase {
    const ResourceText* String;
    const char* Unit;
  };
  const std::vector<TCase> Cases{{&sautopastedfromclipboard, "fCompare"},
                                 {&snummatchedhashes, "fCompareFiles"},
                                 {&smatchinghashes, "fCompareFiles"},
                                 {&snotmatchinghashes, "fCompareFiles"},
                                 {&shashtypeauto, "fSaveLog"}};
  const std::vector<const ResourceText*> Registered = RegisteredResourceStrings();
  for (const TCase& C : Cases) {
    // The search compares addresses, so another object with the same text does not count as
    // registered.
    EXPECT_NE(std::find(Registered.begin(), Registered.end(), C.String), Registered.end()) << C.String->ident;
    EXPECT_STREQ(C.String->unit, C.Unit);
  }
}

}  // namespace
