/*
 * Shows how the digests of two hashed files compare. CompareFiles brings the window up, fills in
 * both paths, lets CompareHashLists build the verdict and the report from the two digest lists,
 * and then sets the picture and the notes from that one result. CompareHashLists does not touch
 * the window, so the report can be built without it. The window is reused: each call replaces the
 * paths, the picture and the notes of the call before.
 */
#include "fCompareFiles.h"

#include "fCompare.h"
#include "uCenterWindow.h"
#include "uIcons.h"
#include "uPathCodec.h"
#include "uSettings.h"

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

// Makes one bulleted report line from the type's name and the digest, with FormatDigest applying
// the letter case.
QString DigestLine(THashType HashType, const QString& Digest, bool UpperCase) {
  return QStringLiteral("* ") + QString::fromStdString(HashTypeToString(HashType)) + QStringLiteral(": ") +
         QString::fromStdString(FormatDigest(Digest.toStdString(), UpperCase));
}

}  // namespace

TFileComparison CompareHashLists(const THashList& A, const THashList& B, bool UpperCase) {
  THashTypes Matched;
  THashTypes Mismatched;
  TFileComparison C;
  // Compare sorts the types into the two sets as well as giving the verdict; the rest of the
  // function only reads them.
  C.Result = A.Compare(B, Matched, Mismatched);
  const int M = CountHashTypes(Matched);
  const int N = CountHashTypes(Mismatched);
  // The total is the sum of both sets: with 3 types matching and 1 differing, the line reads
  // "Result: 3 out of 4 available hashes matched."
  C.Lines << FormatText(ResStr(snummatchedhashes), {QString::number(M), QString::number(M + N)});
  if (M > 0) {
    // The empty string becomes a blank line before the section once the lines are joined. A
    // section without types is left out, heading included.
    C.Lines << QString()
            << ResStr(smatchinghashes) + QLatin1Char(' ') + QString::fromStdString(HashTypesToString(Matched));
    ForEachHashType([&](THashType T) {
      if (Matched.Contains(T)) C.Lines << DigestLine(T, QString::fromStdString(A.GetDigest(T)), UpperCase);
    });
  }
  if (N > 0) {
    C.Lines << QString()
            << ResStr(snotmatchinghashes) + QLatin1Char(' ') + QString::fromStdString(HashTypesToString(Mismatched));
    ForEachHashType([&](THashType T) {
      // Leaves only the lambda; the loop goes on with the next type.
      if (!Mismatched.Contains(T)) return;
      // Both lines carry the same type name, so their order alone tells the files apart: A's
      // digest first, B's below it.
      C.Lines << DigestLine(T, QString::fromStdString(A.GetDigest(T)), UpperCase)
              << DigestLine(T, QString::fromStdString(B.GetDigest(T)), UpperCase);
    });
  }
  return C;
}

// CustomizeWindowHint switches off the default title bar buttons, and the hints after it bring
// back just the title and the close button.
TFormCompareFiles::TFormCompareFiles(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FormCompareFiles"));
  setWindowTitle(WindowText("TFormCompareFiles.Caption", "Compare Files"));
  setSizeGripEnabled(true);

  // Read-only rather than disabled, so that a path can still be selected and copied.
  const auto NewPathField = [this](const char* Name) {
    auto* Edit = new QLineEdit(this);
    Edit->setObjectName(QString::fromLatin1(Name));
    Edit->setReadOnly(true);
    return Edit;
  };
  FLabelFileA = new QLabel(WindowText("TFormCompareFiles.Label_FileA.Caption", "File A:"), this);
  FLabelFileA->setObjectName(QStringLiteral("Label_FileA"));
  FEditFileA = NewPathField("Edit_FileA");
  FLabelFileA->setBuddy(FEditFileA);
  FLabelFileB = new QLabel(WindowText("TFormCompareFiles.Label_FileB.Caption", "File B:"), this);
  FLabelFileB->setObjectName(QStringLiteral("Label_FileB"));
  FEditFileB = NewPathField("Edit_FileB");
  FLabelFileB->setBuddy(FEditFileB);

  FImageGood = new TPictureBox(GetIcon(QStringLiteral("match")), 48, this);
  FImageGood->setObjectName(QStringLiteral("Image_Good"));
  FImageBad = new TPictureBox(GetIcon(QStringLiteral("mismatch")), 48, this);
  FImageBad->setObjectName(QStringLiteral("Image_Bad"));

  FLabel1 = new QLabel(WindowText("TFormCompareFiles.Label1.Caption", "Additional information:"), this);
  FLabel1->setObjectName(QStringLiteral("Label1"));
  FMemoNotes = new QPlainTextEdit(this);
  FMemoNotes->setObjectName(QStringLiteral("Memo_Notes"));
  FMemoNotes->setReadOnly(true);
  // Without wrapping, each digest stays on one line and A's can be read directly above B's; long
  // ones scroll sideways.
  FMemoNotes->setLineWrapMode(QPlainTextEdit::NoWrap);
  FMemoNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Digests line up in a fixed-pitch font.
  FMemoNotes->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  FLabel1->setBuddy(FMemoNotes);

  auto* Grid = new QGridLayout(this);
  Grid->setContentsMargins(12, 10, 12, 12);
  Grid->setHorizontalSpacing(8);
  Grid->setVerticalSpacing(6);
  Grid->addWidget(FLabelFileA, 0, 0);
  Grid->addWidget(FEditFileA, 0, 1);
  Grid->addWidget(FLabelFileB, 1, 0);
  Grid->addWidget(FEditFileB, 1, 1);
  // Both pictures share the top right corner; exactly one of them is shown.
  Grid->addWidget(FImageGood, 0, 2, 2, 1, Qt::AlignCenter);
  Grid->addWidget(FImageBad, 0, 2, 2, 1, Qt::AlignCenter);
  Grid->addWidget(FLabel1, 2, 0, 1, 3);
  Grid->addWidget(FMemoNotes, 3, 0, 1, 3);
  Grid->setColumnStretch(1, 1);
  Grid->setRowStretch(3, 1);
  // Keeps room for the 48 pixel pictures and 4 more; a change of the picture size above has to be
  // made here too.
  Grid->setColumnMinimumWidth(2, 48 + 4);

  // Until the first comparison the form stands at mismatch, with the other picture hidden.
  ShowResult(false);
  // The window opens at 481 by 257, or larger where the layout's own minimum asks for it, as it
  // may with longer translated captions.
  resize(std::max(481, Grid->minimumSize().width()), std::max(257, Grid->minimumSize().height()));
  // The window can grow but never become smaller than it was designed.
  setMinimumSize(size());
}

// Showing comes first, so a window that is hidden, minimised or behind others is in view before it
// is filled. The return value is the same verdict that chose the picture.
bool TFormCompareFiles::CompareFiles(const THashFile& FileA, const THashFile& FileB) {
  if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  // Removes the report of the previous pair before the new paths go in.
  FMemoNotes->clear();
  FEditFileA->setText(PathForDisplay(PathFromNative(FileA.FilePath)));
  // Puts the start of a long path in view, where setText would leave its end.
  FEditFileA->setCursorPosition(0);
  FEditFileB->setText(PathForDisplay(PathFromNative(FileB.FilePath)));
  FEditFileB->setCursorPosition(0);
  // The case setting is read at each call, so changing it later does not alter a report already
  // shown.
  const TFileComparison C = CompareHashLists(FileA.HashList, FileB.HashList, Settings().UpperCaseHash);
  ShowResult(C.Result);
  FMemoNotes->setPlainText(C.Lines.join(QLatin1Char('\n')));
  return C.Result;
}

void TFormCompareFiles::showEvent(QShowEvent* Event) {
  // Only the first showing centres the window; after that it stays where the user has moved it,
  // even when closed and opened again.
  if (!FPlaced && !Event->spontaneous()) {
    FPlaced = true;
    CenterOnMainWindow(*this);
  }
  QDialog::showEvent(Event);
}

void TFormCompareFiles::ShowResult(bool Match) {
  FImageGood->setVisible(Match);
  FImageBad->setVisible(!Match);
}
