#include "dialog_hooks.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <array>

namespace {
FileChooserHook& CurrentChooserHook() {
  static FileChooserHook Hook;
  return Hook;
}
ModalHook& CurrentModalHook() {
  static ModalHook Hook;
  return Hook;
}
std::array<QString, 3>& LastFolders() {
  static std::array<QString, 3> Folders;
  return Folders;
}
}  // namespace

QString LastChooserFolder(FileChooserRequest::TKind Kind) { return LastFolders()[static_cast<size_t>(Kind)]; }

void ForgetChooserFolders() { LastFolders() = {}; }

void SetFileChooserHook(FileChooserHook Hook) { CurrentChooserHook() = std::move(Hook); }
void SetModalHook(ModalHook Hook) { CurrentModalHook() = std::move(Hook); }

QStringList ChooserFilterToNameFilters(const QString& Filter) {
  const QStringList Parts = Filter.split(QLatin1Char('|'));
  QStringList Result;
  for (qsizetype I = 0; I + 1 < Parts.size(); I += 2) {
    QString Patterns = Parts[I + 1];
    Patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // "*.*" means every file here, also those without a dot.
    Patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    Result << Parts[I] + QStringLiteral(" (") + Patterns + QLatin1Char(')');
  }
  return Result;
}

namespace {

QStringList RunChooser(QWidget* Parent, const FileChooserRequest& Request) {
  if (CurrentChooserHook()) return CurrentChooserHook()(Request);
  QFileDialog Dialog(Parent, Request.Title);
  if (!Request.Directory.isEmpty()) Dialog.setDirectory(Request.Directory);
  if (!Request.SuggestedName.isEmpty()) Dialog.selectFile(Request.SuggestedName);
  Dialog.setViewMode(QFileDialog::Detail);
  Dialog.setSizeGripEnabled(true);
  switch (Request.Kind) {
    case FileChooserRequest::fcOpenFiles: Dialog.setFileMode(QFileDialog::ExistingFiles); break;
    case FileChooserRequest::fcOpenFolders:
      // Qt's own chooser allows several folders at once; the desktop's may not.
      Dialog.setFileMode(QFileDialog::Directory);
      Dialog.setOption(QFileDialog::DontUseNativeDialog, true);
      Dialog.setOption(QFileDialog::ShowDirsOnly, true);
      break;
    case FileChooserRequest::fcSaveFile:
      Dialog.setAcceptMode(QFileDialog::AcceptSave);
      Dialog.setFileMode(QFileDialog::AnyFile);
      // The caller asks before replacing a file, through the program's message boxes.
      Dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
      break;
  }
  if (!Request.Filter.isEmpty()) {
    const QStringList Filters = ChooserFilterToNameFilters(Request.Filter);
    Dialog.setNameFilters(Filters);
    if (Request.FilterIndex > 0 && Request.FilterIndex < Filters.size())
      Dialog.selectNameFilter(Filters[Request.FilterIndex]);
  }
  if (Dialog.exec() != QDialog::Accepted) return {};
  return Dialog.selectedFiles();
}

}  // namespace

QStringList ChooseFiles(QWidget* Parent, const FileChooserRequest& Request) {
  FileChooserRequest R = Request;
  if (R.Directory.isEmpty()) R.Directory = LastChooserFolder(R.Kind);
  const QStringList Chosen = RunChooser(Parent, R);
  if (!Chosen.isEmpty()) {
    // The next chooser of the kind opens where the first chosen entry lies, so that it
    // is in view again.
    const QFileInfo First(Chosen.first());
    LastFolders()[static_cast<size_t>(R.Kind)] = First.absolutePath();
  }
  return Chosen;
}

int ShowModal(QDialog& Dialog) {
  if (CurrentModalHook()) {
    Dialog.show();
    const int Result = CurrentModalHook()(Dialog);
    Dialog.hide();
    return Result;
  }
  return Dialog.exec();
}
