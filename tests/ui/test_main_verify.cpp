// Verifying a checksum file in the main window, end to end through the controller and the
// worker: the command and "--verify", the verdict lines and the closing line in the
// messages, the result picture, the log viewer's verdict column and its filter, the types
// computed for the check, and the reader's refusals.
#include "path_codec.h"
#include "test_main_fixture.h"

#include "checksum_algorithms.h"
#include "log_model.h"
#include "log_viewer.h"
#include "settings.h"
#include "verify_result_dialog.h"
#include "verify_run.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>

namespace {

// The digest comes out as 64 lowercase hex digits, so it can be put straight in front of a name in
// a list or after the "=" of a tagged line.
QByteArray Sha256Hex(const QByteArray& Data) {
  return QCryptographicHash::hash(Data, QCryptographicHash::Sha256).toHex();
}
QByteArray Md5Hex(const QByteArray& Data) { return QCryptographicHash::hash(Data, QCryptographicHash::Md5).toHex(); }

// The message lines without their time stamps, with their kinds.
using TMessageTexts = std::vector<std::pair<MessageKind, QString>>;
// A stamped line starts like "[12:34:56] ", and the text is taken from behind the first "] ", so a
// later "] " in a file name does no harm. A mkPlain line has no stamp and must stay whole: with no
// "] " in it, indexOf would give -1 and mid(1) would eat its first letter.
TMessageTexts MessageTexts(const MessageList& Messages) {
  std::vector<std::pair<MessageKind, QString>> Result;
  for (int I = 0; I < Messages.Count(); ++I) {
    QString Text = Messages.Line(I).text;
    if (Messages.Line(I).kind != mkPlain) Text = Text.mid(Text.indexOf(QLatin1String("] ")) + 2);
    Result.emplace_back(Messages.Line(I).kind, Text);
  }
  return Result;
}

}  // namespace

// Readable failures: the kind and the text of each line.
void PrintTo(const std::pair<MessageKind, QString>& Line, std::ostream* Out) {
  *Out << "{" << int(Line.first) << ", \"" << Line.second.toStdString() << "\"}";
}

// The helpers write a list with its files, wait for a check to end, and read what the log viewer
// and the result window show. The tests change files after the list is made to get verdicts other
// than OK.
class VerifyWindowTest : public MainWindowTest {
 protected:
  // Files "files/f0000.bin" ... and the checksum file "SHA256SUMS" beside the folder.
  QString MakeChecksumFile(int Count) {
    // The digests are taken from the bytes in memory, not read back from disk, so a test that
    // later overwrites or removes a file gets a true mismatch or a missing file.
    QByteArray Sums;
    for (int I = 0; I < Count; ++I) {
      // The number is padded to four digits: 123 gives "files/f0123.bin". The names are relative
      // with a forward slash, and the check resolves them against the folder the list lies in.
      const QString Name = QStringLiteral("files/f%1.bin").arg(I, 4, 10, QLatin1Char('0'));
      // The number makes each content different, so a digest compared with the wrong file would
      // show up as a failure. The tail varies the length from 0 to 600 bytes: file 123 has 123 % 7
      // = 4, so 400 times "x".
      const QByteArray Content = "content of file " + QByteArray::number(I) + QByteArray(I % 7 * 100, 'x');
      MakeFile(Name, Content);
      // This is the plain sum format: digest, two spaces, name, newline. It carries no algorithm
      // tag, so the reader has to go by the digest's length or the list's name.
      Sums += Sha256Hex(Content) + "  " + Name.toUtf8() + "\n";
    }
    return MakeFile(QStringLiteral("SHA256SUMS"), Sums);
  }

  // Logged is the number of readings put in the log, not the number of listed files: a missing
  // file counts as one, and a file read again with other types counts twice. The worker being done
  // is not enough, since the check must also have closed; its closing line and verdicts are looked
  // at right after this.
  bool WaitUntilVerified(int Logged) {
    return WaitUntilFinished(Logged, 60000) && WaitFor([&] { return Main->VerifyingCount() == 0; });
  }

  LogViewer& Viewer() const { return *AppWindows().log_viewer; }
  // These are the rows behind the sorting and the filter. A row number here equals the log's index
  // only while nothing is filtered out and the order is the log's own.
  int ShownRows() const { return Viewer().SortedRows()->rowCount(); }
  QString ShownCell(int Row, int Column) const { return Viewer().SortedRows()->index(Row, Column).data().toString(); }
  // It finds any widget of the result window by its object name, the button for the failed files
  // too. A wrong name gives null, which the callers use without a test, so a renamed widget
  // crashes the test instead of failing it.
  QWidget* ResultPicture(const char* Name) const {
    return Main->VerifyResult()->findChild<QWidget*>(QLatin1String(Name));
  }
};

TEST_F(VerifyWindowTest, AThousandFilesWithOneCorruptedAndOneMissingAreVerifiedAndReported) {
  const QString Sums = MakeChecksumFile(1000);
  // The file is overwritten after its digest went into the list, so it can still be read but no
  // longer matches; the removal below gives the other verdict, MISSING.
  MakeFile(QStringLiteral("files/f0123.bin"), "corrupted");
  ASSERT_TRUE(QFile::remove(DataFolder.filePath(QStringLiteral("files/f0456.bin"))));
  StartSession();
  // Only MD5 is checked: the check computes the SHA-256 its lines need, and nothing else.
  SelectOnly({htMD5});
  Main->ProcessCommandLine({QStringLiteral("--verify"), Sums});
  // The removed file is waited for as well: it gets a log record like the rest, which makes 1000
  // and not 999.
  ASSERT_TRUE(WaitUntilVerified(1000));

  // Files that pass leave no line of their own, so a thousand files give five messages: two to
  // open, one for each of the two bad files in list order, and the closing one. The counts must
  // add up: 998 + 1 + 1 = 1000.
  EXPECT_EQ(MessageTexts(Main->Messages()),
            (std::vector<std::pair<MessageKind, QString>>{
                {mkInfo, QStringLiteral("Verifying \"%1\": 1000 files").arg(Sums)},
                {mkInfo, QStringLiteral("Names are relative to \"%1\"").arg(DataFolder.path())},
                {mkError, QStringLiteral("FAILED: files/f0123.bin")},
                {mkWarning, QStringLiteral("MISSING: files/f0456.bin")},
                {mkInfo, QStringLiteral("Verified 1000 files: 998 OK, 1 failed, 1 missing")},
            }));
  // Each listed file is in the log with its SHA-256 alone; the checked rows are untouched.
  for (int I : {0, 123, 999}) EXPECT_EQ(Main->FileLog().Items(I)->hash_list.HashTypes(), HashTypeSet({htSHA256})) << I;
  // The check brings its own types for its files; the worker's general set must be the user's
  // again afterwards, or files added later would be hashed with the wrong types.
  EXPECT_EQ(Main->Worker()->HashTypes(), HashTypeSet({htMD5}));
  EXPECT_EQ(Main->GetSelectedHashTypes(), HashTypeSet({htMD5}));
  // The window shows the digest the check computed, although the SHA-256 row is not selected.
  EXPECT_FALSE(Edit("EditSHA256")->text().isEmpty());

  VerifyResultDialog* Result = Main->VerifyResult();
  ASSERT_NE(Result, nullptr);
  EXPECT_TRUE(Result->isVisible());
  EXPECT_FALSE(Result->Passed());
  // The two pictures exclude each other, so both are tested: one left over from the other verdict
  // would contradict it.
  EXPECT_TRUE(ResultPicture("Image_Bad")->isVisible());
  EXPECT_FALSE(ResultPicture("Image_Good")->isVisible());
  EXPECT_EQ(Result->SummaryText(), QStringLiteral("Verified 1000 files: 998 OK, 1 failed, 1 missing"));
  // The verdict in words with its symbol, and for a screen reader with the counts spelled out.
  EXPECT_EQ(Result->VerdictLine(), QStringLiteral("\u2717 Not every listed file passed the check."));
  EXPECT_EQ(Result->accessibleDescription(),
            QStringLiteral("Not every listed file passed the check. Verified 1000 files: 998 OK, 1 failed, 1 missing"));
  EXPECT_EQ(ResultPicture("Image_Bad")->accessibleName(), QStringLiteral("Not every listed file passed the check."));
  // The message list shows the verdicts' symbols; the copied messages keep the words alone.
  const MessageList& Messages = Main->Messages();
  // The indices 2 to 4 below rely on this count, so a different one must stop the test here.
  ASSERT_EQ(Messages.Count(), 5);
  EXPECT_TRUE(Messages.ShownText(2).endsWith(QStringLiteral("] \u2717 FAILED: files/f0123.bin")));
  EXPECT_TRUE(Messages.ShownText(3).endsWith(QStringLiteral("] ? MISSING: files/f0456.bin")));
  // The closing line carries no verdict, so it gets no symbol and its shown text equals the stored
  // one.
  EXPECT_EQ(Messages.ShownText(4), Messages.Line(4).text);
  // Copied lines end in CR LF, and the stamp's "] " is followed directly by the word, without the
  // symbol.
  EXPECT_TRUE(Messages.CopyText().contains(QStringLiteral("] FAILED: files/f0123.bin\r\n")));
  EXPECT_EQ(Result->findChild<QLabel*>(QStringLiteral("Label_RelativeTo"))->text(),
            QStringLiteral("Names are relative to \"%1\"").arg(DataFolder.path()));

  // The log viewer: a verdict for every row, and the filter leaves the two that did not pass.
  EXPECT_TRUE(Viewer().Model().IsColumnVisible(LogModel::kColVerdict));
  // The cells below are looked up by row number, which is also the file's number in the list as
  // long as the filter is off.
  ASSERT_EQ(ShownRows(), 1000);
  // The viewer shows each verdict with its symbol; its export (below) has the words alone.
  EXPECT_EQ(ShownCell(0, LogModel::kColVerdict), QStringLiteral("\u2713 OK"));
  EXPECT_EQ(ShownCell(123, LogModel::kColVerdict), QStringLiteral("\u2717 FAILED"));
  EXPECT_EQ(ShownCell(456, LogModel::kColVerdict), QStringLiteral("? MISSING"));
  // The button has to do two things: bring up the log viewer and switch on its filter.
  QTest::mouseClick(Result->findChild<QWidget*>(QStringLiteral("Button_ShowFailed")), Qt::LeftButton);
  EXPECT_TRUE(Viewer().isVisible());
  EXPECT_TRUE(Viewer().OnlyNotPassed());
  // With the filter on, the remaining rows are numbered anew: log index 123 is now row 0 and 456
  // is row 1.
  ASSERT_EQ(ShownRows(), 2);
  EXPECT_TRUE(ShownCell(0, LogModel::kColFile).endsWith(QStringLiteral("files/f0123.bin")));
  EXPECT_TRUE(ShownCell(1, LogModel::kColFile).endsWith(QStringLiteral("files/f0456.bin")));
  Settings().IncludeHeaderInExport = true;
  // The text ends in a line break, which would give an empty last piece; it is skipped. What is
  // left is the header and the two filtered rows, so the export follows the filter.
  const QStringList Lines = Viewer().BuildExportText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(Lines.size(), 3);
  EXPECT_TRUE(Lines[0].startsWith(QStringLiteral("#\tFile\tSize\tVerdict\t"))) << qPrintable(Lines[0]);
  // The export keeps a file's number from the whole log, counted from one, even when the filter
  // hides the rows before it: index 123 is written as 124, and 456 as 457.
  EXPECT_TRUE(Lines[1].startsWith(QStringLiteral("124\t"))) << qPrintable(Lines[1]);
  EXPECT_TRUE(Lines[1].contains(QStringLiteral("\tFAILED\t")));
  EXPECT_TRUE(Lines[2].startsWith(QStringLiteral("457\t"))) << qPrintable(Lines[2]);
  EXPECT_TRUE(Lines[2].contains(QStringLiteral("\tMISSING")));
  Viewer().SetOnlyNotPassed(false);
  EXPECT_EQ(ShownRows(), 1000);
}

TEST_F(VerifyWindowTest, TheCommandOpensAChooserForChecksumFilesAndAPassingCheckShowsTheMatchPicture) {
  const QString Sums = MakeChecksumFile(3);
  StartSession();
  // The answer must be in place before the key is pressed, because the fixture's chooser gives it
  // back during the command.
  ChooserAnswer = {Sums};
  QTest::keyClick(Main, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(Choosers.size(), 1u);
  EXPECT_EQ(Choosers[0].title, QStringLiteral("Verify checksum file"));
  EXPECT_EQ(Choosers[0].kind, FileChooserRequest::fcOpenFiles);
  // Checksum files first, with the names the tools give them; then every file.
  EXPECT_TRUE(Choosers[0].filter.startsWith(QStringLiteral("Checksum files|*.sfv;*.md5;")))
      << qPrintable(Choosers[0].filter);
  EXPECT_TRUE(Choosers[0].filter.contains(QStringLiteral(";*SUMS;")));
  EXPECT_TRUE(Choosers[0].filter.endsWith(QStringLiteral("|All files|*")));
  ASSERT_TRUE(WaitUntilVerified(3));
  EXPECT_EQ(MessageTexts(Main->Messages()).back(),
            std::make_pair(mkInfo, QStringLiteral("Verified 3 files: 3 OK, 0 failed, 0 missing")));
  // Messages of both kinds are counted together, so a passing check may give neither a warning nor
  // an error.
  EXPECT_EQ(Main->Messages().MessageCount(mkError) + Main->Messages().MessageCount(mkWarning), 0);
  EXPECT_TRUE(Main->VerifyResult()->Passed());
  EXPECT_EQ(Main->VerifyResult()->VerdictLine(), QStringLiteral("\u2713 Every listed file passed the check."));
  EXPECT_EQ(Main->VerifyResult()->accessibleDescription(),
            QStringLiteral("Every listed file passed the check. Verified 3 files: 3 OK, 0 failed, 0 missing"));
  EXPECT_TRUE(ResultPicture("Image_Good")->isVisible());
  EXPECT_FALSE(ResultPicture("Image_Bad")->isVisible());
  // With nothing failed there is nothing for the button to show, so it is hidden.
  EXPECT_FALSE(ResultPicture("Button_ShowFailed")->isVisible());
}

TEST_F(VerifyWindowTest, AFileListedOncePerAlgorithmIsReadOnceAndAFolderListedIsUnreadable) {
  const QByteArray Content = "abc";
  MakeFile(QStringLiteral("a.txt"), Content);
  // A folder exists, so it is not MISSING; reading it as a file fails, and the system's reason
  // ends up in the message.
  QDir(DataFolder.path()).mkdir(QStringLiteral("sub"));
  // rhash --bsd writes one line per algorithm; a wrong one fails the file alone.
  const QByteArray Text = "MD5 (a.txt) = " + Md5Hex(Content) + "\nSHA256 (a.txt) = " + Sha256Hex(Content) +
                          "\nSHA256 (sub) = " + Sha256Hex(Content) + "\n";
  // The list's name says nothing about an algorithm, so the tags in the lines must decide. Two
  // lines name a.txt with different algorithms and one names sub: three lines, but two files.
  const QString Sums = MakeFile(QStringLiteral("list.txt"), Text);
  // Here the option and the path are one argument joined by "="; other tests pass them as two.
  // Both forms must start the same check.
  StartSession({QStringLiteral("--verify=") + Sums});
  // Two records are expected for the three lines. If a.txt were read once for each algorithm,
  // there would be three.
  ASSERT_TRUE(WaitUntilVerified(2));
  EXPECT_EQ(MessageTexts(Main->Messages()),
            (std::vector<std::pair<MessageKind, QString>>{
                {mkInfo, QStringLiteral("Verifying \"%1\": 2 files").arg(Sums)},
                {mkInfo, QStringLiteral("Names are relative to \"%1\"").arg(DataFolder.path())},
                {mkError, QStringLiteral("UNREADABLE: sub (Is a directory)")},
                // A file that is there but cannot be read did not pass: it counts as failed.
                {mkInfo, QStringLiteral("Verified 2 files: 1 OK, 1 failed, 0 missing")},
            }));
  // The model's cell holds the word alone and is addressed by log index; the symbol appears in the
  // data of the sorted view that ShownCell reads.
  EXPECT_EQ(Viewer().Model().Cell(0, LogModel::kColVerdict), QStringLiteral("OK"));
  EXPECT_EQ(Viewer().Model().Cell(1, LogModel::kColVerdict), QStringLiteral("UNREADABLE"));
}

TEST_F(VerifyWindowTest, AChecksumFileTheReaderRefusesGivesItsMessageAndQueuesNothing) {
  // The first content gives its length, 37, because it holds a zero byte, at which a plain literal
  // would be cut: 16 digits, the zero, 16 digits, two spaces, "a" and the newline. The last has 96
  // digits, the length of SHA-384 too, so the ending of the file name is what tells the reader it
  // is SHA3-384.
  const struct {
    const char* Name;
    QByteArray Content;
    const char* Message;
  } Cases[] = {
      {"binary.md5", QByteArray("d41d8cd98f00b204\0e9800998ecf8427e  a\n", 37),
       "no properly formatted checksum lines found"},
      {"empty.sha256", "", "The checksum file is empty"},
      {"prose.md5", "just some words\nand more\n", "no properly formatted checksum lines found"},
      {"list.sha3-384", QByteArray(96, 'a') + "  a\n", "SHA3-384 checksums are not supported"},
  };
  StartSession();
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The log of messages starts empty for each case, so that the count of one below cannot
    // include a line of the case before.
    Main->ClearMessages();
    const QString Path = MakeFile(QLatin1String(C.Name), C.Content);
    Main->ProcessCommandLine({QStringLiteral("--verify"), Path});
    // The list is read while the event loop runs, so the refusal is not there yet when the command
    // returns.
    ASSERT_TRUE(WaitFor([&] { return Main->VerifyingCount() == 0; }));
    // The refusal stands alone: no line announcing a check and no closing line with counts may
    // come with it.
    ASSERT_EQ(Main->Messages().Count(), 1);
    EXPECT_EQ(Main->Messages().Line(0).kind, mkError);
    EXPECT_TRUE(Main->Messages().Line(0).text.endsWith(
        QStringLiteral("Cannot verify \"%1\". %2").arg(Path, QLatin1String(C.Message))))
        << qPrintable(Main->Messages().Line(0).text);
    EXPECT_EQ(Main->VerifyingCount(), 0);
    EXPECT_EQ(Main->Queue().Count(), 0);
  }
  // Tested after the loop, this covers the four cases together: no refused list has left a record.
  EXPECT_EQ(Main->FileLog().Count(), 0);
}

TEST_F(VerifyWindowTest, ADroppedChecksumFileIsHashedNotVerified) {
  const QString Sums = MakeChecksumFile(2);
  StartSession();
  Drop({Sums});
  // One record is waited for, the list itself. The two files it names must not be read, which a
  // check would have done.
  ASSERT_TRUE(WaitUntilFinished(1));
  EXPECT_EQ(PathFromNative(Main->FileLog().Items(0)->file_path), Sums);
  EXPECT_EQ(Main->VerifyingCount(), 0);
  EXPECT_FALSE(Viewer().Model().IsColumnVisible(LogModel::kColVerdict));
  EXPECT_FALSE(Main->VerifyResult()->isVisible());
}

TEST_F(VerifyWindowTest, CancellingACheckClosesItWithTheFilesNotChecked) {
  // Large sparse files, so that the worker is caught busy and the rest is dropped.
  QByteArray Text;
  // Each file is 4 GiB in size but takes hardly any disk space. The shift is done in qint64
  // because 4 << 30 does not fit in an int. The zero digests are never compared, since the test
  // cancels before a file is finished.
  for (int I = 0; I < 5; ++I) {
    const QString Name = QStringLiteral("big%1.bin").arg(I);
    MakeSparseFile(Name, qint64(4) << 30);
    Text += QByteArray(64, '0') + "  " + Name.toUtf8() + "\n";
  }
  const QString Sums = MakeFile(QStringLiteral("big.sha256"), Text);
  StartSession({QStringLiteral("--verify"), Sums});
  // Cancel is there while the list is read too: the worker is to be caught busy.
  ASSERT_TRUE(WaitFor([&] { return !Main->VerifyPreparing() && FindAction(Main, "ActionCancel")->isEnabled(); }));
  TriggerAction(Main, "ActionCancel");
  ASSERT_TRUE(WaitFor([&] { return Main->VerifyingCount() == 0; }));
  const auto Texts = MessageTexts(Main->Messages());
  // The second line from the end is read next, so the size is checked first.
  ASSERT_GE(Texts.size(), 3u);
  // The file being read when Cancel came counts as not checked, like the four behind it: 5 in all,
  // and 0 verified in the closing line.
  EXPECT_EQ(Texts[Texts.size() - 2], std::make_pair(mkWarning, QStringLiteral("Not checked (cancelled): 5 files")));
  EXPECT_EQ(Texts.back(), std::make_pair(mkInfo, QStringLiteral("Verified 0 files: 0 OK, 0 failed, 0 missing")));
  // Nothing failed and nothing is missing, and still the check has not passed: files left
  // unchecked must not show the match picture.
  EXPECT_FALSE(Main->VerifyResult()->Passed());
  // A cancelled check must put the selected types back just like one that ran to its end.
  EXPECT_EQ(Main->Worker()->HashTypes(), Main->GetSelectedHashTypes());
}

TEST_F(VerifyWindowTest, NoTwoCommandsShareAShortcutAndVerifyLeavesTheLineEditsTheirKeys) {
  StartSession();
  QList<QKeySequence> Seen;
  // Qt treats a key sequence held by two enabled actions as ambiguous and triggers neither, so any
  // sequence seen twice among the window's actions is a failure.
  for (const QAction* A : Main->findChildren<QAction*>())
    for (const QKeySequence& K : A->shortcuts()) {
      EXPECT_FALSE(Seen.contains(K)) << qPrintable(K.toString()) << " " << qPrintable(A->objectName());
      Seen << K;
    }
  const QKeySequence Verify = FindAction(Main, "ActionVerifyChecksumFile")->shortcut();
  EXPECT_EQ(Verify, QKeySequence(QStringLiteral("Ctrl+Shift+V")));
  // A window shortcut equal to an editing key would take that key away from the digest fields.
  // keyBindings gives all the sequences of the running platform for a command, not just the main
  // one.
  for (auto Key : {QKeySequence::Paste, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
                   QKeySequence::SelectAll, QKeySequence::DeleteEndOfLine, QKeySequence::MoveToEndOfLine})
    EXPECT_FALSE(QKeySequence::keyBindings(Key).contains(Verify)) << int(Key);
}

namespace {

// CRC-32 (ISO-HDLC), bit by bit: the oracle of the names' digests.
QByteArray Crc32Hex(const QByteArray& Data) {
  // The register starts with all bits set and is inverted at the end, as this CRC variant demands;
  // without these two steps the digests would not match the ones in names.
  quint32 Crc = 0xFFFFFFFFu;
  for (const char C : Data) {
    // The cast matters where char is signed: a byte of 0x80 or more would be widened with ones and
    // disturb the upper 24 bits.
    Crc ^= static_cast<quint8>(C);
    // Subtracting the low bit from zero gives a mask of all ones when the bit is set and zero when
    // it is not, so the polynomial is applied only for a set bit, without a branch.
    for (int K = 0; K < 8; ++K) Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
  }
  // number() writes no leading zeros, so a value of 0xBE would give "be"; the padding makes it
  // "000000be", the eight digits a name has to carry.
  return QByteArray::number(~Crc, 16).rightJustified(8, '0');
}
QByteArray Md4Hex(const QByteArray& Data) { return QCryptographicHash::hash(Data, QCryptographicHash::Md4).toHex(); }

}  // namespace

TEST_F(VerifyWindowTest, TheCheckComputesOnlyTheTypesTheListNeedsAndTriesTheOtherCandidatesOnlyOnAFailure) {
  // Digests of 32 digits without a tag or a telling list name: MD5 first, and only the
  // file whose line does not match MD5 is read again with the other candidates.
  MakeFile(QStringLiteral("md5.bin"), "first");
  // Its line holds an MD4 digest, which has 32 digits like MD5, so the first reading fails and a
  // second one must find the match.
  MakeFile(QStringLiteral("md4.bin"), "second");
  MakeFile(QStringLiteral("bad.bin"), "third");
  // The third digest matches no candidate, so bad.bin is read twice and still fails.
  const QString Sums = MakeFile(QStringLiteral("list.txt"), Md5Hex("first") + "  md5.bin\n" + Md4Hex("second") +
                                                                "  md4.bin\n" + QByteArray(32, 'a') + "  bad.bin\n");
  StartSession();
  // Everything is selected, so a check that wrongly took the user's types would compute far more
  // than the records below allow.
  Main->SetSelectedHashTypes(AllHashTypes());
  const HashTypeSet Selected = Main->GetSelectedHashTypes();
  Main->ProcessCommandLine({QStringLiteral("--verify"), Sums});
  // Five readings for three files: three with MD5, then two more for the files that did not match.
  ASSERT_TRUE(WaitUntilVerified(5));
  EXPECT_EQ(MessageTexts(Main->Messages()).back(),
            std::make_pair(mkInfo, QStringLiteral("Verified 3 files: 2 OK, 1 failed, 0 missing")));
  // Index 2 follows the two opening lines. The error appears once, for bad.bin; the failed first
  // reading of md4.bin must not be reported, as its verdict is still open then.
  EXPECT_EQ(MessageTexts(Main->Messages())[2], std::make_pair(mkError, QStringLiteral("FAILED: bad.bin")));
  // What the worker computed for each reading, in the log's order.
  const HashTypeSet Others = HashTypeSet::FromMask(HashTypesOfDigestLength(32).Mask() & ~HashTypeSet{htMD5}.Mask());
  // The second readings come after the first ones of the whole list, in list order, and do not
  // compute MD5 again.
  const std::vector<std::pair<QString, HashTypeSet>> Expected{
      {QStringLiteral("md5.bin"), {htMD5}}, {QStringLiteral("md4.bin"), {htMD5}}, {QStringLiteral("bad.bin"), {htMD5}},
      {QStringLiteral("md4.bin"), Others},  {QStringLiteral("bad.bin"), Others},
  };
  ASSERT_EQ(Main->FileLog().Count(), 5);
  for (int I = 0; I < 5; ++I) {
    const HashedFile* Record = Main->FileLog().Items(I);
    // The slash in front makes the whole file name count, not just an equal ending.
    EXPECT_TRUE(PathFromNative(Record->file_path).endsWith(QLatin1Char('/') + Expected[size_t(I)].first))
        << Record->file_path;
    EXPECT_EQ(Record->hash_list.HashTypes(), Expected[size_t(I)].second) << I;
  }
  EXPECT_EQ(Main->GetSelectedHashTypes(), Selected);
  EXPECT_EQ(Main->Worker()->HashTypes(), Selected);
}

TEST_F(VerifyWindowTest, AFileAddedDuringACheckIsHashedWithTheCheckedRows) {
  const QString Sums = MakeChecksumFile(2);
  const QString Other = MakeFile(QStringLiteral("other.txt"), "other");
  StartSession();
  // Neither type is the list's SHA-256, so the two origins can be told apart by the types in the
  // records.
  SelectOnly({htMD5, htSHA1});
  // Every argument after --verify is a checksum file: the other file comes by a drop.
  Main->ProcessCommandLine({QStringLiteral("--verify"), Sums});
  Drop({Other});
  ASSERT_TRUE(WaitUntilVerified(3));
  // The records are told apart by path, so the test does not depend on whether the dropped file or
  // the listed ones come first in the log.
  for (int I = 0; I < 3; ++I) {
    const HashedFile* Record = Main->FileLog().Items(I);
    EXPECT_EQ(Record->hash_list.HashTypes(),
              PathFromNative(Record->file_path) == Other ? HashTypeSet({htMD5, htSHA1}) : HashTypeSet({htSHA256}))
        << Record->file_path;
  }
}

TEST_F(VerifyWindowTest, AFifoWithoutAWriterLeavesTheWindowRunningAndClosable) {
  const QString Fifo = DataFolder.filePath(QStringLiteral("SHA256SUMS"));
  // Opening a pipe for reading blocks until someone opens it for writing. Nobody does here, so a
  // reading on the window's thread would freeze it.
  ASSERT_EQ(::mkfifo(Fifo.toLocal8Bit().constData(), 0600), 0);
  StartSession({QStringLiteral("--verify"), Fifo});
  // The event loop goes on: timers fire, the window says it is reading.
  int Ticks = 0;
  // The timer fires only while the event loop runs: 20 ticks at 10 ms mean the window stayed alive
  // for about 200 ms during the blocked reading.
  QTimer Ticker;
  QObject::connect(&Ticker, &QTimer::timeout, [&] { ++Ticks; });
  Ticker.start(10);
  ASSERT_TRUE(WaitFor([&] { return Main->Messages().Count() > 0; }, 5000));
  EXPECT_TRUE(Main->Messages().Line(0).text.endsWith(QStringLiteral("Reading the checksum file \"%1\"...").arg(Fifo)))
      << qPrintable(Main->Messages().Line(0).text);
  EXPECT_TRUE(WaitFor([&] { return Ticks >= 20; }, 5000)) << Ticks;
  // The check counts as running from the start of its reading, before any file is known or queued.
  EXPECT_EQ(Main->VerifyingCount(), 1);
  EXPECT_EQ(VerifyReadingsRunning(), 1);
  // Closing must not wait for the blocked reading, or the window would hang here for good.
  EXPECT_TRUE(Main->close());
  EXPECT_FALSE(Main->isVisible());
  EndSession();
  // The reading waiting for a writer is given an empty one and ends.
  EXPECT_TRUE(WaitFor([] { return VerifyReadingsRunning() == 0; }, 5000));
}

TEST_F(VerifyWindowTest, ASlowPipeIsVerifiedWhenItsWriterIsDoneAndCancelAbandonsAReading) {
  const QByteArray Content = "abc";
  MakeFile(QStringLiteral("a.txt"), Content);
  const QString Fifo = DataFolder.filePath(QStringLiteral("SHA256SUMS"));
  ASSERT_EQ(::mkfifo(Fifo.toLocal8Bit().constData(), 0600), 0);
  StartSession({QStringLiteral("--verify"), Fifo});
  // The pause lets the reading begin and wait for a writer before there is one.
  QTest::qWait(100);
  {
    // The writer comes late, and writes its line in two parts.
    QFile Writer(Fifo);
    // Opening a pipe for writing blocks in turn until a reader has it open, so this line depends
    // on the reading already being under way on another thread. Unbuffered makes each write reach
    // the pipe at once.
    ASSERT_TRUE(Writer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    Writer.write(Sha256Hex(Content));
    // For this time the reader has a digest without a name. It must wait for more and not take the
    // half line for the whole list; the end comes when the block closes the writer.
    QTest::qWait(100);
    Writer.write("  a.txt\n");
  }
  ASSERT_TRUE(WaitUntilVerified(1));
  EXPECT_EQ(MessageTexts(Main->Messages()).back(),
            std::make_pair(mkInfo, QStringLiteral("Verified 1 files: 1 OK, 0 failed, 0 missing")));

  // Cancel while the list is still waited for: the check ends, nothing is queued.
  Main->ClearMessages();
  Main->ProcessCommandLine({QStringLiteral("--verify"), Fifo});
  QTest::qWait(50);
  TriggerAction(Main, "ActionCancel");
  // There is no wait before this line: the cancellation closes the check at once, even if the
  // blocked reading takes longer to end, which is waited for below.
  EXPECT_EQ(Main->VerifyingCount(), 0);
  EXPECT_EQ(MessageTexts(Main->Messages()).back(),
            std::make_pair(mkWarning, QStringLiteral("Cancelled while reading the checksum file \"%1\"").arg(Fifo)));
  EXPECT_TRUE(WaitFor([] { return VerifyReadingsRunning() == 0; }, 5000));
  EXPECT_EQ(Main->Queue().Count(), 0);
}

TEST_F(VerifyWindowTest, TheCrcInFileNamesIsCheckedLikeAChecksumFile) {
  // The name carries the true CRC of the content, in capitals and square brackets, while Crc32Hex
  // gives small letters: the comparison must ignore case.
  const QString Good =
      MakeFile(QStringLiteral("Show - 01 [%1].mkv").arg(QLatin1String(Crc32Hex("one").toUpper())), "one");
  // Parentheses are accepted too. The zeros are a well-formed CRC that does not belong to this
  // content, so the file fails instead of being passed over.
  const QString Bad = MakeFile(QStringLiteral("Show - 02 (00000000).mkv"), "two");
  const QString None = MakeFile(QStringLiteral("Show - 03.mkv"), "three");
  StartSession();
  SelectOnly({htMD5});
  ChooserAnswer = {Good, Bad, None};
  TriggerAction(Main, "ActionCheckCrcInFileNames");
  ASSERT_EQ(Choosers.size(), 1u);
  EXPECT_EQ(Choosers[0].title, QStringLiteral("Check the CRC-32 in file names"));
  // Three files were chosen but two are read: the one without a CRC in its name is reported and
  // left out of the counts.
  ASSERT_TRUE(WaitUntilVerified(2));
  EXPECT_EQ(MessageTexts(Main->Messages()), (TMessageTexts{
                                                {mkWarning, QStringLiteral("No CRC-32 in the name: %1").arg(None)},
                                                {mkInfo, QStringLiteral("Checking the CRC-32 in the names of 2 files")},
                                                {mkError, QStringLiteral("FAILED: %1").arg(Bad)},
                                                {mkInfo, QStringLiteral("Verified 2 files: 1 OK, 1 failed, 0 missing")},
                                            }));
  // MD5 is what is selected, but as with a checksum file the check computes just the type it
  // compares.
  EXPECT_EQ(Main->FileLog().Items(0)->hash_list.HashTypes(), HashTypeSet({htCRC32}));
  EXPECT_EQ(Viewer().Model().Cell(0, LogModel::kColVerdict), QStringLiteral("OK"));
  EXPECT_EQ(Viewer().Model().Cell(1, LogModel::kColVerdict), QStringLiteral("FAILED"));
  EXPECT_FALSE(Main->VerifyResult()->Passed());
  EXPECT_EQ(Main->VerifyResult()->SummaryText(), QStringLiteral("Verified 2 files: 1 OK, 1 failed, 0 missing"));
}

TEST_F(VerifyWindowTest, BeyondItsLimitACheckCountsTheFilesThatDidNotPassInsteadOfListingThem) {
  QByteArray Text;
  // None of the named files is created, so all five lines end as MISSING.
  for (int I = 0; I < 5; ++I) Text += QByteArray(64, 'a') + "  gone" + QByteArray::number(I) + "\n";
  const QString Sums = MakeFile(QStringLiteral("SHA256SUMS"), Text);
  StartSession();
  // The limit is set before the command. With five files missing, two get a line of their own and
  // the remaining 5 - 2 = 3 are counted in one.
  Main->verify_message_limit = 2;
  Main->ProcessCommandLine({QStringLiteral("--verify"), Sums});
  ASSERT_TRUE(WaitUntilVerified(5));
  EXPECT_EQ(
      MessageTexts(Main->Messages()),
      (TMessageTexts{
          {mkInfo, QStringLiteral("Verifying \"%1\": 5 files").arg(Sums)},
          {mkInfo, QStringLiteral("Names are relative to \"%1\"").arg(DataFolder.path())},
          {mkWarning, QStringLiteral("MISSING: gone0")},
          {mkWarning, QStringLiteral("MISSING: gone1")},
          {mkWarning,
           QStringLiteral("3 more files did not pass; the log viewer lists them all (Show Files That Did Not Pass)")},
          {mkInfo, QStringLiteral("Verified 5 files: 0 OK, 0 failed, 5 missing")},
      }));
  // The limit holds for the messages alone: the model has a verdict for the files that were not
  // listed too.
  for (int I = 0; I < 5; ++I) EXPECT_EQ(Viewer().Model().Verdict(I), cvMissing) << I;
}
