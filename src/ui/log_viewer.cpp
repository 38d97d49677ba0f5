#include "log_viewer.h"

#include "center_window.h"
#include "form_location_widget.h"
#include "icons.h"
#include "resource_strings.h"
#include "settings.h"
#include "verdict_colors.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The list is a report of the log, never searched by typing: a letter key must not move
// the selection (A alone does nothing, CTRL+A selects every row).
class LogListView final : public QTableView {
 public:
  using QTableView::QTableView;
  void keyboardSearch(const QString&) override {}
};

// Paths are shortened in the middle, where a long path is least telling; numbers and
// digests are never cut there: they lose their end, and only when the user narrows them.
class LogItemDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override {
    QStyledItemDelegate::initStyleOption(Option, Index);
    Option->textElideMode = Index.column() == TLogModel::ColFile ? Qt::ElideMiddle : Qt::ElideRight;
  }
};

// Room beside a cell's text: the item's margins and the header's sort arrow.
constexpr int CellPadding = 16;
// A long path does not push the digests out of view; the user may widen it.
constexpr int MaxFileColumnWidth = 480;
// How long the rows must rest before a sorted list sorts the new ones in.
constexpr int ResortDelayMs = 300;

}  // namespace

FormLogViewer::FormLogViewer(QAction* ClearLog, QAction* SaveLog, QWidget* Parent) : QWidget(Parent, Qt::Window) {
  setObjectName(QStringLiteral("FormLogViewer"));
  setWindowTitle(WindowText("TFormLogViewer.Caption", "Log Viewer"));
  CloseOnEscape(*this);

  tool_bar_ = new QToolBar(this);
  tool_bar_->setObjectName(QStringLiteral("ToolBar"));
  tool_bar_->setMovable(false);
  tool_bar_->setFloatable(false);
  tool_bar_->setIconSize(QSize(16, 16));
  tool_bar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

  copy_to_clipboard_ = new QAction(GetIcon(SmallIcon::kCopyToClipboard),
                                   WindowText("TFormLogViewer.TB_CopyToClipboard.Caption", "Copy to clipboard"), this);
  copy_to_clipboard_->setObjectName(QStringLiteral("ActionCopyToClipboard"));
  // CTRL+C in the list copies what the button copies, not just the current cell.
  copy_to_clipboard_->setShortcut(QKeySequence::Copy);
  copy_to_clipboard_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(copy_to_clipboard_);
  QObject::connect(copy_to_clipboard_, &QAction::triggered, this, &FormLogViewer::CopyLogToClipboard);

  const auto AddButton = [this](QAction* Action, const char* Name) {
    if (!Action) return;
    tool_bar_->addAction(Action);
    if (QWidget* Button = tool_bar_->widgetForAction(Action)) Button->setObjectName(QString::fromLatin1(Name));
  };
  AddButton(ClearLog, "TB_ClearLog");
  AddButton(copy_to_clipboard_, "TB_CopyToClipboard");
  AddButton(SaveLog, "TB_SaveToFile");
  tool_bar_->addSeparator();
  only_not_passed_ =
      new QCheckBox(WindowText("TFormLogViewer.CB_OnlyNotPassed.Caption", "Only files that did not pass"), tool_bar_);
  only_not_passed_->setObjectName(QStringLiteral("CB_OnlyNotPassed"));
  tool_bar_->addWidget(only_not_passed_);
  captioned_tool_bar_width_ = tool_bar_->sizeHint().width();

  model_ = new TLogModel(this);
  model_->SetVerdictColors(ColorsFor(palette()));
  // Sorting goes through a proxy: the log keeps its order, which the "#" column (or a
  // third click on a sorted header) brings back.
  sorted_ = new QSortFilterProxyModel(this);
  sorted_->setSortRole(TLogModel::SortRole);
  // Rows arriving while the list is sorted are put in place in one sort once they stop
  // coming: sorting each of thousands of rows as it arrives would stall the window.
  sorted_->setDynamicSortFilter(false);
  sorted_->setSourceModel(model_);
  // The box filters on the verdict: the rows that did not pass say "true" in this role.
  sorted_->setFilterKeyColumn(TLogModel::ColVerdict);
  sorted_->setFilterRole(TLogModel::NotPassedRole);
  list_view_ = new LogListView(this);
  list_view_->setObjectName(QStringLiteral("ListView"));
  list_view_->setAccessibleName(WindowText("TFormLogViewer.ListView.AccessibleName", "Hashed files"));
  list_view_->setModel(sorted_);
  list_view_->setItemDelegate(new LogItemDelegate(list_view_));
  list_view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_view_->horizontalHeader()->setSortIndicatorClearable(true);
  list_view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  list_view_->setSortingEnabled(true);
  list_view_->setShowGrid(false);
  list_view_->setWordWrap(false);
  list_view_->setCornerButtonEnabled(false);
  list_view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_view_->setContextMenuPolicy(Qt::ActionsContextMenu);
  list_view_->addAction(copy_to_clipboard_);
  // Fixed row heights keep appending and scrolling cheap with many thousands of rows.
  QHeaderView* Rows = list_view_->verticalHeader();
  Rows->setVisible(false);
  Rows->setSectionResizeMode(QHeaderView::Fixed);
  Rows->setDefaultSectionSize(list_view_->fontMetrics().height() + 6);
  QHeaderView* Header = list_view_->horizontalHeader();
  Header->setSectionsMovable(false);
  Header->setHighlightSections(false);
  Header->setStretchLastSection(true);
  Header->setSectionResizeMode(QHeaderView::Interactive);
  list_view_->installEventFilter(this);

  user_sized_.assign(TLogModel::ColumnCount, false);
  // A width the user gave a column stays; the last column's width follows the window.
  QObject::connect(Header, &QHeaderView::sectionResized, this, &FormLogViewer::ColumnResized);
  // New rows and cells are measured once per pass of the event loop, however many arrive.
  fit_timer_ = new QTimer(this);
  fit_timer_->setSingleShot(true);
  fit_timer_->setInterval(0);
  QObject::connect(fit_timer_, &QTimer::timeout, this, &FormLogViewer::FitColumns);
  QObject::connect(model_, &QAbstractItemModel::rowsInserted, fit_timer_, qOverload<>(&QTimer::start));
  QObject::connect(model_, &QAbstractItemModel::dataChanged, fit_timer_, qOverload<>(&QTimer::start));
  resort_timer_ = new QTimer(this);
  resort_timer_->setSingleShot(true);
  resort_timer_->setInterval(ResortDelayMs);
  // A filtered list takes in verdicts that arrive after their rows the same way.
  QObject::connect(resort_timer_, &QTimer::timeout, this, &FormLogViewer::Resort);
  QObject::connect(model_, &QAbstractItemModel::rowsInserted, this, &FormLogViewer::ResortLater);
  QObject::connect(model_, &QAbstractItemModel::dataChanged, this, &FormLogViewer::ResortLater);

  QObject::connect(only_not_passed_, &QCheckBox::toggled, this, &FormLogViewer::ShowOnlyNotPassed);

  fitting_ = true;
  CreateHashColumns();
  fitting_ = false;
  model_->OnColumnShown = [this](int Column) {
    fitting_ = true;
    list_view_->setColumnHidden(Column, false);
    fitting_ = false;
    fit_timer_->start();
  };

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(tool_bar_);
  Layout->addWidget(list_view_, 1);

  // Wide enough for the number, a path, the size and a digest or two.
  resize(760, 420);
  BindFormLocation(Settings().LogViewerLocation, this);
}

// The tracker lets go of the window by itself when the window is destroyed; the settings
// may already be gone at that point, so the window must not reach for them here.
FormLogViewer::~FormLogViewer() = default;

void FormLogViewer::CreateHashColumns() {
  for (int C = 0; C < TLogModel::ColumnCount; ++C) {
    list_view_->setColumnWidth(C, TLogModel::ColumnWidth(C));
    list_view_->setColumnHidden(C, !model_->IsColumnVisible(C));
  }
}

void FormLogViewer::AddFile(const HashedFile& HashFile) { model_->AddFile(HashFile); }

void FormLogViewer::UpdateFile(const HashedFile& HashFile) { model_->UpdateFile(HashFile, Settings().UpperCaseHash); }

void FormLogViewer::SetVerdict(const HashedFile& HashFile, CheckVerdict Verdict) {
  model_->SetVerdict(HashFile, Verdict);
}

void FormLogViewer::ClearRows() { model_->ClearRows(); }

void FormLogViewer::ColumnResized(int column) {
  if (fitting_ || column < 0 || column >= TLogModel::ColumnCount) return;
  const QHeaderView* header = list_view_->horizontalHeader();
  int last = header->count() - 1;
  while (last > 0 && header->isSectionHidden(last)) --last;
  if (column == last) return;
  user_sized_[static_cast<size_t>(column)] = true;
}

void FormLogViewer::Resort() {
  if (OnlyNotPassed())
    sorted_->invalidate();
  else if (sorted_->sortColumn() >= 0)
    sorted_->sort(sorted_->sortColumn(), sorted_->sortOrder());
}

void FormLogViewer::ResortLater() {
  if (sorted_->sortColumn() >= 0 || OnlyNotPassed()) resort_timer_->start();
}

void FormLogViewer::ShowOnlyNotPassed(bool only) {
  sorted_->setFilterFixedString(only ? QStringLiteral("true") : QString());
}

void FormLogViewer::SetOnlyNotPassed(bool Only) { only_not_passed_->setChecked(Only); }

bool FormLogViewer::OnlyNotPassed() const { return only_not_passed_->isChecked(); }

void FormLogViewer::ApplyDigestCase(bool Upper) { model_->ApplyDigestCase(Upper); }

std::vector<int> FormLogViewer::SelectedRows() const {
  const QItemSelectionModel* Selection = list_view_->selectionModel();
  std::vector<int> Result;
  if (!Selection || !Selection->hasSelection()) return Result;
  // Ranges may overlap and come in any order; marking keeps the rows in view order.
  const int Count = sorted_->rowCount();
  std::vector<char> Marked(static_cast<size_t>(Count), 0);
  for (const QItemSelectionRange& Range : Selection->selection())
    for (int Row = std::max(Range.top(), 0); Row <= Range.bottom() && Row < Count; ++Row)
      Marked[static_cast<size_t>(Row)] = 1;
  for (int Row = 0; Row < Count; ++Row)
    if (Marked[static_cast<size_t>(Row)]) Result.push_back(sorted_->mapToSource(sorted_->index(Row, 0)).row());
  return Result;
}

std::vector<int> FormLogViewer::ShownRows() const {
  std::vector<int> Result;
  Result.reserve(static_cast<size_t>(sorted_->rowCount()));
  for (int Row = 0; Row < sorted_->rowCount(); ++Row)
    Result.push_back(sorted_->mapToSource(sorted_->index(Row, 0)).row());
  return Result;
}

QString FormLogViewer::BuildExportText() const {
  // The rows in the order they are shown, as the user sees them sorted.
  std::vector<int> Rows = SelectedRows();
  if (Rows.empty()) Rows = ShownRows();
  return model_->BuildExportTextInOrder(Settings().IncludeHeaderInExport, Rows);
}

void FormLogViewer::FitColumns() {
  const QHeaderView* Header = list_view_->horizontalHeader();
  int Last = -1;
  for (int C = 0; C < TLogModel::ColumnCount; ++C)
    if (!list_view_->isColumnHidden(C)) Last = C;
  fitting_ = true;
  const QFontMetrics Cells = list_view_->fontMetrics();
  const QFontMetrics Captions = Header->fontMetrics();
  for (int C = 0; C < TLogModel::ColumnCount; ++C) {
    if (C == Last || list_view_->isColumnHidden(C) || user_sized_[static_cast<size_t>(C)]) continue;
    int Width = std::max(Captions.horizontalAdvance(model_->ColumnCaption(C)),
                         Cells.horizontalAdvance(model_->LongestCell(C))) +
                CellPadding;
    if (C == TLogModel::ColFile) Width = std::min(Width, MaxFileColumnWidth);
    // Never below the designed width, so that an empty list looks as designed.
    Width = std::max(Width, C == TLogModel::ColFile ? TLogModel::ColumnWidth(C) : 0);
    if (list_view_->columnWidth(C) < Width) list_view_->setColumnWidth(C, Width);
  }
  fitting_ = false;
}

void FormLogViewer::CopyLogToClipboard() { QGuiApplication::clipboard()->setText(BuildExportText()); }

void FormLogViewer::showEvent(QShowEvent* Event) {
  // The placement tracker has already put a remembered window in place (and marked it as
  // moved); otherwise the first showing puts the window beside the main window.
  if (!placed_ && !Event->spontaneous()) {
    placed_ = true;
    if (!testAttribute(Qt::WA_Moved)) PlaceBesideMainWindow(*this);
  }
  QWidget::showEvent(Event);
}

void FormLogViewer::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::PaletteChange && model_) model_->SetVerdictColors(ColorsFor(palette()));
  QWidget::changeEvent(Event);
}

void FormLogViewer::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // A viewer narrowed beside the main window keeps every command and the filter box in
  // view: the buttons drop their captions (their tooltips still name them).
  tool_bar_->setToolButtonStyle(width() >= captioned_tool_bar_width_ ? Qt::ToolButtonTextBesideIcon
                                                                     : Qt::ToolButtonIconOnly);
}

bool FormLogViewer::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == list_view_ && Event->type() == QEvent::KeyRelease) ListKeyReleased(*static_cast<QKeyEvent*>(Event));
  return QWidget::eventFilter(Watched, Event);
}

void FormLogViewer::ListKeyReleased(QKeyEvent& Event) {
  if (Event.key() == Qt::Key_A && (Event.modifiers() & Qt::ControlModifier)) list_view_->selectAll();
}
