// The program's modal flows go through these few routines, so that tests can answer
// them without a person: a hook set by a test replaces the chooser or the modal loop.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

struct TFileChooserRequest {
  enum TKind { fcOpenFiles, fcOpenFolders, fcSaveFile } Kind = fcOpenFiles;
  QString Title;
  QString Filter;  // "Description|pattern|Description|pattern..."
};

// The chosen paths; empty when the chooser was cancelled.
QStringList ChooseFiles(QWidget* Parent, const TFileChooserRequest& Request);
using TFileChooserHook = std::function<QStringList(const TFileChooserRequest&)>;
void SetFileChooserHook(TFileChooserHook Hook);

// Runs Dialog modally and returns its result (QDialog::Accepted / Rejected). A hook
// set by a test receives the dialog instead, already shown, may fill and click its
// controls, and returns the result.
int ShowModal(QDialog& Dialog);
using TModalHook = std::function<int(QDialog&)>;
void SetModalHook(TModalHook Hook);

// Converts a chooser filter of the form "Text|*.a;*.b|Text|*.*" to Qt's name filters.
QStringList ChooserFilterToNameFilters(const QString& Filter);
