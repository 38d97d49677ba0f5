#include "fLogViewer.h"

#include "uCenterWindow.h"
#include "uFormLocationWidget.h"
#include "uIcons.h"
#include "uResourceStrings.h"
#include "uSettings.h"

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
class TLogListView final : public QTableView {
 public:
  using QTableView::QTableView;
  void keyboardSearch(const QString&) override {}
};

// Paths are shortened in the middle, where a long path is least telling; numbers and
// digests are never cut there: they lose their end, and only when the user narrows them.
class TLogItemDelegate final : public QStyledItemDelegate {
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

TFormLogViewer::TFormLogViewer(QAction* ClearLog, QAction* SaveLog, QWidget* Parent) : QWidget(Parent, Qt::Window) {
  setObjectName(QStringLiteral("FormLogViewer"));
  setWindowTitle(WindowText("TFormLogViewer.Caption", "Log Viewer"));
  CloseOnEscape(*this);

  FToolBar = new QToolBar(this);
  FToolBar->setObjectName(QStringLiteral("ToolBar"));
  FToolBar->setMovable(false);
  FToolBar->setFloatable(false);
  FToolBar->setIconSize(QSize(16, 16));
  FToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

  FCopyToClipboard =
      new QAction(SmallIcon(16), WindowText("TFormLogViewer.TB_CopyToClipboard.Caption", "Copy to clipboard"), this);
  FCopyToClipboard->setObjectName(QStringLiteral("ActionCopyToClipboard"));
  // CTRL+C in the list copies what the button copies, not just the current cell.
  FCopyToClipboard->setShortcut(QKeySequence::Copy);
  FCopyToClipboard->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(FCopyToClipboard);
  QObject::connect(FCopyToClipboard, &QAction::triggered, this, [this] { TB_CopyToClipboardClick(); });

  const auto AddButton = [this](QAction* Action, const char* Name) {
    if (!Action) return;
    FToolBar->addAction(Action);
    if (QWidget* Button = FToolBar->widgetForAction(Action)) Button->setObjectName(QString::fromLatin1(Name));
  };
  AddButton(ClearLog, "TB_ClearLog");
  AddButton(FCopyToClipboard, "TB_CopyToClipboard");
  AddButton(SaveLog, "TB_SaveToFile");
  FToolBar->addSeparator();
  FOnlyNotPassed =
      new QCheckBox(WindowText("TFormLogViewer.CB_OnlyNotPassed.Caption", "Only files that did not pass"), FToolBar);
  FOnlyNotPassed->setObjectName(QStringLiteral("CB_OnlyNotPassed"));
  FToolBar->addWidget(FOnlyNotPassed);
  FCaptionedToolBarWidth = FToolBar->sizeHint().width();

  FModel = new TLogModel(this);
  // Sorting goes through a proxy: the log keeps its order, which the "#" column (or a
  // third click on a sorted header) brings back.
  FSorted = new QSortFilterProxyModel(this);
  FSorted->setSortRole(TLogModel::SortRole);
  // Rows arriving while the list is sorted are put in place in one sort once they stop
  // coming: sorting each of thousands of rows as it arrives would stall the window.
  FSorted->setDynamicSortFilter(false);
  FSorted->setSourceModel(FModel);
  // The box filters on the verdict: the rows that did not pass say "true" in this role.
  FSorted->setFilterKeyColumn(TLogModel::ColVerdict);
  FSorted->setFilterRole(TLogModel::NotPassedRole);
  FListView = new TLogListView(this);
  FListView->setObjectName(QStringLiteral("ListView"));
  FListView->setModel(FSorted);
  FListView->setItemDelegate(new TLogItemDelegate(FListView));
  FListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  FListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FListView->horizontalHeader()->setSortIndicatorClearable(true);
  FListView->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  FListView->setSortingEnabled(true);
  FListView->setShowGrid(false);
  FListView->setWordWrap(false);
  FListView->setCornerButtonEnabled(false);
  FListView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  FListView->setContextMenuPolicy(Qt::ActionsContextMenu);
  FListView->addAction(FCopyToClipboard);
  // Fixed row heights keep appending and scrolling cheap with many thousands of rows.
  QHeaderView* Rows = FListView->verticalHeader();
  Rows->setVisible(false);
  Rows->setSectionResizeMode(QHeaderView::Fixed);
  Rows->setDefaultSectionSize(FListView->fontMetrics().height() + 6);
  QHeaderView* Header = FListView->horizontalHeader();
  Header->setSectionsMovable(false);
  Header->setHighlightSections(false);
  Header->setStretchLastSection(true);
  Header->setSectionResizeMode(QHeaderView::Interactive);
  FListView->installEventFilter(this);

  FUserSized.assign(TLogModel::ColumnCount, false);
  // A width the user gave a column stays; the last column's width follows the window.
  QObject::connect(Header, &QHeaderView::sectionResized, this, [this, Header](int Column, int, int) {
    if (FFitting || Column < 0 || Column >= TLogModel::ColumnCount) return;
    int Last = Header->count() - 1;
    while (Last > 0 && Header->isSectionHidden(Last)) --Last;
    if (Column == Last) return;
    FUserSized[static_cast<size_t>(Column)] = true;
  });
  // New rows and cells are measured once per pass of the event loop, however many arrive.
  FFitTimer = new QTimer(this);
  FFitTimer->setSingleShot(true);
  FFitTimer->setInterval(0);
  QObject::connect(FFitTimer, &QTimer::timeout, this, [this] { FitColumns(); });
  QObject::connect(FModel, &QAbstractItemModel::rowsInserted, FFitTimer, qOverload<>(&QTimer::start));
  QObject::connect(FModel, &QAbstractItemModel::dataChanged, FFitTimer, qOverload<>(&QTimer::start));
  FResortTimer = new QTimer(this);
  FResortTimer->setSingleShot(true);
  FResortTimer->setInterval(ResortDelayMs);
  // A filtered list takes in verdicts that arrive after their rows the same way.
  QObject::connect(FResortTimer, &QTimer::timeout, this, [this] {
    if (OnlyNotPassed())
      FSorted->invalidate();
    else if (FSorted->sortColumn() >= 0)
      FSorted->sort(FSorted->sortColumn(), FSorted->sortOrder());
  });
  const auto ResortLater = [this] {
    if (FSorted->sortColumn() >= 0 || OnlyNotPassed()) FResortTimer->start();
  };
  QObject::connect(FModel, &QAbstractItemModel::rowsInserted, this, ResortLater);
  QObject::connect(FModel, &QAbstractItemModel::dataChanged, this, ResortLater);

  QObject::connect(FOnlyNotPassed, &QCheckBox::toggled, this,
                   [this](bool Only) { FSorted->setFilterFixedString(Only ? QStringLiteral("true") : QString()); });

  FFitting = true;
  CreateHashColumns();
  FFitting = false;
  FModel->OnColumnShown = [this](int Column) {
    FFitting = true;
    FListView->setColumnHidden(Column, false);
    FFitting = false;
    FFitTimer->start();
  };

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(FToolBar);
  Layout->addWidget(FListView, 1);

  // Wide enough for the number, a path, the size and a digest or two.
  resize(760, 420);
  BindFormLocation(Settings().LogViewerLocation, this);
}

// The tracker lets go of the window by itself when the window is destroyed; the settings
// may already be gone at that point, so the window must not reach for them here.
TFormLogViewer::~TFormLogViewer() = default;

void TFormLogViewer::CreateHashColumns() {
  for (int C = 0; C < TLogModel::ColumnCount; ++C) {
    FListView->setColumnWidth(C, TLogModel::ColumnWidth(C));
    FListView->setColumnHidden(C, !FModel->IsColumnVisible(C));
  }
}

void TFormLogViewer::AddFile(const THashFile& HashFile) { FModel->AddFile(HashFile); }

void TFormLogViewer::UpdateFile(const THashFile& HashFile) { FModel->UpdateFile(HashFile, Settings().UpperCaseHash); }

void TFormLogViewer::SetVerdict(const THashFile& HashFile, TCheckVerdict Verdict) {
  FModel->SetVerdict(HashFile, Verdict);
}

void TFormLogViewer::ClearRows() { FModel->ClearRows(); }

void TFormLogViewer::SetOnlyNotPassed(bool Only) { FOnlyNotPassed->setChecked(Only); }

bool TFormLogViewer::OnlyNotPassed() const { return FOnlyNotPassed->isChecked(); }

void TFormLogViewer::ApplyDigestCase(bool Upper) { FModel->ApplyDigestCase(Upper); }

std::vector<int> TFormLogViewer::SelectedRows() const {
  const QItemSelectionModel* Selection = FListView->selectionModel();
  std::vector<int> Result;
  if (!Selection || !Selection->hasSelection()) return Result;
  // Ranges may overlap and come in any order; marking keeps the rows in view order.
  const int Count = FSorted->rowCount();
  std::vector<char> Marked(static_cast<size_t>(Count), 0);
  for (const QItemSelectionRange& Range : Selection->selection())
    for (int Row = std::max(Range.top(), 0); Row <= Range.bottom() && Row < Count; ++Row)
      Marked[static_cast<size_t>(Row)] = 1;
  for (int Row = 0; Row < Count; ++Row)
    if (Marked[static_cast<size_t>(Row)]) Result.push_back(FSorted->mapToSource(FSorted->index(Row, 0)).row());
  return Result;
}

std::vector<int> TFormLogViewer::ShownRows() const {
  std::vector<int> Result;
  Result.reserve(static_cast<size_t>(FSorted->rowCount()));
  for (int Row = 0; Row < FSorted->rowCount(); ++Row)
    Result.push_back(FSorted->mapToSource(FSorted->index(Row, 0)).row());
  return Result;
}

QString TFormLogViewer::BuildExportText() const {
  // The rows in the order they are shown, as the user sees them sorted.
  std::vector<int> Rows = SelectedRows();
  if (Rows.empty()) Rows = ShownRows();
  return FModel->BuildExportTextInOrder(Settings().IncludeHeaderInExport, Rows);
}

void TFormLogViewer::FitColumns() {
  const QHeaderView* Header = FListView->horizontalHeader();
  int Last = -1;
  for (int C = 0; C < TLogModel::ColumnCount; ++C)
    if (!FListView->isColumnHidden(C)) Last = C;
  FFitting = true;
  const QFontMetrics Cells = FListView->fontMetrics();
  const QFontMetrics Captions = Header->fontMetrics();
  for (int C = 0; C < TLogModel::ColumnCount; ++C) {
    if (C == Last || FListView->isColumnHidden(C) || FUserSized[static_cast<size_t>(C)]) continue;
    int Width = std::max(Captions.horizontalAdvance(FModel->ColumnCaption(C)),
                         Cells.horizontalAdvance(FModel->LongestCell(C))) +
                CellPadding;
    if (C == TLogModel::ColFile) Width = std::min(Width, MaxFileColumnWidth);
    // Never below the designed width, so that an empty list looks as designed.
    Width = std::max(Width, C == TLogModel::ColFile ? TLogModel::ColumnWidth(C) : 0);
    if (FListView->columnWidth(C) < Width) FListView->setColumnWidth(C, Width);
  }
  FFitting = false;
}

void TFormLogViewer::TB_CopyToClipboardClick() { QGuiApplication::clipboard()->setText(BuildExportText()); }

void TFormLogViewer::showEvent(QShowEvent* Event) {
  // The placement tracker has already put a remembered window in place (and marked it as
  // moved); otherwise the first showing puts the window beside the main window.
  if (!FPlaced && !Event->spontaneous()) {
    FPlaced = true;
    if (!testAttribute(Qt::WA_Moved)) PlaceBesideMainWindow(*this);
  }
  QWidget::showEvent(Event);
}

void TFormLogViewer::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // A viewer narrowed beside the main window keeps every command and the filter box in
  // view: the buttons drop their captions (their tooltips still name them).
  FToolBar->setToolButtonStyle(width() >= FCaptionedToolBarWidth ? Qt::ToolButtonTextBesideIcon
                                                                 : Qt::ToolButtonIconOnly);
}

bool TFormLogViewer::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FListView && Event->type() == QEvent::KeyRelease) ListViewKeyUp(*static_cast<QKeyEvent*>(Event));
  return QWidget::eventFilter(Watched, Event);
}

void TFormLogViewer::ListViewKeyUp(QKeyEvent& Event) {
  if (Event.key() == Qt::Key_A && (Event.modifiers() & Qt::ControlModifier)) FListView->selectAll();
}
