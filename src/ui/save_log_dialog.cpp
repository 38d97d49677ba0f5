#include "save_log_dialog.h"

#include "center_window.h"
#include "chooser_texts.h"
#include "dialog_hooks.h"
#include "focus_ring.h"
#include "hash_rows.h"
#include "icons.h"
#include "message_box.h"
#include "settings.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

void RegisterSaveLogStrings() {
  RegisterResourceStrings({&shashtypeauto, &sreplacefilequestion, &ssavelognoname, &ssavelogsfvnotcrc,
                           &ssavelognamesoutside, &ssavelognamescollide, &ssavelogsaveanyway});
}

namespace {
const bool Registered = (RegisterSaveLogStrings(), true);

QLabel* NewLabel(QWidget* Parent, const char* Name, const QString& Caption) {
  auto* Label = new QLabel(Caption, Parent);
  Label->setObjectName(QString::fromLatin1(Name));
  return Label;
}

// Selects the entry carrying Value, or the first entry when none does.
void SelectByData(QComboBox& Combo, int Value) {
  const int Index = Combo.findData(Value);
  Combo.setCurrentIndex(Index >= 0 ? Index : 0);
}

}  // namespace

QString FormSaveLog::ChooserFilter() { return SaveLogFilter(); }

QString FormSaveLog::SuggestedExtension(VerifyFormat Format, HashType HashType) {
  if (Format != vfSUM) return QStringLiteral(".sfv");
  // "Auto" writes each file's first digest, MD5 when it was computed: the usual sum file.
  if (HashType == htNone) return QStringLiteral(".md5");
  return QLatin1Char('.') + QString::fromStdString(HashTypeToString(HashType)).toLower();
}

QString FormSaveLog::WithExtension(const QString& Path, const QString& Extension) {
  const QString Name = QFileInfo(Path).fileName();
  const int Dot = static_cast<int>(Name.lastIndexOf(QLatin1Char('.')));
  if (Dot <= 0) return Path;
  const QString Current = Name.mid(Dot).toLower();
  QStringList Known{QStringLiteral(".sfv")};
  for (const QString& Pattern : SumFilePatterns().split(QLatin1Char(';'))) Known << Pattern.mid(1);
  ForEachHashType(
      [&](HashType T) { Known << QLatin1Char('.') + QString::fromStdString(HashTypeToString(T)).toLower(); });
  if (!Known.contains(Current)) return Path;
  return Path.left(Path.size() - (Name.size() - Dot)) + Extension;
}

FormSaveLog::FormSaveLog(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FormSaveLog"));
  setWindowTitle(WindowText("TFormSaveLog.Caption", "Save Log"));

  label_file_format_ =
      NewLabel(this, "Label_FileFormat", WindowText("TFormSaveLog.Label_FileFormat.Caption", "File format:"));
  file_format_ = new QComboBox(this);
  file_format_->setObjectName(QStringLiteral("ComboBox_FileFormat"));
  label_file_format_->setBuddy(file_format_);

  label_hash_type_ = NewLabel(this, "Label_HashType", WindowText("TFormSaveLog.Label_HashType.Caption", "Hash type:"));
  hash_type_ = new QComboBox(this);
  hash_type_->setObjectName(QStringLiteral("ComboBox_HashType"));
  label_hash_type_->setBuddy(hash_type_);

  use_relative_path_ = new QRadioButton(
      WindowText("TFormSaveLog.RadioButton_UseRelativePath.Caption", "Use paths relative to the list's folder"), this);
  use_relative_path_->setObjectName(QStringLiteral("RadioButton_UseRelativePath"));
  use_relative_path_->setChecked(true);
  use_file_name_only_ =
      new QRadioButton(WindowText("TFormSaveLog.RadioButton_UseFileNameOnly.Caption", "Use file names only"), this);
  use_file_name_only_->setObjectName(QStringLiteral("RadioButton_UseFileNameOnly"));
  use_file_path_ = new QRadioButton(WindowText("TFormSaveLog.RadioButton_UseFilePath.Caption", "Use file paths"), this);
  use_file_path_->setObjectName(QStringLiteral("RadioButton_UseFilePath"));
  auto* PathMode = new QButtonGroup(this);
  PathMode->addButton(use_relative_path_);
  PathMode->addButton(use_file_name_only_);
  PathMode->addButton(use_file_path_);

  label_target_path_ =
      NewLabel(this, "Label_TargetPath", WindowText("TFormSaveLog.Label_TargetPath.Caption", "Target file path:"));
  target_path_ = new QLineEdit(this);
  target_path_->setObjectName(QStringLiteral("Edit_TargetPath"));
  label_target_path_->setBuddy(target_path_);
  browse_ = new QToolButton(this);
  ShowFocusRing(browse_);
  browse_->setObjectName(QStringLiteral("SpeedButton_Browse"));
  browse_->setIcon(GetIcon(QStringLiteral("browse")));
  browse_->setIconSize(QSize(16, 16));
  browse_->setAutoRaise(true);
  // A picture button next to the field it fills, and the Tab stop after it.
  browse_->setFocusPolicy(Qt::TabFocus);

  save_ =
      new QPushButton(GetIcon(QStringLiteral("save")), WindowText("TFormSaveLog.BitBtn_Save.Caption", "Save"), this);
  save_->setObjectName(QStringLiteral("BitBtn_Save"));
  save_->setDefault(true);
  cancel_ = new QPushButton(GetIcon(QStringLiteral("cancel-button")),
                            WindowText("TFormSaveLog.BitBtn_Cancel.Caption", "Cancel"), this);
  cancel_->setObjectName(QStringLiteral("BitBtn_Cancel"));
  cancel_->setAutoDefault(false);
  auto* Buttons = new QDialogButtonBox(this);
  Buttons->addButton(save_, QDialogButtonBox::AcceptRole);
  Buttons->addButton(cancel_, QDialogButtonBox::RejectRole);

  auto* PathRow = new QHBoxLayout;
  PathRow->setSpacing(2);
  PathRow->addWidget(target_path_, 1);
  PathRow->addWidget(browse_);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(12, 10, 12, 12);
  Layout->setSpacing(3);
  Layout->addWidget(label_file_format_);
  Layout->addWidget(file_format_);
  Layout->addSpacing(8);
  Layout->addWidget(label_hash_type_);
  Layout->addWidget(hash_type_);
  Layout->addSpacing(10);
  Layout->addWidget(use_relative_path_);
  Layout->addWidget(use_file_name_only_);
  Layout->addWidget(use_file_path_);
  Layout->addSpacing(10);
  Layout->addWidget(label_target_path_);
  Layout->addLayout(PathRow);
  Layout->addSpacing(14);
  Layout->addWidget(Buttons);

  setTabOrder(file_format_, hash_type_);
  setTabOrder(hash_type_, use_relative_path_);
  setTabOrder(use_relative_path_, use_file_name_only_);
  setTabOrder(use_file_name_only_, use_file_path_);
  setTabOrder(use_file_path_, target_path_);
  setTabOrder(target_path_, browse_);
  setTabOrder(browse_, save_);
  setTabOrder(save_, cancel_);

  // The Save button's click decides the result itself (an empty path is refused).
  QObject::connect(save_, &QPushButton::clicked, this, &FormSaveLog::SaveLog);
  QObject::connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  QObject::connect(browse_, &QToolButton::clicked, this, &FormSaveLog::BrowseForFile);
  browse_->setToolTip(WindowText("TFormSaveLog.SpeedButton_Browse.Hint", "Choose the target file"));
  browse_->setStatusTip(browse_->toolTip());
  browse_->setAccessibleName(browse_->toolTip());

  FillChoices();
  LoadFromSettings();
  for (QComboBox* Combo : {file_format_, hash_type_})
    QObject::connect(Combo, &QComboBox::currentIndexChanged, this, &FormSaveLog::UpdateExtension);

  // A fixed dialog frame: wide enough for a useful path, as tall as the controls need.
  const QSize Needed = sizeHint();
  setFixedSize(std::max(380, Needed.width()), Needed.height());
}

void FormSaveLog::FillChoices() {
  const TSettings& S = Settings();
  for (VerifyFormat F : {vfSFV, vfSUM})
    file_format_->addItem(QString::fromStdString(VerifyFormatDescription(F)), static_cast<int>(F));
  SelectByData(*file_format_, S.SaveLogVerifyFormat);
  hash_type_->addItem(ResStr(shashtypeauto), static_cast<int>(htNone));
  OfferHashTypes(SaveLogHashTypes(ShownHashTypes(S.MoreHashTypes), HashTypeSet(), S.SaveLogHashType));
  SelectByData(*hash_type_, S.SaveLogHashType);
}

void FormSaveLog::OfferHashTypes(HashTypeSet Types) {
  // Refilled without telling anyone: the chosen entry, and so the path's extension, stay.
  const QSignalBlocker Quiet(hash_type_);
  const int Chosen = SelectedHashType();
  while (hash_type_->count() > 1) hash_type_->removeItem(1);
  ForEachHashType([&](HashType T) {
    if (Types.Contains(T)) hash_type_->addItem(QString::fromStdString(HashTypeToString(T)), static_cast<int>(T));
  });
  SelectByData(*hash_type_, Chosen);
}

void FormSaveLog::LoadFromSettings() {
  target_path_->setText(Settings().SaveLogFileName);
  if (Settings().SaveLogUseFullPath)
    use_file_path_->setChecked(true);
  else if (Settings().SaveLogNamesOnly)
    use_file_name_only_->setChecked(true);
  else
    use_relative_path_->setChecked(true);
}

void FormSaveLog::StoreToSettings() {
  TSettings& S = Settings();
  S.SaveLogFileName = TargetPath();
  S.SaveLogVerifyFormat = SelectedFormat();
  S.SaveLogHashType = SelectedHashType();
  S.SaveLogUseFullPath = UseFilePaths();
  S.SaveLogNamesOnly = NameMode() == lnNamesOnly;
}

VerifyFormat FormSaveLog::SelectedFormat() const {
  if (file_format_->currentIndex() < 0) return vfNone;
  return static_cast<VerifyFormat>(file_format_->currentData().toInt());
}

HashType FormSaveLog::SelectedHashType() const {
  if (hash_type_->currentIndex() < 0) return htNone;
  return static_cast<HashType>(hash_type_->currentData().toInt());
}

bool FormSaveLog::UseFilePaths() const { return use_file_path_->isChecked(); }

SaveLogNames FormSaveLog::NameMode() const {
  if (use_file_path_->isChecked()) return lnFullPaths;
  return use_file_name_only_->isChecked() ? lnNamesOnly : lnRelative;
}

QStringList FormSaveLog::NamesOnlyProblems(const QStringList& Paths, const QString& Target) {
  const QString ListFolder = QDir::cleanPath(QFileInfo(Target).absolutePath());
  int Outside = 0, Colliding = 0;
  QHash<QString, int> Seen;
  for (const QString& Path : Paths) {
    const qsizetype Slash = Path.lastIndexOf(QLatin1Char('/'));
    const QString Folder =
        Slash < 0 ? QDir::currentPath() : QDir::cleanPath(Slash == 0 ? QStringLiteral("/") : Path.left(Slash));
    if (Folder != ListFolder) ++Outside;
    if (++Seen[Path.mid(Slash + 1)] == 2) ++Colliding;
  }
  QStringList Lines;
  if (Outside > 0) Lines << FormatText(ResStr(ssavelognamesoutside), {QString::number(Outside)});
  if (Colliding > 0) Lines << FormatText(ResStr(ssavelognamescollide), {QString::number(Colliding)});
  return Lines;
}

QString FormSaveLog::TargetPath() const { return target_path_->text(); }

void FormSaveLog::UpdateExtension() {
  const QString Path = WithExtension(TargetPath(), SuggestedExtension(SelectedFormat(), SelectedHashType()));
  if (Path != TargetPath()) target_path_->setText(Path);
}

bool FormSaveLog::ConfirmReplace(const QString& Path) {
  const QFileInfo Info(Path);
  if (!Info.exists() || Path == confirmed_path_) return true;
  // The question of the desktop's own choosers, naming the file.
  const QString Question = FormatText(ResStr(sreplacefilequestion), {Info.fileName()});
  if (ShowMessage(this, QMessageBox::Question, Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return false;
  confirmed_path_ = Path;
  return true;
}

void FormSaveLog::SaveLog() {
  // The choices are remembered also when the empty path turns the save into a cancel.
  StoreToSettings();
  if (TargetPath().trimmed().isEmpty()) {
    ShowMessage(this, QMessageBox::Warning, ResStr(ssavelognoname));
    target_path_->setFocus();
    return;
  }
  // A name without an extension gets that of the format and type, as the chooser's
  // filters and the checkers expect.
  // "SHA256SUMS" and the like are names such lists are published under and stay as they are.
  if (const QString Name = QFileInfo(TargetPath()).fileName(); !Name.isEmpty() && !Name.contains(QLatin1Char('.')) &&
                                                               !Name.endsWith(QLatin1String("SUMS")) &&
                                                               !Name.endsWith(QLatin1String("SUM"))) {
    target_path_->setText(TargetPath() + SuggestedExtension(SelectedFormat(), SelectedHashType()));
    StoreToSettings();
  }
  const HashType Type = SelectedHashType();
  if (SelectedFormat() == vfSFV && Type != htNone && Type != htCRC32 &&
      ShowMessage(this, QMessageBox::Question,
                  FormatText(ResStr(ssavelogsfvnotcrc), {QString::fromStdString(HashTypeToString(Type))}),
                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  if (NameMode() == lnNamesOnly) {
    if (const QStringList Problems = NamesOnlyProblems(log_paths_, TargetPath()); !Problems.isEmpty()) {
      if (ShowMessage(this, QMessageBox::Question,
                      Problems.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") + ResStr(ssavelogsaveanyway),
                      QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    }
  }
  // Saving over a file replaces it: unless the user agrees, the dialog stays open so that
  // another name can be given.
  if (!ConfirmReplace(TargetPath())) return;
  confirmed_path_.clear();
  done(QDialog::Accepted);
}

void FormSaveLog::BrowseForFile() {
  FileChooserRequest Request;
  Request.Kind = FileChooserRequest::fcSaveFile;
  Request.Title = ResStr(schoosersavelog);
  Request.Filter = ChooserFilter();
  Request.FilterIndex = SelectedFormat() == vfSUM ? SaveLogFilterSum : SaveLogFilterSFV;
  const QFileInfo Current(TargetPath());
  if (!TargetPath().isEmpty()) {
    Request.SuggestedName = Current.fileName();
    if (Current.absoluteDir().exists()) Request.Directory = Current.absolutePath();
  }
  const QStringList Chosen = ChooseFiles(this, Request);
  if (Chosen.isEmpty()) return;
  // Asked here, where the name was picked; Save does not ask again for the same path.
  if (!ConfirmReplace(Chosen.first())) return;
  target_path_->setText(Chosen.first());
}

void FormSaveLog::showEvent(QShowEvent* Event) {
  if (!placed_ && !Event->spontaneous()) {
    placed_ = true;
    CenterOnMainWindow(*this);
  }
  QDialog::showEvent(Event);
}
