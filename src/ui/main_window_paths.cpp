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

// Null data, or data in which no URL yields a path, gives an empty list; the two drag handlers
// take that as nothing to accept.
QStringList LocalPaths(const QMimeData* data) {
  QStringList paths;
  if (!data) return paths;
  for (const QUrl& url : data->urls())
    if (const QString path = PathFromFileUrl(url); !path.isEmpty()) paths << path;
  return paths;
}

}  // namespace

// Sorts one path by its kind. It neither begins new work nor refreshes the counts: callers do the
// first once before their loop and the second once after it, so that the paths of one drop or
// choice stay together.
void MainWindow::AddPath(const QString& path) {
  HideBanners();
  switch (GetPathKind(PathToNativeString(path))) {
    case PathKind::pkFolder: path_adder_->AddFolder(path); break;
    case PathKind::pkMissing:
      AddMessage(mkWarning, ResStr(sfilenotfound));
      AddMessageLine(PathForDisplay(path));
      break;
    default:
      // A file, or something else named directly: the worker says why it cannot read it.
      path_adder_->AddFile(path);
      break;
  }
}

// May be asked before the adder exists; that counts as not adding.
bool MainWindow::AddingPaths() const { return path_adder_ && path_adder_->Busy(); }

void MainWindow::FlushAddedPaths() {
  if (path_adder_) path_adder_->Flush();
  UpdateCounts();
}

void MainWindow::HideBanners() { file_line_->HideBanners(); }

void MainWindow::ProcessCommandLine(const QStringList& arguments) {
  if (!arguments.isEmpty()) BeginNewWork();
  CheckCompareKeys();
  // The desktop's "Verify with Digestor" runs "digestor --verify FILE...": every argument
  // after "--verify" is a checksum file; without one the chooser asks for it.
  const QString verify = QStringLiteral("--verify");
  bool verifying = false, verify_asked = false, verify_given = false;
  for (const QString& argument : arguments) {
    if (argument == verify) {
      verifying = verify_asked = true;
    } else if (argument.startsWith(verify + QLatin1Char('='))) {
      verify_asked = true;
      // "--verify=" alone is 9 characters, not more than 8 + 1, so it names no file and counts
      // only as asking; the chooser then opens after the loop.
      if (argument.size() > verify.size() + 1) {
        VerifyChecksumFile(argument.mid(verify.size() + 1));
        verify_given = true;
      }
    } else if (verifying) {
      VerifyChecksumFile(argument);
      verify_given = true;
    } else {
      AddPath(argument);
    }
  }
  if (verify_asked && !verify_given) browseForChecksumFile();
  UpdateCounts();
}

void MainWindow::DropPaths(const QStringList& file_names, Qt::KeyboardModifiers modifiers) {
  // A key counts if either the keyboard state or the drop event itself reports it.
  CheckCompareKeys(ShiftHeld() || modifiers.testFlag(Qt::ShiftModifier),
                   CtrlHeld() || modifiers.testFlag(Qt::ControlModifier));
  if (!file_names.isEmpty()) BeginNewWork();
  for (const QString& name : file_names) AddPath(name);
  UpdateCounts();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!LocalPaths(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QStringList paths = LocalPaths(event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  DropPaths(paths, event->modifiers());
}

void MainWindow::addFiles() {
  FileChooserRequest request;
  request.kind = FileChooserRequest::fcOpenFiles;
  request.title = ResStr(schooseraddfiles);
  request.filter = AddFilesFilter();
  const QStringList files = ChooseFiles(this, request);
  // A cancelled chooser returns here, before BeginNewWork, so the work under way is left as it is.
  if (files.isEmpty()) return;
  BeginNewWork();
  // Read only after the chooser has closed: what counts is whether Shift or Ctrl is held then, not
  // when the command was started.
  CheckCompareKeys();
  for (const QString& file : files) AddPath(file);
  UpdateCounts();
}

void MainWindow::addFolder() {
  FileChooserRequest request;
  request.kind = FileChooserRequest::fcOpenFolders;
  request.title = ResStr(schooseraddfolders);
  const QStringList folders = ChooseFiles(this, request);
  if (folders.isEmpty()) return;
  BeginNewWork();
  for (const QString& folder : folders) AddPath(folder);
  UpdateCounts();
}

// Keeps the real path beside the text shown for it, because the display form may differ from the
// path; FileLinePath needs both.
void MainWindow::ShowFileName(const QString& path) {
  shown_path_ = path;
  SetFieldText(file_line_->Line(), PathForDisplay(path));
}

QString MainWindow::FileLinePath() const {
  // Once the user types over the shown name, the line holds the name to use.
  const QString text = file_line_->Line()->text();
  return !shown_path_.isEmpty() && text == PathForDisplay(shown_path_) ? shown_path_ : text;
}

void MainWindow::rehashFile() {
  const QString path = FileLinePath();
  // Trimming serves this test only: a name with spaces at its ends is passed on unchanged.
  if (path.trimmed().isEmpty()) {
    addFiles();
    return;
  }
  BeginNewWork();
  CheckCompareKeys();
  // AddPath only warns about a missing path and queues nothing, so no result would replace the old
  // fields. Without this, the previous file's digests would stand beside the new name.
  if (GetPathKind(PathToNativeString(path)) == PathKind::pkMissing) ForgetShownFile();
  AddPath(path);
  UpdateCounts();
}

// Leaves the file line alone, so that Rehash keeps the name typed there; ClearFileInfo empties
// that line as well.
void MainWindow::ForgetShownFile() {
  current_properties_ = FileProperties();
  for (QLineEdit* edit : file_info_->Edits()) SetFieldText(edit, QString());
  ForEachHashType([&](HashType t) { SetFieldText(HashRow(t).edit, QString()); });
}

void MainWindow::HandleFileLineKey(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    Commands().rehash_file->trigger();
  } else if (key == Qt::Key_Escape) {
    // Triggering a disabled action does nothing, so the enabled states are brought up to date
    // first.
    UpdateActions();
    Commands().skip->trigger();  // does nothing while the worker is idle
  }
}

// --- compare modes ------------------------------------------------------------------

void MainWindow::CheckCompareKeys() { CheckCompareKeys(ShiftHeld(), CtrlHeld()); }

void MainWindow::CheckCompareKeys(bool shift_down, bool ctrl_down) { CompareModes().CheckKeys(shift_down, ctrl_down); }

// Shows the current modes on the two actions. With signals blocked, setChecked does not emit
// toggled, which would look like the user switching a mode.
void MainWindow::SyncCompareActions() {
  const QSignalBlocker block_next(Commands().compare_to_next_file);
  const QSignalBlocker block_two(Commands().compare_next_two_files);
  Commands().compare_to_next_file->setChecked(CompareModes().CompareToNext());
  Commands().compare_next_two_files->setChecked(CompareModes().CompareNextTwo());
}

void MainWindow::CheckCompareModes(const HashedFile& record) {
  const ComparisonModes::Result result =
      controller_->CheckCompareModes(record, [](const HashedFile& file_a, const HashedFile& file_b) {
        // Without a compare window the answer is false, the same as for files that differ.
        CompareFilesDialog* dialog = AppWindows().compare_files;
        return dialog ? dialog->CompareFiles(file_a, file_b) : false;
      });
  // The previous record is read only once a comparison has taken place.
  if (result.compared && !result.matched) {
    AddMessage(mkWarning, ResStr(shashesoffilesdontmatch));
    AddMessageLine(PathForDisplay(PathFromNative(record.file_path)));
    AddMessageLine(PathForDisplay(PathFromNative(result.previous->file_path)));
  }
}
