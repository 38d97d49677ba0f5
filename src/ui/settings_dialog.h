// The settings dialog: six on/off settings and the choice of more algorithms (the newer
// hash types that get rows in the main window, and whether the slow MD2 is computed), loaded from the settings object
// each time it opens and stored back only on Save, which then lets the main window apply them at once.
#pragma once

#include "hash_types.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;

class FormSettings : public QDialog {
 public:
  // ApplySettings is the main window's ApplySettings; Save calls it with false.
  explicit FormSettings(std::function<void(bool)> ApplySettings, QWidget* Parent = nullptr);

  // Each check box takes its setting.
  void LoadFromSettings();
  // Each setting takes its check box.
  void StoreToSettings();
  // Sets every caption from the translation point (also after a language change).
  void TranslateWindow();

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void SaveSettings();
  void FitSize();

  std::function<void(bool)> apply_settings_;
  QGroupBox* GroupBox_Main = nullptr;
  QCheckBox* CB_StayOnTop = nullptr;
  QCheckBox* CB_UpperCaseHash = nullptr;
  QCheckBox* CB_ShowToolbarCaptions = nullptr;
  QCheckBox* CB_RememberLocationMainWindow = nullptr;
  QCheckBox* CB_RememberLocationLogViewer = nullptr;
  QCheckBox* CB_IncludeHeaderInLogViewerExport = nullptr;
  QGroupBox* GroupBox_MoreAlgorithms = nullptr;
  std::array<QCheckBox*, kHashTypeCount> CB_More{};  // by type; only the newer types have one
  // MD2 is one of the ten, left out of a fresh start's selection for its speed: its box
  // here checks or unchecks its row in the main window.
  QCheckBox* CB_SlowMD2 = nullptr;
  QPushButton* BB_Save = nullptr;
  QPushButton* BB_Cancel = nullptr;
};
