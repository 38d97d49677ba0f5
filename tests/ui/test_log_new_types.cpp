// The log viewer with the newer hash types: a column only for each type the log holds,
// in table order after the ten, captioned with the stored name, and the export and the
// save-log list following the same columns.
#include "fLogViewer.h"
#include "uSettings.h"

#include <QAction>
#include <QTableView>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QString Md5 = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
const QString Blake3 = QStringLiteral("6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85");
const QString Xxh128 = QStringLiteral("06b05ab6733a618578af5f94892f3950");

class LogViewerNewTypes : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings().SetDefaults();
    Viewer = std::make_unique<TFormLogViewer>(&ClearLog, &SaveLog);
    List = Viewer->findChild<QTableView*>(QStringLiteral("ListView"));
    ASSERT_NE(List, nullptr);
  }
  void TearDown() override {
    Viewer.reset();
    Settings().SetDefaults();
  }

  void Hash(const QString& Path, std::initializer_list<std::pair<THashType, QString>> Digests) {
    Files.push_back(std::make_unique<THashFile>(Path));
    THashFile& F = *Files.back();
    Viewer->AddFile(F);
    F.Properties.Size = 3;
    F.Properties.Valid = true;
    for (const auto& [Type, Digest] : Digests) F.HashList.SetDigest(Type, Digest);
    Viewer->UpdateFile(F);
  }

  // The captions of the columns the view shows, left to right.
  QStringList ShownColumns() const {
    QStringList Result;
    for (int C = 0; C < Viewer->Model().columnCount(); ++C)
      if (!List->isColumnHidden(C)) Result << Viewer->Model().ColumnCaption(C);
    return Result;
  }

  QAction ClearLog;
  QAction SaveLog;
  std::unique_ptr<TFormLogViewer> Viewer;
  QTableView* List = nullptr;
  std::vector<std::unique_ptr<THashFile>> Files;
};

TEST_F(LogViewerNewTypes, OnlyTheTypesInTheLogGetColumnsAndTheExportFollowsThem) {
  EXPECT_EQ(ShownColumns(), QStringList({"#", "File", "Size"}));
  Hash(QStringLiteral("/d/a.txt"), {{htBLAKE3, Blake3}, {htMD5, Md5}});
  EXPECT_EQ(ShownColumns(), QStringList({"#", "File", "Size", "MD5", "BLAKE3"}));
  Hash(QStringLiteral("/d/b.txt"), {{htXXH128, Xxh128}});
  EXPECT_EQ(ShownColumns(), QStringList({"#", "File", "Size", "MD5", "BLAKE3", "XXH128"}));
  Settings().IncludeHeaderInExport = true;
  EXPECT_EQ(Viewer->BuildExportText(),
            QStringLiteral("#\tFile\tSize\tMD5\tBLAKE3\tXXH128\r\n"
                           "1\t/d/a.txt\t3\t%1\t%2\t\r\n"
                           "2\t/d/b.txt\t3\t\t\t%3\r\n")
                .arg(Md5, Blake3, Xxh128));
  // Upper case reaches the newer types' cells as well.
  Viewer->ApplyDigestCase(true);
  EXPECT_EQ(Viewer->Model().Cell(0, TLogModel::HashColumn(htBLAKE3)), Blake3.toUpper());
}

}  // namespace
