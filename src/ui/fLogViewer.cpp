#include "fLogViewer.h"

#include "uCenterWindow.h"
#include "uFormLocationWidget.h"
#include "uIcons.h"
#include "uResourceStrings.h"
#include "uSettings.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTableView>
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

}  // namespace

TFormLogViewer::TFormLogViewer(QAction* ClearLog, QAction* SaveLog, QWidget* Parent) : QWidget(Parent, Qt::Window) {
  setObjectName(QStringLiteral("FormLogViewer"));
  setWindowTitle(WindowText("TFormLogViewer.Caption", "Log Viewer"));

  FToolBar = new QToolBar(this);
  FToolBar->setObjectName(QStringLiteral("ToolBar"));
  FToolBar->setMovable(false);
  FToolBar->setFloatable(false);
  FToolBar->setIconSize(QSize(16, 16));
  FToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

  FCopyToClipboard = new QAction(SmallIcon(16), WindowText("TFormLogViewer.TB_CopyToClipboard.Caption", "Copy to clipboard"), this);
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

  FModel = new TLogModel(this);
  FListView = new TLogListView(this);
  FListView->setObjectName(QStringLiteral("ListView"));
  FListView->setModel(FModel);
  FListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  FListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FListView->setSortingEnabled(false);
  FListView->setShowGrid(false);
  FListView->setWordWrap(false);
  // Long paths keep their file names in view.
  FListView->setTextElideMode(Qt::ElideMiddle);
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
  Header->setStretchLastSection(false);
  Header->setSectionResizeMode(QHeaderView::Interactive);
  FListView->installEventFilter(this);

  CreateHashColumns();
  FModel->OnColumnShown = [this](int Column) { FListView->setColumnHidden(Column, false); };

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(FToolBar);
  Layout->addWidget(FListView, 1);

  resize(515, 308);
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

void TFormLogViewer::AddFile(THashFile& HashFile) { FModel->AddFile(HashFile); }

void TFormLogViewer::UpdateFile(const THashFile& HashFile) { FModel->UpdateFile(HashFile, Settings().UpperCaseHash); }

void TFormLogViewer::ClearRows() { FModel->ClearRows(); }

void TFormLogViewer::ApplyDigestCase(bool Upper) { FModel->ApplyDigestCase(Upper); }

std::vector<int> TFormLogViewer::SelectedRows() const {
  const QItemSelectionModel* Selection = FListView->selectionModel();
  std::vector<int> Result;
  if (!Selection || !Selection->hasSelection()) return Result;
  // Ranges may overlap and come in any order; marking keeps the rows in list order.
  std::vector<char> Marked(static_cast<size_t>(FModel->rowCount()), 0);
  for (const QItemSelectionRange& Range : Selection->selection())
    for (int Row = std::max(Range.top(), 0); Row <= Range.bottom() && Row < FModel->rowCount(); ++Row)
      Marked[static_cast<size_t>(Row)] = 1;
  for (size_t Row = 0; Row < Marked.size(); ++Row)
    if (Marked[Row]) Result.push_back(static_cast<int>(Row));
  return Result;
}

QString TFormLogViewer::BuildExportText() const {
  return FModel->BuildExportText(Settings().IncludeHeaderInExport, SelectedRows());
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

bool TFormLogViewer::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FListView && Event->type() == QEvent::KeyRelease) ListViewKeyUp(*static_cast<QKeyEvent*>(Event));
  return QWidget::eventFilter(Watched, Event);
}

void TFormLogViewer::ListViewKeyUp(QKeyEvent& Event) {
  if (Event.key() == Qt::Key_A && (Event.modifiers() & Qt::ControlModifier)) FListView->selectAll();
}
