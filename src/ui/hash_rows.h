// The hash rows of the main window, and which hash types have rows there and which the
// save-log dialog offers: the ten classic types always, the newer ones only where the user
// chose them in the settings ("More algorithms") or where the log already holds their
// digests.
#pragma once

#include "hash_list.h"
#include "hash_types.h"

#include <QString>
#include <QWidget>
#include <array>

class QCheckBox;
class QLineEdit;
class QPoint;
class QToolButton;

// The types beyond the ten that the settings dialog offers as "More algorithms".
HashTypeSet MoreHashTypesOffered();

// The caption of a type's row in the main window, translated, which its box in the
// settings shows too: the ten keep their short captions ("RMD128"), a newer type shows
// its stored name ("SHA3-256"; its row name "SHA3_256" only names the controls).
QString HashRowCaption(HashType t);

// The newer types chosen in the settings, and any newer type checked in the stored
// selection (a settings file written by hand): a checked type always has its row.
HashTypeSet ChosenMoreHashTypes(HashTypeSet chosen_more, HashTypeSet checked);

// The rows of the main window: the ten and the chosen newer types.
HashTypeSet ShownHashTypes(HashTypeSet chosen_more);

// The hash types a log holds digests of.
HashTypeSet HashTypesInLog(const HashFileList& log);

// The save-log dialog's list: the rows shown, the types the log holds and the type chosen
// last time (kept, so that a choice is never silently replaced by "Auto").
HashTypeSet SaveLogHashTypes(HashTypeSet shown, HashTypeSet in_log, HashType chosen);

// The five controls of one hash row, in order.
struct DigestRow {
  QLineEdit* edit = nullptr;  // digest field
  QCheckBox* check_box = nullptr;
  QToolButton* copy = nullptr;
  QToolButton* compare = nullptr;
  QToolButton* select = nullptr;
  // Shows or hides the five together.
  void SetVisible(bool visible) const;
};

// The hash rows of the main window: for every type a Select button, its check box, the
// digest field and the Copy and Compare buttons. The rows of the types not shown wait
// hidden. What the buttons ask for goes out as signals; Select and the check boxes change
// the selection here, which selectionChanged reports once per change.
class DigestRowsPanel final : public QWidget {
  Q_OBJECT

 public:
  // Row_types: the rows shown at first (their boxes checked).
  explicit DigestRowsPanel(HashTypeSet row_types, QWidget* parent = nullptr);

  const DigestRow& Row(HashType type) const { return rows_[type]; }
  // The types whose rows are shown.
  HashTypeSet RowTypes() const { return row_types_; }
  // Shows the rows of Types and hides the others; a row that appears is checked, one
  // that goes is unchecked. False when the rows were those already.
  bool SetRowTypes(HashTypeSet types);
  HashTypeSet SelectedTypes() const;
  // Checks exactly the boxes of Types that have a row shown.
  void SetSelectedTypes(HashTypeSet types);
  void SelectAll() { SetSelectedTypes(row_types_); }
  void SelectNone() { SetSelectedTypes(HashTypeSet()); }
  // Every checked row with a digest, as displayed.
  void FillHashList(DigestList& hashes) const;
  // The texts of the buttons name their row's type, for the hints and a screen reader.
  void NameControls();

 signals:
  void copyRequested(HashType type);
  void compareRequested(HashType type);
  // The checked types changed, by a box, a Select button or a call here.
  void selectionChanged();
  // The context menu of a check box, at Global_pos on the screen.
  void typesMenuRequested(const QPoint& global_pos);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateRows();

  std::array<DigestRow, kHashTypeCount> rows_;
  HashTypeSet row_types_;
  bool applying_selection_ = false;
};
