/*
 * Compares the digests of two files type by type and shows the verdict with a written report.
 * CompareHashLists does the comparing and builds the report as plain lines, without touching a
 * widget. CompareFiles brings the window forward, fills in both paths, and passes the outcome to
 * the mark and the notes field. The letter case of the digests is read from the settings at each
 * call, so a changed setting takes effect with the next comparison.
 */
#include "compare_files_dialog.h"

#include "center_window.h"
#include "compare_dialog.h"
#include "icons.h"
#include "path_codec.h"
#include "settings.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>

void RegisterCompareFilesStrings() {
  RegisterResourceStrings({&snummatchedhashes, &smatchinghashes, &snotmatchinghashes});
}

namespace {
const bool Registered = (RegisterCompareFilesStrings(), true);

// Both lines of a mismatched pair are built here, so their prefixes are equally long and the two
// digests stand one under the other.
QString DigestLine(HashType hash_type, const QString& digest, bool upper_case) {
  return QStringLiteral("* ") + QString::fromStdString(HashTypeToString(hash_type)) + QStringLiteral(": ") +
         QString::fromStdString(FormatDigest(digest.toStdString(), upper_case));
}

}  // namespace

// The verdict is what DigestList::Compare returns, and the two sets it fills make up the report. A
// type in neither set is neither counted nor listed: with three matched types and one mismatched,
// the first line is given 3 and 4. A section without types is left out together with its heading.
FileComparison CompareHashLists(const DigestList& A, const DigestList& B, bool upper_case) {
  HashTypeSet Matched;
  HashTypeSet mismatched;
  FileComparison C;
  C.result = A.Compare(B, Matched, mismatched);
  const int m = CountHashTypes(Matched);
  const int n = CountHashTypes(mismatched);
  C.lines << FormatText(ResStr(snummatchedhashes), {QString::number(m), QString::number(m + n)});
  if (m > 0) {
    C.lines << QString()
            << ResStr(smatchinghashes) + QLatin1Char(' ') + QString::fromStdString(HashTypesToString(Matched));
    ForEachHashType([&](HashType t) {
      // One line per type is enough here, as B's digest was found to match; A's is the one
      // printed.
      if (Matched.Contains(t)) C.lines << DigestLine(t, QString::fromStdString(A.GetDigest(t)), upper_case);
    });
  }
  if (n > 0) {
    C.lines << QString()
            << ResStr(snotmatchinghashes) + QLatin1Char(' ') + QString::fromStdString(HashTypesToString(mismatched));
    ForEachHashType([&](HashType t) {
      // The return leaves the lambda for this type only, and the loop goes on with the next. For a
      // mismatched type A's line comes first and B's second.
      if (!mismatched.Contains(t)) return;
      C.lines << DigestLine(t, QString::fromStdString(A.GetDigest(t)), upper_case)
              << DigestLine(t, QString::fromStdString(B.GetDigest(t)), upper_case);
    });
  }
  return C;
}

// CustomizeWindowHint drops the default title bar hints, so just the title and the close button
// are asked for.
CompareFilesDialog::CompareFilesDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FormCompareFiles"));
  setWindowTitle(WindowText("TFormCompareFiles.Caption", "Compare Files"));
  setSizeGripEnabled(true);

  const auto new_path_field = [this](const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
  };
  label_file_a_ = new QLabel(WindowText("TFormCompareFiles.Label_FileA.Caption", "File A:"), this);
  label_file_a_->setObjectName(QStringLiteral("Label_FileA"));
  edit_file_a_ = new_path_field("Edit_FileA");
  label_file_a_->setBuddy(edit_file_a_);
  label_file_b_ = new QLabel(WindowText("TFormCompareFiles.Label_FileB.Caption", "File B:"), this);
  label_file_b_->setObjectName(QStringLiteral("Label_FileB"));
  edit_file_b_ = new_path_field("Edit_FileB");
  label_file_b_->setBuddy(edit_file_b_);

  mark_ = new ComparisonMark(48, this);

  notes_label_ = new QLabel(WindowText("TFormCompareFiles.Label1.Caption", "Additional information:"), this);
  notes_label_->setObjectName(QStringLiteral("Label_Notes"));
  memo_notes_ = new QPlainTextEdit(this);
  memo_notes_->setObjectName(QStringLiteral("Memo_Notes"));
  memo_notes_->setReadOnly(true);
  // Unwrapped, a long digest stays on one line, and a mismatched pair can be compared column by
  // column.
  memo_notes_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_notes_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Digests line up in a fixed-pitch font.
  memo_notes_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  notes_label_->setBuddy(memo_notes_);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(12, 10, 12, 12);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  grid->addWidget(label_file_a_, 0, 0);
  grid->addWidget(edit_file_a_, 0, 1);
  grid->addWidget(label_file_b_, 1, 0);
  grid->addWidget(edit_file_b_, 1, 1);
  // The result's picture and words in the top right corner.
  grid->addWidget(mark_, 0, 2, 3, 1, Qt::AlignCenter);
  grid->addWidget(notes_label_, 2, 0, 1, 2);
  grid->addWidget(memo_notes_, 3, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(3, 1);
  grid->setColumnMinimumWidth(2, mark_->sizeHint().width() + 4);

  ShowResult(false);
  // The size is at least 481 by 257, and larger where the layout needs it: a layout minimum of 520
  // by 200 gives 520 by 257.
  resize(std::max(481, grid->minimumSize().width()), std::max(257, grid->minimumSize().height()));
  // The window can grow but never become smaller than it was designed.
  setMinimumSize(size());
}

// show() does not wait for the user, so the verdict is returned while the window stays open. Paths
// and digests are copied into the widgets as text and no reference to either file is kept, so the
// caller may change or release them afterwards.
bool CompareFilesDialog::CompareFiles(const HashedFile& file_a, const HashedFile& file_b) {
  if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  memo_notes_->clear();
  edit_file_a_->setText(PathForDisplay(PathFromNative(file_a.file_path)));
  // Shows the start of a path that is longer than its field.
  edit_file_a_->setCursorPosition(0);
  edit_file_b_->setText(PathForDisplay(PathFromNative(file_b.file_path)));
  edit_file_b_->setCursorPosition(0);
  const FileComparison c = CompareHashLists(file_a.hash_list, file_b.hash_list, Settings().UpperCaseHash);
  ShowResult(c.result);
  memo_notes_->setPlainText(c.lines.join(QLatin1Char('\n')));
  return c.result;
}

// The window is centred on its first showing only, so later openings do not move it again. This
// comes before the base class's handler, which would otherwise choose a position itself for a
// dialog that has not been moved yet.
void CompareFilesDialog::showEvent(QShowEvent* event) {
  if (!placed_ && !event->spontaneous()) {
    placed_ = true;
    CenterOnMainWindow(*this);
  }
  QDialog::showEvent(event);
}

void CompareFilesDialog::ShowResult(bool match) { mark_->ShowResult(match); }
