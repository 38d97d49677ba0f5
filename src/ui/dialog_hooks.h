// The program's modal flows go through these few routines, so that tests can answer
// them without a person: a hook set by a test replaces the chooser or the modal loop.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

struct FileChooserRequest {
  enum TKind { fcOpenFiles, fcOpenFolders, fcSaveFile } Kind = fcOpenFiles;
  QString Title;
  QString Filter;       // "Description|pattern|Description|pattern..."
  int FilterIndex = 0;  // the pair preselected
  // The folder the chooser opens in. ChooseFiles fills it, when it is empty, with the
  // folder of the last choice of the same kind in this session.
  QString Directory;
  QString SuggestedName;  // a save chooser's file name to start with
};

// The chosen paths; empty when the chooser was cancelled. The folder of the first chosen
// path is remembered for the next chooser of the same kind.
QStringList ChooseFiles(QWidget* Parent, const FileChooserRequest& Request);
using FileChooserHook = std::function<QStringList(const FileChooserRequest&)>;
void SetFileChooserHook(FileChooserHook Hook);

// Runs Dialog modally and returns its result (QDialog::Accepted / Rejected). A hook
// set by a test receives the dialog instead, already shown, may fill and click its
// controls, and returns the result.
int ShowModal(QDialog& Dialog);
using ModalHook = std::function<int(QDialog&)>;
void SetModalHook(ModalHook Hook);

// The folder the next chooser of Kind opens in (empty: the chooser's own default).
QString LastChooserFolder(FileChooserRequest::TKind Kind);
void ForgetChooserFolders();

// Converts a chooser filter of the form "Text|*.a;*.b|Text|*.*" to Qt's name filters.
QStringList ChooserFilterToNameFilters(const QString& Filter);
