/*
 * Copies the settings object into a modal dialog's check boxes and back again on Save. The
 * constructor builds the widgets without captions and ends in TranslateWindow, which sets the
 * texts and then has the dialog sized to them. Ticking a box changes nothing outside the dialog
 * until SaveSettings stores them all and calls the callback. The boxes of the newer hash types sit
 * in an array indexed by type, with null for a type without a box, so code walking it tests each
 * pointer.
 */
#include "settings_dialog.h"

#include "center_window.h"
#include "hash_rows.h"
#include "icons.h"
#include "resource_strings.h"
#include "settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The client area the dialog is laid out for; it grows only when longer captions
// (a translation, large fonts) need more room.
constexpr int kDesignedWidth = 345;
constexpr int kDesignedHeight = 258;

// Parent owns the box and deletes it. The caption is left to TranslateWindow, so the first texts
// and a language change take the same path.
QCheckBox* AddCheckBox(QWidget* parent, QVBoxLayout* layout, const char* name) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(QLatin1String(name));
  layout->addWidget(box);
  return box;
}

}  // namespace

SettingsDialog::SettingsDialog(std::function<void(bool)> apply_settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), apply_settings_(std::move(apply_settings)) {
  setObjectName(QStringLiteral("FormSettings"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(12);

  group_box_main_ = new QGroupBox(this);
  group_box_main_->setObjectName(QStringLiteral("GroupBox_Main"));
  auto* boxes = new QVBoxLayout(group_box_main_);
  boxes->setContentsMargins(14, 12, 14, 12);
  boxes->setSpacing(8);
  cb_stay_on_top_ = AddCheckBox(group_box_main_, boxes, "CB_StayOnTop");
  cb_upper_case_hash_ = AddCheckBox(group_box_main_, boxes, "CB_UpperCaseHash");
  cb_show_toolbar_captions_ = AddCheckBox(group_box_main_, boxes, "CB_ShowToolbarCaptions");
  cb_remember_location_main_window_ = AddCheckBox(group_box_main_, boxes, "CB_RememberLocationMainWindow");
  cb_remember_location_log_viewer_ = AddCheckBox(group_box_main_, boxes, "CB_RememberLocationLogViewer");
  cb_include_header_in_log_viewer_export_ = AddCheckBox(group_box_main_, boxes, "CB_IncludeHeaderInLogViewerExport");
  boxes->addStretch(1);
  layout->addWidget(group_box_main_, 1);

  // The newer types in table order, three to a line; each box is named after the row it adds.
  group_box_more_algorithms_ = new QGroupBox(this);
  group_box_more_algorithms_->setObjectName(QStringLiteral("GroupBox_MoreAlgorithms"));
  auto* more = new QGridLayout(group_box_more_algorithms_);
  more->setContentsMargins(14, 8, 14, 10);
  more->setHorizontalSpacing(12);
  more->setVerticalSpacing(6);
  constexpr int kBoxesPerLine = 3;
  cb_slow_md2_ = new QCheckBox(group_box_more_algorithms_);
  cb_slow_md2_->setObjectName(QStringLiteral("CB_SlowMD2"));
  more->addWidget(cb_slow_md2_, 0, 0);
  int place = 1;
  ForEachHashType([&](HashType t) {
    // The return skips one type, not the rest of the walk. A skipped type uses up no place, so the
    // grid has no gaps.
    if (!MoreHashTypesOffered().Contains(t)) return;
    auto* box = new QCheckBox(group_box_more_algorithms_);
    box->setObjectName(QStringLiteral("CB_More") + QLatin1String(HashTypeRowName(t)));
    more->addWidget(box, place / kBoxesPerLine, place % kBoxesPerLine);
    cb_more_[t] = box;
    ++place;
  });
  layout->addWidget(group_box_more_algorithms_);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch(1);
  bb_save_ = new QPushButton(this);
  bb_save_->setObjectName(QStringLiteral("BB_Save"));
  bb_save_->setIcon(GetIcon(QStringLiteral("save")));
  bb_save_->setDefault(true);
  bb_save_->setAutoDefault(true);
  bb_cancel_ = new QPushButton(this);
  bb_cancel_->setObjectName(QStringLiteral("BB_Cancel"));
  bb_cancel_->setIcon(GetIcon(QStringLiteral("cancel-button")));
  // Cancel does not take over as the default button when it gets the focus, so Enter goes on
  // meaning Save.
  bb_cancel_->setAutoDefault(false);
  buttons->addWidget(bb_save_);
  buttons->addWidget(bb_cancel_);
  layout->addLayout(buttons);

  // Escape and the window's close button end the dialog through reject(): nothing is stored.
  connect(bb_save_, &QPushButton::clicked, this, &SettingsDialog::SaveSettings);
  connect(bb_cancel_, &QPushButton::clicked, this, &QDialog::reject);

  TranslateWindow();
}

void SettingsDialog::TranslateWindow() {
  setWindowTitle(WindowText("TFormSettings.Caption", "Settings"));
  cb_stay_on_top_->setText(WindowText("TFormSettings.CB_StayOnTop.Caption", "Stay on top of other windows"));
  cb_upper_case_hash_->setText(WindowText("TFormSettings.CB_UpperCaseHash.Caption", "Use upper case hashes"));
  cb_show_toolbar_captions_->setText(
      WindowText("TFormSettings.CB_ShowToolbarCaptions.Caption", "Show captions of buttons in the toolbar"));
  cb_remember_location_main_window_->setText(
      WindowText("TFormSettings.CB_RememberLocationMainWindow.Caption", "Remember location of the main window"));
  cb_remember_location_log_viewer_->setText(
      WindowText("TFormSettings.CB_RememberLocationLogViewer.Caption", "Remember location of the log viewer"));
  cb_include_header_in_log_viewer_export_->setText(
      WindowText("TFormSettings.CB_IncludeHeaderInLogViewerExport.Caption", "Include header in the log viewer export"));
  group_box_more_algorithms_->setTitle(WindowText("TFormSettings.GroupBox_MoreAlgorithms.Caption", "More algorithms"));
  // The same caption as the row the box adds to the main window.
  ForEachHashType([this](HashType t) {
    if (QCheckBox* box = cb_more_[t]) box->setText(HashRowCaption(t));
  });
  cb_slow_md2_->setText(HashRowCaption(htMD2) + QLatin1Char(' ') +
                        WindowText("TFormSettings.CB_SlowMD2.Caption", "(slow)"));
  cb_slow_md2_->setToolTip(
      WindowText("TFormSettings.CB_SlowMD2.Hint", "MD2 runs at about 14 MB/s, a small part of the other types' speed"));
  bb_save_->setText(WindowText("TFormSettings.BB_Save.Caption", "Save"));
  bb_cancel_->setText(WindowText("TFormSettings.BB_Cancel.Caption", "Cancel"));
  // Both buttons as wide as the wider caption needs, at least the usual button width.
  const int button_width = std::max({88, bb_save_->sizeHint().width(), bb_cancel_->sizeHint().width()});
  // The size hint follows the caption, not a minimum width set earlier, so a later call with
  // shorter captions can narrow the buttons again. Hints of 75 and 102 make both 102 wide; 70 and
  // 75 make both 88.
  bb_save_->setMinimumWidth(button_width);
  bb_cancel_->setMinimumWidth(button_width);
  // Comes last, because the layout's minimum depends on the captions and button widths just set.
  FitSize();
}

// Each side is the larger of the designed size and the layout's minimum: a minimum of 400 by 240
// gives 400 by 258. It starts from the designed size, not the present one, so the dialog shrinks
// back when captions get shorter.
void SettingsDialog::FitSize() {
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  setFixedSize(QSize(kDesignedWidth, kDesignedHeight).expandedTo(layout()->minimumSize()));
}

void SettingsDialog::LoadFromSettings() {
  AppSettings& s = Settings();
  cb_stay_on_top_->setChecked(s.StayOnTop);
  cb_upper_case_hash_->setChecked(s.UpperCaseHash);
  cb_show_toolbar_captions_->setChecked(s.ToolbarCaptions);
  cb_remember_location_main_window_->setChecked(s.main_form_location.GetRemember());
  cb_remember_location_log_viewer_->setChecked(s.log_viewer_location.GetRemember());
  cb_include_header_in_log_viewer_export_->setChecked(s.IncludeHeaderInExport);
  ForEachHashType([&](HashType t) {
    if (cb_more_[t]) cb_more_[t]->setChecked(s.MoreHashTypes.Contains(t));
  });
  // This box mirrors HashTypes, the selection of types to compute, while the boxes above mirror
  // MoreHashTypes.
  cb_slow_md2_->setChecked(s.HashTypes.Contains(htMD2));
}

void SettingsDialog::StoreToSettings() {
  AppSettings& s = Settings();
  s.StayOnTop = cb_stay_on_top_->isChecked();
  s.UpperCaseHash = cb_upper_case_hash_->isChecked();
  s.ToolbarCaptions = cb_show_toolbar_captions_->isChecked();
  s.main_form_location.SetRemember(cb_remember_location_main_window_->isChecked());
  s.log_viewer_location.SetRemember(cb_remember_location_log_viewer_->isChecked());
  s.IncludeHeaderInExport = cb_include_header_in_log_viewer_export_->isChecked();
  // Built afresh from the boxes, so a type that was in MoreHashTypes but has no box here is
  // dropped on Save.
  HashTypeSet more;
  ForEachHashType([&](HashType t) {
    if (cb_more_[t] && cb_more_[t]->isChecked()) more.Include(t);
  });
  s.MoreHashTypes = more;
  // Only MD2 is touched, because HashTypes also holds the choices for other types, which must
  // survive this dialog.
  if (cb_slow_md2_->isChecked())
    s.HashTypes.Include(htMD2);
  else
    s.HashTypes.Exclude(htMD2);
}

void SettingsDialog::showEvent(QShowEvent* event) {
  // Every showing starts from the stored values, so a cancelled change is gone.
  if (!event->spontaneous()) {
    // Spontaneous events come from the window system, for example on a restore from the minimised
    // state. They skip this block, so ticks not yet saved stay as the user left them.
    LoadFromSettings();
    CenterOnMainWindow(*this);
    cb_stay_on_top_->setFocus();
  }
  QDialog::showEvent(event);
}

// The values are stored first so that the callback finds the new ones, and the dialog closes only
// after it returns.
void SettingsDialog::SaveSettings() {
  StoreToSettings();
  if (apply_settings_) apply_settings_(false);
  accept();
}
