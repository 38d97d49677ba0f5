/*
 * Runs file choosers and modal dialogs, or hands the request to a hook when one is set. An empty
 * hook means the real Qt dialog, so setting an empty function restores normal behaviour.
 */
#include "uDialogHooks.h"

#include <QDialog>
#include <QFileDialog>

namespace {
// A function-local static is built on first use, so a hook can be set even during another file's
// static initialisation.
TFileChooserHook& ChooserHook() {
  static TFileChooserHook Hook;
  return Hook;
}
TModalHook& ModalHook() {
  static TModalHook Hook;
  return Hook;
}
}  // namespace

void SetFileChooserHook(TFileChooserHook Hook) { ChooserHook() = std::move(Hook); }
void SetModalHook(TModalHook Hook) { ModalHook() = std::move(Hook); }

QStringList ChooserFilterToNameFilters(const QString& Filter) {
  const QStringList Parts = Filter.split(QLatin1Char('|'));
  QStringList Result;
  // Parts go in pairs, and a last name without patterns is dropped. "Text|*.a;*.b" becomes "Text
  // (*.a *.b)", since Qt separates patterns by spaces.
  for (qsizetype I = 0; I + 1 < Parts.size(); I += 2) {
    QString Patterns = Parts[I + 1];
    Patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // "*.*" means every file here, also those without a dot.
    Patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    Result << Parts[I] + QStringLiteral(" (") + Patterns + QLatin1Char(')');
  }
  return Result;
}

QStringList ChooseFiles(QWidget* Parent, const TFileChooserRequest& Request) {
  if (ChooserHook()) return ChooserHook()(Request);
  QFileDialog Dialog(Parent, Request.Title);
  Dialog.setViewMode(QFileDialog::Detail);
  Dialog.setSizeGripEnabled(true);
  switch (Request.Kind) {
    case TFileChooserRequest::fcOpenFiles:
      Dialog.setFileMode(QFileDialog::ExistingFiles);
      break;
    case TFileChooserRequest::fcOpenFolders:
      // Qt's own chooser allows several folders at once; the desktop's may not.
      Dialog.setFileMode(QFileDialog::Directory);
      Dialog.setOption(QFileDialog::DontUseNativeDialog, true);
      Dialog.setOption(QFileDialog::ShowDirsOnly, true);
      break;
    case TFileChooserRequest::fcSaveFile:
      Dialog.setAcceptMode(QFileDialog::AcceptSave);
      Dialog.setFileMode(QFileDialog::AnyFile);
      // The chooser returns an existing file's path without asking, so any question about
      // overwriting is left to the caller.
      Dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
      break;
  }
  if (!Request.Filter.isEmpty()) Dialog.setNameFilters(ChooserFilterToNameFilters(Request.Filter));
  if (Dialog.exec() != QDialog::Accepted) return {};
  return Dialog.selectedFiles();
}

int ShowModal(QDialog& Dialog) {
  if (ModalHook()) {
    // The hook gets a visible dialog because isVisible() and the layout depend on it; no modal
    // loop runs here.
    Dialog.show();
    const int Result = ModalHook()(Dialog);
    Dialog.hide();
    return Result;
  }
  return Dialog.exec();
}
