/*
 * Asks how and where the log is to be saved as a checksum list; it collects and checks the choices
 * but does not write the list. The constructor builds the controls, fills them from the settings,
 * and only then lets changes of format or type adapt the target's extension. Save stores the
 * choices, completes the name and puts its questions one after another, and the dialog is accepted
 * only when none is declined. Browse and Save share FConfirmedPath, so a replacement agreed to in
 * one is not asked about in the other. The check of bare names works on FLogPaths and finds
 * nothing while that is empty.
 */
#include "fSaveLog.h"

#include "uCenterWindow.h"
#include "uChooserTexts.h"
#include "uDialogHooks.h"
#include "uHashRows.h"
#include "uIcons.h"
#include "uMessageBox.h"
#include "uSettings.h"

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
// The comma operator runs the registration while this constant is being initialized, and true is
// merely the value left over.
const bool Registered = (RegisterSaveLogStrings(), true);

QLabel* NewLabel(QWidget* Parent, const char* Name, const QString& Caption) {
  auto* Label = new QLabel(Caption, Parent);
  Label->setObjectName(QString::fromLatin1(Name));
  return Label;
}

// Selects the entry carrying Value, or the first entry when none does.
void SelectByData(QComboBox& Combo, int Value) {
  // findData gives -1 for an unknown value, for example a stored setting that is not on offer.
  const int Index = Combo.findData(Value);
  Combo.setCurrentIndex(Index >= 0 ? Index : 0);
}

}  // namespace

QString TFormSaveLog::ChooserFilter() { return SaveLogFilter(); }

// Every format but vfSUM gets ".sfv", including the vfNone that SelectedFormat returns for an
// empty list. A sum list takes the lower-case name of its hash type.
QString TFormSaveLog::SuggestedExtension(TVerifyFormat Format, THashType HashType) {
  if (Format != vfSUM) return QStringLiteral(".sfv");
  // "Auto" writes each file's first digest, MD5 when it was computed: the usual sum file.
  if (HashType == htNone) return QStringLiteral(".md5");
  return QLatin1Char('.') + QString::fromStdString(HashTypeToString(HashType)).toLower();
}

// Replaces the extension only if it is one that checksum lists use; any other ending is taken as
// part of the user's name and the path comes back unchanged. The comparison ignores case.
QString TFormSaveLog::WithExtension(const QString& Path, const QString& Extension) {
  const QString Name = QFileInfo(Path).fileName();
  const int Dot = static_cast<int>(Name.lastIndexOf(QLatin1Char('.')));
  // Covers a name without a dot (-1) and one that starts with its only dot (0): ".md5" is a whole
  // name, not an extension.
  if (Dot <= 0) return Path;
  const QString Current = Name.mid(Dot).toLower();
  QStringList Known{QStringLiteral(".sfv")};
  // Dropping the first character turns a pattern such as "*.md5" into ".md5", so each pattern has
  // to be a single star followed by the extension.
  for (const QString& Pattern : SumFilePatterns().split(QLatin1Char(';'))) Known << Pattern.mid(1);
  ForEachHashType(
      [&](THashType T) { Known << QLatin1Char('.') + QString::fromStdString(HashTypeToString(T)).toLower(); });
  if (!Known.contains(Current)) return Path;
  // Cuts from the end so the folder part stays as typed: "/a/list.sfv" has 11 characters, its name
  // 8 with the dot at 4, so 11 - (8 - 4) = 7 are kept, which is "/a/list".
  return Path.left(Path.size() - (Name.size() - Dot)) + Extension;
}

TFormSaveLog::TFormSaveLog(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FormSaveLog"));
  setWindowTitle(WindowText("TFormSaveLog.Caption", "Save Log"));

  FLabelFileFormat =
      NewLabel(this, "Label_FileFormat", WindowText("TFormSaveLog.Label_FileFormat.Caption", "File format:"));
  FFileFormat = new QComboBox(this);
  FFileFormat->setObjectName(QStringLiteral("ComboBox_FileFormat"));
  FLabelFileFormat->setBuddy(FFileFormat);

  FLabelHashType = NewLabel(this, "Label_HashType", WindowText("TFormSaveLog.Label_HashType.Caption", "Hash type:"));
  FHashType = new QComboBox(this);
  FHashType->setObjectName(QStringLiteral("ComboBox_HashType"));
  FLabelHashType->setBuddy(FHashType);

  FUseRelativePath = new QRadioButton(
      WindowText("TFormSaveLog.RadioButton_UseRelativePath.Caption", "Use paths relative to the list's folder"), this);
  FUseRelativePath->setObjectName(QStringLiteral("RadioButton_UseRelativePath"));
  FUseRelativePath->setChecked(true);
  FUseFileNameOnly =
      new QRadioButton(WindowText("TFormSaveLog.RadioButton_UseFileNameOnly.Caption", "Use file names only"), this);
  FUseFileNameOnly->setObjectName(QStringLiteral("RadioButton_UseFileNameOnly"));
  FUseFilePath = new QRadioButton(WindowText("TFormSaveLog.RadioButton_UseFilePath.Caption", "Use file paths"), this);
  FUseFilePath->setObjectName(QStringLiteral("RadioButton_UseFilePath"));
  // The exclusive group keeps one of the three modes checked, which lets NameMode treat "neither
  // of the other two" as relative paths.
  auto* PathMode = new QButtonGroup(this);
  PathMode->addButton(FUseRelativePath);
  PathMode->addButton(FUseFileNameOnly);
  PathMode->addButton(FUseFilePath);

  FLabelTargetPath =
      NewLabel(this, "Label_TargetPath", WindowText("TFormSaveLog.Label_TargetPath.Caption", "Target file path:"));
  FTargetPath = new QLineEdit(this);
  FTargetPath->setObjectName(QStringLiteral("Edit_TargetPath"));
  FLabelTargetPath->setBuddy(FTargetPath);
  FBrowse = new QToolButton(this);
  FBrowse->setObjectName(QStringLiteral("SpeedButton_Browse"));
  FBrowse->setIcon(GetIcon(QStringLiteral("browse")));
  FBrowse->setIconSize(QSize(16, 16));
  FBrowse->setAutoRaise(true);
  // A picture button outside the tab order, next to the field it fills.
  FBrowse->setFocusPolicy(Qt::NoFocus);

  FSave =
      new QPushButton(GetIcon(QStringLiteral("save")), WindowText("TFormSaveLog.BitBtn_Save.Caption", "Save"), this);
  FSave->setObjectName(QStringLiteral("BitBtn_Save"));
  FSave->setDefault(true);
  FCancel = new QPushButton(GetIcon(QStringLiteral("cancel-button")),
                            WindowText("TFormSaveLog.BitBtn_Cancel.Caption", "Cancel"), this);
  FCancel->setObjectName(QStringLiteral("BitBtn_Cancel"));
  // Without this, Cancel would become the default button when focused, and Return would follow it.
  FCancel->setAutoDefault(false);
  // The box only arranges the buttons in the platform's order. Its accepted signal is left
  // unconnected, so a click on Save can leave the dialog open.
  auto* Buttons = new QDialogButtonBox(this);
  Buttons->addButton(FSave, QDialogButtonBox::AcceptRole);
  Buttons->addButton(FCancel, QDialogButtonBox::RejectRole);

  auto* PathRow = new QHBoxLayout;
  PathRow->setSpacing(2);
  PathRow->addWidget(FTargetPath, 1);
  PathRow->addWidget(FBrowse);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(12, 10, 12, 12);
  Layout->setSpacing(3);
  Layout->addWidget(FLabelFileFormat);
  Layout->addWidget(FFileFormat);
  Layout->addSpacing(8);
  Layout->addWidget(FLabelHashType);
  Layout->addWidget(FHashType);
  Layout->addSpacing(10);
  Layout->addWidget(FUseRelativePath);
  Layout->addWidget(FUseFileNameOnly);
  Layout->addWidget(FUseFilePath);
  Layout->addSpacing(10);
  Layout->addWidget(FLabelTargetPath);
  Layout->addLayout(PathRow);
  Layout->addSpacing(14);
  Layout->addWidget(Buttons);

  setTabOrder(FFileFormat, FHashType);
  setTabOrder(FHashType, FUseRelativePath);
  setTabOrder(FUseRelativePath, FUseFileNameOnly);
  setTabOrder(FUseFileNameOnly, FUseFilePath);
  setTabOrder(FUseFilePath, FTargetPath);
  setTabOrder(FTargetPath, FSave);
  setTabOrder(FSave, FCancel);

  // The Save button's click decides the result itself (an empty path is refused).
  QObject::connect(FSave, &QPushButton::clicked, this, [this] { BitBtn_SaveClick(); });
  QObject::connect(FCancel, &QPushButton::clicked, this, [this] { reject(); });
  QObject::connect(FBrowse, &QToolButton::clicked, this, [this] { SpeedButton_BrowseClick(); });
  FBrowse->setToolTip(WindowText("TFormSaveLog.SpeedButton_Browse.Hint", "Choose the target file"));
  FBrowse->setStatusTip(FBrowse->toolTip());

  FillChoices();
  LoadFromSettings();
  // Connected only after the lists are filled and the stored path is loaded: filling moves the
  // current index, and UpdateExtension would otherwise react to that and not to a choice of the
  // user.
  for (QComboBox* Combo : {FFileFormat, FHashType})
    QObject::connect(Combo, &QComboBox::currentIndexChanged, this, [this] { UpdateExtension(); });

  // A fixed dialog frame: wide enough for a useful path, as tall as the controls need.
  const QSize Needed = sizeHint();
  setFixedSize(std::max(380, Needed.width()), Needed.height());
}

// The automatic entry has to be added first, because OfferHashTypes keeps the first entry and
// replaces those behind it.
void TFormSaveLog::FillChoices() {
  const TSettings& S = Settings();
  for (TVerifyFormat F : {vfSFV, vfSUM})
    FFileFormat->addItem(QString::fromStdString(VerifyFormatDescription(F)), static_cast<int>(F));
  SelectByData(*FFileFormat, S.SaveLogVerifyFormat);
  FHashType->addItem(ResStr(shashtypeauto), static_cast<int>(htNone));
  OfferHashTypes(SaveLogHashTypes(ShownHashTypes(S.MoreHashTypes), THashTypes(), S.SaveLogHashType));
  // Selected after the refill, which restores the choice it found, and that was still the
  // automatic entry.
  SelectByData(*FHashType, S.SaveLogHashType);
}

// Replaces the types on offer behind the automatic entry. A chosen type that is still among Types
// stays chosen; otherwise the selection falls back to the first entry.
void TFormSaveLog::OfferHashTypes(THashTypes Types) {
  // Refilled without telling anyone: the chosen entry, and so the path's extension, stay.
  const QSignalBlocker Quiet(FHashType);
  // Read before the entries go, since removing the current one moves the selection.
  const int Chosen = SelectedHashType();
  while (FHashType->count() > 1) FHashType->removeItem(1);
  ForEachHashType([&](THashType T) {
    if (Types.Contains(T)) FHashType->addItem(QString::fromStdString(HashTypeToString(T)), static_cast<int>(T));
  });
  SelectByData(*FHashType, Chosen);
}

// Two flags hold three modes: full paths win if both are set, and neither set means relative
// paths.
void TFormSaveLog::LoadFromSettings() {
  FTargetPath->setText(Settings().SaveLogFileName);
  if (Settings().SaveLogUseFullPath)
    FUseFilePath->setChecked(true);
  else if (Settings().SaveLogNamesOnly)
    FUseFileNameOnly->setChecked(true);
  else
    FUseRelativePath->setChecked(true);
}

// Both flags come from the same radio buttons, so at most one of them is stored as true.
void TFormSaveLog::StoreToSettings() {
  TSettings& S = Settings();
  S.SaveLogFileName = TargetPath();
  S.SaveLogVerifyFormat = SelectedFormat();
  S.SaveLogHashType = SelectedHashType();
  S.SaveLogUseFullPath = UseFilePaths();
  S.SaveLogNamesOnly = NameMode() == lnNamesOnly;
}

TVerifyFormat TFormSaveLog::SelectedFormat() const {
  // A list without a current entry has index -1 and no data to convert.
  if (FFileFormat->currentIndex() < 0) return vfNone;
  return static_cast<TVerifyFormat>(FFileFormat->currentData().toInt());
}

THashType TFormSaveLog::SelectedHashType() const {
  if (FHashType->currentIndex() < 0) return htNone;
  return static_cast<THashType>(FHashType->currentData().toInt());
}

bool TFormSaveLog::UseFilePaths() const { return FUseFilePath->isChecked(); }

TSaveLogNames TFormSaveLog::NameMode() const {
  if (FUseFilePath->isChecked()) return lnFullPaths;
  return FUseFileNameOnly->isChecked() ? lnNamesOnly : lnRelative;
}

// Counts what bare names would lose. For a list in /d and the files /d/a, /e/a, /e/b and /f/a,
// three lie outside the list's folder, and one name collides. Returns one line for each kind of
// problem found, or an empty list.
QStringList TFormSaveLog::NamesOnlyProblems(const QStringList& Paths, const QString& Target) {
  const QString ListFolder = QDir::cleanPath(QFileInfo(Target).absolutePath());
  int Outside = 0, Colliding = 0;
  QHash<QString, int> Seen;
  for (const QString& Path : Paths) {
    const qsizetype Slash = Path.lastIndexOf(QLatin1Char('/'));
    // A path without a slash is taken to lie in the current folder. For a file directly under the
    // root the part before the slash would be empty, so "/" is used.
    const QString Folder =
        Slash < 0 ? QDir::currentPath() : QDir::cleanPath(Slash == 0 ? QStringLiteral("/") : Path.left(Slash));
    if (Folder != ListFolder) ++Outside;
    // Counted only when a name turns up the second time, so a third file of that name does not add
    // to the number.
    if (++Seen[Path.mid(Slash + 1)] == 2) ++Colliding;
  }
  QStringList Lines;
  if (Outside > 0) Lines << FormatText(ResStr(ssavelognamesoutside), {QString::number(Outside)});
  if (Colliding > 0) Lines << FormatText(ResStr(ssavelognamescollide), {QString::number(Colliding)});
  return Lines;
}

QString TFormSaveLog::TargetPath() const { return FTargetPath->text(); }

void TFormSaveLog::UpdateExtension() {
  const QString Path = WithExtension(TargetPath(), SuggestedExtension(SelectedFormat(), SelectedHashType()));
  // Setting the same text again would still move the cursor and discard the field's undo history,
  // so an unchanged path is left alone.
  if (Path != TargetPath()) FTargetPath->setText(Path);
}

// Returns true without asking when nothing exists at the path or when it is exactly the one agreed
// to last. Only one path is remembered, and a refusal leaves the earlier agreement as it was.
bool TFormSaveLog::ConfirmReplace(const QString& Path) {
  const QFileInfo Info(Path);
  if (!Info.exists() || Path == FConfirmedPath) return true;
  // The question of the desktop's own choosers, naming the file.
  const QString Question = FormatText(ResStr(sreplacefilequestion), {Info.fileName()});
  if (MessageDlg(Question, mtConfirmation, mbYes | mbNo, this) != mrYes) return false;
  FConfirmedPath = Path;
  return true;
}

// Each refusal returns before done(), which keeps the dialog open with the entries as they are.
// The extension is completed before the question about replacing, so that it names the file that
// will really be written.
void TFormSaveLog::BitBtn_SaveClick() {
  // The choices are remembered also when the empty path turns the save into a cancel.
  StoreToSettings();
  if (TargetPath().trimmed().isEmpty()) {
    MessageDlg(ResStr(ssavelognoname), mtWarning, mbOK, this);
    FTargetPath->setFocus();
    return;
  }
  // A name without an extension gets that of the format and type, as the chooser's
  // filters and the checkers expect.
  // "SHA256SUMS" and the like are names such lists are published under and stay as they are.
  if (const QString Name = QFileInfo(TargetPath()).fileName(); !Name.isEmpty() && !Name.contains(QLatin1Char('.')) &&
                                                               !Name.endsWith(QLatin1String("SUMS")) &&
                                                               !Name.endsWith(QLatin1String("SUM"))) {
    FTargetPath->setText(TargetPath() + SuggestedExtension(SelectedFormat(), SelectedHashType()));
    // The first call stored the name without its extension.
    StoreToSettings();
  }
  const THashType Type = SelectedHashType();
  // SFV lists conventionally hold CRC32 values, so another explicit type needs the user's consent.
  // The automatic entry passes without a question.
  if (SelectedFormat() == vfSFV && Type != htNone && Type != htCRC32 &&
      MessageDlg(FormatText(ResStr(ssavelogsfvnotcrc), {QString::fromStdString(HashTypeToString(Type))}),
                 mtConfirmation, mbYes | mbNo, this) != mrYes)
    return;
  // Only this mode drops the folders, so only here can files become impossible to find or to tell
  // apart.
  if (NameMode() == lnNamesOnly) {
    if (const QStringList Problems = NamesOnlyProblems(FLogPaths, TargetPath()); !Problems.isEmpty()) {
      if (MessageDlg(Problems.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") + ResStr(ssavelogsaveanyway),
                     mtConfirmation, mbYes | mbNo, this) != mrYes)
        return;
    }
  }
  // Saving over a file replaces it: unless the user agrees, the dialog stays open so that
  // another name can be given.
  if (!ConfirmReplace(TargetPath())) return;
  // The agreement holds for one save: if the dialog is used again, replacing the same file is
  // asked about anew.
  FConfirmedPath.clear();
  done(QDialog::Accepted);
}

void TFormSaveLog::SpeedButton_BrowseClick() {
  TFileChooserRequest Request;
  Request.Kind = TFileChooserRequest::fcSaveFile;
  Request.Title = ResStr(schoosersavelog);
  Request.Filter = ChooserFilter();
  Request.FilterIndex = SelectedFormat() == vfSUM ? SaveLogFilterSum : SaveLogFilterSFV;
  const QFileInfo Current(TargetPath());
  if (!TargetPath().isEmpty()) {
    Request.SuggestedName = Current.fileName();
    // A folder that does not exist is not passed on, and the request's directory keeps its
    // default.
    if (Current.absoluteDir().exists()) Request.Directory = Current.absolutePath();
  }
  const QStringList Chosen = ChooseFiles(this, Request);
  // An empty result leaves the current path in the field.
  if (Chosen.isEmpty()) return;
  // Asked here, where the name was picked; Save does not ask again for the same path.
  if (!ConfirmReplace(Chosen.first())) return;
  // The agreement covers exactly this text. If the user edits it, or Save appends an extension, it
  // is a different path and ConfirmReplace asks again if that file exists.
  FTargetPath->setText(Chosen.first());
}

void TFormSaveLog::showEvent(QShowEvent* Event) {
  // Centred only on the first showing, so a position the user has chosen survives later ones.
  // Spontaneous events come from the window system, for example on restoring a minimized window,
  // and must not move it.
  if (!FPlaced && !Event->spontaneous()) {
    FPlaced = true;
    CenterOnMainWindow(*this);
  }
  QDialog::showEvent(Event);
}
