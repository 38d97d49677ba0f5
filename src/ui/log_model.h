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

class TLogModel final : public QAbstractTableModel {
 public:
  static constexpr int ColNumber = 0;
  static constexpr int ColFile = 1;
  static constexpr int ColSize = 2;
  static constexpr int ColVerdict = 3;
  static constexpr int FirstHashColumn = 4;
  static constexpr int ColumnCount = FirstHashColumn + (kLastHashType - kFirstHashType + 1);
  // The value a column sorts by: the number and the size as numbers, the rest as text.
  static constexpr int SortRole = Qt::UserRole;
  // True for a row whose checksum-file verdict is anything but OK.
  static constexpr int NotPassedRole = Qt::UserRole + 1;
  // The display role of the verdict column shows the symbol with the word ("\u2717 FAILED"),
  // the foreground role gives the verdict's colour; Cell and the export keep the word.

  // The column of a hash type (htCRC32 .. htED2K), -1 for htNone.
  static int HashColumn(HashType HashType);
  // The hash type a column shows, htNone for the first four columns.
  static HashType ColumnHashType(int Column);
  // Designed width of a column in device-independent pixels.
  static int ColumnWidth(int Column);

  explicit TLogModel(QObject* Parent = nullptr);

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;

  // Appends a row for HashFile (number and path; the other cells empty) and remembers it
  // as the record's row until ClearRows: the log keeps its records that long. Returns the
  // row's index.
  int AddFile(const HashedFile& HashFile);
  // The row of HashFile, -1 for a record that has none.
  int RowOf(const HashedFile& HashFile) const;
  // Writes the size (when the properties are valid) and every digest the record holds
  // into its row; a hash column that receives its first digest becomes visible. Nothing
  // happens for a record without a row.
  void UpdateFile(const HashedFile& HashFile, bool UpperCase);
  // The verdict of the row of HashFile; the column turns visible with the first one.
  void SetVerdict(const HashedFile& HashFile, CheckVerdict Verdict);
  CheckVerdict Verdict(int Row) const;
  // The colours of the verdict words: those of the viewer's palette (light until set).
  void SetVerdictColors(const VerdictColors& Colors);
  // Removes every row and forgets their records; the columns keep their visibility.
  void ClearRows();
  // Re-cases every digest cell; empty cells stay empty.
  void ApplyDigestCase(bool Upper);

  // "#", "File" and "Size" are always visible; a hash column from its first digest on, the
  // verdict column from the first verdict on.
  bool IsColumnVisible(int Column) const;
  // Told about every column that turns visible, so that the view can show it.
  std::function<void(int Column)> OnColumnShown;

  QString Cell(int Row, int Column) const;
  QString ColumnCaption(int Column) const;

  // Captions of the visible columns, left to right, joined by TAB.
  QString BuildHeaderLine() const;
  // Cells of the visible columns of Row, left to right, joined by TAB.
  QString BuildRowLine(int Row) const;
  // The longest text of a column so far (the header aside), to size the column to it.
  QString LongestCell(int Column) const;
  // The clipboard text: the header line when IncludeHeader, then one line per exported
  // row, every line ending with CR LF. SelectedRows (any order) names the rows to export;
  // when it is empty every row is exported. Rows always come in list order.
  QString BuildExportText(bool IncludeHeader, const std::vector<int>& SelectedRows) const;
  // The same for exactly Rows, in the order given (the order a sorted view shows).
  QString BuildExportTextInOrder(bool IncludeHeader, const std::vector<int>& Rows) const;

 private:
  struct TRow {
    QString FilePath;
    QString Size;
    std::int64_t SizeValue = -1;       // -1 while unknown: sorts before every size
    CheckVerdict Verdict = cvPending;  // cvPending: not from a checksum file
    std::array<QString, kLastHashType - kFirstHashType + 1> Digests;
  };

  void ShowColumn(int Column);
  bool ValidRow(int Row) const { return Row >= 0 && Row < static_cast<int>(rows_.size()); }

  std::deque<TRow> rows_;  // grows without moving a million rows at once
  // The row of each record shown: the window's state stays out of the engine's record.
  std::unordered_map<const HashedFile*, int> row_of_;
  void NoteLength(int Column, const QString& Text);

  const VerdictColors* verdict_colors_ = nullptr;
  std::array<bool, ColumnCount> visible_{};
  std::array<QString, ColumnCount> longest_;
};
