// Every way in which paths reach the file queue from the main window (drops, the two
// choosers, the file-name line, Rehash and the command line), and the compare modes.
#include "main_window.h"

#include "main_actions.h"

#include "app_windows.h"
#include "chooser_texts.h"
#include "compare_files_dialog.h"
#include "desktop.h"
#include "dialog_hooks.h"
#include "file_panels.h"
#include "folder_search_messages.h"
#include "path_adder.h"
#include "path_codec.h"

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

void FormMain::AddPath(const QString& Path) {
  HideBanners();
  switch (GetPathKind(PathToNativeString(Path))) {
    case PathKind::pkFolder: path_adder_->AddFolder(Path); break;
    case PathKind::pkMissing:
      AddMessage(mkWarning, ResStr(sfilenotfound));
      AddMessageLine(PathForDisplay(Path));
      break;
    default:
      // A file, or something else named directly: the worker says why it cannot read it.
      path_adder_->AddFile(Path);
      break;
  }
}

bool FormMain::AddingPaths() const { return path_adder_ && path_adder_->Busy(); }

void FormMain::FlushAddedPaths() {
  if (path_adder_) path_adder_->Flush();
  UpdateCounts();
}

void FormMain::HideBanners() { file_line_->HideBanners(); }

void FormMain::ProcessCommandLine(const QStringList& Arguments) {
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
  if (VerifyAsked && !VerifyGiven) browseForChecksumFile();
  UpdateCounts();
}

void FormMain::DropPaths(const QStringList& FileNames, Qt::KeyboardModifiers Modifiers) {
  CheckCompareKeys(ShiftHeld() || Modifiers.testFlag(Qt::ShiftModifier),
                   CtrlHeld() || Modifiers.testFlag(Qt::ControlModifier));
  if (!FileNames.isEmpty()) BeginNewWork();
  for (const QString& Name : FileNames) AddPath(Name);
  UpdateCounts();
}

void FormMain::dragEnterEvent(QDragEnterEvent* Event) {
  if (!LocalPaths(Event->mimeData()).isEmpty()) Event->acceptProposedAction();
}

void FormMain::dropEvent(QDropEvent* Event) {
  const QStringList Paths = LocalPaths(Event->mimeData());
  if (Paths.isEmpty()) return;
  Event->acceptProposedAction();
  DropPaths(Paths, Event->modifiers());
}

void FormMain::addFiles() {
  FileChooserRequest Request;
  Request.Kind = FileChooserRequest::fcOpenFiles;
  Request.Title = ResStr(schooseraddfiles);
  Request.Filter = AddFilesFilter();
  const QStringList Files = ChooseFiles(this, Request);
  if (Files.isEmpty()) return;
  BeginNewWork();
  CheckCompareKeys();
  for (const QString& File : Files) AddPath(File);
  UpdateCounts();
}

void FormMain::addFolder() {
  FileChooserRequest Request;
  Request.Kind = FileChooserRequest::fcOpenFolders;
  Request.Title = ResStr(schooseraddfolders);
  const QStringList Folders = ChooseFiles(this, Request);
  if (Folders.isEmpty()) return;
  BeginNewWork();
  for (const QString& Folder : Folders) AddPath(Folder);
  UpdateCounts();
}

void FormMain::ShowFileName(const QString& Path) {
  shown_path_ = Path;
  SetFieldText(file_line_->Line(), PathForDisplay(Path));
}

QString FormMain::FileLinePath() const {
  // Once the user types over the shown name, the line holds the name to use.
  const QString Text = file_line_->Line()->text();
  return !shown_path_.isEmpty() && Text == PathForDisplay(shown_path_) ? shown_path_ : Text;
}

void FormMain::rehashFile() {
  const QString Path = FileLinePath();
  if (Path.trimmed().isEmpty()) {
    addFiles();
    return;
  }
  BeginNewWork();
  CheckCompareKeys();
  if (GetPathKind(PathToNativeString(Path)) == PathKind::pkMissing) ForgetShownFile();
  AddPath(Path);
  UpdateCounts();
}

void FormMain::ForgetShownFile() {
  current_properties_ = FileProperties();
  for (QLineEdit* Edit : file_info_->Edits()) SetFieldText(Edit, QString());
  ForEachHashType([&](HashType T) { SetFieldText(HashRow(T).edit, QString()); });
}

void FormMain::HandleFileLineKey(int Key) {
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Commands().rehash_file->trigger();
  } else if (Key == Qt::Key_Escape) {
    UpdateActions();
    Commands().skip->trigger();  // does nothing while the worker is idle
  }
}

// --- compare modes ------------------------------------------------------------------

void FormMain::CheckCompareKeys() { CheckCompareKeys(ShiftHeld(), CtrlHeld()); }

void FormMain::CheckCompareKeys(bool ShiftDown, bool CtrlDown) { CompareModes().CheckKeys(ShiftDown, CtrlDown); }

void FormMain::SyncCompareActions() {
  const QSignalBlocker BlockNext(Commands().compare_to_next_file);
  const QSignalBlocker BlockTwo(Commands().compare_next_two_files);
  Commands().compare_to_next_file->setChecked(CompareModes().CompareToNext());
  Commands().compare_next_two_files->setChecked(CompareModes().CompareNextTwo());
}

void FormMain::CheckCompareModes(const HashedFile& Record) {
  const ComparisonModes::Result Result =
      controller_->CheckCompareModes(Record, [](const HashedFile& FileA, const HashedFile& FileB) {
        FormCompareFiles* Dialog = AppWindows().CompareFiles;
        return Dialog ? Dialog->CompareFiles(FileA, FileB) : false;
      });
  if (Result.compared && !Result.matched) {
    AddMessage(mkWarning, ResStr(shashesoffilesdontmatch));
    AddMessageLine(PathForDisplay(PathFromNative(Record.file_path)));
    AddMessageLine(PathForDisplay(PathFromNative(Result.previous->file_path)));
  }
}
