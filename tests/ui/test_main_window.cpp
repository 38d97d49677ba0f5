// The main window following the worker, driven as a person would: files dropped, the
// status, the counts, the progress, the digests, errors, Skip and Cancel, the messages
// panel and the status bar.
#include "path_codec.h"
#include "test_main_fixture.h"

#include "locale_size_text.h"
#include "log_viewer.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QCursor>
#include <QHelpEvent>
#include <QListView>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include "progress_bar.h"

namespace {

// The reference digests come from Qt, in lowercase as the fields show them.
QString Hex(QCryptographicHash::Algorithm A, const QByteArray& Data) {
  return QString::fromLatin1(QCryptographicHash::hash(Data, A).toHex());
}

// The bytes are the same on every run. The step of 131 alone would repeat after 256 bytes; adding
// I / 977 shifts the sequence, so blocks read twice or in the wrong order change the digest. The
// product stays within int for the sizes used: 3 MiB gives about 412 million.
QByteArray Pattern(int Size) {
  QByteArray Data(Size, Qt::Uninitialized);
  for (int I = 0; I < Size; ++I) Data[I] = static_cast<char>((I * 131 + I / 977) & 0xFF);
  return Data;
}

}  // namespace

TEST_F(MainWindowTest, OneFileFromIdleShowsWorkingThePathPropertiesProgressDigestsAndFinished) {
  StartSession();
  const QByteArray Data = Pattern(1 << 20);
  const QString Path = MakeFile(QStringLiteral("one.bin"), Data);
  // The mode is set explicitly so that the test does not depend on the umask of whoever runs it.
  QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner);
  Drop({Path});
  ASSERT_TRUE(WaitUntilFinished(1));

  // Status: working (busy, then the file), and finished at the end.
  const auto& Status = History(spStatus);
  // The history keeps the texts a panel has shown. Two entries are the least that can hold both
  // the start and the end.
  ASSERT_GE(Status.size(), 2u);
  EXPECT_EQ(Status.front(), QStringLiteral("Working..."));
  EXPECT_EQ(Status.back(), QStringLiteral("Finished"));
  // Progress: 0 % first, rising to 100 % (4 blocks of 256 KiB).
  const auto& Progress = History(spProgress);
  ASSERT_FALSE(Progress.empty());
  EXPECT_EQ(Progress.front(), QStringLiteral("0%"));
  EXPECT_EQ(Progress.back(), QStringLiteral("100%"));
  // 50% is reached after two of the four blocks. It is searched for, not expected at a fixed
  // place, because other texts may stand around it.
  EXPECT_NE(std::find(Progress.begin(), Progress.end(), QStringLiteral("50%")), Progress.end());
  EXPECT_EQ(Main->ProgressBar()->value(), 100);

  EXPECT_EQ(Edit("EditFile")->text(), Path);
  EXPECT_EQ(Edit("EditFileSize")->text(), LocaleFormatSize(1 << 20));
  // The line above follows the formatting function; this one pins the text itself, so that an
  // error in that function cannot hide.
  EXPECT_EQ(Edit("EditFileSize")->text(), QStringLiteral("1.00 MB"));
  // The permissions as ls -l shows them; the test wrote the file, so it may write it.
  EXPECT_TRUE(Edit("EditAttributes")->text().startsWith(QStringLiteral("-rw")))
      << Edit("EditAttributes")->text().toStdString();
  // One character for the type and three groups of three for the permissions, as in "-rw-------".
  EXPECT_EQ(Edit("EditAttributes")->text().size(), 10);
  const QRegularExpression Stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
  EXPECT_TRUE(Stamp.match(Edit("EditFileTimeModified")->text()).hasMatch())
      << Edit("EditFileTimeModified")->text().toStdString();
  EXPECT_EQ(Edit("EditFileTimeModified")->text(),
            QFileInfo(Path).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));

  EXPECT_EQ(Edit("EditMD4")->text(), Hex(QCryptographicHash::Md4, Data));
  EXPECT_EQ(Edit("EditMD5")->text(), Hex(QCryptographicHash::Md5, Data));
  EXPECT_EQ(Edit("EditSHA1")->text(), Hex(QCryptographicHash::Sha1, Data));
  EXPECT_EQ(Edit("EditSHA256")->text(), Hex(QCryptographicHash::Sha256, Data));
  EXPECT_EQ(Edit("EditSHA512")->text(), Hex(QCryptographicHash::Sha512, Data));
  EXPECT_EQ(Edit("EditSHA512")->cursorPosition(), 0);  // a digest too long for its field shows its start
  // QCryptographicHash offers none of these algorithms, so there is no reference here and the
  // fields are merely tested for having a digest.
  for (const char* Name : {"EditCRC32", "EditRMD128", "EditRMD160", "EditED2K"})
    EXPECT_FALSE(Edit(Name)->text().isEmpty()) << Name;
  EXPECT_TRUE(Edit("EditMD2")->text().isEmpty());  // not computed at a fresh start
  EXPECT_EQ(Panel(spCounts), QStringLiteral("1"));
  EXPECT_EQ(Main->StatusBar()->PanelIcon(spActivity), SmallIcon::kIdle);
  EXPECT_TRUE(Main->Messages().Count() == 0);

  // The speed panel is empty a second after the worker went idle.
  EXPECT_TRUE(WaitFor([&] { return Panel(spSpeed).isEmpty(); }, 2500));
}

TEST_F(MainWindowTest, TenFilesDroppedWhileIdleCountOneLoggedNineWaitingDownToTen) {
  StartSession();
  QStringList Paths;
  for (int I = 0; I < 10; ++I) Paths << MakeFile(QStringLiteral("f%1.bin").arg(I), Pattern(3 << 20));
  Drop(Paths);
  // This is read before the event loop runs again. The first number is the files in the log, the
  // one in parentheses those still waiting.
  EXPECT_EQ(Panel(spCounts), QStringLiteral("0 (10)"));  // queued, none started yet
  ASSERT_TRUE(WaitUntilFinished(10, 60000));
  const auto& Counts = History(spCounts);
  // When the first file starts it moves from waiting to logged, so 0 (10) becomes 1 (9). The state
  // is short, which is why it is looked up in the history.
  EXPECT_NE(std::find(Counts.begin(), Counts.end(), QStringLiteral("1 (9)")), Counts.end());
  EXPECT_EQ(Counts.back(), QStringLiteral("10"));
  // The files must be worked on in the order they were dropped.
  for (int I = 0; I < 10; ++I) EXPECT_EQ(PathFromNative(Main->FileLog().Items(I)->file_path), Paths[I]);
}

TEST_F(MainWindowTest, AFileThatCannotBeOpenedGivesErrorWithARedLineAndTheErrorText) {
  StartSession();
  // A link loop: the worker's open fails with the system's reason.
  const QString Loop = DataFolder.filePath(QStringLiteral("loop-a"));
  // The first link points to a name that does not exist yet; the second closes the ring, loop-a to
  // loop-b and back, so resolving either never ends.
  ASSERT_TRUE(QFile::link(DataFolder.filePath(QStringLiteral("loop-b")), Loop));
  ASSERT_TRUE(QFile::link(Loop, DataFolder.filePath(QStringLiteral("loop-b"))));
  Drop({Loop});
  // An error takes two lines: a stamped headline and a plain one with the details.
  ASSERT_TRUE(WaitFor([&] { return Main->Messages().Count() == 2; }));
  ASSERT_TRUE(WaitUntilFinished(1));
  const auto& Status = History(spStatus);
  // "Error" does not stay, since the worker goes on and ends at "Finished"; the history still has
  // it.
  EXPECT_NE(std::find(Status.begin(), Status.end(), QStringLiteral("Error")), Status.end());

  const MessageList& M = Main->Messages();
  EXPECT_EQ(M.Line(0).kind, mkError);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\] An error has occurred\\.$"))
                  .match(M.Line(0).text)
                  .hasMatch())
      << M.Line(0).text.toStdString();
  EXPECT_EQ(M.Line(1).kind, mkPlain);
  // What failed, on which file and why; no name of a class of the program.
  EXPECT_EQ(M.Line(1).text, QStringLiteral("Cannot open file \"%1\". Too many levels of symbolic links").arg(Loop));
  EXPECT_EQ(Main->StatusBar()->PanelIcon(spMessages), SmallIcon::kMessagesError);
  EXPECT_TRUE(Main->MessagesPanelVisible());
  // The record exists, but a file that was not read must not show a digest, an old one included.
  EXPECT_TRUE(Edit("EditMD5")->text().isEmpty());
}

TEST_F(MainWindowTest, AFileThatVanishedAfterItWasQueuedIsReportedByTheWorker) {
  StartSession();
  SelectOnly({htMD2});  // slow enough that the second file is deleted while the first is read
  const QString Big = MakeSparseFile(QStringLiteral("big.bin"), 24 << 20);
  const QString Gone = MakeFile(QStringLiteral("gone.txt"), "soon gone");
  Drop({Big, Gone});
  // The file existed when it was dropped, so it passed into the queue; the removal must come while
  // the worker is still busy with the big one.
  ASSERT_TRUE(QFile::remove(Gone));
  ASSERT_TRUE(WaitUntilFinished(2, 60000));
  const MessageList& M = Main->Messages();
  // Both lines belong to the vanished file. The big one finishes without a message.
  ASSERT_EQ(M.Count(), 2);
  EXPECT_EQ(M.Line(0).kind, mkError);
  EXPECT_EQ(M.Line(1).text, QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(Gone));
  EXPECT_EQ(PathFromNative(Main->FileLog().Items(1)->file_path), Gone);  // the record stays in the log
}

TEST_F(MainWindowTest, CancelDuringAFileEndsAtCancelledWithAnEmptyProgressPanel) {
  StartSession();
  SelectOnly({htMD2});
  const QString Big = MakeSparseFile(QStringLiteral("big.bin"), 256 << 20);
  const QString Other = MakeFile(QStringLiteral("other.txt"), "x");
  Drop({Big, Other, Other});
  // Waiting for more than 0% makes sure that Cancel hits a file in the middle of being read, not
  // one about to start.
  ASSERT_TRUE(WaitFor([&] {
    return Main->Worker()->Active() && !Panel(spProgress).isEmpty() && Panel(spProgress) != QLatin1String("0%");
  }));
  EXPECT_TRUE(FindAction(Main, "ActionCancel")->isEnabled());
  EXPECT_TRUE(FindAction(Main, "ActionSkip")->isEnabled());
  EXPECT_FALSE(FindAction(Main, "ActionClearLog")->isEnabled());  // the worker may still write the newest record
  TriggerAction(Main, "ActionCancel");
  ASSERT_TRUE(WaitFor([&] { return Main->StatusText() == QLatin1String("Cancelled"); }));

  const auto& Status = History(spStatus);
  // The last two entries are compared, so there must be at least two.
  ASSERT_GE(Status.size(), 2u);
  EXPECT_EQ(Status[Status.size() - 2], QStringLiteral("Finished"));  // idle comes first, the cancellation after it
  EXPECT_TRUE(Panel(spProgress).isEmpty());
  EXPECT_EQ(Main->ProgressBar()->value(), 0);
  const MessageList& M = Main->Messages();
  ASSERT_EQ(M.Count(), 2);
  EXPECT_EQ(M.Line(0).kind, mkWarning);
  EXPECT_TRUE(M.Line(0).text.endsWith(QStringLiteral("] File cancelled")));
  EXPECT_EQ(M.Line(1).text, Big);
  EXPECT_EQ(Main->StatusBar()->PanelIcon(spMessages), SmallIcon::kMessagesWarning);
  // The record of the cancelled file stays. The two waiting entries, the same path twice, leave
  // the queue without one.
  EXPECT_EQ(Main->FileLog().Count(), 1);  // the queued files were never started
  EXPECT_EQ(Panel(spCounts), QStringLiteral("1"));
  // The actions are updated a little after the status, so their state is waited for, not read at
  // once.
  EXPECT_TRUE(WaitFor(
      [&] { return FindAction(Main, "ActionClearLog")->isEnabled() && !FindAction(Main, "ActionSkip")->isEnabled(); }));
  EXPECT_FALSE(FindAction(Main, "ActionCancel")->isEnabled());
}

TEST_F(MainWindowTest, SkipLeavesTheFileAndGoesOnWithTheNextOne) {
  StartSession();
  SelectOnly({htMD2});
  const QString Big = MakeSparseFile(QStringLiteral("big.bin"), 256 << 20);
  const QString Small = MakeFile(QStringLiteral("small.txt"), "abc");
  Drop({Big, Small});
  // The big file must be under way when Escape is pressed, or there would be nothing to skip.
  ASSERT_TRUE(WaitFor([&] {
    return Main->Worker()->Active() && Panel(spProgress) != QLatin1String("0%") && !Panel(spProgress).isEmpty();
  }));
  // Escape in the file-name line is Skip.
  QTest::keyClick(Edit("EditFile"), Qt::Key_Escape);
  // The skipped file counts as logged too, so two records are waited for.
  ASSERT_TRUE(WaitUntilFinished(2));
  EXPECT_EQ(Edit("EditFile")->text(), Small);
  // This is the well-known MD2 test value for "abc", written out because QCryptographicHash has no
  // MD2. It also shows that nothing of the skipped file's state leaked into the next digest.
  EXPECT_EQ(Edit("EditMD2")->text(), QStringLiteral("da853b0d3f88d99b30283a69e6ded6bb"));
  // The two lines belong to the skipped file, the second being its path; the small one adds none.
  ASSERT_EQ(Main->Messages().Count(), 2);
  EXPECT_EQ(Main->Messages().Line(1).text, Big);
}

TEST_F(MainWindowTest, TheMessagesPanelOpensByEightyPixelsAndClosesToTheCompactHeight) {
  StartSession();
  const int Compact = Main->CompactHeight();
  EXPECT_EQ(Main->ClientHeight(), Compact);
  EXPECT_FALSE(Main->MessagesPanelVisible());
  EXPECT_EQ(Main->minimumHeight(), Main->height());  // never lower than the compact height

  // A missing path is reported at once by AddPath, without the worker, so the panel can be tested
  // without waiting.
  Main->AddPath(DataFolder.filePath(QStringLiteral("missing")));
  EXPECT_TRUE(Main->MessagesPanelVisible());
  EXPECT_EQ(Main->ClientHeight(), Compact + 80);
  Main->AddPath(DataFolder.filePath(QStringLiteral("missing too")));
  EXPECT_EQ(Main->ClientHeight(), Compact + 80);  // already open: no further growth
  // Two paths with two lines each: a stamped warning and the plain path.
  ASSERT_EQ(Main->Messages().Count(), 4);
  EXPECT_EQ(Main->Messages().Line(0).kind, mkWarning);
  EXPECT_TRUE(Main->Messages().Line(0).text.endsWith(QStringLiteral("] File not found")));
  EXPECT_EQ(Main->Messages().Line(1).text, DataFolder.filePath(QStringLiteral("missing")));

  TriggerAction(Main, "ActionToggleMessages");
  EXPECT_FALSE(Main->MessagesPanelVisible());
  EXPECT_EQ(Main->ClientHeight(), Compact);
  TriggerAction(Main, "ActionToggleMessages");
  // Closing by hand keeps the messages, and opening again adds the same 80 pixels, so the height
  // does not drift over repeated toggles.
  EXPECT_EQ(Main->ClientHeight(), Compact + 80);

  // Clearing does more than empty the list: it closes the panel, gives the height back and resets
  // the icon.
  TriggerAction(Main, "ActionClearMessages");
  EXPECT_FALSE(Main->MessagesPanelVisible());
  EXPECT_EQ(Main->ClientHeight(), Compact);
  EXPECT_EQ(Main->StatusText(), QStringLiteral("Messages cleared"));
  EXPECT_EQ(Main->StatusBar()->PanelIcon(spMessages), SmallIcon::kMessagesOk);
  EXPECT_EQ(Main->Messages().Count(), 0);
}

TEST_F(MainWindowTest, AMaximizedWindowKeepsItsSizeWhenAMessageArrives) {
  StartSession();
  Main->showMaximized();
  ASSERT_TRUE(WaitFor([&] { return Main->isMaximized(); }, 2000));
  // Maximizing may still bring late size changes; they must be over before the size is taken for
  // comparison.
  QTest::qWait(50);
  const QSize Before = Main->size();
  Main->AddPath(DataFolder.filePath(QStringLiteral("missing")));
  QTest::qWait(50);
  EXPECT_EQ(Main->size(), Before);
  // The message did arrive, so the unchanged size is not due to nothing having happened.
  EXPECT_EQ(Main->Messages().Count(), 2);
}

TEST_F(MainWindowTest, CopyMessagesPutsEveryLineWithItsStampOnTheClipboard) {
  StartSession();
  Main->AddPath(QStringLiteral("/no/such/file"));
  TriggerAction(Main, "ActionCopyMessages");
  const QString Text = QGuiApplication::clipboard()->text();
  // The anchors cover the whole text: the headline has a stamp, the path line has none, and both
  // end in CR LF.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\] File not found\\r\\n/no/such/file\\r\\n$"))
                  .match(Text)
                  .hasMatch())
      << Text.toStdString();
}

TEST_F(MainWindowTest, StatusBarPanelsOpenTheLogToggleMessagesAndShowHints) {
  StartSession();
  StatusPanels* Bar = Main->StatusBar();
  // The real cursor is moved along with the click, so the position in the event and the one on the
  // screen agree.
  const auto ClickAt = [&](int X) {
    const QPoint At(X, Bar->height() / 2);
    QCursor::setPos(Bar->mapToGlobal(At));
    QTest::mouseClick(Bar, Qt::LeftButton, Qt::NoModifier, At);
  };
  ClickAt(Bar->width() - 5);  // right of the last panel: nothing
  EXPECT_FALSE(AppWindows().log_viewer->isVisible());
  EXPECT_FALSE(Main->MessagesPanelVisible());
  // The two icon panels are 30 pixels wide each, so x = 95 lies 35 pixels inside the counts panel.
  ClickAt(30 + 30 + 35);  // counts
  EXPECT_TRUE(AppWindows().log_viewer->isVisible());
  // The viewer is hidden again so that the click on the activity icon below has to open it itself.
  AppWindows().log_viewer->hide();
  ClickAt(45);  // messages icon
  EXPECT_TRUE(Main->MessagesPanelVisible());
  ClickAt(10);  // activity icon
  EXPECT_TRUE(AppWindows().log_viewer->isVisible());

  // x = 45 is the middle of the second icon panel, 75 lies 15 pixels inside the counts, and 200 is
  // over no panel that reacts to a click.
  QTest::mouseMove(Bar, QPoint(45, Bar->height() / 2));
  EXPECT_EQ(Main->StatusText(), QStringLiteral("Toggle Messages"));
  EXPECT_EQ(Bar->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseMove(Bar, QPoint(75, Bar->height() / 2));
  EXPECT_EQ(Main->StatusText(), QStringLiteral("View Log"));
  QTest::mouseMove(Bar, QPoint(200, Bar->height() / 2));
  EXPECT_EQ(Main->StatusText(), QString());
  EXPECT_EQ(Bar->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MainWindowTest, StatusIconsAreCentredInTheirPanels) {
  StartSession();
  StatusPanels* Bar = Main->StatusBar();
  const int H = Bar->height();
  // A 16 pixel icon in a 30 pixel panel leaves (30 - 16) / 2 = 7 on each side; the second one
  // starts 30 further right, at 37. The height is taken from the bar, as it depends on the style
  // and the font.
  EXPECT_EQ(Bar->IconPosition(0), QPoint((30 - 16) / 2, (H - 16) / 2));
  EXPECT_EQ(Bar->IconPosition(1), QPoint(30 + (30 - 16) / 2, (H - 16) / 2));
}

TEST_F(MainWindowTest, HintsOfTheControlUnderTheMouseReplaceTheStatusTextAndPictureButtonsShowThemAsTooltips) {
  StartSession();
  Main->SetStatusText(QStringLiteral("Finished"));
  auto* AddFiles = Main->findChild<QToolButton*>(QStringLiteral("TB_AddFiles"));
  auto* SaveLog = Main->findChild<QToolButton*>(QStringLiteral("TB_SaveLog"));
  ASSERT_NE(AddFiles, nullptr);
  ASSERT_NE(SaveLog, nullptr);
  // The hint is waited for, since the move reaches the window through the event loop.
  QTest::mouseMove(AddFiles);
  EXPECT_TRUE(WaitFor([&] { return Main->StatusText() == QLatin1String("Add Files"); }, 2000));
  QTest::mouseMove(SaveLog);
  EXPECT_TRUE(WaitFor([&] { return Main->StatusText() == QLatin1String("Save Log"); }, 2000));
  QTest::mouseMove(Edit("EditMD5"));  // no hint: the hint text becomes empty, and so does the panel
  EXPECT_TRUE(WaitFor([&] { return Main->StatusText().isEmpty(); }, 2000));
  // The hint is not restored: a notification's status stays until the next change.
  Main->SetStatusText(QStringLiteral("Finished"));
  QTest::mouseMove(Main->findChild<QToolButton*>(QStringLiteral("SB_CopyRMD160")));
  EXPECT_TRUE(WaitFor([&] { return Main->StatusText() == QLatin1String("Copy to clipboard (RipeMD160)"); }, 2000));

  // The tooltip event is sent directly, which spares the test the delay Qt keeps before it shows a
  // tip.
  QHelpEvent Tip(QEvent::ToolTip, QPoint(2, 2), AddFiles->mapToGlobal(QPoint(2, 2)));
  QCoreApplication::sendEvent(AddFiles, &Tip);
  QTest::qWait(50);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("Add Files"));
}
