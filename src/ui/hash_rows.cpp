/*
 * Works out with bit masks which hash types get a row or a place in a list, and builds and runs
 * the panel of rows. CreateRows makes the controls for every type once; later changes only show,
 * hide, check or uncheck them. The check boxes themselves hold the selection: SelectedTypes and
 * FillHashList read them, while SetRowTypes and SetSelectedTypes write them with
 * applying_selection_ set, so that a whole batch ends in one selectionChanged. NameControls
 * extends the texts CreateRows has set, so it needs finished rows.
 */
#include "hash_rows.h"

#include "field_tips.h"
#include "focus_ring.h"
#include "icons.h"
#include "resource_strings.h"

#include <QByteArray>
#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <initializer_list>

// Clears the classic bits from the full mask: with 1111 for every type and 0011 for the classic
// ones, 1100 is left.
HashTypeSet MoreHashTypesOffered() { return HashTypeSet::FromMask(EveryHashType().Mask() & ~AllHashTypes().Mask()); }

// The key is built from the row name and the text beside it from the stored name where the type is
// newer. The comparison relies on the enum listing the newer types after kLastClassicHashType.
QString HashRowCaption(HashType t) {
  const QByteArray identifier =
      QByteArrayLiteral("TFormMain.CheckBox") + HashTypeRowName(t) + QByteArrayLiteral(".Caption");
  return WindowText(identifier.constData(),
                    t > kLastClassicHashType ? HashTypeInfo(t).name.data() : HashTypeRowName(t));
}

// Joins both sets, then masks away the classic types: nothing chosen and RMD128 and SHA3-256
// checked gives SHA3-256 alone.
HashTypeSet ChosenMoreHashTypes(HashTypeSet chosen_more, HashTypeSet checked) {
  return HashTypeSet::FromMask((chosen_more.Mask() | checked.Mask()) & MoreHashTypesOffered().Mask());
}

// The classic bits are set whatever was chosen, and the mask drops a chosen bit that is not among
// the types offered.
HashTypeSet ShownHashTypes(HashTypeSet chosen_more) {
  return HashTypeSet::FromMask(AllHashTypes().Mask() | (chosen_more.Mask() & MoreHashTypesOffered().Mask()));
}

// Joins the masks of all entries, so one file with a digest of a type is enough; an empty log
// gives the empty set.
HashTypeSet HashTypesInLog(const HashFileList& log) {
  std::uint32_t mask = 0;
  for (int i = 0; i < log.Count(); ++i) mask |= log.Items(i)->hash_list.HashTypes().Mask();
  return HashTypeSet::FromMask(mask);
}

HashTypeSet SaveLogHashTypes(HashTypeSet shown, HashTypeSet in_log, HashType chosen) {
  HashTypeSet result = HashTypeSet::FromMask((shown.Mask() | in_log.Mask()) & EveryHashType().Mask());
  // htNone adds nothing, and a value is added only if the info looked up for it carries that same
  // type.
  if (chosen != htNone && HashTypeInfo(chosen).type == chosen) result.Include(chosen);
  return result;
}

namespace {

constexpr int kRowButtonIconSize = 16;

// The temporary Latin-1 bytes live until the call returns, which is as long as the pointer into
// them is used here.
QString RowText(const QString& identifier, const char* english) {
  return WindowText(identifier.toLatin1().constData(), english);
}

// The button starts without a parent; adding it to the panel's grid makes the panel its owner.
QToolButton* MakeRowButton(const QString& name, const char* icon_name) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setIcon(GetIcon(QLatin1String(icon_name)));
  button->setIconSize(QSize(kRowButtonIconSize, kRowButtonIconSize));
  button->setAutoRaise(true);
  // Every row is reached by Tab from left to right: Select, the check box, the digest,
  // Copy and Compare (Ctrl+C on the check box copies the digest as well).
  button->setFocusPolicy(Qt::TabFocus);
  ShowFocusRing(button);
  return button;
}

}  // namespace

// Needs all five pointers set, so CreateRows calls it only after the row is complete.
void DigestRow::SetVisible(bool visible) const {
  for (QWidget* widget : std::initializer_list<QWidget*>{select, check_box, edit, copy, compare})
    widget->setVisible(visible);
}

DigestRowsPanel::DigestRowsPanel(HashTypeSet row_types, QWidget* parent) : QWidget(parent), row_types_(row_types) {
  setObjectName(QStringLiteral("Panel_HashRows"));
  // The height is fixed to the size hint, so the panel is as tall as its visible rows and does not
  // stretch.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  CreateRows();
}

void DigestRowsPanel::CreateRows() {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(3);
  const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  ForEachHashType([&](HashType type) {
    const QString suffix = QLatin1String(HashTypeRowName(type));
    // Grid rows count from 0 at kFirstHashType, while rows_ is indexed by the type itself.
    const int row = type - kFirstHashType;
    DigestRow& r = rows_[type];
    r.select = MakeRowButton(QStringLiteral("SB_Select") + suffix, "select");
    r.check_box = new QCheckBox(HashRowCaption(type));
    r.check_box->setObjectName(QStringLiteral("CheckBox") + suffix);
    // Set before toggled is connected below, so building the panel reports no change of selection.
    r.check_box->setChecked(row_types_.Contains(type));
    r.check_box->setContextMenuPolicy(Qt::CustomContextMenu);
    r.edit = new QLineEdit;
    r.edit->setObjectName(QStringLiteral("Edit") + suffix);
    r.edit->setReadOnly(true);
    r.edit->setFont(mono);
    // The field is read-only but still takes the focus by Tab and by click, so its text can be
    // selected from the keyboard.
    r.edit->setFocusPolicy(Qt::StrongFocus);
    // The field stretches with the window; when it still cannot show the whole digest,
    // its tooltip does.
    ShowFullTextAsToolTip(r.edit);
    // Sends the box's key presses through eventFilter, which handles the copy shortcut.
    r.check_box->installEventFilter(this);
    r.copy = MakeRowButton(QStringLiteral("SB_Copy") + suffix, "copy");
    r.copy->setStatusTip(
        RowText(QStringLiteral("TFormMain.SB_Copy") + suffix + QStringLiteral(".Hint"), "Copy to clipboard"));
    r.compare = MakeRowButton(QStringLiteral("SB_Compare") + suffix, "compare");
    r.compare->setStatusTip(
        RowText(QStringLiteral("TFormMain.SB_Compare") + suffix + QStringLiteral(".Hint"), "Compare hash"));
    r.select->setStatusTip(
        RowText(QStringLiteral("TFormMain.SB_Select") + suffix + QStringLiteral(".Hint"), "Select only this type"));
    grid->addWidget(r.select, row, 0);
    grid->addWidget(r.check_box, row, 1);
    grid->addWidget(r.edit, row, 2);
    grid->addWidget(r.copy, row, 3);
    grid->addWidget(r.compare, row, 4);
    // The newer types' rows wait hidden until the settings choose them; a grid row with
    // nothing visible takes no height and no spacing.
    if (!row_types_.Contains(type)) r.SetVisible(false);

    // Each lambda copies its type, since the parameter is gone by the time a button is clicked.
    connect(r.copy, &QToolButton::clicked, this, [this, type] { emit copyRequested(type); });
    connect(r.compare, &QToolButton::clicked, this, [this, type] { emit compareRequested(type); });
    connect(r.select, &QToolButton::clicked, this, [this, type] { SetSelectedTypes(HashTypeSet({type})); });
    // toggled also fires when code calls setChecked, so the flag holds back the single reports
    // while a batch is being applied.
    connect(r.check_box, &QCheckBox::toggled, this, [this] {
      if (!applying_selection_) emit selectionChanged();
    });
    // The signal gives the point relative to the box, and a menu needs it on the screen.
    connect(r.check_box, &QWidget::customContextMenuRequested, this,
            [this, box = r.check_box](const QPoint& at) { emit typesMenuRequested(box->mapToGlobal(at)); });
  });
  // Only the digest column takes up extra width; the other columns keep what their controls need.
  grid->setColumnStretch(2, 1);
  grid->setColumnMinimumWidth(1, 8);
}

// Fills each translated pattern with the row's caption: "%s digest" becomes "RMD128 digest". The
// type is appended to the status tips already there, so a second call would append it again.
void DigestRowsPanel::NameControls() {
  const QString digest_name = RowText(QStringLiteral("TFormMain.EditDigest.AccessibleName"), "%s digest");
  const QString copy_description =
      RowText(QStringLiteral("TFormMain.SB_Copy.AccessibleDescription"), "Copies the %s digest to the clipboard");
  const QString compare_description = RowText(QStringLiteral("TFormMain.SB_Compare.AccessibleDescription"),
                                              "Compares the %s digest with one you paste or type");
  const QString select_description =
      RowText(QStringLiteral("TFormMain.SB_Select.AccessibleDescription"), "Checks %s and unchecks every other type");
  ForEachHashType([&](HashType type) {
    const DigestRow& r = rows_[type];
    const QString suffix = QStringLiteral(" (") + QString::fromStdString(HashTypeToString(type)) + QLatin1Char(')');
    r.copy->setStatusTip(r.copy->statusTip() + suffix);
    r.compare->setStatusTip(r.compare->statusTip() + suffix);
    r.select->setStatusTip(r.select->statusTip() + suffix);
    // Picture buttons say what they do when the mouse rests on them, and to a screen
    // reader; the digest field is named for its type.
    for (QToolButton* button : {r.select, r.copy, r.compare}) {
      // Copied after the suffix is added, so that tooltip and accessible name carry the type as
      // well.
      button->setToolTip(button->statusTip());
      button->setAccessibleName(button->statusTip());
    }
    const QString caption = HashRowCaption(type);
    r.edit->setAccessibleName(FormatText(digest_name, {caption}));
    r.copy->setAccessibleDescription(FormatText(copy_description, {caption}));
    r.compare->setAccessibleDescription(FormatText(compare_description, {caption}));
    r.select->setAccessibleDescription(FormatText(select_description, {caption}));
  });
}

// Touches only rows whose state differs: going from {A, B} to {B, C} unchecks and hides A, checks
// and shows C, and leaves B's box as the user set it.
bool DigestRowsPanel::SetRowTypes(HashTypeSet types) {
  if (types == row_types_) return false;
  applying_selection_ = true;
  ForEachHashType([&](HashType type) {
    const bool shown = types.Contains(type);
    if (shown == row_types_.Contains(type)) return;
    // A type just chosen is meant to be computed; one taken away no longer is.
    rows_[type].check_box->setChecked(shown);
    rows_[type].SetVisible(shown);
  });
  applying_selection_ = false;
  // Replaced only after the loop, which compares with the old set, and before the signal, so that
  // a listener calling RowTypes sees the new rows.
  row_types_ = types;
  emit selectionChanged();
  return true;
}

// The methods here uncheck a row when they hide it, so a hidden type does not turn up in the
// result.
HashTypeSet DigestRowsPanel::SelectedTypes() const {
  HashTypeSet types;
  ForEachHashType([&](HashType type) {
    if (rows_[type].check_box->isChecked()) types.Include(type);
  });
  return types;
}

// A type without a shown row is left unchecked even if asked for. The signal follows once after
// the loop, also when no box changed.
void DigestRowsPanel::SetSelectedTypes(HashTypeSet types) {
  applying_selection_ = true;
  ForEachHashType(
      [&](HashType type) { rows_[type].check_box->setChecked(types.Contains(type) && row_types_.Contains(type)); });
  applying_selection_ = false;
  emit selectionChanged();
}

// Starts from an empty list, so nothing from an earlier call remains. A checked row with no digest
// yet is skipped.
void DigestRowsPanel::FillHashList(DigestList& hashes) const {
  hashes.Clear();
  ForEachHashType([&](HashType type) {
    const DigestRow& r = rows_[type];
    if (r.check_box->isChecked() && !r.edit->text().isEmpty()) hashes.SetDigest(type, r.edit->text().toStdString());
  });
}

// Returning true ends the handling of the key press at this point; every other event goes on to
// the base class.
bool DigestRowsPanel::eventFilter(QObject* watched, QEvent* event) {
  // Ctrl+C on a row's check box (the row's one Tab stop) copies the row's digest.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    for (int type = kFirstHashType; type <= kLastHashType; ++type)
      if (watched == rows_[type].check_box) {
        emit copyRequested(static_cast<HashType>(type));
        return true;
      }
  }
  return QWidget::eventFilter(watched, event);
}
