// The log viewer: a non-modal window listing every file of the run's log with its number,
// path, exact size, the verdict of a checksum file that listed it and one column per hash
// type that occurred, with a toolbar to clear the log, copy the list (or the selected
// rows) as tab-separated text, save the log, and show only the files that did not pass.
#pragma once

#include "log_model.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QSortFilterProxyModel;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;

class LogViewer final : public QWidget {
 public:
  // ClearLog and SaveLog are the main window's commands; their buttons follow the
  // actions' captions, icons and enabled states.
  LogViewer(QAction* clear_log, QAction* save_log, QWidget* parent = nullptr);
  ~LogViewer() override;

  void AddFile(const HashedFile& hash_file);
  // The record's digests must have been announced (wnFileHashed).
  void UpdateFile(const HashedFile& hash_file);
  void SetVerdict(const HashedFile& hash_file, CheckVerdict verdict);
  void ClearRows();
  void ApplyDigestCase(bool upper);

  // All rows when none is selected, else the selected rows in list order; with the
  // header line when the setting IncludeHeaderInExport is on.
  QString BuildExportText() const;
  void CopyLogToClipboard();
  // Shows only the rows whose verdict is FAILED, MISSING or UNREADABLE (the toolbar's box).
  void SetOnlyNotPassed(bool only);
  bool OnlyNotPassed() const;

  LogModel& Model() { return *model_; }
  const LogModel& Model() const { return *model_; }
  QTableView* ListView() const { return list_view_; }
  // The rows as the view shows them: sorted by a clicked header, or in the log's order,
  // and filtered to those that did not pass when the box says so.
  QSortFilterProxyModel* SortedRows() const { return sorted_; }
  // Sizes every column the user has not resized to its header and its longest text; the
  // last visible column takes the rest of the width.
  void FitColumns();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // A new palette (a dark one) brings the verdict colours that go with it.
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateHashColumns();
  void ListKeyReleased(QKeyEvent& event);
  // A width the user gave a column stays; the last column's width follows the window.
  void ColumnResized(int column);
  // A sorted or filtered list takes in rows and verdicts that arrive later: once per
  // pause (ResortLater starts the timer, Resort runs when it fires).
  void Resort();
  void ResortLater();
  // The box "only files that did not pass" filters the rows.
  void ShowOnlyNotPassed(bool only);
  // The log rows selected, in the order the view shows them.
  std::vector<int> SelectedRows() const;
  // Every log row in the order the view shows them.
  std::vector<int> ShownRows() const;

  LogModel* model_ = nullptr;
  QSortFilterProxyModel* sorted_ = nullptr;
  QTimer* fit_timer_ = nullptr;
  QTimer* resort_timer_ = nullptr;
  std::vector<bool> user_sized_;
  bool fitting_ = false;
  QToolBar* tool_bar_ = nullptr;
  QTableView* list_view_ = nullptr;
  QAction* copy_to_clipboard_ = nullptr;
  QCheckBox* only_not_passed_ = nullptr;
  bool placed_ = false;
  int captioned_tool_bar_width_ = 0;  // the toolbar's width with the buttons' captions
};
