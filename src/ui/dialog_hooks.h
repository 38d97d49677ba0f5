// The program's modal flows go through these few routines, so that tests can answer
// them without a person: a hook set by a test replaces the chooser or the modal loop.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

struct FileChooserRequest {
  enum Kind { fcOpenFiles, fcOpenFolders, fcSaveFile } kind = fcOpenFiles;
  QString title;
  QString filter;        // "Description|pattern|Description|pattern..."
  int filter_index = 0;  // the pair preselected
  // The folder the chooser opens in. ChooseFiles fills it, when it is empty, with the
  // folder of the last choice of the same kind in this session.
  QString directory;
  QString suggested_name;  // a save chooser's file name to start with
};

// The chosen paths; empty when the chooser was cancelled. The folder of the first chosen
// path is remembered for the next chooser of the same kind.
QStringList ChooseFiles(QWidget* parent, const FileChooserRequest& request);
using FileChooserHook = std::function<QStringList(const FileChooserRequest&)>;
void SetFileChooserHook(FileChooserHook hook);

// Runs Dialog modally and returns its result (QDialog::Accepted / Rejected). A hook
// set by a test receives the dialog instead, already shown, may fill and click its
// controls, and returns the result.
int ShowModal(QDialog& dialog);
using ModalHook = std::function<int(QDialog&)>;
void SetModalHook(ModalHook hook);

// The folder the next chooser of Kind opens in (empty: the chooser's own default).
QString LastChooserFolder(FileChooserRequest::Kind kind);
void ForgetChooserFolders();

// Converts a chooser filter of the form "Text|*.a;*.b|Text|*.*" to Qt's name filters.
QStringList ChooserFilterToNameFilters(const QString& filter);
