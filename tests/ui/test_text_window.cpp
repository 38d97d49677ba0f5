// The hash-text window on the real window: the bytes handed to the main window's HashText
// for each encoding (checked through the digestor list, as the main window hashes them),
// the text box showing what was hashed, CTRL+Enter against Enter, re-hashing on a change
// of encoding only while the window is shown, and the busy cursor.
#include "digest_texts.h"
#include "digestor_text.h"
#include "hash_list.h"
#include "path_codec.h"
#include "text_window.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

QString Md5Of(const QByteArray& Data) {
  DigestorList List;
  List.Init({htMD5});
  List.UpdateText(TextOf(Data));
  List.Final();
  DigestList Hashes;
  StoreDigests(List, Hashes);
  return QString::fromStdString(Hashes.GetDigest(htMD5)).toLower();
}

class TextWindowTest : public ::testing::Test {
 protected:
  TextWindowTest()
      : Window([this](const QByteArray& Data) {
          Hashed.push_back(Data);
          Digests.push_back(Md5Of(Data));
          const QCursor* Cursor = QApplication::overrideCursor();
          BusyWhileHashing.push_back(Cursor && Cursor->shape() == Qt::WaitCursor);
          if (Throw) throw std::runtime_error("hash failed");
        }) {
    Memo = Window.findChild<QPlainTextEdit*>(QStringLiteral("MemoText"));
    Button = Window.findChild<QPushButton*>(QStringLiteral("BitBtnHash"));
    UTF8 = Window.findChild<QRadioButton*>(QStringLiteral("RB_EncodingUTF8"));
    Unicode = Window.findChild<QRadioButton*>(QStringLiteral("RB_EncodingUnicode"));
    ANSI = Window.findChild<QRadioButton*>(QStringLiteral("RB_EncodingANSI"));
  }

  void ShowWindow() {
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  }
  QString Hex(size_t Index) const { return QString::fromLatin1(Hashed.at(Index).toHex(' ')); }

  TextWindow Window;
  QPlainTextEdit* Memo = nullptr;
  QPushButton* Button = nullptr;
  QRadioButton* UTF8 = nullptr;
  QRadioButton* Unicode = nullptr;
  QRadioButton* ANSI = nullptr;
  std::vector<QByteArray> Hashed;
  std::vector<QString> Digests;
  std::vector<bool> BusyWhileHashing;
  bool Throw = false;
};

TEST_F(TextWindowTest, ControlsCaptionsAndInitialState) {
  ASSERT_TRUE(Memo && Button && UTF8 && Unicode && ANSI);
  EXPECT_EQ(Window.objectName(), QStringLiteral("FormText"));
  EXPECT_EQ(Window.windowTitle(), QStringLiteral("Hash Text"));
  EXPECT_EQ(Button->text(), QStringLiteral("Hash Text"));
  EXPECT_EQ(UTF8->text(), QStringLiteral("UTF-8"));
  EXPECT_EQ(Unicode->text(), QStringLiteral("Unicode"));
  EXPECT_EQ(ANSI->text(), QStringLiteral("ANSI"));
  EXPECT_TRUE(UTF8->isChecked());
  EXPECT_EQ(Window.SelectedEncoding(), teUTF8);
  EXPECT_EQ(Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_TRUE(Hashed.empty());  // building the window hashes nothing
}

TEST_F(TextWindowTest, TabGoesFromTheTextToTheButtonToTheEncodings) {
  ShowWindow();
  Window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
  Memo->setFocus();
  std::vector<QWidget*> Order{QApplication::focusWidget()};
  for (int I = 0; I < 4; ++I) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Order.push_back(QApplication::focusWidget());
  }
  // The frame is one stop, at its checked encoding, as on every desktop, then the line-break
  // choice; the arrow keys walk the encodings from left to right.
  EXPECT_EQ(Order, (std::vector<QWidget*>{Memo, Button, UTF8,
                                          Window.findChild<QWidget*>(QStringLiteral("CB_LineBreakCRLF")), Memo}));
  UTF8->setFocus();
  QTest::keyClick(UTF8, Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), Unicode);
  QTest::keyClick(Unicode, Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), ANSI);
}

struct BytesCase {
  const char* Label;
  TextEncoding Encoding;
  QString Text;     // as typed, lines separated by "\n"
  const char* Hex;  // the bytes hashed
  QString Shown;    // the box afterwards, lines separated by "\n"
};

void PrintTo(const BytesCase& C, std::ostream* Os) { *Os << C.Label; }

class TextWindowBytesTest : public TextWindowTest, public ::testing::WithParamInterface<BytesCase> {};

TEST_P(TextWindowBytesTest, HashesTheEncodedBytesAndShowsWhatWasHashed) {
  const BytesCase& C = GetParam();
  QRadioButton* Radio = C.Encoding == teUnicode ? Unicode : C.Encoding == teANSI ? ANSI : UTF8;
  Radio->setChecked(true);  // hidden: no hash yet
  EXPECT_TRUE(Hashed.empty());
  EXPECT_EQ(Window.SelectedEncoding(), C.Encoding);
  Memo->setPlainText(C.Text);
  QTest::mouseClick(Button, Qt::LeftButton);
  ASSERT_EQ(Hashed.size(), 1u);
  EXPECT_EQ(Hex(0), QLatin1String(C.Hex));
  EXPECT_EQ(Digests[0], Md5Of(QByteArray::fromHex(C.Hex)));
  // What the box holds, no-break spaces included, lines as hashed.
  EXPECT_EQ(Window.EnteredText(), C.Shown);
}

const QString Euro = QString(QChar(0x20AC));
const QString EAcute = QString(QChar(0x00E9));
const QString Han = QString(QChar(0x4E2D));
const QString Nbsp = QString(QChar(0x00A0));
const QString Grin = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600

INSTANTIATE_TEST_SUITE_P(
    Encodings, TextWindowBytesTest,
    ::testing::Values(BytesCase{"Utf8Abc", teUTF8, "abc", "61 62 63", "abc"},
                      BytesCase{"UnicodeAbc", teUnicode, "abc", "61 00 62 00 63 00", "abc"},
                      BytesCase{"AnsiAbc", teANSI, "abc", "61 62 63", "abc"},
                      BytesCase{"Utf8Empty", teUTF8, "", "", ""},
                      BytesCase{"Utf8TwoLines", teUTF8, "a\nb", "61 0a 62", "a\nb"},
                      BytesCase{"UnicodeTwoLines", teUnicode, "a\nb", "61 00 0a 00 62 00", "a\nb"},
                      BytesCase{"Utf8NoFinalBreak", teUTF8, "a\n", "61 0a", "a\n"},
                      BytesCase{"Utf8EAcute", teUTF8, EAcute, "c3 a9", EAcute},
                      BytesCase{"UnicodeEAcute", teUnicode, EAcute, "e9 00", EAcute},
                      BytesCase{"AnsiEAcute", teANSI, EAcute, "e9", EAcute},
                      BytesCase{"AnsiEuro", teANSI, Euro, "80", Euro},
                      BytesCase{"UnicodeSurrogatePair", teUnicode, Grin, "3d d8 00 de", Grin},
                      // A no-break space is hashed as such, not as the space it looks like.
                      BytesCase{"Utf8NoBreakSpace", teUTF8, "a" + Nbsp + "b", "61 c2 a0 62", "a" + Nbsp + "b"},
                      // Characters the code page lacks are hashed as "?" and the box shows them so.
                      BytesCase{"AnsiReplaced", teANSI, "a" + Han + "\n" + Grin + "b", "61 3f 0a 3f 62", "a?\n?b"}),
    [](const ::testing::TestParamInfo<BytesCase>& Info) { return std::string(Info.param.Label); });

TEST_F(TextWindowTest, Utf8AbcGivesTheKnownMd5) {
  Memo->setPlainText(QStringLiteral("abc"));
  Window.HashEnteredText();
  ASSERT_EQ(Digests.size(), 1u);
  EXPECT_EQ(Digests[0], QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  Memo->clear();
  Window.HashEnteredText();
  EXPECT_EQ(Digests[1], QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
}

TEST_F(TextWindowTest, CtrlEnterHashesAndInsertsNothingWhileEnterBreaksTheLine) {
  ShowWindow();
  Memo->setFocus();
  QTest::keyClicks(Memo, QStringLiteral("ab"));
  QTest::keyClick(Memo, Qt::Key_Left);
  QTest::keyClick(Memo, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_EQ(Hashed.size(), 1u);
  EXPECT_EQ(Hex(0), QStringLiteral("61 62"));
  EXPECT_EQ(Memo->toPlainText(), QStringLiteral("ab"));
  // The keypad's Enter is Enter as well.
  QTest::keyClick(Memo, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(Hashed.size(), 2u);
  EXPECT_EQ(Memo->toPlainText(), QStringLiteral("ab"));

  QTest::keyClick(Memo, Qt::Key_Return);
  EXPECT_EQ(Hashed.size(), 2u);
  EXPECT_EQ(Memo->toPlainText(), QStringLiteral("a\nb"));
  // From the button too: the window sees the key before its controls.
  QTest::keyClick(Button, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_EQ(Hashed.size(), 3u);
  EXPECT_EQ(Hex(2), QStringLiteral("61 0a 62"));
}

TEST_F(TextWindowTest, ChangingTheEncodingRehashesOnlyWhileShown) {
  Memo->setPlainText(QStringLiteral("abc"));
  Unicode->setChecked(true);
  ANSI->setChecked(true);
  EXPECT_TRUE(Hashed.empty());

  ShowWindow();
  QTest::mouseClick(Unicode, Qt::LeftButton, {}, QPoint(6, Unicode->height() / 2));
  ASSERT_EQ(Hashed.size(), 1u);  // once, not once per button that changed
  EXPECT_EQ(Hex(0), QStringLiteral("61 00 62 00 63 00"));
  UTF8->setChecked(true);
  ASSERT_EQ(Hashed.size(), 2u);
  EXPECT_EQ(Hex(1), QStringLiteral("61 62 63"));
  EXPECT_NE(Digests[0], Digests[1]);

  Window.hide();
  Unicode->setChecked(true);
  EXPECT_EQ(Hashed.size(), 2u);
}

TEST_F(TextWindowTest, BusyCursorWhileHashingRestoredAlsoOnFailure) {
  Memo->setPlainText(QStringLiteral("x"));
  Window.HashEnteredText();
  Throw = true;
  EXPECT_THROW(Window.HashEnteredText(), std::runtime_error);
  EXPECT_EQ(BusyWhileHashing, (std::vector<bool>{true, true}));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TextWindowTest, TheTextSurvivesHidingAndShowingAgain) {
  ShowWindow();
  QTest::keyClicks(Memo, QStringLiteral("kept"));
  Window.hide();
  ShowWindow();
  EXPECT_EQ(Memo->toPlainText(), QStringLiteral("kept"));
}

}  // namespace
