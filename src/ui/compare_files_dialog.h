// The compare-files dialog: the result of comparing two hashed files digest by digest,
// with both paths, a match or mismatch picture and a short report of the matching and the
// differing digests. The main window's compare modes open it.
#pragma once

#include "hash_list.h"
#include "resource_strings.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class ComparisonMark;

DIGESTOR_RESOURCESTRING(snummatchedhashes, "fCompareFiles", "Result: %d out of %d available hashes matched.");
DIGESTOR_RESOURCESTRING(smatchinghashes, "fCompareFiles", "Matching:");
DIGESTOR_RESOURCESTRING(snotmatchinghashes, "fCompareFiles", "Not matching:");

void RegisterCompareFilesStrings();

struct FileComparison {
  bool result = false;  // at least one common type compared, none differed
  QStringList lines;    // the report
};

// Compares every type present in both lists and builds the report: the result line, then
// the matching types with A's digests, then the differing types with A's and B's digests,
// every digest in the case UpperCase asks for.
FileComparison CompareHashLists(const DigestList& a, const DigestList& b, bool upper_case);

class CompareFilesDialog final : public QDialog {
 public:
  explicit CompareFilesDialog(QWidget* parent = nullptr);

  // Shows the window with the comparison of FileA (the file just hashed) and FileB (the
  // one logged before it); true when they match. Keeps no reference to the records.
  bool CompareFiles(const HashedFile& file_a, const HashedFile& file_b);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowResult(bool match);

  QLabel* label_file_a_ = nullptr;
  QLineEdit* edit_file_a_ = nullptr;
  QLabel* label_file_b_ = nullptr;
  QLineEdit* edit_file_b_ = nullptr;
  ComparisonMark* mark_ = nullptr;
  QLabel* notes_label_ = nullptr;
  QPlainTextEdit* memo_notes_ = nullptr;
  bool placed_ = false;
};
