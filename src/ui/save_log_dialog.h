// The save-log dialog: collects the format, the hash type, the names the list gives its
// files (paths relative to the list's folder, names alone, or full paths) and the target
// file for writing the log as a verification file, and remembers the choices in the
// settings. Created once, filled from the settings once, shown modally for every save.
// Save refuses an empty name, adds the extension of the format and type to a name without
// one, and asks first when the list would not check with the usual tools (SFV with other
// digests than CRC32, names alone that collide or lie outside the list's folder).
#pragma once

#include "hash_types.h"
#include "resource_strings.h"
#include "verification_file.h"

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
DIGESTOR_RESOURCESTRING(ssavelognoname, "fSaveLog", "Enter the name of the file to save the log to.");
DIGESTOR_RESOURCESTRING(ssavelogsfvnotcrc, "fSaveLog",
                        "cksfv and rhash read only CRC32 digests from an SFV file: they cannot check a list of %s "
                        "digests. Save it anyway?");
DIGESTOR_RESOURCESTRING(ssavelognamesoutside, "fSaveLog",
                        "With file names only, %d of the files are not in the list's folder: checking the list "
                        "will not find them.");
DIGESTOR_RESOURCESTRING(ssavelognamescollide, "fSaveLog",
                        "With file names only, %d names stand for more than one file: checking the list cannot "
                        "tell those files apart.");
DIGESTOR_RESOURCESTRING(ssavelogsaveanyway, "fSaveLog", "Save it anyway?");

// The names a saved list gives its files.
enum SaveLogNames : int { lnRelative = 0, lnNamesOnly, lnFullPaths };

void RegisterSaveLogStrings();

class SaveLogDialog final : public QDialog {
 public:
  explicit SaveLogDialog(QWidget* parent = nullptr);

  // vfNone when no entry is selected.
  VerifyFormat SelectedFormat() const;
  // htNone when no entry or "Auto" is selected.
  HashType SelectedHashType() const;
  bool UseFilePaths() const;
  SaveLogNames NameMode() const;
  // The paths of the log's files, for the checks of names alone; set before each showing.
  void SetLogPaths(const QStringList& paths) { log_paths_ = paths; }
  // What names alone would do to the list at Target: the warning lines, empty when
  // every name is unique and every file is in the list's folder.
  static QStringList NamesOnlyProblems(const QStringList& paths, const QString& target);
  // The hash types the list offers after "Auto", in table order; the entry chosen stays
  // chosen when Types holds it, else "Auto" is.
  void OfferHashTypes(HashTypeSet types);
  // The path field's text as it stands.
  QString TargetPath() const;

  // The chooser's filter, as its pairs of description and pattern.
  static QString ChooserFilter();
  // The file-name extension that suits Format and HashType: ".sfv", ".md5", ".sha256"...
  static QString SuggestedExtension(VerifyFormat format, HashType hash_type);
  // Path with an extension of a checksum file replaced by Extension; any other path as it is.
  static QString WithExtension(const QString& path, const QString& extension);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillChoices();
  void LoadFromSettings();
  void StoreToSettings();
  void SaveLog();
  void BrowseForFile();
  // The extension of the path follows the chosen format and hash type.
  void UpdateExtension();
  // True when Path may be written: it does not exist, or the user agreed to replace it.
  bool ConfirmReplace(const QString& path);

  QLabel* label_file_format_ = nullptr;
  QComboBox* file_format_ = nullptr;
  QLabel* label_hash_type_ = nullptr;
  QComboBox* hash_type_ = nullptr;
  QRadioButton* use_relative_path_ = nullptr;
  QRadioButton* use_file_name_only_ = nullptr;
  QRadioButton* use_file_path_ = nullptr;
  QLabel* label_target_path_ = nullptr;
  QLineEdit* target_path_ = nullptr;
  QToolButton* browse_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool placed_ = false;
  QString confirmed_path_;  // the path the user already agreed to replace in the chooser
  QStringList log_paths_;
};
