// The result of verifying a checksum file: the match or mismatch picture of the compare
// dialog for the whole check, the verdict in words with its symbol, the closing line
// with the counts, the checksum file's name and the folder
// its names are relative to, and a button
// that opens the log viewer on the files that did not pass.
#pragma once

#include "resource_strings.h"
#include "verify_run.h"

#include <QDialog>

class QLabel;
class QPushButton;
class PictureBox;

DIGESTOR_RESOURCESTRING(sverifyresultcaption, "fVerifyResult", "Verify Checksum File");
DIGESTOR_RESOURCESTRING(sverifyresultpassed, "fVerifyResult", "Every listed file passed the check.");
DIGESTOR_RESOURCESTRING(sverifyresultnotpassed, "fVerifyResult", "Not every listed file passed the check.");
DIGESTOR_RESOURCESTRING(sverifyresultshowfailed, "fVerifyResult", "&Show Files That Did Not Pass");
DIGESTOR_RESOURCESTRING(sverifyresultclose, "fVerifyResult", "&Close");

void RegisterVerifyResultStrings();

class VerifyResultDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit VerifyResultDialog(QWidget* parent = nullptr);

  // Shows the outcome of Run (without the window taking the focus from the main window).
  void ShowResult(const VerifyRun& run);
  bool Passed() const { return passed_; }
  QString SummaryText() const;
  // The verdict line as shown, with its symbol ("\u2717 Not every listed file passed the
  // check."). The window's accessible description is the verdict and the counts.
  QString VerdictLine() const;

 signals:
  // Show Files That Did Not Pass was pressed: the log viewer is to show only those.
  void showFailedRequested();

 private:
  bool passed_ = false;
  PictureBox* image_good_ = nullptr;
  PictureBox* image_bad_ = nullptr;
  QLabel* verdict_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* file_name_ = nullptr;
  QLabel* relative_to_ = nullptr;  // the folder the names were found in
  QPushButton* show_failed_button_ = nullptr;
};
