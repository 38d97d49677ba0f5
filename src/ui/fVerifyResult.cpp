/*
 * Builds the dialog once with both verdict pictures and empty labels, then lets ShowResult fill it
 * from a verify run as often as needed. Each call overwrites the verdict, the summary, the names
 * and the visibility of the parts that depend on the outcome, so nothing of an earlier run stays
 * behind. The button for the failed files calls back into the function given at construction.
 */
#include "fVerifyResult.h"

#include "fCompare.h"
#include "uCenterWindow.h"
#include "uIcons.h"
#include "uPathCodec.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

void RegisterVerifyResultStrings() {
  RegisterResourceStrings({&sverifyresultcaption, &sverifyresultpassed, &sverifyresultnotpassed,
                           &sverifyresultshowfailed, &sverifyresultclose});
}

namespace {
// The comma expression gives the constant a value while its initializer makes the call, so the
// strings are registered during static initialization.
const bool StringsRegistered = (RegisterVerifyResultStrings(), true);
}  // namespace

TFormVerifyResult::TFormVerifyResult(std::function<void()> ShowFailed, QWidget* Parent)
    : QDialog(Parent), FShowFailed(std::move(ShowFailed)) {
  setObjectName(QStringLiteral("FormVerifyResult"));
  setWindowTitle(ResStr(sverifyresultcaption));

  // The pictures of the compare dialog, at the same size.
  FImageGood = new TPictureBox(GetIcon(QStringLiteral("match")), 48, this);
  FImageGood->setObjectName(QStringLiteral("Image_Good"));
  FImageBad = new TPictureBox(GetIcon(QStringLiteral("mismatch")), 48, this);
  FImageBad->setObjectName(QStringLiteral("Image_Bad"));
  FVerdict = new QLabel(this);
  FVerdict->setObjectName(QStringLiteral("Label_Verdict"));
  QFont Bold = FVerdict->font();
  Bold.setBold(true);
  FVerdict->setFont(Bold);
  FSummary = new QLabel(this);
  FSummary->setObjectName(QStringLiteral("Label_Summary"));
  FFileName = new QLabel(this);
  FFileName->setObjectName(QStringLiteral("Label_FileName"));
  FFileName->setForegroundRole(QPalette::PlaceholderText);
  FFileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FRelativeTo = new QLabel(this);
  FRelativeTo->setObjectName(QStringLiteral("Label_RelativeTo"));
  FRelativeTo->setForegroundRole(QPalette::PlaceholderText);
  FRelativeTo->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* Buttons = new QDialogButtonBox(this);
  FShowFailedButton = Buttons->addButton(ResStr(sverifyresultshowfailed), QDialogButtonBox::ActionRole);
  FShowFailedButton->setObjectName(QStringLiteral("Button_ShowFailed"));
  QPushButton* Close = Buttons->addButton(ResStr(sverifyresultclose), QDialogButtonBox::RejectRole);
  Close->setObjectName(QStringLiteral("Button_Close"));
  Close->setDefault(true);
  // Close has the reject role, so a click on it arrives here.
  QObject::connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  QObject::connect(FShowFailedButton, &QPushButton::clicked, this, [this] {
    // An empty std::function throws when called, so a dialog built without a callback ignores the
    // click.
    if (FShowFailed) FShowFailed();
  });

  auto* Grid = new QGridLayout(this);
  Grid->setContentsMargins(12, 10, 12, 10);
  Grid->setHorizontalSpacing(12);
  Grid->setVerticalSpacing(4);
  // Both pictures share one place; exactly one of them is shown.
  Grid->addWidget(FImageGood, 0, 0, 4, 1, Qt::AlignTop);
  Grid->addWidget(FImageBad, 0, 0, 4, 1, Qt::AlignTop);
  Grid->addWidget(FVerdict, 0, 1);
  Grid->addWidget(FSummary, 1, 1);
  Grid->addWidget(FFileName, 2, 1);
  Grid->addWidget(FRelativeTo, 3, 1);
  // Row 4 takes up spare height, at least 8 pixels, so the four text lines stay together above the
  // buttons.
  Grid->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 0, 1, 2);
  Grid->addWidget(Buttons, 5, 0, 1, 2);
  Grid->setColumnStretch(1, 1);
  FImageBad->hide();
  setMinimumWidth(420);
}

void TFormVerifyResult::ShowResult(const TVerifyRun& Run) {
  FPassed = Run.Tally().Passed();
  FImageGood->setVisible(FPassed);
  FImageBad->setVisible(!FPassed);
  FVerdict->setText(ResStr(FPassed ? sverifyresultpassed : sverifyresultnotpassed));
  FSummary->setText(Run.SummaryText());
  FFileName->setText(PathForDisplay(Run.Path()));
  FRelativeTo->setText(Run.RelativeTo().isEmpty()
                           ? QString()
                           : FormatText(ResStr(sverifyrelativeto), {PathForDisplay(Run.RelativeTo())}));
  // An empty line would still take up its row, so the label is hidden when the run names no
  // folder.
  FRelativeTo->setVisible(!Run.RelativeTo().isEmpty());
  FShowFailedButton->setVisible(!FPassed);
  // This comes after the texts and visibility are set, because the size is computed from what is
  // shown.
  adjustSize();
  // Clears only the minimized bit, so a maximized window comes back maximized.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  // Only a hidden window is placed; one still open from an earlier run stays where the user moved
  // it.
  if (!isVisible()) PlaceBesideMainWindow(*this);
  show();
  raise();
  // The verdict is what the user reads next: the window takes the keyboard, so Escape
  // closes it at once.
  activateWindow();
}

QString TFormVerifyResult::SummaryText() const { return FSummary->text(); }
