// The save-log dialog: collects the format, the hash type, names or full paths and the
// target file for writing the log as a verification file, and remembers the choices in
// the settings. Created once, filled from the settings once, shown modally for every save.
#pragma once

#include "uHashTypes.h"
#include "uResourceStrings.h"
#include "uVerificationFile.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

DIGESTOR_RESOURCESTRING(shashtypeauto, "fSaveLog", "Auto");

void RegisterSaveLogStrings();

class TFormSaveLog final : public QDialog {
 public:
  explicit TFormSaveLog(QWidget* Parent = nullptr);

  // vfNone when no entry is selected.
  TVerifyFormat SelectedFormat() const;
  // htNone when no entry or "Auto" is selected.
  THashType SelectedHashType() const;
  bool UseFilePaths() const;
  // The path field's text as it stands.
  QString TargetPath() const;

  // The chooser's filter, as its pairs of description and pattern.
  static QString ChooserFilter();

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void FillChoices();
  void LoadFromSettings();
  void StoreToSettings();
  void BitBtn_SaveClick();
  void SpeedButton_BrowseClick();

  QLabel* FLabelFileFormat = nullptr;
  QComboBox* FFileFormat = nullptr;
  QLabel* FLabelHashType = nullptr;
  QComboBox* FHashType = nullptr;
  QRadioButton* FUseFileNameOnly = nullptr;
  QRadioButton* FUseFilePath = nullptr;
  QLabel* FLabelTargetPath = nullptr;
  QLineEdit* FTargetPath = nullptr;
  QToolButton* FBrowse = nullptr;
  QPushButton* FSave = nullptr;
  QPushButton* FCancel = nullptr;
  bool FPlaced = false;
};
