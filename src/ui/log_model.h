// The rows of the log viewer: one row per logged file with its number, path, exact size,
// the verdict of a checksum file that listed it, and one cell per hash type, and the
// tab-separated export of them. Plain model logic, so that it is driven without a window
// and stays fast with a hundred thousand rows.
#pragma once

#include "checksum_check.h"
#include "hash_list.h"
#include "hash_types.h"
#include "resource_strings.h"
#include "verdict_marks.h"

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

DIGESTOR_RESOURCESTRING(slogcolumnverdict, "uLogModel", "Verdict");

void RegisterLogModelStrings();

struct VerdictColors;

class LogModel final : public QAbstractTableModel {
 public:
  static constexpr int kColNumber = 0;
  static constexpr int kColFile = 1;
  static constexpr int kColSize = 2;
  static constexpr int kColVerdict = 3;
  static constexpr int kFirstHashColumn = 4;
  static constexpr int kColumnCount = kFirstHashColumn + (kLastHashType - kFirstHashType + 1);
  // The value a column sorts by: the number and the size as numbers, the rest as text.
  static constexpr int kSortRole = Qt::UserRole;
  // True for a row whose checksum-file verdict is anything but OK.
  static constexpr int kNotPassedRole = Qt::UserRole + 1;
  // The display role of the verdict column shows the symbol with the word ("\u2717 FAILED"),
  // the foreground role gives the verdict's colour; Cell and the export keep the word.

  // The column of a hash type (htCRC32 .. htED2K), -1 for htNone.
  static int HashColumn(HashType hash_type);
  // The hash type a column shows, htNone for the first four columns.
  static HashType ColumnHashType(int column);
  // Designed width of a column in device-independent pixels.
  static int ColumnWidth(int column);

  explicit LogModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Appends a row for HashFile (number and path; the other cells empty) and remembers it
  // as the record's row until ClearRows: the log keeps its records that long. Returns the
  // row's index.
  int AddFile(const HashedFile& hash_file);
  // The row of HashFile, -1 for a record that has none.
  int RowOf(const HashedFile& hash_file) const;
  // Writes the size (when the properties are valid) and every digest the record holds
  // into its row; a hash column that receives its first digest becomes visible. Nothing
  // happens for a record without a row.
  void UpdateFile(const HashedFile& hash_file, bool upper_case);
  // The verdict of the row of HashFile; the column turns visible with the first one.
  void SetVerdict(const HashedFile& hash_file, CheckVerdict verdict);
  CheckVerdict Verdict(int row) const;
  // The colours of the verdict words: those of the viewer's palette (light until set).
  void SetVerdictColors(const VerdictColors& colors);
  // Removes every row and forgets their records; the columns keep their visibility.
  void ClearRows();
  // Re-cases every digest cell; empty cells stay empty.
  void ApplyDigestCase(bool upper);

  // "#", "File" and "Size" are always visible; a hash column from its first digest on, the
  // verdict column from the first verdict on.
  bool IsColumnVisible(int column) const;
  // Told about every column that turns visible, so that the view can show it.
  std::function<void(int column)> on_column_shown;

  QString Cell(int row, int column) const;
  QString ColumnCaption(int column) const;

  // Captions of the visible columns, left to right, joined by TAB.
  QString BuildHeaderLine() const;
  // Cells of the visible columns of Row, left to right, joined by TAB.
  QString BuildRowLine(int row) const;
  // The longest text of a column so far (the header aside), to size the column to it.
  QString LongestCell(int column) const;
  // The clipboard text: the header line when IncludeHeader, then one line per exported
  // row, every line ending with CR LF. SelectedRows (any order) names the rows to export;
  // when it is empty every row is exported. Rows always come in list order.
  QString BuildExportText(bool include_header, const std::vector<int>& selected_rows) const;
  // The same for exactly Rows, in the order given (the order a sorted view shows).
  QString BuildExportTextInOrder(bool include_header, const std::vector<int>& rows) const;

 private:
  struct LogRow {
    QString file_path;
    QString size;
    std::int64_t size_value = -1;      // -1 while unknown: sorts before every size
    CheckVerdict verdict = cvPending;  // cvPending: not from a checksum file
    std::array<QString, kLastHashType - kFirstHashType + 1> digests;
  };

  void ShowColumn(int column);
  bool ValidRow(int row) const { return row >= 0 && row < static_cast<int>(rows_.size()); }

  std::deque<LogRow> rows_;  // grows without moving a million rows at once
  // The row of each record shown: the window's state stays out of the engine's record.
  std::unordered_map<const HashedFile*, int> row_of_;
  void NoteLength(int column, const QString& text);

  const VerdictColors* verdict_colors_ = nullptr;
  std::array<bool, kColumnCount> visible_{};
  std::array<QString, kColumnCount> longest_;
};
