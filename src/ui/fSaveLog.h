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
DIGESTOR_RESOURCESTRING(sreplacefilequestion, "fSaveLog",
                        "A file named \"%s\" already exists. Do you want to replace it?");

void RegisterSaveLogStrings();

class TFormSaveLog final : public QDialog {
 public:
  explicit TFormSaveLog(QWidget* Parent = nullptr);

  // vfNone when no entry is selected.
  TVerifyFormat SelectedFormat() const;
  // htNone when no entry or "Auto" is selected.
  THashType SelectedHashType() const;
  bool UseFilePaths() const;
  // The hash types the list offers after "Auto", in table order; the entry chosen stays
  // chosen when Types holds it, else "Auto" is.
  void OfferHashTypes(THashTypes Types);
  // The path field's text as it stands.
  QString TargetPath() const;

  // The chooser's filter, as its pairs of description and pattern.
  static QString ChooserFilter();
  // The file-name extension that suits Format and HashType: ".sfv", ".md5", ".sha256"...
  static QString SuggestedExtension(TVerifyFormat Format, THashType HashType);
  // Path with an extension of a checksum file replaced by Extension; any other path as it is.
  static QString WithExtension(const QString& Path, const QString& Extension);

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void FillChoices();
  void LoadFromSettings();
  void StoreToSettings();
  void BitBtn_SaveClick();
  void SpeedButton_BrowseClick();
  // The extension of the path follows the chosen format and hash type.
  void UpdateExtension();
  // True when Path may be written: it does not exist, or the user agreed to replace it.
  bool ConfirmReplace(const QString& Path);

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
  QString FConfirmedPath;  // the path the user already agreed to replace in the chooser
};
