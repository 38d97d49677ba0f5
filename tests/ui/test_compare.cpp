// The compare-hash dialog: cleaning and case of the user's digest, compare-to-any, the
// auto-paste on showing and the pictures.
#include "compare_dialog.h"
#include "path_codec.h"
#include "settings.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// Tests the comparison of a pasted digest with a file's digests, first as the plain function
// CompareUserDigest and then through the dialog that displays its kind of result. The fixture
// builds a new dialog per test, finds its widgets by object name and fills its digest list; a test
// then sets the clipboard, opens the dialog for one row and reads the fields, the type label and
// the pictures. Settings and clipboard are shared by the whole process, so SetUp resets both
// before the dialog is built.
const QString Md5 = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
// The three digests have different lengths (32, 40 and 8 digits), so none of them can be mistaken
// for a shortened or mistyped form of another.
const QString Sha1 = QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d");
const QString Crc = QStringLiteral("352441c2");

// Holds three types; types not set here have no digest to match, so a case can succeed through
// CRC32, MD5 or SHA1 alone.
DigestList FileDigests() {
  DigestList L;
  L.SetDigest(htCRC32, Crc.toStdString());
  L.SetDigest(htMD5, Md5.toStdString());
  L.SetDigest(htSHA1, Sha1.toStdString());
  return L;
}

struct CompareCase {
  const char* Name;
  // The raw text as typed or pasted, before cleaning.
  QString User;
  QString Digest;  // compared with, as an MD5 row shows it
  bool CompareToAny;
  bool Match;
  // The digest expected in the result: that of the matching type, or the row's own when nothing
  // matches.
  QString Shown;
  // "matches the" plus the type on a match, the bare row type on a mismatch, and empty when both
  // digests are empty.
  QString TypeText;
};

TEST(CompareUserDigest, CleansCasesAndMatchesEveryTypeOfTheSameLength) {
  const DigestList Available = FileDigests();
  // Blanks, control characters and letter case are ignored wherever they occur, other characters
  // are not: the colons in "90:01:..." make an otherwise equal digest fail. A SHA1 pasted on the
  // MD5 row matches as SHA1 with the option off too.
  const std::vector<CompareCase> Cases{
      {"blanks and line breaks anywhere", "  9001509 83cd24fb0d6963f7d28e17f72\r\n", Md5, false, true, Md5,
       "matches the MD5"},
      {"tab and control characters", "\t900150983cd24fb0\td6963f7d28e17f72\x01", Md5, false, true, Md5,
       "matches the MD5"},
      {"letter case", Md5.toUpper(), Md5, false, true, Md5, "matches the MD5"},
      {"separators are not removed", "90:01:50:98:3c:d2:4f:b0:d6:96:3f:7d:28:e1:7f:72", Md5, false, false, Md5, "MD5"},
      {"a prefix fails", "md5:" + Md5, Md5, false, false, Md5, "MD5"},
      {"a shorter digest fails", Md5.left(30), Md5, false, false, Md5, "MD5"},
      {"SHA1 pasted, compare-to-any off", Sha1, Md5, false, true, Sha1, "matches the SHA1"},
      {"SHA1 pasted, compare-to-any on", " " + Sha1.toUpper(), Md5, true, true, Sha1, "matches the SHA1"},
      {"a mistyped SHA1 names the row", Sha1.left(39) + "0", Md5, false, false, Md5, "MD5"},
      {"no digest of the file at all", "deadbeef", Md5, true, false, Md5, "MD5"},
      {"empty against empty", "", "", false, true, "", ""},
      {"empty against a digest", "  ", Md5, false, false, Md5, "MD5"},
  };
  for (const CompareCase& C : Cases) {
    // The row is MD5 throughout, so a type text naming SHA1 must come from the search through the
    // available digests.
    const DigestComparison R = CompareUserDigest(C.User, htMD5, C.Digest, C.CompareToAny, Available);
    EXPECT_EQ(R.match, C.Match) << C.Name;
    EXPECT_EQ(R.shown, C.Shown) << C.Name;
    EXPECT_EQ(R.type_text, C.TypeText) << C.Name;
  }
  // Before the first opening there is no type to name.
  EXPECT_EQ(CompareUserDigest(Md5, htNone, Md5, false, Available).type_text, QString());
  // The first type in ordinal order holding the digest is named, with or without compare-to-any; it takes the first
  // type in ordinal order holding the digest.
  DigestList Same;
  // SHA256 is set before CRC32 on purpose: naming CRC32 then shows that the order of the types
  // decides, not the order of insertion.
  Same.SetDigest(htSHA256, Crc.toStdString());
  Same.SetDigest(htCRC32, Crc.toStdString());
  EXPECT_EQ(CompareUserDigest(Crc, htMD5, Md5, true, Same).type_text, "matches the CRC32");
  EXPECT_EQ(CompareUserDigest(Crc, htMD5, Md5, false, Same).type_text, "matches the CRC32");
}

// A file of whole ED2K chunks: rhash's ED2K, pasted on the ED2K row or on another row of
// its length, matches and is shown as the ED2K.
TEST(CompareUserDigest, TheOtherED2KOfWholeChunksMatches) {
  const QString Ours = QStringLiteral("d7def262a127cd79096a108e7a9fc138");
  const QString Theirs = QStringLiteral("fc21d9af828f92a8df64beac3357425d");
  DigestList Available;
  // MD4 and ED2K share the main digest, so the two rows differ just in their type. The alternate
  // digest is attached to ED2K alone.
  Available.SetDigest(htMD4, Ours.toStdString());
  Available.SetDigest(htED2K, Ours.toStdString());
  Available.SetAlternateDigest(htED2K, Theirs.toStdString());
  const struct {
    HashType Row;
    bool CompareToAny;
    bool Match;
    QString Shown;
    const char* TypeText;
  } Cases[] = {
      {htED2K, false, true, Theirs, "matches the ED2K"},
      {htMD4, false, true, Theirs, "matches the ED2K"},
      {htMD4, true, true, Theirs, "matches the ED2K"},
  };
  for (const auto& C : Cases) {
    // The row's digest is Ours in each case, so a match can come from the alternate digest only.
    // The upper-case input shows that the alternate is compared without regard to case as well.
    const DigestComparison R = CompareUserDigest(
        Theirs.toUpper(), C.Row, QString::fromStdString(Available.GetDigest(C.Row)), C.CompareToAny, Available);
    EXPECT_EQ(R.match, C.Match) << C.Row;
    EXPECT_EQ(R.shown, C.Shown) << C.Row;
    EXPECT_EQ(R.type_text, QLatin1String(C.TypeText)) << C.Row;
  }
  // The alternate adds a second accepted digest and does not replace the main one. The type is not
  // checked, since MD4 holds the same digest.
  EXPECT_TRUE(CompareUserDigest(Ours, htED2K, Ours, false, Available).match);
}

TEST(TrimControlChars, RemovesCodesUpToSpaceAtBothEndsOnly) {
  // The blank inside "ab c" survives, unlike in CompareUserDigest, which drops blanks in the
  // middle too.
  EXPECT_EQ(TrimControlChars(QStringLiteral(" \t\r\n ab c\x01\x1f ")), "ab c");
  EXPECT_EQ(TrimControlChars(QStringLiteral("   \r\n")), QString());
  // A non-breaking space is above 32 and stays.
  EXPECT_EQ(TrimControlChars(QString(QChar(0xA0)) + "x"), QString(QChar(0xA0)) + "x");
}

class CompareDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Defaults must be in place before the dialog is built, because its check box takes its state
    // from the setting at construction.
    Settings().SetDefaults();
    // Opening pastes the clipboard, so text left by an earlier test would end up in the field.
    QGuiApplication::clipboard()->clear();
    Dialog = std::make_unique<CompareDialog>();
    User = Dialog->findChild<QLineEdit*>(QStringLiteral("EditHashUser"));
    Compared = Dialog->findChild<QLineEdit*>(QStringLiteral("EditHashCompare"));
    Pasted = Dialog->findChild<QLabel*>(QStringLiteral("Label_Pasted"));
    TypeLabel = Dialog->findChild<QLabel*>(QStringLiteral("Label_HashType"));
    Good = Dialog->findChild<QWidget*>(QStringLiteral("Image_Good"));
    Bad = Dialog->findChild<QWidget*>(QStringLiteral("Image_Bad"));
    AnyHash = Dialog->findChild<QCheckBox*>(QStringLiteral("CB_CompareToAnyHash"));
    // Stops on a renamed or missing widget, before a test uses a null pointer.
    ASSERT_TRUE(User && Compared && Pasted && TypeLabel && Good && Bad && AnyHash);
    // AvailableDigests gives access to the dialog's own list, so this assignment fills it.
    Dialog->AvailableDigests() = FileDigests();
  }
  void TearDown() override {
    // The widget pointers below belong to the dialog and dangle from here on.
    Dialog.reset();
    // Some tests switch CompareToAnyHash on; this keeps it from leaking into later tests.
    Settings().SetDefaults();
  }

  // Exactly one picture is shown; true for the match picture.
  bool ShowsMatch() const {
    // isHidden reports the picture's own state, whereas isVisible would also be false whenever the
    // window is not shown.
    EXPECT_NE(Good->isHidden(), Bad->isHidden());
    return !Good->isHidden();
  }

  // Waits for the window to be exposed, so that focus and key events work afterwards. The ASSERT
  // ends this helper alone, not the calling test.
  void OpenFor(HashType Type, const QString& Digest) {
    Dialog->ShowCompare(Type, Digest);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
  }

  std::unique_ptr<CompareDialog> Dialog;
  QLineEdit* User = nullptr;
  QLineEdit* Compared = nullptr;
  QLabel* Pasted = nullptr;
  QLabel* TypeLabel = nullptr;
  QWidget* Good = nullptr;
  QWidget* Bad = nullptr;
  QCheckBox* AnyHash = nullptr;
};

TEST_F(CompareDialogTest, WindowAsDesigned) {
  EXPECT_EQ(Dialog->objectName(), "FormCompare");
  EXPECT_EQ(Dialog->windowTitle(), "Compare Hash");
  EXPECT_EQ(Dialog->findChild<QLabel*>(QStringLiteral("Label_YourHash"))->text(), "Your hash:");
  EXPECT_EQ(Dialog->findChild<QLabel*>(QStringLiteral("Label_ComparingTo"))->text(), "Comparing to:");
  EXPECT_EQ(AnyHash->text(), "Compare to any of the available hash types");
  EXPECT_FALSE(AnyHash->isChecked());
  EXPECT_TRUE(Compared->isReadOnly());
  EXPECT_FALSE(User->isReadOnly());
  EXPECT_TRUE(QFontInfo(User->font()).fixedPitch());
  EXPECT_TRUE(QFontInfo(Compared->font()).fixedPitch());
  // A fixed frame around at least the designed client area.
  EXPECT_EQ(Dialog->minimumSize(), Dialog->maximumSize());
  EXPECT_GE(Dialog->width(), 481);
  EXPECT_EQ(Dialog->height(), Dialog->sizeHint().height());  // no room left for a hidden box
  // Before the first opening there is neither a row type nor a digest to compare with.
  EXPECT_EQ(Dialog->CompareType(), htNone);
  EXPECT_EQ(Dialog->CompareDigest(), QString());
}

TEST_F(CompareDialogTest, OpeningPastesTheClipboardAndCompares) {
  QGuiApplication::clipboard()->setText("  " + Md5.toUpper() + "\r\n");
  OpenFor(htMD5, Md5);
  // The blanks around the text are trimmed, but its upper case stays in the field; lower case is
  // used just for comparing and for the digest shown below it.
  EXPECT_EQ(User->text(), Md5.toUpper());
  EXPECT_EQ(Pasted->text(), "Auto pasted from clipboard");
  EXPECT_EQ(Compared->text(), Md5);
  EXPECT_EQ(TypeLabel->text(), "matches the MD5");
  EXPECT_TRUE(ShowsMatch());
  // The user can type or correct the digest without clicking first.
  EXPECT_EQ(QApplication::focusWidget(), User);
  EXPECT_EQ(Dialog->CompareType(), htMD5);
  EXPECT_EQ(Dialog->CompareDigest(), Md5);
}

TEST_F(CompareDialogTest, AnyClipboardTextIsTakenAndMismatches) {
  // The clipboard text is not checked for looking like a digest; a wrong one simply shows as a
  // mismatch.
  QGuiApplication::clipboard()->setText(QStringLiteral("hello world"));
  OpenFor(htCRC32, Crc);
  EXPECT_EQ(User->text(), "hello world");
  EXPECT_EQ(Pasted->text(), "Auto pasted from clipboard");
  EXPECT_FALSE(ShowsMatch());
}

TEST_F(CompareDialogTest, BlankClipboardKeepsTheFieldAndShowsNoNote) {
  User->setText(Md5);
  // Trims to nothing, so it counts as no text and must not wipe out what the field holds.
  QGuiApplication::clipboard()->setText(QStringLiteral("   \t "));
  OpenFor(htMD5, Md5);
  EXPECT_EQ(User->text(), Md5);
  EXPECT_EQ(Pasted->text(), QString());
  // The comparison still runs on opening, with the text that was kept.
  EXPECT_TRUE(ShowsMatch());
}

TEST_F(CompareDialogTest, TypingRemovesTheNoteAndComparesAtOnce) {
  QGuiApplication::clipboard()->setText(Md5);
  OpenFor(htMD5, Md5);
  ASSERT_EQ(Pasted->text(), "Auto pasted from clipboard");
  // End clears any selection and puts the cursor last, so that Backspace removes exactly the final
  // "2", which is typed again below.
  QTest::keyClick(User, Qt::Key_End);
  QTest::keyClick(User, Qt::Key_Backspace);
  EXPECT_EQ(Pasted->text(), QString());
  EXPECT_FALSE(ShowsMatch());
  QTest::keyClicks(User, QStringLiteral("2"));
  EXPECT_TRUE(ShowsMatch());
}

TEST_F(CompareDialogTest, ReopeningWhileShownDoesNotPasteAgain) {
  QGuiApplication::clipboard()->setText(Md5);
  OpenFor(htMD5, Md5);
  QGuiApplication::clipboard()->setText(Sha1);
  Dialog->AvailableDigests() = FileDigests();
  // Called directly, since the window is already exposed. The SHA1 now on the clipboard must not
  // overwrite text the user may be editing.
  Dialog->ShowCompare(htSHA1, Sha1);
  EXPECT_EQ(User->text(), Md5);
  // The MD5 left in the field matches the file's MD5, whatever row it was opened from.
  EXPECT_EQ(Compared->text(), Md5);
  EXPECT_EQ(TypeLabel->text(), "matches the MD5");
  // The shortened MD5 matches no type any more, so the dialog falls back to the SHA1 row given in
  // the second call.
  QTest::keyClick(User, Qt::Key_Backspace);
  EXPECT_EQ(Compared->text(), Sha1);
  EXPECT_EQ(TypeLabel->text(), "SHA1");
  EXPECT_FALSE(ShowsMatch());
  // Hidden and opened again: the clipboard is taken once more.
  QTest::keyClick(User, Qt::Key_Escape);
  ASSERT_FALSE(Dialog->isVisible());
  OpenFor(htSHA1, Sha1);
  EXPECT_EQ(User->text(), Sha1);
  EXPECT_TRUE(ShowsMatch());
}

TEST_F(CompareDialogTest, ADigestOfAnotherTypeMatchesThatTypeWithOrWithoutCompareToAny) {
  QGuiApplication::clipboard()->setText(Sha1);
  OpenFor(htMD5, Md5);
  EXPECT_TRUE(ShowsMatch());
  EXPECT_EQ(Compared->text(), Sha1);
  EXPECT_EQ(TypeLabel->text(), "matches the SHA1");

  AnyHash->click();  // re-evaluates at once and changes the setting
  EXPECT_TRUE(Settings().CompareToAnyHash);
  EXPECT_TRUE(ShowsMatch());
  EXPECT_EQ(TypeLabel->text(), "matches the SHA1");

  // Back to off: the setting follows the box in both directions.
  AnyHash->click();
  EXPECT_FALSE(Settings().CompareToAnyHash);
  // One digit off: no type holds it, and the row's own digest is shown.
  User->setText(Sha1.left(39) + "0");
  EXPECT_FALSE(ShowsMatch());
  EXPECT_EQ(Compared->text(), Md5);
  EXPECT_EQ(TypeLabel->text(), "MD5");
}

TEST_F(CompareDialogTest, CheckBoxStartsFromTheSettingWithoutWritingIt) {
  Settings().CompareToAnyHash = true;
  // The fixture's dialog was built while the setting was still at its default, so a second one is
  // needed to see the box start checked.
  CompareDialog Other;
  EXPECT_TRUE(Other.findChild<QCheckBox*>(QStringLiteral("CB_CompareToAnyHash"))->isChecked());
  // Setting the box during construction must leave the stored value as it was, not toggle it.
  EXPECT_TRUE(Settings().CompareToAnyHash);
}

TEST_F(CompareDialogTest, EmptyRowDigestMatchesOnlyAnEmptyUserText) {
  // SetUp cleared the clipboard, so the user's field stays empty and two empty texts are compared.
  OpenFor(htMD5, QString());
  EXPECT_TRUE(ShowsMatch());
  EXPECT_EQ(TypeLabel->text(), QString());
  // "ab" is no digest of the file, and the row's empty digest must not count as a match for it.
  QTest::keyClicks(User, QStringLiteral("ab"));
  EXPECT_FALSE(ShowsMatch());
}

TEST_F(CompareDialogTest, EscapeHidesTheWindow) {
  OpenFor(htMD5, Md5);
  // The key goes to the read-only field this time, so Escape has to work outside the edit field as
  // well.
  Compared->setFocus();
  QTest::keyClick(Compared, Qt::Key_Escape);
  EXPECT_FALSE(Dialog->isVisible());
  EXPECT_EQ(Compared->text(), Md5);  // kept between openings
}

}  // namespace
