/*
 * Holds the log as a flat table of ready-made texts and turns it into lines for export. AddFile
 * appends a row and remembers it under the file's address; UpdateFile and SetVerdict find the row
 * through that address, fill it in and tell the views. Digest and verdict columns are shown when
 * they first get something to show, and the exported lines contain just the visible columns.
 * ClearRows drops rows, addresses and longest texts together.
 */
#include "log_model.h"

#include "locale_size_text.h"
#include "path_codec.h"
#include "verdict_colors.h"

#include <algorithm>
#include <numeric>

void RegisterLogModelStrings() { RegisterResourceStrings({&slogcolumnverdict}); }

namespace {

// The comma expression runs the registration while static objects are set up; the variable exists
// only to trigger it.
const bool StringsRegistered = (RegisterLogModelStrings(), true);

constexpr QChar kTab = QLatin1Char('\t');
const QString LineEnd = QStringLiteral("\r\n");

}  // namespace

// Digest columns follow the order of the types: kFirstHashType + 2 is in column kFirstHashColumn +
// 2. ColumnHashType is the inverse, and each returns its "none" value, -1 or htNone, when out of
// range.
int LogModel::HashColumn(HashType hash_type) {
  if (hash_type < kFirstHashType || hash_type > kLastHashType) return -1;
  return kFirstHashColumn + (hash_type - kFirstHashType);
}

HashType LogModel::ColumnHashType(int column) {
  if (column < kFirstHashColumn || column >= kColumnCount) return htNone;
  return static_cast<HashType>(kFirstHashType + (column - kFirstHashColumn));
}

int LogModel::ColumnWidth(int column) {
  switch (column) {
    case kColNumber: return 30;
    case kColFile: return 200;
    default: return 80;
  }
}

// Only the address of the colours is kept, so the object has to outlive its use by the model.
LogModel::LogModel(QObject* parent) : QAbstractTableModel(parent), verdict_colors_(&ColorsFor(ColorScheme::kLight)) {
  visible_[kColNumber] = visible_[kColFile] = visible_[kColSize] = true;
}

void LogModel::SetVerdictColors(const VerdictColors& colors) {
  if (verdict_colors_ == &colors) return;
  verdict_colors_ = &colors;
  // An empty table has no last row to name in the signal. The texts stay the same, so only the
  // foreground role is reported.
  if (!rows_.empty()) emit dataChanged(index(0, kColVerdict), index(rowCount() - 1, kColVerdict), {Qt::ForegroundRole});
}

// A valid parent means a cell, and cells have no children in a flat table.
int LogModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LogModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant LogModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
      // The list shows the verdict through ShownVerdict, while Cell, and with it the export, uses
      // VerdictText.
      if (index.column() == kColVerdict) return ShownVerdict(Verdict(index.row()));
      return Cell(index.row(), index.column());
    case Qt::ForegroundRole: {
      if (index.column() != kColVerdict) return {};
      const QColor color = VerdictColor(*verdict_colors_, Verdict(index.row()));
      // An empty value leaves the text in the view's own colour.
      return color.isValid() ? QVariant(color) : QVariant();
    }
    // Numbers are returned as numbers: as text "1,000" would sort before "999". A file whose size
    // is not known yet has -1 and sorts below an empty one.
    case kSortRole:
      if (!ValidRow(index.row())) return {};
      if (index.column() == kColNumber) return index.row();
      if (index.column() == kColSize)
        return QVariant::fromValue<qlonglong>(rows_[static_cast<size_t>(index.row())].size_value);
      return Cell(index.row(), index.column());
    // A file still pending has not failed, so it does not count as not passed.
    case kNotPassedRole: {
      const CheckVerdict v = Verdict(index.row());
      return v != cvPending && v != cvOK;
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(
          Qt::Alignment((index.column() == kColSize || index.column() == kColNumber ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignVCenter));
    default: return {};
  }
}

QVariant LogModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  switch (role) {
    case Qt::DisplayRole: return ColumnCaption(section);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(
          (section == kColSize || section == kColNumber ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    default: return {};
  }
}

Qt::ItemFlags LogModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// The row count before the insertion is the new row's index. Rows are appended or cleared all
// together here, so the index stored for a file stays right; the file must keep its address as
// long as its row is to be found.
int LogModel::AddFile(const HashedFile& hash_file) {
  const int row = static_cast<int>(rows_.size());
  beginInsertRows(QModelIndex(), row, row);
  // The record keeps the name as carried, for opening; the list shows it readable.
  rows_.push_back(LogRow{PathForDisplay(PathFromNative(hash_file.file_path)), {}, -1, cvPending, {}});
  endInsertRows();
  NoteLength(kColNumber, QString::number(row + 1));
  NoteLength(kColFile, rows_.back().file_path);
  // Stored after the views were told of the row, so RowOf does not find the file yet while they
  // react to the insertion.
  row_of_[&hash_file] = row;
  return row;
}

int LogModel::RowOf(const HashedFile& hash_file) const {
  const auto found = row_of_.find(&hash_file);
  return found != row_of_.end() ? found->second : -1;
}

// A file without a row is ignored. Invalid properties leave the size as it was, and a type without
// a digest leaves its cell alone, so the method can be called again as results come in.
void LogModel::UpdateFile(const HashedFile& hash_file, bool upper_case) {
  const int row = RowOf(hash_file);
  if (!ValidRow(row)) return;
  LogRow& R = rows_[static_cast<size_t>(row)];
  if (hash_file.properties.valid) {
    R.size = GroupedCount(hash_file.properties.size);
    R.size_value = hash_file.properties.size;
    NoteLength(kColSize, R.size);
  }
  ForEachHashType([&](HashType t) {
    if (!hash_file.hash_list.HasDigest(t)) return;
    ShowColumn(HashColumn(t));
    QString& digest = R.digests[static_cast<size_t>(t - kFirstHashType)];
    digest = QString::fromStdString(FormatDigest(hash_file.hash_list.GetDigest(t), upper_case));
    NoteLength(HashColumn(t), digest);
  });
  emit dataChanged(index(row, kColSize), index(row, kColumnCount - 1), {Qt::DisplayRole});
}

void LogModel::SetVerdict(const HashedFile& hash_file, CheckVerdict verdict) {
  const int row = RowOf(hash_file);
  if (!ValidRow(row)) return;
  rows_[static_cast<size_t>(row)].verdict = verdict;
  // Setting a file back to pending does not bring up the verdict column, and it does not hide one
  // already shown.
  if (verdict != cvPending) ShowColumn(kColVerdict);
  NoteLength(kColVerdict, ShownVerdict(verdict));
  emit dataChanged(index(row, kColVerdict), index(row, kColVerdict), {Qt::DisplayRole, Qt::ForegroundRole});
}

// A row out of range counts as pending, so callers need no check of their own.
CheckVerdict LogModel::Verdict(int row) const {
  return ValidRow(row) ? rows_[static_cast<size_t>(row)].verdict : cvPending;
}

void LogModel::ClearRows() {
  beginResetModel();
  rows_.clear();
  rows_.shrink_to_fit();
  // The addresses have to go with the rows: a later file created at the same address would
  // otherwise be taken for an old row. The visible columns are not reset.
  row_of_ = {};
  longest_ = {};
  endResetModel();
}

// Rewrites the texts already in the rows, so the hashed files are not needed; empty cells have no
// digest to convert.
void LogModel::ApplyDigestCase(bool upper) {
  for (LogRow& r : rows_)
    for (QString& digest : r.digests)
      if (!digest.isEmpty()) digest = QString::fromStdString(FormatDigest(digest.toStdString(), upper));
  if (!rows_.empty())
    emit dataChanged(index(0, kFirstHashColumn), index(rowCount() - 1, kColumnCount - 1), {Qt::DisplayRole});
}

// Compares by number of characters and only ever grows until ClearRows: after "999", "1,000" takes
// its place and "12" does not.
void LogModel::NoteLength(int column, const QString& text) {
  QString& longest = longest_[static_cast<size_t>(column)];
  if (text.size() > longest.size()) longest = text;
}

QString LogModel::LongestCell(int column) const {
  return column >= 0 && column < kColumnCount ? longest_[static_cast<size_t>(column)] : QString();
}

bool LogModel::IsColumnVisible(int column) const {
  return column >= 0 && column < kColumnCount && visible_[static_cast<size_t>(column)];
}

// The column is used as an index unchecked and must be in range. The flag is set before the
// callback, which therefore sees the column as visible and runs only on the change from hidden to
// shown.
void LogModel::ShowColumn(int column) {
  bool& visible = visible_[static_cast<size_t>(column)];
  if (visible) return;
  visible = true;
  if (on_column_shown) on_column_shown(column);
}

QString LogModel::Cell(int row, int column) const {
  if (!ValidRow(row)) return {};
  const LogRow& r = rows_[static_cast<size_t>(row)];
  switch (column) {
    case kColNumber: return QString::number(row + 1);
    case kColFile: return r.file_path;
    case kColSize: return r.size;
    case kColVerdict: return VerdictText(r.verdict);
    default:
      if (column < kFirstHashColumn || column >= kColumnCount) return {};
      return r.digests[static_cast<size_t>(column - kFirstHashColumn)];
  }
}

QString LogModel::ColumnCaption(int column) const {
  switch (column) {
    case kColNumber: return WindowText("TFormLogViewer.ListView.Columns[0].Caption", "#");
    case kColFile: return WindowText("TFormLogViewer.ListView.Columns[1].Caption", "File");
    case kColSize: return WindowText("TFormLogViewer.ListView.Columns[2].Caption", "Size");
    case kColVerdict: return ResStr(slogcolumnverdict);
    // All remaining columns are digest columns, named after their type.
    default: return QString::fromStdString(HashTypeToString(ColumnHashType(column)));
  }
}

// Skips hidden columns just as BuildRowLine does, so that captions and cells line up.
QString LogModel::BuildHeaderLine() const {
  QString line;
  bool first = true;
  for (int c = 0; c < kColumnCount; ++c) {
    if (!IsColumnVisible(c)) continue;
    if (!first) line += kTab;
    line += ColumnCaption(c);
    first = false;
  }
  return line;
}

QString LogModel::BuildRowLine(int row) const {
  QString line;
  // A flag, not a test for an empty line, decides about the tab: after an empty first cell the
  // line is still empty but needs its separator.
  bool first = true;
  for (int c = 0; c < kColumnCount; ++c) {
    if (!IsColumnVisible(c)) continue;
    if (!first) line += kTab;
    line += Cell(row, c);
    first = false;
  }
  return line;
}

// No selection means every row. Otherwise the rows are put in table order with duplicates removed:
// {4, 1, 4} exports rows 1 and 4.
QString LogModel::BuildExportText(bool include_header, const std::vector<int>& selected_rows) const {
  std::vector<int> rows = selected_rows;
  if (rows.empty()) {
    rows.resize(rows_.size());
    std::iota(rows.begin(), rows.end(), 0);
  } else {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  }
  return BuildExportTextInOrder(include_header, rows);
}

// Keeps the order and any repeats the caller gives, and skips rows that do not exist. An empty
// list yields just the header, or no text at all without one.
QString LogModel::BuildExportTextInOrder(bool include_header, const std::vector<int>& rows) const {
  QString text;
  if (include_header) text = BuildHeaderLine() + LineEnd;
  for (int row : rows)
    if (ValidRow(row)) text += BuildRowLine(row) + LineEnd;
  return text;
}
