// The log viewer window: toolbar bound to the main window's commands, hash columns that
// appear and stay, the clipboard export of all or of the selected rows, CTRL+A, re-casing.
#include "form_location_widget.h"
#include "log_viewer.h"
#include "path_codec.h"
#include "settings.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <vector>

namespace {

// Checks the viewer window on its own: the fixture supplies the two commands a main window would
// own, feeds files through AddFile and UpdateFile, and reads results back from the table, the
// model and the clipboard. No hashing takes place, as digests are handed over ready made, so an
// expected text can be built from the same constants. Settings are shared state that steer the
// header line and the digest case, and the fixture resets them around a test. Tests that send keys
// to the list or check its placement show the window first and wait until it is exposed.
const QString Md5 = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
const QString Crc = QStringLiteral("352441c2");

class LogViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings().SetDefaults();
    ClearLog.setObjectName(QStringLiteral("ActionClearLog"));
    SaveLog.setObjectName(QStringLiteral("ActionSaveLog"));
    Viewer = std::make_unique<LogViewer>(&ClearLog, &SaveLog);
    List = Viewer->findChild<QTableView*>(QStringLiteral("ListView"));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use List without
    // checking it.
    ASSERT_NE(List, nullptr);
  }
  void TearDown() override {
    // The viewer must go before Files, which member order alone would destroy first.
    Viewer.reset();
    Settings().SetDefaults();
  }

  // Started and finished, as the main window drives the viewer.
  HashedFile& Hash(const QString& Path, std::int64_t Size,
                   std::initializer_list<std::pair<HashType, QString>> Digests) {
    // Held by pointer so that the returned reference survives later growth of the vector.
    Files.push_back(std::make_unique<HashedFile>(PathToNativeString(Path)));
    HashedFile& F = *Files.back();
    // The row is added while the file has no results yet; UpdateFile then brings in the size and
    // digests set in between.
    Viewer->AddFile(F);
    F.properties.size = Size;
    F.properties.valid = true;
    for (const auto& [Type, Digest] : Digests) F.hash_list.SetDigest(Type, Digest.toStdString());
    Viewer->UpdateFile(F);
    return F;
  }

  // Replaces the selection instead of adding to it. Rows are counted from 0, and an empty list
  // leaves nothing selected.
  void SelectRows(std::initializer_list<int> Rows) {
    QItemSelectionModel* Selection = List->selectionModel();
    Selection->clearSelection();
    for (int Row : Rows)
      Selection->select(List->model()->index(Row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  // selectedRows counts only rows selected across their full width, so a single selected cell
  // would not count.
  int SelectedRowCount() const { return static_cast<int>(List->selectionModel()->selectedRows().size()); }

  // Puts a marker text on the clipboard first, so a click that copies nothing returns the marker
  // and not the result of an earlier copy.
  QString CopiedText() {
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    QTest::mouseClick(Viewer->findChild<QToolButton*>(QStringLiteral("TB_CopyToClipboard")), Qt::LeftButton);
    return QGuiApplication::clipboard()->text();
  }

  // Declared before Viewer, so the actions outlive the toolbar buttons that refer to them.
  QAction ClearLog{QStringLiteral("Clear Log")};
  QAction SaveLog{QStringLiteral("Save Log")};
  std::unique_ptr<LogViewer> Viewer;
  QTableView* List = nullptr;
  std::vector<std::unique_ptr<HashedFile>> Files;
};

TEST_F(LogViewerTest, WindowAndToolbarAsDesigned) {
  EXPECT_EQ(Viewer->objectName(), "FormLogViewer");
  EXPECT_EQ(Viewer->windowTitle(), "Log Viewer");
  EXPECT_EQ(Viewer->size(), QSize(760, 420));  // room for the table, not just a corner of it
  EXPECT_TRUE(Viewer->isWindow());
  EXPECT_FALSE(Viewer->isVisible());
  // Constructing the viewer is enough to bind it to its stored location; it has not been shown
  // yet.
  EXPECT_EQ(BoundWidget(Settings().log_viewer_location), Viewer.get());

  auto* Bar = Viewer->findChild<QToolBar*>(QStringLiteral("ToolBar"));
  ASSERT_NE(Bar, nullptr);
  EXPECT_EQ(Bar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  const QList<QAction*> Actions = Bar->actions();
  ASSERT_EQ(Actions.size(), 5);  // the three commands, a separator and the filter box
  EXPECT_EQ(Actions[0], &ClearLog);
  EXPECT_EQ(Actions[2], &SaveLog);
  EXPECT_TRUE(Actions[3]->isSeparator());
  auto* Only = Viewer->findChild<QCheckBox*>(QStringLiteral("CB_OnlyNotPassed"));
  ASSERT_NE(Only, nullptr);
  // The box is a widget placed in the bar, so the bar holds an action standing for it and the box
  // has to be looked up through that action.
  EXPECT_EQ(Bar->widgetForAction(Actions[4]), Only);
  EXPECT_EQ(Only->text(), "Only files that did not pass");
  EXPECT_FALSE(Only->isChecked());
  auto* Clear = Viewer->findChild<QToolButton*>(QStringLiteral("TB_ClearLog"));
  auto* Copy = Viewer->findChild<QToolButton*>(QStringLiteral("TB_CopyToClipboard"));
  auto* Save = Viewer->findChild<QToolButton*>(QStringLiteral("TB_SaveToFile"));
  ASSERT_TRUE(Clear && Copy && Save);
  EXPECT_EQ(Clear->defaultAction(), &ClearLog);
  EXPECT_EQ(Save->defaultAction(), &SaveLog);
  EXPECT_EQ(Copy->text(), "Copy to clipboard");
  EXPECT_FALSE(Copy->icon().isNull());

  // The buttons follow the main window's enable rule for its commands.
  ClearLog.setEnabled(false);
  EXPECT_FALSE(Clear->isEnabled());
  ClearLog.setEnabled(true);
  EXPECT_TRUE(Clear->isEnabled());
  bool Triggered = false;
  // Listens to the command and not to the button, so the click has to travel through the button's
  // default action.
  QObject::connect(&SaveLog, &QAction::triggered, [&] { Triggered = true; });
  QTest::mouseClick(Save, Qt::LeftButton);
  EXPECT_TRUE(Triggered);
}

TEST_F(LogViewerTest, ListIsAReadOnlyMultiSelectReportWithDesignedColumns) {
  EXPECT_EQ(List->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(List->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(List->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_TRUE(List->isSortingEnabled());  // by a header's click; the log's order at first
  EXPECT_EQ(List->horizontalHeader()->sortIndicatorSection(), -1);
  EXPECT_EQ(List->columnWidth(0), 30);
  EXPECT_EQ(List->columnWidth(1), 200);
  EXPECT_EQ(List->columnWidth(2), 80);
  for (int C = 0; C < 3; ++C) EXPECT_FALSE(List->isColumnHidden(C));
  // The streamed number names the column in a failure, which the loop would otherwise hide.
  for (int C = 3; C < 13; ++C) EXPECT_TRUE(List->isColumnHidden(C)) << C;
}

TEST_F(LogViewerTest, HashColumnsAppearWithTheirFirstDigestAndStayAfterClear) {
  Hash(QStringLiteral("/a"), 3, {{htMD5, Md5}});
  const int Md5Column = LogModel::HashColumn(htMD5);
  // One comparison checks both sides: the MD5 column has to be shown and the others in the range
  // have to stay hidden.
  for (int C = 3; C < 13; ++C) EXPECT_EQ(List->isColumnHidden(C), C != Md5Column) << C;
  EXPECT_EQ(List->columnWidth(Md5Column), 80);

  Viewer->ClearRows();
  EXPECT_EQ(List->model()->rowCount(), 0);
  EXPECT_FALSE(List->isColumnHidden(Md5Column));
  HashedFile& Next = Hash(QStringLiteral("/next"), 1, {{htCRC32, Crc}});
  // Clearing starts the rows again at 0, and with them the numbers in the first column at 1.
  EXPECT_EQ(Viewer->Model().RowOf(Next), 0);
  EXPECT_EQ(List->model()->index(0, 0).data().toString(), "1");
  // CRC32 stands before MD5 although its column appeared later, so the order is not that of
  // arrival. The kept MD5 column still gets its field, empty here, which is the tab right before
  // the line break.
  EXPECT_EQ(Viewer->BuildExportText(), "#\tFile\tSize\tCRC32\tMD5\r\n1\t/next\t1\t" + Crc + "\t\r\n");
}

TEST_F(LogViewerTest, CopyExportsAllRowsOrTheSelectedOnesInListOrder) {
  for (int I = 1; I <= 5; ++I) Hash(QStringLiteral("/f%1").arg(I), 1000 * I, {{htMD5, Md5}});
  const QString Header = QStringLiteral("#\tFile\tSize\tMD5\r\n");
  // A single arg call replaces all three %1 marks, so Line(2) gives "2", "/f2" and "2,000" before
  // the digest. That matches the sizes above, 1000 times the file's number.
  const auto Line = [&](int N) { return QStringLiteral("%1\t/f%1\t%1,000\t").arg(N) + Md5 + "\r\n"; };

  EXPECT_EQ(CopiedText(), Header + Line(1) + Line(2) + Line(3) + Line(4) + Line(5));
  SelectRows({3, 1});  // selected bottom first
  // Rows 3 and 1 hold the files numbered 4 and 2. They come out as 2 and then 4, in list order and
  // not in the order of selecting.
  EXPECT_EQ(CopiedText(), Header + Line(2) + Line(4));

  Settings().IncludeHeaderInExport = false;
  EXPECT_EQ(CopiedText(), Line(2) + Line(4));
  // No selection means the whole list, not an empty export.
  SelectRows({});
  EXPECT_EQ(CopiedText(), Line(1) + Line(2) + Line(3) + Line(4) + Line(5));
}

TEST_F(LogViewerTest, CopyOfAnEmptyListReplacesTheClipboard) {
  EXPECT_EQ(CopiedText(), "#\tFile\tSize\r\n");
  Settings().IncludeHeaderInExport = false;
  // An empty string here shows that the copy replaced the marker CopiedText had set; a copy
  // skipped for want of rows would return the marker.
  EXPECT_EQ(CopiedText(), QString());
}

TEST_F(LogViewerTest, CtrlCInTheListCopiesTheExportText) {
  Hash(QStringLiteral("/a"), 1, {{htMD5, Md5}});
  Viewer->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Viewer.get()));
  // The key is sent to the list itself, so the copy has to work from there and not only from the
  // toolbar button.
  List->setFocus();
  QGuiApplication::clipboard()->setText(QStringLiteral("old"));
  QTest::keyClick(List, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "#\tFile\tSize\tMD5\r\n1\t/a\t1\t" + Md5 + "\r\n");
}

TEST_F(LogViewerTest, CtrlASelectsEveryRowAndALetterAloneDoesNothing) {
  for (int I = 0; I < 4; ++I) Hash(QStringLiteral("/a%1").arg(I), 1, {});
  Viewer->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Viewer.get()));
  List->setFocus();
  SelectRows({2});
  // Qt keeps the current row apart from the selection. NoUpdate moves the current row to 2 and
  // leaves the selection alone, so the checks after the bare letter can see whether either of them
  // moved.
  List->selectionModel()->setCurrentIndex(List->model()->index(2, 0), QItemSelectionModel::NoUpdate);

  // A letter typed into an item view normally starts a search that can move the current row; here
  // it must change nothing.
  QTest::keyClick(List, Qt::Key_A);
  EXPECT_EQ(SelectedRowCount(), 1);
  EXPECT_TRUE(List->selectionModel()->isRowSelected(2, {}));
  EXPECT_EQ(List->currentIndex().row(), 2);

  // The key-up alone selects all, as the window's own handler does.
  QTest::keyRelease(List, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(SelectedRowCount(), 4);
  // Back to one row, so that the four found after the full key click cannot be left over from the
  // key release above.
  SelectRows({1});
  QTest::keyClick(List, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(SelectedRowCount(), 4);
}

TEST_F(LogViewerTest, ChangingTheCaseRecasesEveryDigestShown) {
  Settings().UpperCaseHash = true;
  Hash(QStringLiteral("/a"), 1, {{htMD5, Md5}, {htCRC32, Crc}});
  // Changing the setting between the two files leaves one row in each case: a row takes the case
  // in force when it is filled, and the setting alone does not touch rows already there.
  Settings().UpperCaseHash = false;
  Hash(QStringLiteral("/b"), 1, {{htMD5, Md5}});
  const auto Shown = [&](int Row, HashType T) {
    return List->model()->index(Row, LogModel::HashColumn(T)).data().toString();
  };
  EXPECT_EQ(Shown(0, htMD5), Md5.toUpper());
  EXPECT_EQ(Shown(1, htMD5), Md5);

  Viewer->ApplyDigestCase(true);
  EXPECT_EQ(Shown(0, htCRC32), Crc.toUpper());
  EXPECT_EQ(Shown(1, htMD5), Md5.toUpper());
  // "/b" has no CRC32, and re-casing must leave its cell empty.
  EXPECT_EQ(Shown(1, htCRC32), QString());
  Viewer->ApplyDigestCase(false);
  EXPECT_EQ(Shown(0, htMD5), Md5);
  EXPECT_EQ(Shown(0, htCRC32), Crc);
}

TEST_F(LogViewerTest, FirstShowingCentresUnlessARememberedPlacementIsRestored) {
  Viewer->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Viewer.get()));
  const QRect Screen = Viewer->screen()->availableGeometry();
  // The limit is for the horizontal and vertical offsets added together, which leaves room for
  // rounding and the window frame.
  EXPECT_LE((Viewer->frameGeometry().center() - Screen.center()).manhattanLength(), 4);
  Viewer->hide();

  // Loaded before the second viewer is built, so that it finds a placement to restore where the
  // first one had none and was centred.
  Settings().log_viewer_location.LoadFromText(QStringLiteral("1,120,80,449,300,0"));
  LogViewer Placed(&ClearLog, &SaveLog);  // binds the tracker to itself
  Placed.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Placed));
  EXPECT_EQ(Placed.size(), QSize(449, 300));
  // pos() includes the window frame while size() does not, so the stored position is that of the
  // frame's corner and the stored size that of the content.
  EXPECT_EQ(Placed.pos(), QPoint(120, 80));
}

TEST_F(LogViewerTest, ClosingOnlyHidesAndKeepsRows) {
  Hash(QStringLiteral("/a"), 1, {{htMD5, Md5}});
  Viewer->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Viewer.get()));
  Viewer->close();
  EXPECT_FALSE(Viewer->isVisible());
  EXPECT_EQ(List->model()->rowCount(), 1);
  EXPECT_FALSE(List->isColumnHidden(LogModel::HashColumn(htMD5)));
}

// The newer types: a column only for each type the log holds, in table order after the
// ten, and the export following the same columns.
TEST_F(LogViewerTest, NewerTypesGetColumnsOnlyWhenLoggedAndTheExportFollowsThem) {
  const QString Blake3 = QStringLiteral("6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85");
  const QString Xxh128 = QStringLiteral("06b05ab6733a618578af5f94892f3950");
  const auto ShownColumns = [this] {
    QStringList Result;
    for (int C = 0; C < Viewer->Model().columnCount(); ++C)
      if (!List->isColumnHidden(C)) Result << Viewer->Model().ColumnCaption(C);
    return Result;
  };
  EXPECT_EQ(ShownColumns(), QStringList({"#", "File", "Size"}));
  Hash(QStringLiteral("/d/a.txt"), 3, {{htBLAKE3, Blake3}, {htMD5, Md5}});
  // BLAKE3 was set before MD5, yet MD5 comes first: the order of setting digests does not decide
  // the order of columns.
  EXPECT_EQ(ShownColumns(), QStringList({"#", "File", "Size", "MD5", "BLAKE3"}));
  Hash(QStringLiteral("/d/b.txt"), 3, {{htXXH128, Xxh128}});
  EXPECT_EQ(ShownColumns(), QStringList({"#", "File", "Size", "MD5", "BLAKE3", "XXH128"}));
  Settings().IncludeHeaderInExport = true;
  // Both rows carry a field for each shown column. The first ends in an empty XXH128 field, and
  // the second has empty MD5 and BLAKE3 fields, hence the three tabs between its size and %3.
  EXPECT_EQ(Viewer->BuildExportText(), QStringLiteral("#\tFile\tSize\tMD5\tBLAKE3\tXXH128\r\n"
                                                      "1\t/d/a.txt\t3\t%1\t%2\t\r\n"
                                                      "2\t/d/b.txt\t3\t\t\t%3\r\n")
                                           .arg(Md5, Blake3, Xxh128));
  // Upper case reaches the newer types' cells as well.
  Viewer->ApplyDigestCase(true);
  EXPECT_EQ(Viewer->Model().Cell(0, LogModel::HashColumn(htBLAKE3)), Blake3.toUpper());
}

}  // namespace
