// The verdict column of the log: empty for files no checksum file listed, shown from the
// first verdict on, in the export, and the viewer's box that leaves only the files that
// did not pass, also for verdicts that arrive after their rows.
#include "log_viewer.h"
#include "path_codec.h"
#include "settings.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <memory>
#include <vector>

namespace {

// Drives the log viewer without a main window: the fixture's Hash gives it finished files with a
// fixed CRC32, and the tests then attach verdicts with SetVerdict. From there they follow a
// verdict from the model's column into the export text and through the proxy model that filters
// the rows. Settings are shared by the whole program, so they are put back to defaults before and
// after a test. Files that join while the filter is on appear after a delay, so those checks poll
// with a time limit.
class LogVerdicts : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings().SetDefaults();
    Viewer = std::make_unique<LogViewer>(nullptr, nullptr);
  }
  void TearDown() override {
    // Reset by hand so that the viewer goes before the files it was given; by member order Files,
    // declared last, would be destroyed first.
    Viewer.reset();
    Settings().SetDefaults();
  }
  // The returned reference stays valid while later calls grow Files, because the vector holds
  // pointers and the files themselves do not move.
  HashedFile& Hash(const QString& Path) {
    Files.push_back(std::make_unique<HashedFile>(PathToNativeString(Path)));
    HashedFile& F = *Files.back();
    Viewer->AddFile(F);
    F.properties.size = 3;
    F.properties.valid = true;
    F.hash_list.SetDigest(htCRC32, "352441c2");
    Viewer->UpdateFile(F);
    return F;
  }
  // Reads through the proxy model, so the names come filtered and in the order shown, unlike a
  // read of Model().
  QStringList ShownFiles() const {
    QStringList Names;
    const QSortFilterProxyModel* Rows = Viewer->SortedRows();
    for (int R = 0; R < Rows->rowCount(); ++R) Names << Rows->index(R, LogModel::kColFile).data().toString();
    return Names;
  }

  std::unique_ptr<LogViewer> Viewer;
  std::vector<std::unique_ptr<HashedFile>> Files;
};

TEST_F(LogVerdicts, TheColumnAppearsWithTheFirstVerdictAndGoesIntoTheExport) {
  Hash(QStringLiteral("/plain"));
  LogModel& Model = Viewer->Model();
  EXPECT_FALSE(Model.IsColumnVisible(LogModel::kColVerdict));
  EXPECT_EQ(Model.BuildHeaderLine(), QStringLiteral("#\tFile\tSize\tCRC32"));  // as before any check
  const struct {
    const char* Path;
    CheckVerdict Verdict;
    const char* Text;
  } Cases[] = {
      {"/ok", cvOK, "OK"},
      {"/failed", cvFailed, "FAILED"},
      {"/missing", cvMissing, "MISSING"},
      {"/unreadable", cvUnreadable, "UNREADABLE"},
  };
  // "/plain" already holds row 0, so the four cases land in rows 1 to 4, which is why the loop
  // below reads I + 1.
  for (const auto& C : Cases) Viewer->SetVerdict(Hash(QLatin1String(C.Path)), C.Verdict);
  EXPECT_TRUE(Model.IsColumnVisible(LogModel::kColVerdict));
  EXPECT_FALSE(Viewer->ListView()->isColumnHidden(LogModel::kColVerdict));
  EXPECT_EQ(Model.Cell(0, LogModel::kColVerdict), QString());  // not from a checksum file
  for (int I = 0; I < 4; ++I) EXPECT_EQ(Model.Cell(I + 1, LogModel::kColVerdict), QLatin1String(Cases[I].Text));
  // Rows 0 and 2 are "/plain" and "/failed". They keep their log numbers 1 and 3, and the missing
  // verdict leaves an empty field between two tabs.
  EXPECT_EQ(Model.BuildExportText(true, {0, 2}),
            QStringLiteral(
                "#\tFile\tSize\tVerdict\tCRC32\r\n1\t/plain\t3\t\t352441c2\r\n3\t/failed\t3\tFAILED\t352441c2\r\n"));
  // The column stays once shown, as the hash columns do.
  Viewer->ClearRows();
  EXPECT_TRUE(Model.IsColumnVisible(LogModel::kColVerdict));
}

TEST_F(LogVerdicts, TheBoxLeavesTheFilesThatDidNotPassAlsoWhenTheirVerdictComesLater) {
  Viewer->SetVerdict(Hash(QStringLiteral("/ok")), cvOK);
  Viewer->SetVerdict(Hash(QStringLiteral("/failed")), cvFailed);
  Hash(QStringLiteral("/plain"));
  auto* Box = Viewer->findChild<QCheckBox*>(QStringLiteral("CB_OnlyNotPassed"));
  ASSERT_NE(Box, nullptr);
  QTest::mouseClick(Box, Qt::LeftButton);
  EXPECT_TRUE(Viewer->OnlyNotPassed());
  EXPECT_EQ(ShownFiles(), QStringList({"/failed"}));
  // A row that arrives and later fails joins once the rows rest.
  HashedFile& Late = Hash(QStringLiteral("/late"));
  Viewer->SetVerdict(Hash(QStringLiteral("/missing")), cvMissing);
  Viewer->SetVerdict(Late, cvUnreadable);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ShownFiles().size() == 3; }, 3000));
  EXPECT_EQ(ShownFiles(), QStringList({"/failed", "/late", "/missing"}));
  // The export is what is shown.
  Settings().IncludeHeaderInExport = false;
  // With the header off each line break ends one file's row, so three breaks mean three files.
  EXPECT_EQ(Viewer->BuildExportText().count(QStringLiteral("\r\n")), 3);
  EXPECT_FALSE(Viewer->BuildExportText().contains(QStringLiteral("/ok")));
  Viewer->SetOnlyNotPassed(false);
  EXPECT_FALSE(Box->isChecked());
  EXPECT_EQ(ShownFiles().size(), 5);
}

TEST_F(LogVerdicts, ANarrowViewerKeepsTheBoxInViewAndItsButtonsDropTheirCaptions) {
  auto* Bar = Viewer->findChild<QToolBar*>(QStringLiteral("ToolBar"));
  auto* Box = Viewer->findChild<QCheckBox*>(QStringLiteral("CB_OnlyNotPassed"));
  Viewer->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Viewer.get()));
  EXPECT_EQ(Bar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  // Sized from the bar's own hint, so the bar is too narrow whatever the font and style.
  Viewer->resize(Bar->sizeHint().width() - 40, Viewer->height());
  EXPECT_TRUE(QTest::qWaitFor([&] { return Bar->toolButtonStyle() == Qt::ToolButtonIconOnly; }, 2000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Box->isVisible(); }, 2000));
  Viewer->resize(760, Viewer->height());
  EXPECT_TRUE(QTest::qWaitFor([&] { return Bar->toolButtonStyle() == Qt::ToolButtonTextBesideIcon; }, 2000));
}

}  // namespace
