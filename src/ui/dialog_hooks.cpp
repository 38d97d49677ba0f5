/*
 * Runs the file choosers and the modal dialogs, through Qt or through a function installed in its
 * place. ChooseFiles copies the request, fills an empty folder from the one remembered for that
 * kind, lets RunChooser ask the hook or a QFileDialog, and remembers the folder of the first path
 * that comes back. ShowModal picks between its own hook and exec in the same way. The hooks and
 * the folders are function-local statics shared by the whole process, so they last until they are
 * replaced or forgotten.
 */
#include "dialog_hooks.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <array>

namespace {
FileChooserHook& CurrentChooserHook() {
  static FileChooserHook hook;
  return hook;
}
ModalHook& CurrentModalHook() {
  static ModalHook hook;
  return hook;
}
// One slot for each FileChooserRequest::Kind, indexed by the enum's value; a fourth kind needs a
// larger array.
std::array<QString, 3>& LastFolders() {
  static std::array<QString, 3> folders;
  return folders;
}
}  // namespace

QString LastChooserFolder(FileChooserRequest::Kind kind) { return LastFolders()[static_cast<size_t>(kind)]; }

void ForgetChooserFolders() { LastFolders() = {}; }

void SetFileChooserHook(FileChooserHook hook) { CurrentChooserHook() = std::move(hook); }
void SetModalHook(ModalHook hook) { CurrentModalHook() = std::move(hook); }

QStringList ChooserFilterToNameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList result;
  // Parts are read in pairs, and a description left without a pattern is dropped.
  // "Text|*.a;*.b|All|*.*" becomes "Text (*.a *.b)" and "All (*)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // "*.*" means every file here, also those without a dot.
    patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    result << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return result;
}

namespace {

QStringList RunChooser(QWidget* parent, const FileChooserRequest& request) {
  if (CurrentChooserHook()) return CurrentChooserHook()(request);
  QFileDialog dialog(parent, request.title);
  if (!request.directory.isEmpty()) dialog.setDirectory(request.directory);
  if (!request.suggested_name.isEmpty()) dialog.selectFile(request.suggested_name);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setSizeGripEnabled(true);
  switch (request.kind) {
    case FileChooserRequest::fcOpenFiles: dialog.setFileMode(QFileDialog::ExistingFiles); break;
    case FileChooserRequest::fcOpenFolders:
      // Qt's own chooser allows several folders at once; the desktop's may not.
      dialog.setFileMode(QFileDialog::Directory);
      dialog.setOption(QFileDialog::DontUseNativeDialog, true);
      dialog.setOption(QFileDialog::ShowDirsOnly, true);
      break;
    case FileChooserRequest::fcSaveFile:
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      // The caller asks before replacing a file, through the program's message boxes.
      dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
      break;
  }
  if (!request.filter.isEmpty()) {
    const QStringList filters = ChooserFilterToNameFilters(request.filter);
    dialog.setNameFilters(filters);
    // Index 0 needs no call because Qt starts with the first filter; an index past the list is
    // ignored.
    if (request.filter_index > 0 && request.filter_index < filters.size())
      dialog.selectNameFilter(filters[request.filter_index]);
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

}  // namespace

QStringList ChooseFiles(QWidget* parent, const FileChooserRequest& request) {
  FileChooserRequest r = request;
  if (r.directory.isEmpty()) r.directory = LastChooserFolder(r.kind);
  const QStringList chosen = RunChooser(parent, r);
  // A cancelled chooser gives an empty list and leaves the remembered folder as it was.
  if (!chosen.isEmpty()) {
    // The next chooser of the kind opens where the first chosen entry lies, so that it
    // is in view again.
    const QFileInfo first(chosen.first());
    LastFolders()[static_cast<size_t>(r.kind)] = first.absolutePath();
  }
  return chosen;
}

int ShowModal(QDialog& dialog) {
  if (CurrentModalHook()) {
    // The hook takes the place of exec, which would have shown and hidden the dialog itself.
    dialog.show();
    const int result = CurrentModalHook()(dialog);
    dialog.hide();
    return result;
  }
  return dialog.exec();
}
