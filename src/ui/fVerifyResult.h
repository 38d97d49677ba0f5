// The result of verifying a checksum file: the match or mismatch picture of the compare
// dialog for the whole check, the closing line, the checksum file's name and the folder
// its names are relative to, and a button
// that opens the log viewer on the files that did not pass.
#pragma once

#include "uResourceStrings.h"
#include "uVerifyRun.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class TPictureBox;

DIGESTOR_RESOURCESTRING(sverifyresultcaption, "fVerifyResult", "Verify Checksum File");
DIGESTOR_RESOURCESTRING(sverifyresultpassed, "fVerifyResult", "Every listed file passed the check.");
DIGESTOR_RESOURCESTRING(sverifyresultnotpassed, "fVerifyResult", "Not every listed file passed the check.");
DIGESTOR_RESOURCESTRING(sverifyresultshowfailed, "fVerifyResult", "&Show Files That Did Not Pass");
DIGESTOR_RESOURCESTRING(sverifyresultclose, "fVerifyResult", "&Close");

void RegisterVerifyResultStrings();

class TFormVerifyResult final : public QDialog {
 public:
  // ShowFailed opens the log viewer showing only the files that did not pass.
  explicit TFormVerifyResult(std::function<void()> ShowFailed, QWidget* Parent = nullptr);

  // Shows the outcome of Run (without the window taking the focus from the main window).
  void ShowResult(const TVerifyRun& Run);
  bool Passed() const { return FPassed; }
  QString SummaryText() const;

 private:
  std::function<void()> FShowFailed;
  bool FPassed = false;
  TPictureBox* FImageGood = nullptr;
  TPictureBox* FImageBad = nullptr;
  QLabel* FVerdict = nullptr;
  QLabel* FSummary = nullptr;
  QLabel* FFileName = nullptr;
  QLabel* FRelativeTo = nullptr;  // the folder the names were found in
  QPushButton* FShowFailedButton = nullptr;
};
