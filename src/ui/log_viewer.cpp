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
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = index.column() == LogModel::kColFile ? Qt::ElideMiddle : Qt::ElideRight;
  }
};

// Room beside a cell's text: the item's margins and the header's sort arrow.
constexpr int kCellPadding = 16;
// A long path does not push the digests out of view; the user may widen it.
constexpr int kMaxFileColumnWidth = 480;
// How long the rows must rest before a sorted list sorts the new ones in.
constexpr int kResortDelayMs = 300;

}  // namespace

LogViewer::LogViewer(QAction* clear_log, QAction* save_log, QWidget* parent) : QWidget(parent, Qt::Window) {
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
  QObject::connect(copy_to_clipboard_, &QAction::triggered, this, &LogViewer::CopyLogToClipboard);

  const auto add_button = [this](QAction* action, const char* name) {
    if (!action) return;
    tool_bar_->addAction(action);
    if (QWidget* button = tool_bar_->widgetForAction(action)) button->setObjectName(QString::fromLatin1(name));
  };
  add_button(clear_log, "TB_ClearLog");
  add_button(copy_to_clipboard_, "TB_CopyToClipboard");
  add_button(save_log, "TB_SaveToFile");
  tool_bar_->addSeparator();
  only_not_passed_ =
      new QCheckBox(WindowText("TFormLogViewer.CB_OnlyNotPassed.Caption", "Only files that did not pass"), tool_bar_);
  only_not_passed_->setObjectName(QStringLiteral("CB_OnlyNotPassed"));
  tool_bar_->addWidget(only_not_passed_);
  captioned_tool_bar_width_ = tool_bar_->sizeHint().width();

  model_ = new LogModel(this);
  model_->SetVerdictColors(ColorsFor(palette()));
  // Sorting goes through a proxy: the log keeps its order, which the "#" column (or a
  // third click on a sorted header) brings back.
  sorted_ = new QSortFilterProxyModel(this);
  sorted_->setSortRole(LogModel::kSortRole);
  // Rows arriving while the list is sorted are put in place in one sort once they stop
  // coming: sorting each of thousands of rows as it arrives would stall the window.
  sorted_->setDynamicSortFilter(false);
  sorted_->setSourceModel(model_);
  // The box filters on the verdict: the rows that did not pass say "true" in this role.
  sorted_->setFilterKeyColumn(LogModel::kColVerdict);
  sorted_->setFilterRole(LogModel::kNotPassedRole);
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
  QHeaderView* rows = list_view_->verticalHeader();
  rows->setVisible(false);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(list_view_->fontMetrics().height() + 6);
  QHeaderView* header = list_view_->horizontalHeader();
  header->setSectionsMovable(false);
  header->setHighlightSections(false);
  header->setStretchLastSection(true);
  header->setSectionResizeMode(QHeaderView::Interactive);
  list_view_->installEventFilter(this);

  user_sized_.assign(LogModel::kColumnCount, false);
  // A width the user gave a column stays; the last column's width follows the window.
  QObject::connect(header, &QHeaderView::sectionResized, this, &LogViewer::ColumnResized);
  // New rows and cells are measured once per pass of the event loop, however many arrive.
  fit_timer_ = new QTimer(this);
  fit_timer_->setSingleShot(true);
  fit_timer_->setInterval(0);
  QObject::connect(fit_timer_, &QTimer::timeout, this, &LogViewer::FitColumns);
  QObject::connect(model_, &QAbstractItemModel::rowsInserted, fit_timer_, qOverload<>(&QTimer::start));
  QObject::connect(model_, &QAbstractItemModel::dataChanged, fit_timer_, qOverload<>(&QTimer::start));
  resort_timer_ = new QTimer(this);
  resort_timer_->setSingleShot(true);
  resort_timer_->setInterval(kResortDelayMs);
  // A filtered list takes in verdicts that arrive after their rows the same way.
  QObject::connect(resort_timer_, &QTimer::timeout, this, &LogViewer::Resort);
  QObject::connect(model_, &QAbstractItemModel::rowsInserted, this, &LogViewer::ResortLater);
  QObject::connect(model_, &QAbstractItemModel::dataChanged, this, &LogViewer::ResortLater);

  QObject::connect(only_not_passed_, &QCheckBox::toggled, this, &LogViewer::ShowOnlyNotPassed);

  fitting_ = true;
  CreateHashColumns();
  fitting_ = false;
  model_->on_column_shown = [this](int column) {
    fitting_ = true;
    list_view_->setColumnHidden(column, false);
    fitting_ = false;
    fit_timer_->start();
  };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tool_bar_);
  layout->addWidget(list_view_, 1);

  // Wide enough for the number, a path, the size and a digest or two.
  resize(760, 420);
  BindFormLocation(Settings().log_viewer_location, this);
}

// The tracker lets go of the window by itself when the window is destroyed; the settings
// may already be gone at that point, so the window must not reach for them here.
LogViewer::~LogViewer() = default;

void LogViewer::CreateHashColumns() {
  for (int c = 0; c < LogModel::kColumnCount; ++c) {
    list_view_->setColumnWidth(c, LogModel::ColumnWidth(c));
    list_view_->setColumnHidden(c, !model_->IsColumnVisible(c));
  }
}

void LogViewer::AddFile(const HashedFile& hash_file) { model_->AddFile(hash_file); }

void LogViewer::UpdateFile(const HashedFile& hash_file) { model_->UpdateFile(hash_file, Settings().UpperCaseHash); }

void LogViewer::SetVerdict(const HashedFile& hash_file, CheckVerdict verdict) {
  model_->SetVerdict(hash_file, verdict);
}

void LogViewer::ClearRows() { model_->ClearRows(); }

void LogViewer::ColumnResized(int column) {
  if (fitting_ || column < 0 || column >= LogModel::kColumnCount) return;
  const QHeaderView* header = list_view_->horizontalHeader();
  int last = header->count() - 1;
  while (last > 0 && header->isSectionHidden(last)) --last;
  if (column == last) return;
  user_sized_[static_cast<size_t>(column)] = true;
}

void LogViewer::Resort() {
  if (OnlyNotPassed())
    sorted_->invalidate();
  else if (sorted_->sortColumn() >= 0)
    sorted_->sort(sorted_->sortColumn(), sorted_->sortOrder());
}

void LogViewer::ResortLater() {
  if (sorted_->sortColumn() >= 0 || OnlyNotPassed()) resort_timer_->start();
}

void LogViewer::ShowOnlyNotPassed(bool only) {
  sorted_->setFilterFixedString(only ? QStringLiteral("true") : QString());
}

void LogViewer::SetOnlyNotPassed(bool only) { only_not_passed_->setChecked(only); }

bool LogViewer::OnlyNotPassed() const { return only_not_passed_->isChecked(); }

void LogViewer::ApplyDigestCase(bool upper) { model_->ApplyDigestCase(upper); }

std::vector<int> LogViewer::SelectedRows() const {
  const QItemSelectionModel* selection = list_view_->selectionModel();
  std::vector<int> result;
  if (!selection || !selection->hasSelection()) return result;
  // Ranges may overlap and come in any order; marking keeps the rows in view order.
  const int count = sorted_->rowCount();
  std::vector<char> marked(static_cast<size_t>(count), 0);
  for (const QItemSelectionRange& range : selection->selection())
    for (int row = std::max(range.top(), 0); row <= range.bottom() && row < count; ++row)
      marked[static_cast<size_t>(row)] = 1;
  for (int row = 0; row < count; ++row)
    if (marked[static_cast<size_t>(row)]) result.push_back(sorted_->mapToSource(sorted_->index(row, 0)).row());
  return result;
}

std::vector<int> LogViewer::ShownRows() const {
  std::vector<int> result;
  result.reserve(static_cast<size_t>(sorted_->rowCount()));
  for (int row = 0; row < sorted_->rowCount(); ++row)
    result.push_back(sorted_->mapToSource(sorted_->index(row, 0)).row());
  return result;
}

QString LogViewer::BuildExportText() const {
  // The rows in the order they are shown, as the user sees them sorted.
  std::vector<int> rows = SelectedRows();
  if (rows.empty()) rows = ShownRows();
  return model_->BuildExportTextInOrder(Settings().IncludeHeaderInExport, rows);
}

void LogViewer::FitColumns() {
  const QHeaderView* header = list_view_->horizontalHeader();
  int last = -1;
  for (int c = 0; c < LogModel::kColumnCount; ++c)
    if (!list_view_->isColumnHidden(c)) last = c;
  fitting_ = true;
  const QFontMetrics cells = list_view_->fontMetrics();
  const QFontMetrics captions = header->fontMetrics();
  for (int c = 0; c < LogModel::kColumnCount; ++c) {
    if (c == last || list_view_->isColumnHidden(c) || user_sized_[static_cast<size_t>(c)]) continue;
    int width = std::max(captions.horizontalAdvance(model_->ColumnCaption(c)),
                         cells.horizontalAdvance(model_->LongestCell(c))) +
                kCellPadding;
    if (c == LogModel::kColFile) width = std::min(width, kMaxFileColumnWidth);
    // Never below the designed width, so that an empty list looks as designed.
    width = std::max(width, c == LogModel::kColFile ? LogModel::ColumnWidth(c) : 0);
    if (list_view_->columnWidth(c) < width) list_view_->setColumnWidth(c, width);
  }
  fitting_ = false;
}

void LogViewer::CopyLogToClipboard() { QGuiApplication::clipboard()->setText(BuildExportText()); }

void LogViewer::showEvent(QShowEvent* event) {
  // The placement tracker has already put a remembered window in place (and marked it as
  // moved); otherwise the first showing puts the window beside the main window.
  if (!placed_ && !event->spontaneous()) {
    placed_ = true;
    if (!testAttribute(Qt::WA_Moved)) PlaceBesideMainWindow(*this);
  }
  QWidget::showEvent(event);
}

void LogViewer::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange && model_) model_->SetVerdictColors(ColorsFor(palette()));
  QWidget::changeEvent(event);
}

void LogViewer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A viewer narrowed beside the main window keeps every command and the filter box in
  // view: the buttons drop their captions (their tooltips still name them).
  tool_bar_->setToolButtonStyle(width() >= captioned_tool_bar_width_ ? Qt::ToolButtonTextBesideIcon
                                                                     : Qt::ToolButtonIconOnly);
}

bool LogViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_view_ && event->type() == QEvent::KeyRelease) ListKeyReleased(*static_cast<QKeyEvent*>(event));
  return QWidget::eventFilter(watched, event);
}

void LogViewer::ListKeyReleased(QKeyEvent& event) {
  if (event.key() == Qt::Key_A && (event.modifiers() & Qt::ControlModifier)) list_view_->selectAll();
}
