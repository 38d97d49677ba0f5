#include "log_model.h"

#include "locale_size_text.h"
#include "path_codec.h"
#include "verdict_colors.h"

#include <algorithm>
#include <numeric>

void RegisterLogModelStrings() { RegisterResourceStrings({&slogcolumnverdict}); }

namespace {

const bool StringsRegistered = (RegisterLogModelStrings(), true);

constexpr QChar Tab = QLatin1Char('\t');
const QString LineEnd = QStringLiteral("\r\n");

}  // namespace

int TLogModel::HashColumn(HashType HashType) {
  if (HashType < kFirstHashType || HashType > kLastHashType) return -1;
  return FirstHashColumn + (HashType - kFirstHashType);
}

HashType TLogModel::ColumnHashType(int Column) {
  if (Column < FirstHashColumn || Column >= ColumnCount) return htNone;
  return static_cast<HashType>(kFirstHashType + (Column - FirstHashColumn));
}

int TLogModel::ColumnWidth(int Column) {
  switch (Column) {
    case ColNumber: return 30;
    case ColFile: return 200;
    default: return 80;
  }
}

TLogModel::TLogModel(QObject* Parent) : QAbstractTableModel(Parent), verdict_colors_(&ColorsFor(ColorScheme::kLight)) {
  visible_[ColNumber] = visible_[ColFile] = visible_[ColSize] = true;
}

void TLogModel::SetVerdictColors(const VerdictColors& Colors) {
  if (verdict_colors_ == &Colors) return;
  verdict_colors_ = &Colors;
  if (!rows_.empty()) emit dataChanged(index(0, ColVerdict), index(rowCount() - 1, ColVerdict), {Qt::ForegroundRole});
}

int TLogModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TLogModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : ColumnCount; }

QVariant TLogModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid()) return {};
  switch (Role) {
    case Qt::DisplayRole:
      if (Index.column() == ColVerdict) return ShownVerdict(Verdict(Index.row()));
      return Cell(Index.row(), Index.column());
    case Qt::ForegroundRole: {
      if (Index.column() != ColVerdict) return {};
      const QColor Color = VerdictColor(*verdict_colors_, Verdict(Index.row()));
      return Color.isValid() ? QVariant(Color) : QVariant();
    }
    case SortRole:
      if (!ValidRow(Index.row())) return {};
      if (Index.column() == ColNumber) return Index.row();
      if (Index.column() == ColSize)
        return QVariant::fromValue<qlonglong>(rows_[static_cast<size_t>(Index.row())].SizeValue);
      return Cell(Index.row(), Index.column());
    case NotPassedRole: {
      const CheckVerdict V = Verdict(Index.row());
      return V != cvPending && V != cvOK;
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(
          Qt::Alignment((Index.column() == ColSize || Index.column() == ColNumber ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignVCenter));
    default: return {};
  }
}

QVariant TLogModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Orientation != Qt::Horizontal) return {};
  switch (Role) {
    case Qt::DisplayRole: return ColumnCaption(Section);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(
          (Section == ColSize || Section == ColNumber ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    default: return {};
  }
}

Qt::ItemFlags TLogModel::flags(const QModelIndex& Index) const {
  if (!Index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

int TLogModel::AddFile(const HashedFile& HashFile) {
  const int Row = static_cast<int>(rows_.size());
  beginInsertRows(QModelIndex(), Row, Row);
  // The record keeps the name as carried, for opening; the list shows it readable.
  rows_.push_back(TRow{PathForDisplay(PathFromNative(HashFile.file_path)), {}, -1, cvPending, {}});
  endInsertRows();
  NoteLength(ColNumber, QString::number(Row + 1));
  NoteLength(ColFile, rows_.back().FilePath);
  row_of_[&HashFile] = Row;
  return Row;
}

int TLogModel::RowOf(const HashedFile& HashFile) const {
  const auto Found = row_of_.find(&HashFile);
  return Found != row_of_.end() ? Found->second : -1;
}

void TLogModel::UpdateFile(const HashedFile& HashFile, bool UpperCase) {
  const int Row = RowOf(HashFile);
  if (!ValidRow(Row)) return;
  TRow& R = rows_[static_cast<size_t>(Row)];
  if (HashFile.properties.valid) {
    R.Size = GroupedCount(HashFile.properties.size);
    R.SizeValue = HashFile.properties.size;
    NoteLength(ColSize, R.Size);
  }
  ForEachHashType([&](HashType T) {
    if (!HashFile.hash_list.HasDigest(T)) return;
    ShowColumn(HashColumn(T));
    QString& Digest = R.Digests[static_cast<size_t>(T - kFirstHashType)];
    Digest = QString::fromStdString(FormatDigest(HashFile.hash_list.GetDigest(T), UpperCase));
    NoteLength(HashColumn(T), Digest);
  });
  emit dataChanged(index(Row, ColSize), index(Row, ColumnCount - 1), {Qt::DisplayRole});
}

void TLogModel::SetVerdict(const HashedFile& HashFile, CheckVerdict Verdict) {
  const int Row = RowOf(HashFile);
  if (!ValidRow(Row)) return;
  rows_[static_cast<size_t>(Row)].Verdict = Verdict;
  if (Verdict != cvPending) ShowColumn(ColVerdict);
  NoteLength(ColVerdict, ShownVerdict(Verdict));
  emit dataChanged(index(Row, ColVerdict), index(Row, ColVerdict), {Qt::DisplayRole, Qt::ForegroundRole});
}

CheckVerdict TLogModel::Verdict(int Row) const {
  return ValidRow(Row) ? rows_[static_cast<size_t>(Row)].Verdict : cvPending;
}

void TLogModel::ClearRows() {
  beginResetModel();
  rows_.clear();
  rows_.shrink_to_fit();
  row_of_ = {};
  longest_ = {};
  endResetModel();
}

void TLogModel::ApplyDigestCase(bool Upper) {
  for (TRow& R : rows_)
    for (QString& Digest : R.Digests)
      if (!Digest.isEmpty()) Digest = QString::fromStdString(FormatDigest(Digest.toStdString(), Upper));
  if (!rows_.empty())
    emit dataChanged(index(0, FirstHashColumn), index(rowCount() - 1, ColumnCount - 1), {Qt::DisplayRole});
}

void TLogModel::NoteLength(int Column, const QString& Text) {
  QString& Longest = longest_[static_cast<size_t>(Column)];
  if (Text.size() > Longest.size()) Longest = Text;
}

QString TLogModel::LongestCell(int Column) const {
  return Column >= 0 && Column < ColumnCount ? longest_[static_cast<size_t>(Column)] : QString();
}

bool TLogModel::IsColumnVisible(int Column) const {
  return Column >= 0 && Column < ColumnCount && visible_[static_cast<size_t>(Column)];
}

void TLogModel::ShowColumn(int Column) {
  bool& Visible = visible_[static_cast<size_t>(Column)];
  if (Visible) return;
  Visible = true;
  if (OnColumnShown) OnColumnShown(Column);
}

QString TLogModel::Cell(int Row, int Column) const {
  if (!ValidRow(Row)) return {};
  const TRow& R = rows_[static_cast<size_t>(Row)];
  switch (Column) {
    case ColNumber: return QString::number(Row + 1);
    case ColFile: return R.FilePath;
    case ColSize: return R.Size;
    case ColVerdict: return VerdictText(R.Verdict);
    default:
      if (Column < FirstHashColumn || Column >= ColumnCount) return {};
      return R.Digests[static_cast<size_t>(Column - FirstHashColumn)];
  }
}

QString TLogModel::ColumnCaption(int Column) const {
  switch (Column) {
    case ColNumber: return WindowText("TFormLogViewer.ListView.Columns[0].Caption", "#");
    case ColFile: return WindowText("TFormLogViewer.ListView.Columns[1].Caption", "File");
    case ColSize: return WindowText("TFormLogViewer.ListView.Columns[2].Caption", "Size");
    case ColVerdict: return ResStr(slogcolumnverdict);
    default: return QString::fromStdString(HashTypeToString(ColumnHashType(Column)));
  }
}

QString TLogModel::BuildHeaderLine() const {
  QString Line;
  bool First = true;
  for (int C = 0; C < ColumnCount; ++C) {
    if (!IsColumnVisible(C)) continue;
    if (!First) Line += Tab;
    Line += ColumnCaption(C);
    First = false;
  }
  return Line;
}

QString TLogModel::BuildRowLine(int Row) const {
  QString Line;
  bool First = true;
  for (int C = 0; C < ColumnCount; ++C) {
    if (!IsColumnVisible(C)) continue;
    if (!First) Line += Tab;
    Line += Cell(Row, C);
    First = false;
  }
  return Line;
}

QString TLogModel::BuildExportText(bool IncludeHeader, const std::vector<int>& SelectedRows) const {
  std::vector<int> Rows = SelectedRows;
  if (Rows.empty()) {
    Rows.resize(rows_.size());
    std::iota(Rows.begin(), Rows.end(), 0);
  } else {
    std::sort(Rows.begin(), Rows.end());
    Rows.erase(std::unique(Rows.begin(), Rows.end()), Rows.end());
  }
  return BuildExportTextInOrder(IncludeHeader, Rows);
}

QString TLogModel::BuildExportTextInOrder(bool IncludeHeader, const std::vector<int>& Rows) const {
  QString Text;
  if (IncludeHeader) Text = BuildHeaderLine() + LineEnd;
  for (int Row : Rows)
    if (ValidRow(Row)) Text += BuildRowLine(Row) + LineEnd;
  return Text;
}
