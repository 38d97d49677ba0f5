// Every way in which paths reach the file queue from the main window (drops, the two
// choosers, the file-name line, Rehash and the command line), and the compare modes.
#include "fMain.h"

#include "fCompareFiles.h"
#include "uAppWindows.h"
#include "uChooserTexts.h"
#include "uDesktop.h"
#include "uDialogHooks.h"
#include "uFolderSearch.h"
#include "uPathAdder.h"
#include "uPathCodec.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QUrl>

namespace {

// The key state of the event being handled, or the keyboard's own when that says nothing
// (at start-up no input event has been seen yet).
bool ShiftHeld() { return IsShiftDown() || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); }
bool CtrlHeld() { return IsCtrlDown() || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); }

QStringList LocalPaths(const QMimeData* Data) {
  QStringList Paths;
  if (!Data) return Paths;
  for (const QUrl& Url : Data->urls())
    if (const QString Path = PathFromFileUrl(Url); !Path.isEmpty()) Paths << Path;
  return Paths;
}

}  // namespace

void TFormMain::AddPath(const QString& Path) {
  HideBanners();
  switch (GetPathKind(PathToNativeString(Path))) {
    case TPathKind::pkFolder: FPathAdder->AddFolder(Path); break;
    case TPathKind::pkMissing:
      AddMessage(mkWarning, ResStr(sfilenotfound));
      AddMessageLine(PathForDisplay(Path));
      break;
    default:
      // A file, or something else named directly: the worker says why it cannot read it.
      FPathAdder->AddFile(Path);
      break;
  }
}

bool TFormMain::AddingPaths() const { return FPathAdder && FPathAdder->Busy(); }

void TFormMain::FlushAddedPaths() {
  if (FPathAdder) FPathAdder->Flush();
  UpdateCounts();
}

void TFormMain::HideBanners() {
  // The file-name line takes the banners' place; the band keeps its height, so the
  // compact height of the window does not change.
  if (FFileBand->currentIndex() == 0) FFileBand->setCurrentIndex(1);
}

void TFormMain::ProcessCommandLine(const QStringList& Arguments) {
  if (!Arguments.isEmpty()) BeginNewWork();
  CheckCompareKeys();
  // The desktop's "Verify with Digestor" runs "digestor --verify FILE...": every argument
  // after "--verify" is a checksum file; without one the chooser asks for it.
  const QString Verify = QStringLiteral("--verify");
  bool Verifying = false, VerifyAsked = false, VerifyGiven = false;
  for (const QString& Argument : Arguments) {
    if (Argument == Verify) {
      Verifying = VerifyAsked = true;
    } else if (Argument.startsWith(Verify + QLatin1Char('='))) {
      VerifyAsked = true;
      if (Argument.size() > Verify.size() + 1) {
        VerifyChecksumFile(Argument.mid(Verify.size() + 1));
        VerifyGiven = true;
      }
    } else if (Verifying) {
      VerifyChecksumFile(Argument);
      VerifyGiven = true;
    } else {
      AddPath(Argument);
    }
  }
  if (VerifyAsked && !VerifyGiven) ActionVerifyChecksumFileExecute();
  UpdateCounts();
}

void TFormMain::FormDropFiles(const QStringList& FileNames, Qt::KeyboardModifiers Modifiers) {
  CheckCompareKeys(ShiftHeld() || Modifiers.testFlag(Qt::ShiftModifier),
                   CtrlHeld() || Modifiers.testFlag(Qt::ControlModifier));
  if (!FileNames.isEmpty()) BeginNewWork();
  for (const QString& Name : FileNames) AddPath(Name);
  UpdateCounts();
}

void TFormMain::dragEnterEvent(QDragEnterEvent* Event) {
  if (!LocalPaths(Event->mimeData()).isEmpty()) Event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent* Event) {
  const QStringList Paths = LocalPaths(Event->mimeData());
  if (Paths.isEmpty()) return;
  Event->acceptProposedAction();
  FormDropFiles(Paths, Event->modifiers());
}

void TFormMain::ActionAddFilesExecute() {
  TFileChooserRequest Request;
  Request.Kind = TFileChooserRequest::fcOpenFiles;
  Request.Title = ResStr(schooseraddfiles);
  Request.Filter = AddFilesFilter();
  const QStringList Files = ChooseFiles(this, Request);
  if (Files.isEmpty()) return;
  BeginNewWork();
  CheckCompareKeys();
  for (const QString& File : Files) AddPath(File);
  UpdateCounts();
}

void TFormMain::ActionAddFolderExecute() {
  TFileChooserRequest Request;
  Request.Kind = TFileChooserRequest::fcOpenFolders;
  Request.Title = ResStr(schooseraddfolders);
  const QStringList Folders = ChooseFiles(this, Request);
  if (Folders.isEmpty()) return;
  BeginNewWork();
  for (const QString& Folder : Folders) AddPath(Folder);
  UpdateCounts();
}

void TFormMain::ShowFileName(const QString& Path) {
  FShownPath = Path;
  SetFieldText(FEditFile, PathForDisplay(Path));
}

QString TFormMain::FileLinePath() const {
  // Once the user types over the shown name, the line holds the name to use.
  const QString Text = FEditFile->text();
  return !FShownPath.isEmpty() && Text == PathForDisplay(FShownPath) ? FShownPath : Text;
}

void TFormMain::ActionRehashFileExecute() {
  const QString Path = FileLinePath();
  if (Path.trimmed().isEmpty()) {
    ActionAddFilesExecute();
    return;
  }
  BeginNewWork();
  CheckCompareKeys();
  if (GetPathKind(PathToNativeString(Path)) == TPathKind::pkMissing) ForgetShownFile();
  AddPath(Path);
  UpdateCounts();
}

void TFormMain::ForgetShownFile() {
  FCurrentProperties = TFileProperties();
  for (QLineEdit* Edit : {FEditFileSize, FEditAttributes, FEditFileTimeCreated, FEditFileTimeModified})
    SetFieldText(Edit, QString());
  ForEachHashType([&](THashType T) { SetFieldText(FHashRows[T].Edit, QString()); });
}

void TFormMain::EditFileKeyPress(int Key) {
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    FActions.RehashFile->trigger();
  } else if (Key == Qt::Key_Escape) {
    UpdateActions();
    FActions.Skip->trigger();  // does nothing while the worker is idle
  }
}

// --- compare modes ------------------------------------------------------------------

void TFormMain::CheckCompareKeys() { CheckCompareKeys(ShiftHeld(), CtrlHeld()); }

void TFormMain::CheckCompareKeys(bool ShiftDown, bool CtrlDown) { CompareModes().CheckKeys(ShiftDown, CtrlDown); }

void TFormMain::SyncCompareActions() {
  const QSignalBlocker BlockNext(FActions.CompareToNextFile);
  const QSignalBlocker BlockTwo(FActions.CompareNextTwoFiles);
  FActions.CompareToNextFile->setChecked(CompareModes().CompareToNext());
  FActions.CompareNextTwoFiles->setChecked(CompareModes().CompareNextTwo());
}

void TFormMain::CheckCompareModes(const THashFile& Record) {
  const TCompareModes::TResult Result =
      FController->CheckCompareModes(Record, [](const THashFile& FileA, const THashFile& FileB) {
        TFormCompareFiles* Dialog = AppWindows().CompareFiles;
        return Dialog ? Dialog->CompareFiles(FileA, FileB) : false;
      });
  if (Result.Compared && !Result.Matched) {
    AddMessage(mkWarning, ResStr(shashesoffilesdontmatch));
    AddMessageLine(PathForDisplay(PathFromNative(Record.FilePath)));
    AddMessageLine(PathForDisplay(PathFromNative(Result.Previous->FilePath)));
  }
}
