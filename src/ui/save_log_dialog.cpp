/*
 * Asks how and where a list of digests is to be saved, and closes as accepted only when the
 * answers hold together. The constructor builds the controls, fills them from the settings and
 * then connects them, so that a later change of format or hash type adjusts the extension of the
 * target path. Save stores the choices, completes the name and puts its questions one after the
 * other; a refusal at any of them leaves the dialog open. ConfirmReplace is shared by the file
 * chooser and Save, which remember the path agreed to between them.
 */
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
// The initializer is there for its side effect: it registers the strings while the program's
// static objects are set up, without a call from elsewhere.
const bool Registered = (RegisterSaveLogStrings(), true);

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// Selects the entry carrying Value, or the first entry when none does.
void SelectByData(QComboBox& combo, int value) {
  // findData gives -1 for a value that is not offered, such as a stored choice no longer in the
  // list.
  const int index = combo.findData(value);
  combo.setCurrentIndex(index >= 0 ? index : 0);
}

}  // namespace

QString SaveLogDialog::ChooserFilter() { return SaveLogFilter(); }

// Everything but vfSUM gets ".sfv", vfNone included, whatever the hash type. For sum lists the
// type's name is lower-cased behind a dot.
QString SaveLogDialog::SuggestedExtension(VerifyFormat format, HashType hash_type) {
  if (format != vfSUM) return QStringLiteral(".sfv");
  // "Auto" writes each file's first digest, MD5 when it was computed: the usual sum file.
  if (hash_type == htNone) return QStringLiteral(".md5");
  return QLatin1Char('.') + QString::fromStdString(HashTypeToString(hash_type)).toLower();
}

// Exchanges the extension only when it is one the program knows for such lists. For
// "/tmp/list.sfv" and ".md5" the name has 8 characters with the dot at 4, so the first 13 - (8 -
// 4) = 9 characters, "/tmp/list", are kept and the result is "/tmp/list.md5".
QString SaveLogDialog::WithExtension(const QString& path, const QString& extension) {
  const QString name = QFileInfo(path).fileName();
  const int dot = static_cast<int>(name.lastIndexOf(QLatin1Char('.')));
  // No dot at all, or one only at the start as in ".hidden", means there is no extension to
  // exchange.
  if (dot <= 0) return path;
  const QString current = name.mid(dot).toLower();
  QStringList known{QStringLiteral(".sfv")};
  // Dropping the first character turns a pattern of the form "*.md5" into ".md5", the form in
  // which the name's own ending is compared.
  for (const QString& pattern : SumFilePatterns().split(QLatin1Char(';'))) known << pattern.mid(1);
  ForEachHashType(
      [&](HashType t) { known << QLatin1Char('.') + QString::fromStdString(HashTypeToString(t)).toLower(); });
  // An unknown ending may be part of the name the user typed, so the path is returned untouched.
  if (!known.contains(current)) return path;
  return path.left(path.size() - (name.size() - dot)) + extension;
}

SaveLogDialog::SaveLogDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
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
  // The group makes the three path modes exclude each other; the dialog owns it as its parent.
  auto* path_mode = new QButtonGroup(this);
  path_mode->addButton(use_relative_path_);
  path_mode->addButton(use_file_name_only_);
  path_mode->addButton(use_file_path_);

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
  // An auto-default button takes over the Enter key while it has the focus. Switching that off for
  // Cancel leaves Save as the default.
  cancel_->setAutoDefault(false);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(save_, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancel_, QDialogButtonBox::RejectRole);

  auto* path_row = new QHBoxLayout;
  path_row->setSpacing(2);
  path_row->addWidget(target_path_, 1);
  path_row->addWidget(browse_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 12);
  layout->setSpacing(3);
  layout->addWidget(label_file_format_);
  layout->addWidget(file_format_);
  layout->addSpacing(8);
  layout->addWidget(label_hash_type_);
  layout->addWidget(hash_type_);
  layout->addSpacing(10);
  layout->addWidget(use_relative_path_);
  layout->addWidget(use_file_name_only_);
  layout->addWidget(use_file_path_);
  layout->addSpacing(10);
  layout->addWidget(label_target_path_);
  layout->addLayout(path_row);
  layout->addSpacing(14);
  layout->addWidget(buttons);

  // Each call links one control to the next, so the pairs must form an unbroken chain in the order
  // seen on screen; a new control has to be inserted between two of them.
  setTabOrder(file_format_, hash_type_);
  setTabOrder(hash_type_, use_relative_path_);
  setTabOrder(use_relative_path_, use_file_name_only_);
  setTabOrder(use_file_name_only_, use_file_path_);
  setTabOrder(use_file_path_, target_path_);
  setTabOrder(target_path_, browse_);
  setTabOrder(browse_, save_);
  setTabOrder(save_, cancel_);

  // The Save button's click decides the result itself (an empty path is refused).
  QObject::connect(save_, &QPushButton::clicked, this, &SaveLogDialog::SaveLog);
  QObject::connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  QObject::connect(browse_, &QToolButton::clicked, this, &SaveLogDialog::BrowseForFile);
  browse_->setToolTip(WindowText("TFormSaveLog.SpeedButton_Browse.Hint", "Choose the target file"));
  browse_->setStatusTip(browse_->toolTip());
  // The button shows only a picture, so a screen reader needs the hint as its name.
  browse_->setAccessibleName(browse_->toolTip());

  // The boxes are filled before they are connected below, so opening the dialog shows the stored
  // file name as it is, even if its extension differs from the suggested one.
  FillChoices();
  LoadFromSettings();
  for (QComboBox* combo : {file_format_, hash_type_})
    QObject::connect(combo, &QComboBox::currentIndexChanged, this, &SaveLogDialog::UpdateExtension);

  // A fixed dialog frame: wide enough for a useful path, as tall as the controls need.
  const QSize needed = sizeHint();
  // The size is taken after the boxes are filled, since their entries can affect the width needed.
  // It is at least 380 pixels wide and cannot be changed by the user.
  setFixedSize(std::max(380, needed.width()), needed.height());
}

void SaveLogDialog::FillChoices() {
  const AppSettings& s = Settings();
  for (VerifyFormat f : {vfSFV, vfSUM})
    file_format_->addItem(QString::fromStdString(VerifyFormatDescription(f)), static_cast<int>(f));
  SelectByData(*file_format_, s.SaveLogVerifyFormat);
  // The automatic entry must come first: OfferHashTypes keeps entry 0 and replaces the ones after
  // it. It carries htNone, which the other methods read as "no particular type".
  hash_type_->addItem(ResStr(shashtypeauto), static_cast<int>(htNone));
  OfferHashTypes(SaveLogHashTypes(ShownHashTypes(s.MoreHashTypes), HashTypeSet(), s.SaveLogHashType));
  // Needed after OfferHashTypes, which restores the selection it found, here still the automatic
  // entry.
  SelectByData(*hash_type_, s.SaveLogHashType);
}

void SaveLogDialog::OfferHashTypes(HashTypeSet types) {
  // Refilled without telling anyone: the chosen entry, and so the path's extension, stay.
  const QSignalBlocker quiet(hash_type_);
  // Read before the entries go, because removing the current one moves the selection. A type that
  // is no longer offered falls back to the automatic entry.
  const int chosen = SelectedHashType();
  while (hash_type_->count() > 1) hash_type_->removeItem(1);
  ForEachHashType([&](HashType t) {
    if (types.Contains(t)) hash_type_->addItem(QString::fromStdString(HashTypeToString(t)), static_cast<int>(t));
  });
  SelectByData(*hash_type_, chosen);
}

void SaveLogDialog::LoadFromSettings() {
  target_path_->setText(Settings().SaveLogFileName);
  // Full paths win if both flags are set; relative paths apply when neither is.
  if (Settings().SaveLogUseFullPath)
    use_file_path_->setChecked(true);
  else if (Settings().SaveLogNamesOnly)
    use_file_name_only_->setChecked(true);
  else
    use_relative_path_->setChecked(true);
}

// Three path modes are kept in two flags: full paths set the first, names only the second, and
// relative paths leave both false, which is how LoadFromSettings reads them back.
void SaveLogDialog::StoreToSettings() {
  AppSettings& s = Settings();
  s.SaveLogFileName = TargetPath();
  s.SaveLogVerifyFormat = SelectedFormat();
  s.SaveLogHashType = SelectedHashType();
  s.SaveLogUseFullPath = UseFilePaths();
  s.SaveLogNamesOnly = NameMode() == lnNamesOnly;
}

VerifyFormat SaveLogDialog::SelectedFormat() const {
  // With no current entry there is no data to convert, and a converted empty value would pass for
  // the format numbered 0.
  if (file_format_->currentIndex() < 0) return vfNone;
  return static_cast<VerifyFormat>(file_format_->currentData().toInt());
}

HashType SaveLogDialog::SelectedHashType() const {
  if (hash_type_->currentIndex() < 0) return htNone;
  return static_cast<HashType>(hash_type_->currentData().toInt());
}

bool SaveLogDialog::UseFilePaths() const { return use_file_path_->isChecked(); }

// Relative is what remains when neither of the other two buttons is checked.
SaveLogNames SaveLogDialog::NameMode() const {
  if (use_file_path_->isChecked()) return lnFullPaths;
  return use_file_name_only_->isChecked() ? lnNamesOnly : lnRelative;
}

// Counts what a list of bare names would lose: files outside the list's folder, and names that
// occur more than once. For "/a/x", "/b/x" and "/c/x" with the target "/a/list.sfv" it finds 2
// files outside and 1 colliding name. The result holds one line for each kind found and is empty
// when there is nothing to report.
QStringList SaveLogDialog::NamesOnlyProblems(const QStringList& paths, const QString& target) {
  const QString list_folder = QDir::cleanPath(QFileInfo(target).absolutePath());
  int outside = 0, colliding = 0;
  QHash<QString, int> seen;
  for (const QString& path : paths) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A path without a slash belongs to the current folder. A slash at position 0 means the root,
    // where left(0) would give an empty folder. Cleaning both sides keeps "/a/./b" and "/a/b" from
    // counting as different.
    const QString folder =
        slash < 0 ? QDir::currentPath() : QDir::cleanPath(slash == 0 ? QStringLiteral("/") : path.left(slash));
    if (folder != list_folder) ++outside;
    // Comparing with exactly 2 counts a name once, at its second appearance, however many more
    // files share it.
    if (++seen[path.mid(slash + 1)] == 2) ++colliding;
  }
  QStringList lines;
  if (outside > 0) lines << FormatText(ResStr(ssavelognamesoutside), {QString::number(outside)});
  if (colliding > 0) lines << FormatText(ResStr(ssavelognamescollide), {QString::number(colliding)});
  return lines;
}

QString SaveLogDialog::TargetPath() const { return target_path_->text(); }

void SaveLogDialog::UpdateExtension() {
  const QString path = WithExtension(TargetPath(), SuggestedExtension(SelectedFormat(), SelectedHashType()));
  // The text is set only when it differs, because setText moves the cursor to the end and clears
  // the undo history.
  if (path != TargetPath()) target_path_->setText(path);
}

// True when nothing is in the way, or when the user agreed to replace this very path. Only the
// last agreed path is kept and it is compared as text, so typing another existing name brings the
// question again.
bool SaveLogDialog::ConfirmReplace(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() || path == confirmed_path_) return true;
  // The question of the desktop's own choosers, naming the file.
  const QString question = FormatText(ResStr(sreplacefilequestion), {info.fileName()});
  if (ShowMessage(this, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return false;
  confirmed_path_ = path;
  return true;
}

void SaveLogDialog::SaveLog() {
  // The choices are remembered also when the empty path turns the save into a cancel.
  StoreToSettings();
  // A path of blanks only counts as empty. The focus goes to the field so that a name can be typed
  // at once.
  if (TargetPath().trimmed().isEmpty()) {
    ShowMessage(this, QMessageBox::Warning, ResStr(ssavelognoname));
    target_path_->setFocus();
    return;
  }
  // A name without an extension gets that of the format and type, as the chooser's
  // filters and the checkers expect.
  // "SHA256SUMS" and the like are names such lists are published under and stay as they are.
  if (const QString name = QFileInfo(TargetPath()).fileName(); !name.isEmpty() && !name.contains(QLatin1Char('.')) &&
                                                               !name.endsWith(QLatin1String("SUMS")) &&
                                                               !name.endsWith(QLatin1String("SUM"))) {
    target_path_->setText(TargetPath() + SuggestedExtension(SelectedFormat(), SelectedHashType()));
    // Stored a second time because the first store held the name without its extension.
    StoreToSettings();
  }
  const HashType type = SelectedHashType();
  // CRC32 and the automatic choice pass without a question; with any other type the user must
  // confirm an SFV list. Any answer but Yes returns to the open dialog, with the choices already
  // stored.
  if (SelectedFormat() == vfSFV && type != htNone && type != htCRC32 &&
      ShowMessage(this, QMessageBox::Question,
                  FormatText(ResStr(ssavelogsfvnotcrc), {QString::fromStdString(HashTypeToString(type))}),
                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  // Only this mode drops the folders from the entries, so only here can files be lost track of or
  // names collide. Both findings go into one question.
  if (NameMode() == lnNamesOnly) {
    if (const QStringList problems = NamesOnlyProblems(log_paths_, TargetPath()); !problems.isEmpty()) {
      if (ShowMessage(this, QMessageBox::Question,
                      problems.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") + ResStr(ssavelogsaveanyway),
                      QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    }
  }
  // Saving over a file replaces it: unless the user agrees, the dialog stays open so that
  // another name can be given.
  if (!ConfirmReplace(TargetPath())) return;
  // The consent is used up with this save; if the dialog is shown again, replacing the same file
  // is asked about anew.
  confirmed_path_.clear();
  // This closes the dialog with its result; the list itself is not written here.
  done(QDialog::Accepted);
}

void SaveLogDialog::BrowseForFile() {
  FileChooserRequest request;
  request.kind = FileChooserRequest::fcSaveFile;
  request.title = ResStr(schoosersavelog);
  request.filter = ChooserFilter();
  // The chooser opens with the filter that matches the chosen format; anything but vfSUM selects
  // the SFV one.
  request.filter_index = SelectedFormat() == vfSUM ? kSaveLogFilterSum : kSaveLogFilterSfv;
  const QFileInfo current(TargetPath());
  if (!TargetPath().isEmpty()) {
    request.suggested_name = current.fileName();
    // A folder that does not exist is not passed on, so the request keeps its default directory,
    // while the typed name is still suggested.
    if (current.absoluteDir().exists()) request.directory = current.absolutePath();
  }
  const QStringList chosen = ChooseFiles(this, request);
  // Nothing chosen means the chooser was cancelled, and the path in the field stays.
  if (chosen.isEmpty()) return;
  // Asked here, where the name was picked; Save does not ask again for the same path.
  if (!ConfirmReplace(chosen.first())) return;
  // Reached only with consent if the file exists. Setting the text does not call UpdateExtension,
  // so the chosen name is shown exactly as picked.
  target_path_->setText(chosen.first());
}

void SaveLogDialog::showEvent(QShowEvent* event) {
  // Centred on the first show only, so a place the user moved the dialog to is kept later.
  // Spontaneous events come from the window system, for instance when a minimised window is
  // restored, and do not count as that first show.
  if (!placed_ && !event->spontaneous()) {
    placed_ = true;
    CenterOnMainWindow(*this);
  }
  QDialog::showEvent(event);
}
