/*
 * Compares a digest typed or pasted by the user with the digests computed for a file and shows the
 * outcome as one of two pictures. Each change of the text, each new digest handed to ShowCompare
 * and each toggle of the box ends in UpdateComparison, which passes the form's state to
 * CompareUserDigest and puts the answer into the fields. CompareUserDigest works without the form,
 * on its arguments alone. When the hidden window is shown, the clipboard is pasted first, so the
 * digest to compare with must be stored before that.
 */
#include "fCompare.h"

#include "uCenterWindow.h"
#include "uChecksumFile.h"
#include "uFieldTips.h"
#include "uIcons.h"
#include "uSettings.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <cctype>

void RegisterCompareStrings() { RegisterResourceStrings({&sautopastedfromclipboard, &smatchesthetype}); }

namespace {
// The comma operator runs the registration as part of initialising this constant.
const bool Registered = (RegisterCompareStrings(), true);

// The space (32) counts as a control character here, together with tab, CR and LF; a no-break
// space (160) does not.
bool IsControlChar(QChar C) { return C.unicode() <= 32; }

// The notes above the right ends of the fields are a size smaller than the labels.
QLabel* NewNoteLabel(QWidget* Parent, const char* Name) {
  auto* Label = new QLabel(Parent);
  Label->setObjectName(QString::fromLatin1(Name));
  QFont Font = Label->font();
  Font.setPointSizeF(Font.pointSizeF() * 0.85);
  Label->setFont(Font);
  Label->setAlignment(Qt::AlignRight | Qt::AlignBottom);
  Label->setForegroundRole(QPalette::PlaceholderText);
  return Label;
}

}  // namespace

// Moves both ends inwards until each meets a character to keep. Text made only of control
// characters leaves First equal to Last and gives an empty string; characters inside the text are
// not touched.
QString TrimControlChars(const QString& Text) {
  qsizetype First = 0;
  qsizetype Last = Text.size();
  while (First < Last && IsControlChar(Text[First])) ++First;
  while (Last > First && IsControlChar(Text[Last - 1])) --Last;
  return Text.mid(First, Last - First);
}

// Accepts a bare digest or a pasted line of a checksum file. Text that is not pure hex after
// cleaning goes through the checksum file reader, and its digest is used only when the reader
// finds exactly one entry without an error. Otherwise the cleaned text is returned as it is, so
// the caller always has something to compare.
QString DigestOfUserText(const QString& UserText) {
  const QString Clean = QString::fromStdString(CleanDigest(UserText.toStdString()));
  // The test for values below 128 must come first, because isxdigit is undefined for values
  // outside unsigned char. An empty text passes too, as all_of is true for an empty range, and is
  // returned without starting the reader.
  const bool Hex =
      std::all_of(Clean.begin(), Clean.end(), [](QChar C) { return C.unicode() < 128 && std::isxdigit(C.unicode()); });
  if (Hex) return Clean;
  TChecksumFileReader Reader;
  Reader.ReadData(TrimControlChars(UserText).toStdString());
  if (Reader.Error() == cfNone && Reader.Entries().size() == 1)
    return QString::fromStdString(Reader.Entries().front().Digest);
  return Clean;
}

// Searches in a fixed order and stops at the first hit: the digest being compared to, then the
// main digests in Available, then the alternate digest of CompareType, then the alternates of the
// other types. Shown and TypeText follow the hit, so the lower field may show another digest than
// the one passed in. Without a hit they keep the digest and the type the caller gave.
TDigestComparison CompareUserDigest(const QString& UserText, THashType CompareType, const QString& CompareDigest,
                                    bool CompareToAny, const THashList& Available) {
  const QString User = DigestOfUserText(UserText);
  TDigestComparison Result;
  Result.Shown = CompareDigest;
  if (!CompareDigest.isEmpty() && CompareType != htNone)
    Result.TypeText = QString::fromStdString(HashTypeToString(CompareType));
  Result.Match = SameDigest(User.toStdString(), CompareDigest.toStdString());
  THashType Matched = Result.Match ? CompareType : htNone;
  // A file of whole ED2K chunks has a second ED2K in use (rhash's): it is the file's too.
  const auto MatchesAlternate = [&](THashType T) {
    const std::string& Other = Available.AlternateDigest(T);
    if (Other.empty() || !SameDigest(User.toStdString(), Other)) return false;
    Result.Match = true;
    Result.Shown = QString::fromStdString(Other);
    Matched = T;
    return true;
  };
  // An empty user text is not searched for, so it cannot hit one of the available digests.
  if (!Result.Match && !User.isEmpty()) {
    // Different lengths never hold the same digest: every type is searched either way,
    // and CompareToAny only says that the user meant it.
    Q_UNUSED(CompareToAny);
    Matched = Available.FindDigest(User.toStdString());
    Result.Match = Matched != htNone;
    if (Result.Match) {
      // The chosen type's alternate is tried before the others, so that it wins if several would
      // match. With htNone there is no such type and the search goes straight to all of them.
      Result.Shown = QString::fromStdString(Available.GetDigest(Matched));
    } else if (CompareType == htNone || !MatchesAlternate(CompareType)) {
      // Returning from the lambda does not end the loop; the test of Match keeps a later type from
      // replacing the first hit.
      ForEachHashType([&](THashType T) {
        if (!Result.Match) MatchesAlternate(T);
      });
    }
  }
  // A match whose type is htNone has no name to report, so the text set at the start stays.
  if (Result.Match && Matched != htNone && !Result.Shown.isEmpty())
    Result.TypeText = FormatText(ResStr(smatchesthetype), {QString::fromStdString(HashTypeToString(Matched))});
  return Result;
}

TPictureBox::TPictureBox(const QIcon& Icon, int Size, QWidget* Parent) : QWidget(Parent), FIcon(Icon), FSize(Size) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TPictureBox::sizeHint() const { return {FSize, FSize}; }

// Painting from the icon each time, instead of from a stored pixmap, lets it choose a pixmap that
// suits the device's resolution.
void TPictureBox::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  FIcon.paint(&Painter, rect());
}

TFormCompare::TFormCompare(QWidget* Parent) : QDialog(Parent) {
  // The handlers are connected before the stored setting is put into the box, and checking the box
  // emits toggled. While this flag is set, CB_CompareToAnyHashChange returns at once, so that
  // building the form neither writes the setting back nor updates a comparison.
  FInitializing = true;
  setObjectName(QStringLiteral("FormCompare"));
  setWindowTitle(WindowText("TFormCompare.Caption", "Compare Hash"));
  const QFont Mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);

  FLabel1 = new QLabel(WindowText("TFormCompare.Label1.Caption", "Your hash:"), this);
  FLabel1->setObjectName(QStringLiteral("Label1"));
  FLabelPasted = NewNoteLabel(this, "Label_Pasted");
  FEditHashUser = new QLineEdit(this);
  FEditHashUser->setObjectName(QStringLiteral("EditHashUser"));
  FEditHashUser->setFont(Mono);
  FLabel1->setBuddy(FEditHashUser);

  FLabel2 = new QLabel(WindowText("TFormCompare.Label2.Caption", "Comparing to:"), this);
  FLabel2->setObjectName(QStringLiteral("Label2"));
  FLabelHashType = NewNoteLabel(this, "Label_HashType");
  FEditHashCompare = new QLineEdit(this);
  FEditHashCompare->setObjectName(QStringLiteral("EditHashCompare"));
  FEditHashCompare->setFont(Mono);
  FEditHashCompare->setReadOnly(true);
  FLabel2->setBuddy(FEditHashCompare);

  FImageGood = new TPictureBox(GetIcon(QStringLiteral("match")), 48, this);
  FImageGood->setObjectName(QStringLiteral("Image_Good"));
  FImageBad = new TPictureBox(GetIcon(QStringLiteral("mismatch")), 48, this);
  FImageBad->setObjectName(QStringLiteral("Image_Bad"));

  FCompareToAnyHash = new QCheckBox(
      WindowText("TFormCompare.CB_CompareToAnyHash.Caption", "Compare to any of the available hash types"), this);
  FCompareToAnyHash->setObjectName(QStringLiteral("CB_CompareToAnyHash"));
  // Every computed type of the pasted digest's length is compared anyway, which is all the
  // box could add: it stays (with its setting) for the files that store it, out of sight.
  FCompareToAnyHash->setVisible(false);

  auto* UserCaption = new QHBoxLayout;
  UserCaption->addWidget(FLabel1);
  UserCaption->addStretch(1);
  UserCaption->addWidget(FLabelPasted);
  auto* CompareCaption = new QHBoxLayout;
  CompareCaption->addWidget(FLabel2);
  CompareCaption->addStretch(1);
  CompareCaption->addWidget(FLabelHashType);

  auto* Grid = new QGridLayout(this);
  Grid->setContentsMargins(12, 10, 12, 10);
  Grid->setHorizontalSpacing(12);
  Grid->setVerticalSpacing(3);
  Grid->addLayout(UserCaption, 0, 0);
  Grid->addWidget(FEditHashUser, 1, 0);
  Grid->addItem(new QSpacerItem(0, 6, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);
  Grid->addLayout(CompareCaption, 3, 0);
  Grid->addWidget(FEditHashCompare, 4, 0);
  // Both pictures share one place; exactly one of them is shown.
  Grid->addWidget(FImageGood, 0, 1, 5, 1, Qt::AlignCenter);
  Grid->addWidget(FImageBad, 0, 1, 5, 1, Qt::AlignCenter);
  Grid->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0, 1, 2);
  Grid->addWidget(FCompareToAnyHash, 6, 0, 1, 2);
  Grid->setColumnStretch(0, 1);

  setTabOrder(FEditHashUser, FEditHashCompare);
  setTabOrder(FEditHashCompare, FCompareToAnyHash);

  QObject::connect(FEditHashUser, &QLineEdit::textChanged, this, [this] { HandleHashChange(); });
  QObject::connect(FCompareToAnyHash, &QCheckBox::toggled, this, [this] { CB_CompareToAnyHashChange(); });

  FCompareToAnyHash->setChecked(Settings().CompareToAnyHash);
  // Comparing an empty text settles which picture is hidden before the window is first shown.
  ShowResult(CompareUserDigest({}, FCompareType, FCompareDigest, false, FAvailableDigests).Match);

  // The fields show a SHA-512 digest whole where the screen has room for it.
  if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
    // Beside the fields: the margins, the picture and the gap to it, and the frame.
    const QMargins Margins = Grid->contentsMargins();
    const int Others =
        Margins.left() + Margins.right() + Grid->horizontalSpacing() + FImageGood->sizeHint().width() + 16;
    // A SHA-512 digest has 64 bytes and so 128 hex digits. On a narrow screen the second value is
    // the smaller one, and the field scrolls instead of pushing the window past the edge.
    const int Field = std::min(LineEditWidthForDigits(*FEditHashUser, 2 * HashTypeDigestSizes[htSHA512]),
                               Screen->availableGeometry().width() - Others);
    FEditHashUser->setMinimumWidth(Field);
    FEditHashCompare->setMinimumWidth(Field);
  }
  // A fixed dialog frame around the designed client area (or the area the texts need).
  const QSize Needed = sizeHint();
  // The size hint already contains the minimum widths set above, so it has to be taken after them.
  // 481 is the least width, and the user cannot resize the window.
  setFixedSize(std::max(481, Needed.width()), Needed.height());
  FInitializing = false;
}

// The type and the digest are stored before show(), because showing a hidden window pastes the
// clipboard and that compares at once. FAvailableDigests is not set here and must already belong
// to the same file.
void TFormCompare::ShowCompare(THashType HashType, const QString& Digest) {
  FCompareType = HashType;
  FCompareDigest = Digest;
  // Clears only the minimised flag, so that a window in the taskbar comes back with its other
  // states unchanged.
  if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();  // runs AutoPaste when the window was hidden
  raise();
  activateWindow();
  // Still needed after AutoPaste: a window already open gets no show event, and setting a text
  // equal to the old one emits no textChanged.
  UpdateComparison();
}

void TFormCompare::showEvent(QShowEvent* Event) {
  // Spontaneous events come from the window system, for example when a minimised window is
  // restored. Pasting then would overwrite what the user has typed.
  if (!Event->spontaneous()) {
    if (!FPlaced) {
      FPlaced = true;
      PlaceBesideMainWindow(*this);
    }
    AutoPaste();
  }
  QDialog::showEvent(Event);
}

void TFormCompare::AutoPaste() {
  const QString Pasted = TrimControlChars(QGuiApplication::clipboard()->text());
  // With nothing to paste, the field keeps its earlier text and only the note goes.
  if (Pasted.isEmpty()) {
    FLabelPasted->clear();
    return;
  }
  FEditHashUser->setText(Pasted);  // HandleHashChange compares and clears the note
  // Must follow setText, whose handler would wipe the note again.
  FLabelPasted->setText(ResStr(sautopastedfromclipboard));
}

// Once the text changes, the note about the clipboard no longer describes it.
void TFormCompare::HandleHashChange() {
  FLabelPasted->clear();
  UpdateComparison();
}

void TFormCompare::CB_CompareToAnyHashChange() {
  if (FInitializing) return;
  Settings().CompareToAnyHash = FCompareToAnyHash->isChecked();
  UpdateComparison();
}

void TFormCompare::UpdateComparison() {
  const TDigestComparison C = CompareUserDigest(FEditHashUser->text(), FCompareType, FCompareDigest,
                                                FCompareToAnyHash->isChecked(), FAvailableDigests);
  FEditHashCompare->setText(C.Shown);
  // setText leaves the cursor at the end, which would scroll a long digest to its last digits.
  FEditHashCompare->setCursorPosition(0);
  FLabelHashType->setText(C.TypeText);
  ShowResult(C.Match);
  // Focus goes back to the input after each update, ready for the next digest.
  if (FEditHashUser->isVisible() && FEditHashUser->isEnabled()) FEditHashUser->setFocus();
}

void TFormCompare::ShowResult(bool Match) {
  FImageGood->setVisible(Match);
  FImageBad->setVisible(!Match);
}
