// The log viewer's rows and their tab-separated export, without a window.
#include "log_model.h"
#include "path_codec.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// Drives LogModel directly and checks its cells, columns and tab-separated text. A record first
// gets its row from AddFile; UpdateFile then fills that row and shows the columns of the digest
// types it finds, and the Build functions write out the visible columns. Rows are looked up by
// record, so UpdateFile or SetVerdict on a record without a row has no effect. The fixture's Add
// runs the usual two steps and returns the record, so a test can change it and update it again.
const QString Crc = QStringLiteral("352441c2");
const QString Md5 = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
const QString Sha1 = QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d");

class LogModelTest : public ::testing::Test {
 protected:
  // A record as the worker leaves it: properties when Size >= 0, the given digests.
  HashedFile& Add(const QString& Path, std::int64_t Size, const std::map<HashType, QString>& Digests) {
    Files.push_back(std::make_unique<HashedFile>(PathToNativeString(Path)));
    HashedFile& F = *Files.back();
    // Zero is a real size; a negative one leaves the properties as constructed, and the Size cell
    // stays empty.
    if (Size >= 0) {
      F.properties.size = Size;
      F.properties.valid = true;
    }
    for (const auto& [Type, Digest] : Digests) F.hash_list.SetDigest(Type, Digest.toStdString());
    Model.AddFile(F);
    // False asks for lower-case digests. This call has to follow AddFile, which creates the row it
    // fills.
    Model.UpdateFile(F, false);
    return F;
  }

  // Starts after the fixed columns, so "#", File, Size and Verdict are never part of the result.
  std::vector<int> VisibleHashColumns() const {
    std::vector<int> Result;
    for (int C = LogModel::kFirstHashColumn; C < LogModel::kColumnCount; ++C)
      if (Model.IsColumnVisible(C)) Result.push_back(C);
    return Result;
  }

  // Each record has its own heap allocation, so the references returned by Add stay valid when the
  // vector grows. Model is declared later and therefore destroyed first, while the records still
  // exist.
  std::vector<std::unique_ptr<HashedFile>> Files;
  LogModel Model;
};

TEST_F(LogModelTest, ColumnsAreNumberFileSizeVerdictThenTheTypesOfTheTableInOrder) {
  // Four fixed columns and 22 digest types.
  ASSERT_EQ(Model.columnCount(), 26);
  EXPECT_EQ(Model.ColumnCaption(0), "#");
  EXPECT_EQ(Model.ColumnCaption(1), "File");
  EXPECT_EQ(Model.ColumnCaption(2), "Size");
  EXPECT_EQ(Model.ColumnCaption(3), "Verdict");
  EXPECT_FALSE(Model.IsColumnVisible(3));  // until a checksum file is verified
  // The position in this list fixes the column: MD5 is at index 3 and so must be column 4 + 3 = 7.
  // Exports follow the same order.
  const QStringList Names{"CRC32",     "MD2",  "MD4",    "MD5",    "SHA1",     "SHA256",     "SHA512",  "RipeMD128",
                          "RipeMD160", "ED2K", "SHA224", "SHA384", "SHA3-256", "SHA3-512",   "BLAKE2b", "BLAKE2s",
                          "BLAKE3",    "XXH3", "XXH128", "XXH32",  "XXH64",    "BLAKE2b-256"};
  for (int I = 0; I < Names.size(); ++I) {
    EXPECT_EQ(Model.ColumnCaption(4 + I), Names[I]);
    EXPECT_EQ(Model.headerData(4 + I, Qt::Horizontal).toString(), Names[I]);
    EXPECT_FALSE(Model.IsColumnVisible(4 + I)) << Names[I].toStdString();
  }
  EXPECT_EQ(LogModel::ColumnWidth(0), 30);
  EXPECT_EQ(LogModel::ColumnWidth(1), 200);
  for (int C = 2; C < 26; ++C) EXPECT_EQ(LogModel::ColumnWidth(C), 80);
  EXPECT_EQ(Model.data(Model.index(0, 0), Qt::DisplayRole), QVariant());  // no rows yet
}

TEST_F(LogModelTest, ExportOfOneFileWithHeaderIsExact) {
  Add(QStringLiteral("/data/abc.txt"), 1234567, {{htCRC32, Crc}, {htMD5, Md5}});
  // An empty selection means the whole list. The size has thousands separators, the hidden Verdict
  // column is left out, and the last line ends in CR LF as well.
  EXPECT_EQ(Model.BuildExportText(true, {}),
            "#\tFile\tSize\tCRC32\tMD5\r\n"
            "1\t/data/abc.txt\t1,234,567\t" +
                Crc + "\t" + Md5 + "\r\n");
  EXPECT_EQ(Model.BuildExportText(false, {}), "1\t/data/abc.txt\t1,234,567\t" + Crc + "\t" + Md5 + "\r\n");
}

TEST_F(LogModelTest, EmptyListExportsNothingOrTheHeaderAlone) {
  EXPECT_EQ(Model.BuildExportText(false, {}), QString());
  EXPECT_EQ(Model.BuildExportText(true, {}), "#\tFile\tSize\r\n");
}

TEST_F(LogModelTest, SelectedRowsAreExportedInListOrder) {
  for (int I = 1; I <= 5; ++I) Add(QStringLiteral("/f%1").arg(I), I, {{htMD5, Md5}});
  struct TCase {
    std::vector<int> Selected;
    QString Expected;
  };
  // Selected holds zero-based rows while "#" counts from one: {3, 1} exports the lines numbered 2
  // and 4, in list order and not in the order selected. In {4, 4, 0} the repeated row is exported
  // once.
  const std::vector<TCase> Cases{
      {{},
       "1\t/f1\t1\t" + Md5 + "\r\n2\t/f2\t2\t" + Md5 + "\r\n3\t/f3\t3\t" + Md5 + "\r\n4\t/f4\t4\t" + Md5 +
           "\r\n5\t/f5\t5\t" + Md5 + "\r\n"},
      {{3, 1}, "2\t/f2\t2\t" + Md5 + "\r\n4\t/f4\t4\t" + Md5 + "\r\n"},
      {{4, 4, 0}, "1\t/f1\t1\t" + Md5 + "\r\n5\t/f5\t5\t" + Md5 + "\r\n"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(Model.BuildExportText(false, C.Selected), C.Expected);
}

TEST_F(LogModelTest, OnlyTheTypesThatOccurShowTheirColumns) {
  std::vector<int> Shown;
  // The callback holds a reference to a local, while Model outlives the test body, so no digest
  // column may be shown after the body ends.
  Model.on_column_shown = [&](int Column) { Shown.push_back(Column); };
  Add(QStringLiteral("/a"), 3, {{htMD5, Md5}});
  Add(QStringLiteral("/b"), 3, {{htMD5, Md5}});
  EXPECT_EQ(VisibleHashColumns(), std::vector<int>{LogModel::HashColumn(htMD5)});
  EXPECT_EQ(Shown, std::vector<int>{LogModel::HashColumn(htMD5)});  // told once
  EXPECT_EQ(Model.BuildHeaderLine(), "#\tFile\tSize\tMD5");

  // SHA1 is named first here, yet the header puts CRC32 before MD5 and SHA1, because columns keep
  // the table's order and not that of arrival.
  Add(QStringLiteral("/c"), 3, {{htSHA1, Sha1}, {htCRC32, Crc}});
  EXPECT_EQ(Model.BuildHeaderLine(), "#\tFile\tSize\tCRC32\tMD5\tSHA1");
  // Cells of types a record lacks stay empty but take their place in the line.
  EXPECT_EQ(Model.BuildRowLine(0), "1\t/a\t3\t\t" + Md5 + "\t");
  // The two tabs in a row enclose the empty MD5 cell.
  EXPECT_EQ(Model.BuildRowLine(2), "3\t/c\t3\t" + Crc + "\t\t" + Sha1);
}

TEST_F(LogModelTest, FailedAndPropertylessRecordsKeepEmptyCells) {
  // This record makes the MD5 column visible, which is why the rows below end in a tab and an
  // empty cell when they have no MD5.
  Add(QStringLiteral("/ok"), 10, {{htMD5, Md5}});
  Add(QStringLiteral("/failed"), -1, {});
  Add(QStringLiteral("/noprops"), -1, {{htMD5, Md5}});
  EXPECT_EQ(Model.BuildRowLine(1), "2\t/failed\t\t");
  EXPECT_EQ(Model.BuildRowLine(2), "3\t/noprops\t\t" + Md5);
  // A row that never got UpdateFile (file started, then cancelled) has "#" and "File" only.
  HashedFile Started("/started");
  Model.AddFile(Started);
  EXPECT_EQ(Model.BuildRowLine(3), "4\t/started\t\t");
}

TEST_F(LogModelTest, AddFileNumbersRowsAndKeepsEachRecordsRow) {
  HashedFile& A = Add(QStringLiteral("/a"), 1, {});
  HashedFile& B = Add(QStringLiteral("/b"), 1, {});
  EXPECT_EQ(Model.RowOf(A), 0);
  EXPECT_EQ(Model.RowOf(B), 1);
  EXPECT_EQ(Model.Cell(1, LogModel::kColNumber), "2");
  EXPECT_EQ(Model.Cell(1, LogModel::kColFile), "/b");
  // UpdateFile writes into the record's own row, not the last one.
  A.hash_list.SetDigest(htSHA1, Sha1.toStdString());
  // Runs after B was added, so A is no longer the last row.
  Model.UpdateFile(A, false);
  EXPECT_EQ(Model.Cell(0, LogModel::HashColumn(htSHA1)), Sha1);
  EXPECT_EQ(Model.Cell(1, LogModel::HashColumn(htSHA1)), QString());
  Model.SetVerdict(B, cvFailed);
  // A row whose verdict was never set reads as cvPending, and setting B's verdict must not change
  // that.
  EXPECT_EQ(Model.Verdict(0), cvPending);
  EXPECT_EQ(Model.Verdict(1), cvFailed);
}

// A record the viewer never got (or lost with Clear) has no row: its digests and its
// verdict go nowhere, least of all into the first row.
TEST_F(LogModelTest, RecordWithoutARowChangesNoRow) {
  HashedFile& Shown = Add(QStringLiteral("/shown"), 1, {});
  HashedFile Unseen("/unseen");
  Unseen.hash_list.SetDigest(htMD5, Md5.toStdString());
  EXPECT_EQ(Model.RowOf(Unseen), -1);
  Model.UpdateFile(Unseen, false);
  Model.SetVerdict(Unseen, cvFailed);
  EXPECT_EQ(Model.BuildRowLine(0), "1\t/shown\t1");
  EXPECT_EQ(Model.Verdict(0), cvPending);
  // An ignored record must not make its digest column appear either, as that would add an empty
  // cell to the lines of all rows.
  EXPECT_FALSE(Model.IsColumnVisible(LogModel::HashColumn(htMD5)));

  // Only the model forgets the record; the object itself lives on in Files and can still be passed
  // in.
  Model.ClearRows();
  EXPECT_EQ(Model.RowOf(Shown), -1);
  Add(QStringLiteral("/next"), 2, {});
  Shown.hash_list.SetDigest(htMD5, Md5.toStdString());
  // Row 0 now belongs to /next. If the model had kept Shown's old row number, this MD5 would land
  // there.
  Model.UpdateFile(Shown, false);
  EXPECT_EQ(Model.BuildRowLine(0), "1\t/next\t2");
}

TEST_F(LogModelTest, ClearRowsRestartsNumberingAndKeepsColumnsShown) {
  Add(QStringLiteral("/a"), 1, {{htSHA1, Sha1}});
  Add(QStringLiteral("/b"), 1, {{htSHA1, Sha1}});
  Model.ClearRows();
  EXPECT_EQ(Model.rowCount(), 0);
  EXPECT_TRUE(Model.IsColumnVisible(LogModel::HashColumn(htSHA1)));
  HashedFile& Next = Add(QStringLiteral("/next"), 5, {{htMD5, Md5}});
  EXPECT_EQ(Model.RowOf(Next), 0);
  // The SHA1 column stays visible although no remaining record has that digest, hence the tab
  // before the line end. Numbering starts again at 1.
  EXPECT_EQ(Model.BuildExportText(true, {}), "#\tFile\tSize\tMD5\tSHA1\r\n1\t/next\t5\t" + Md5 + "\t\r\n");
}

TEST_F(LogModelTest, DigestsFollowTheCaseSetting) {
  // Built by hand because Add always asks for lower case, and this row has to start in upper case.
  Files.push_back(std::make_unique<HashedFile>(PathToNativeString(QStringLiteral("/upper"))));
  HashedFile& F = *Files.back();
  F.hash_list.SetDigest(htMD5, Md5.toStdString());
  Model.AddFile(F);
  Model.UpdateFile(F, true);
  EXPECT_EQ(Model.Cell(0, LogModel::HashColumn(htMD5)), Md5.toUpper());
  Add(QStringLiteral("/other"), -1, {{htCRC32, Crc}});

  // The rows now differ in case, the first upper and the second lower. ApplyDigestCase converts
  // the cells already filled, with no further UpdateFile.
  Model.ApplyDigestCase(true);
  EXPECT_EQ(Model.Cell(1, LogModel::HashColumn(htCRC32)), Crc.toUpper());
  EXPECT_EQ(Model.Cell(0, LogModel::HashColumn(htCRC32)), QString());  // empty stays empty
  Model.ApplyDigestCase(false);
  EXPECT_EQ(Model.Cell(0, LogModel::HashColumn(htMD5)), Md5);
  EXPECT_EQ(Model.Cell(1, LogModel::HashColumn(htCRC32)), Crc);
  // The path and the number are not digests.
  EXPECT_EQ(Model.Cell(0, LogModel::kColFile), "/upper");
}

TEST_F(LogModelTest, ViewRolesAlignSizeRightAndOfferNoEditing) {
  Add(QStringLiteral("/a"), 1000, {});
  const auto Alignment = [&](int Column) {
    return Model.data(Model.index(0, Column), Qt::TextAlignmentRole).value<Qt::Alignment>();
  };
  // Tested with a mask and not for equality, since an alignment value may also carry a vertical
  // flag.
  EXPECT_TRUE(Alignment(LogModel::kColSize) & Qt::AlignRight);
  EXPECT_TRUE(Alignment(LogModel::kColFile) & Qt::AlignLeft);
  EXPECT_EQ(Model.data(Model.index(0, LogModel::kColSize)).toString(), "1,000");
  EXPECT_FALSE(Model.flags(Model.index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(Model.flags(Model.index(0, 1)) & Qt::ItemIsSelectable);
}

}  // namespace
