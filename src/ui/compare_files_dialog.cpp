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

QString DigestLine(HashType HashType, const QString& Digest, bool UpperCase) {
  return QStringLiteral("* ") + QString::fromStdString(HashTypeToString(HashType)) + QStringLiteral(": ") +
         QString::fromStdString(FormatDigest(Digest.toStdString(), UpperCase));
}

}  // namespace

FileComparison CompareHashLists(const DigestList& A, const DigestList& B, bool UpperCase) {
  HashTypeSet Matched;
  HashTypeSet Mismatched;
  FileComparison C;
  C.Result = A.Compare(B, Matched, Mismatched);
  const int M = CountHashTypes(Matched);
  const int N = CountHashTypes(Mismatched);
  C.Lines << FormatText(ResStr(snummatchedhashes), {QString::number(M), QString::number(M + N)});
  if (M > 0) {
    C.Lines << QString()
            << ResStr(smatchinghashes) + QLatin1Char(' ') + QString::fromStdString(HashTypesToString(Matched));
    ForEachHashType([&](HashType T) {
      if (Matched.Contains(T)) C.Lines << DigestLine(T, QString::fromStdString(A.GetDigest(T)), UpperCase);
    });
  }
  if (N > 0) {
    C.Lines << QString()
            << ResStr(snotmatchinghashes) + QLatin1Char(' ') + QString::fromStdString(HashTypesToString(Mismatched));
    ForEachHashType([&](HashType T) {
      if (!Mismatched.Contains(T)) return;
      C.Lines << DigestLine(T, QString::fromStdString(A.GetDigest(T)), UpperCase)
              << DigestLine(T, QString::fromStdString(B.GetDigest(T)), UpperCase);
    });
  }
  return C;
}

FormCompareFiles::FormCompareFiles(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FormCompareFiles"));
  setWindowTitle(WindowText("TFormCompareFiles.Caption", "Compare Files"));
  setSizeGripEnabled(true);

  const auto NewPathField = [this](const char* Name) {
    auto* Edit = new QLineEdit(this);
    Edit->setObjectName(QString::fromLatin1(Name));
    Edit->setReadOnly(true);
    return Edit;
  };
  label_file_a_ = new QLabel(WindowText("TFormCompareFiles.Label_FileA.Caption", "File A:"), this);
  label_file_a_->setObjectName(QStringLiteral("Label_FileA"));
  edit_file_a_ = NewPathField("Edit_FileA");
  label_file_a_->setBuddy(edit_file_a_);
  label_file_b_ = new QLabel(WindowText("TFormCompareFiles.Label_FileB.Caption", "File B:"), this);
  label_file_b_->setObjectName(QStringLiteral("Label_FileB"));
  edit_file_b_ = NewPathField("Edit_FileB");
  label_file_b_->setBuddy(edit_file_b_);

  mark_ = new ComparisonMark(48, this);

  notes_label_ = new QLabel(WindowText("TFormCompareFiles.Label1.Caption", "Additional information:"), this);
  notes_label_->setObjectName(QStringLiteral("Label_Notes"));
  memo_notes_ = new QPlainTextEdit(this);
  memo_notes_->setObjectName(QStringLiteral("Memo_Notes"));
  memo_notes_->setReadOnly(true);
  memo_notes_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_notes_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Digests line up in a fixed-pitch font.
  memo_notes_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  notes_label_->setBuddy(memo_notes_);

  auto* Grid = new QGridLayout(this);
  Grid->setContentsMargins(12, 10, 12, 12);
  Grid->setHorizontalSpacing(8);
  Grid->setVerticalSpacing(6);
  Grid->addWidget(label_file_a_, 0, 0);
  Grid->addWidget(edit_file_a_, 0, 1);
  Grid->addWidget(label_file_b_, 1, 0);
  Grid->addWidget(edit_file_b_, 1, 1);
  // The result's picture and words in the top right corner.
  Grid->addWidget(mark_, 0, 2, 3, 1, Qt::AlignCenter);
  Grid->addWidget(notes_label_, 2, 0, 1, 2);
  Grid->addWidget(memo_notes_, 3, 0, 1, 3);
  Grid->setColumnStretch(1, 1);
  Grid->setRowStretch(3, 1);
  Grid->setColumnMinimumWidth(2, mark_->sizeHint().width() + 4);

  ShowResult(false);
  resize(std::max(481, Grid->minimumSize().width()), std::max(257, Grid->minimumSize().height()));
  // The window can grow but never become smaller than it was designed.
  setMinimumSize(size());
}

bool FormCompareFiles::CompareFiles(const HashedFile& FileA, const HashedFile& FileB) {
  if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  memo_notes_->clear();
  edit_file_a_->setText(PathForDisplay(PathFromNative(FileA.file_path)));
  edit_file_a_->setCursorPosition(0);
  edit_file_b_->setText(PathForDisplay(PathFromNative(FileB.file_path)));
  edit_file_b_->setCursorPosition(0);
  const FileComparison C = CompareHashLists(FileA.hash_list, FileB.hash_list, Settings().UpperCaseHash);
  ShowResult(C.Result);
  memo_notes_->setPlainText(C.Lines.join(QLatin1Char('\n')));
  return C.Result;
}

void FormCompareFiles::showEvent(QShowEvent* Event) {
  if (!placed_ && !Event->spontaneous()) {
    placed_ = true;
    CenterOnMainWindow(*this);
  }
  QDialog::showEvent(Event);
}

void FormCompareFiles::ShowResult(bool Match) { mark_->ShowResult(Match); }
