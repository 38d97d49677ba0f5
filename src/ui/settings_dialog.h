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

class SettingsDialog : public QDialog {
 public:
  // ApplySettings is the main window's ApplySettings; Save calls it with false.
  explicit SettingsDialog(std::function<void(bool)> apply_settings, QWidget* parent = nullptr);

  // Each check box takes its setting.
  void LoadFromSettings();
  // Each setting takes its check box.
  void StoreToSettings();
  // Sets every caption from the translation point (also after a language change).
  void TranslateWindow();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SaveSettings();
  void FitSize();

  std::function<void(bool)> apply_settings_;
  QGroupBox* group_box_main_ = nullptr;
  QCheckBox* cb_stay_on_top_ = nullptr;
  QCheckBox* cb_upper_case_hash_ = nullptr;
  QCheckBox* cb_show_toolbar_captions_ = nullptr;
  QCheckBox* cb_remember_location_main_window_ = nullptr;
  QCheckBox* cb_remember_location_log_viewer_ = nullptr;
  QCheckBox* cb_include_header_in_log_viewer_export_ = nullptr;
  QGroupBox* group_box_more_algorithms_ = nullptr;
  std::array<QCheckBox*, kHashTypeCount> cb_more_{};  // by type; only the newer types have one
  // MD2 is one of the ten, left out of a fresh start's selection for its speed: its box
  // here checks or unchecks its row in the main window.
  QCheckBox* cb_slow_md2_ = nullptr;
  QPushButton* bb_save_ = nullptr;
  QPushButton* bb_cancel_ = nullptr;
};
