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
constexpr int DesignedWidth = 345;
constexpr int DesignedHeight = 258;

QCheckBox* AddCheckBox(QWidget* Parent, QVBoxLayout* Layout, const char* Name) {
  auto* Box = new QCheckBox(Parent);
  Box->setObjectName(QLatin1String(Name));
  Layout->addWidget(Box);
  return Box;
}

}  // namespace

FormSettings::FormSettings(std::function<void(bool)> ApplySettings, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), apply_settings_(std::move(ApplySettings)) {
  setObjectName(QStringLiteral("FormSettings"));
  setModal(true);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(12, 12, 12, 12);
  Layout->setSpacing(12);

  GroupBox_Main = new QGroupBox(this);
  GroupBox_Main->setObjectName(QStringLiteral("GroupBox_Main"));
  auto* Boxes = new QVBoxLayout(GroupBox_Main);
  Boxes->setContentsMargins(14, 12, 14, 12);
  Boxes->setSpacing(8);
  CB_StayOnTop = AddCheckBox(GroupBox_Main, Boxes, "CB_StayOnTop");
  CB_UpperCaseHash = AddCheckBox(GroupBox_Main, Boxes, "CB_UpperCaseHash");
  CB_ShowToolbarCaptions = AddCheckBox(GroupBox_Main, Boxes, "CB_ShowToolbarCaptions");
  CB_RememberLocationMainWindow = AddCheckBox(GroupBox_Main, Boxes, "CB_RememberLocationMainWindow");
  CB_RememberLocationLogViewer = AddCheckBox(GroupBox_Main, Boxes, "CB_RememberLocationLogViewer");
  CB_IncludeHeaderInLogViewerExport = AddCheckBox(GroupBox_Main, Boxes, "CB_IncludeHeaderInLogViewerExport");
  Boxes->addStretch(1);
  Layout->addWidget(GroupBox_Main, 1);

  // The newer types in table order, three to a line; each box is named after the row it adds.
  GroupBox_MoreAlgorithms = new QGroupBox(this);
  GroupBox_MoreAlgorithms->setObjectName(QStringLiteral("GroupBox_MoreAlgorithms"));
  auto* More = new QGridLayout(GroupBox_MoreAlgorithms);
  More->setContentsMargins(14, 8, 14, 10);
  More->setHorizontalSpacing(12);
  More->setVerticalSpacing(6);
  constexpr int BoxesPerLine = 3;
  CB_SlowMD2 = new QCheckBox(GroupBox_MoreAlgorithms);
  CB_SlowMD2->setObjectName(QStringLiteral("CB_SlowMD2"));
  More->addWidget(CB_SlowMD2, 0, 0);
  int Place = 1;
  ForEachHashType([&](HashType T) {
    if (!MoreHashTypesOffered().Contains(T)) return;
    auto* Box = new QCheckBox(GroupBox_MoreAlgorithms);
    Box->setObjectName(QStringLiteral("CB_More") + QLatin1String(HashTypeRowName(T)));
    More->addWidget(Box, Place / BoxesPerLine, Place % BoxesPerLine);
    CB_More[T] = Box;
    ++Place;
  });
  Layout->addWidget(GroupBox_MoreAlgorithms);

  auto* Buttons = new QHBoxLayout;
  Buttons->setSpacing(8);
  Buttons->addStretch(1);
  BB_Save = new QPushButton(this);
  BB_Save->setObjectName(QStringLiteral("BB_Save"));
  BB_Save->setIcon(GetIcon(QStringLiteral("save")));
  BB_Save->setDefault(true);
  BB_Save->setAutoDefault(true);
  BB_Cancel = new QPushButton(this);
  BB_Cancel->setObjectName(QStringLiteral("BB_Cancel"));
  BB_Cancel->setIcon(GetIcon(QStringLiteral("cancel-button")));
  BB_Cancel->setAutoDefault(false);
  Buttons->addWidget(BB_Save);
  Buttons->addWidget(BB_Cancel);
  Layout->addLayout(Buttons);

  // Escape and the window's close button end the dialog through reject(): nothing is stored.
  connect(BB_Save, &QPushButton::clicked, this, &FormSettings::SaveSettings);
  connect(BB_Cancel, &QPushButton::clicked, this, &QDialog::reject);

  TranslateWindow();
}

void FormSettings::TranslateWindow() {
  setWindowTitle(WindowText("TFormSettings.Caption", "Settings"));
  CB_StayOnTop->setText(WindowText("TFormSettings.CB_StayOnTop.Caption", "Stay on top of other windows"));
  CB_UpperCaseHash->setText(WindowText("TFormSettings.CB_UpperCaseHash.Caption", "Use upper case hashes"));
  CB_ShowToolbarCaptions->setText(
      WindowText("TFormSettings.CB_ShowToolbarCaptions.Caption", "Show captions of buttons in the toolbar"));
  CB_RememberLocationMainWindow->setText(
      WindowText("TFormSettings.CB_RememberLocationMainWindow.Caption", "Remember location of the main window"));
  CB_RememberLocationLogViewer->setText(
      WindowText("TFormSettings.CB_RememberLocationLogViewer.Caption", "Remember location of the log viewer"));
  CB_IncludeHeaderInLogViewerExport->setText(
      WindowText("TFormSettings.CB_IncludeHeaderInLogViewerExport.Caption", "Include header in the log viewer export"));
  GroupBox_MoreAlgorithms->setTitle(WindowText("TFormSettings.GroupBox_MoreAlgorithms.Caption", "More algorithms"));
  // The same caption as the row the box adds to the main window.
  ForEachHashType([this](HashType T) {
    if (QCheckBox* Box = CB_More[T]) Box->setText(HashRowCaption(T));
  });
  CB_SlowMD2->setText(HashRowCaption(htMD2) + QLatin1Char(' ') +
                      WindowText("TFormSettings.CB_SlowMD2.Caption", "(slow)"));
  CB_SlowMD2->setToolTip(
      WindowText("TFormSettings.CB_SlowMD2.Hint", "MD2 runs at about 14 MB/s, a small part of the other types' speed"));
  BB_Save->setText(WindowText("TFormSettings.BB_Save.Caption", "Save"));
  BB_Cancel->setText(WindowText("TFormSettings.BB_Cancel.Caption", "Cancel"));
  // Both buttons as wide as the wider caption needs, at least the usual button width.
  const int ButtonWidth = std::max({88, BB_Save->sizeHint().width(), BB_Cancel->sizeHint().width()});
  BB_Save->setMinimumWidth(ButtonWidth);
  BB_Cancel->setMinimumWidth(ButtonWidth);
  FitSize();
}

void FormSettings::FitSize() {
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  setFixedSize(QSize(DesignedWidth, DesignedHeight).expandedTo(layout()->minimumSize()));
}

void FormSettings::LoadFromSettings() {
  TSettings& S = Settings();
  CB_StayOnTop->setChecked(S.StayOnTop);
  CB_UpperCaseHash->setChecked(S.UpperCaseHash);
  CB_ShowToolbarCaptions->setChecked(S.ToolbarCaptions);
  CB_RememberLocationMainWindow->setChecked(S.MainFormLocation.GetRemember());
  CB_RememberLocationLogViewer->setChecked(S.LogViewerLocation.GetRemember());
  CB_IncludeHeaderInLogViewerExport->setChecked(S.IncludeHeaderInExport);
  ForEachHashType([&](HashType T) {
    if (CB_More[T]) CB_More[T]->setChecked(S.MoreHashTypes.Contains(T));
  });
  CB_SlowMD2->setChecked(S.HashTypes.Contains(htMD2));
}

void FormSettings::StoreToSettings() {
  TSettings& S = Settings();
  S.StayOnTop = CB_StayOnTop->isChecked();
  S.UpperCaseHash = CB_UpperCaseHash->isChecked();
  S.ToolbarCaptions = CB_ShowToolbarCaptions->isChecked();
  S.MainFormLocation.SetRemember(CB_RememberLocationMainWindow->isChecked());
  S.LogViewerLocation.SetRemember(CB_RememberLocationLogViewer->isChecked());
  S.IncludeHeaderInExport = CB_IncludeHeaderInLogViewerExport->isChecked();
  HashTypeSet More;
  ForEachHashType([&](HashType T) {
    if (CB_More[T] && CB_More[T]->isChecked()) More.Include(T);
  });
  S.MoreHashTypes = More;
  if (CB_SlowMD2->isChecked())
    S.HashTypes.Include(htMD2);
  else
    S.HashTypes.Exclude(htMD2);
}

void FormSettings::showEvent(QShowEvent* Event) {
  // Every showing starts from the stored values, so a cancelled change is gone.
  if (!Event->spontaneous()) {
    LoadFromSettings();
    CenterOnMainWindow(*this);
    CB_StayOnTop->setFocus();
  }
  QDialog::showEvent(Event);
}

void FormSettings::SaveSettings() {
  StoreToSettings();
  if (apply_settings_) apply_settings_(false);
  accept();
}
