/*
 * Builds the result window's widgets once and refills them for each finished verification.
 * ShowResult reduces the run to passed or not passed, and that one flag selects the picture, the
 * symbol, the wording and whether the button for failed files is offered. It then sizes, places
 * and activates the window, in that order.
 */
#include "verify_result_dialog.h"

#include "center_window.h"
#include "compare_dialog.h"
#include "icons.h"
#include "path_codec.h"
#include "verdict_marks.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

void RegisterVerifyResultStrings() {
  RegisterResourceStrings({&sverifyresultcaption, &sverifyresultpassed, &sverifyresultnotpassed,
                           &sverifyresultshowfailed, &sverifyresultclose});
}

namespace {
const bool StringsRegistered = (RegisterVerifyResultStrings(), true);
}  // namespace

VerifyResultDialog::VerifyResultDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormVerifyResult"));
  setWindowTitle(ResStr(sverifyresultcaption));

  // The pictures of the compare dialog, at the same size.
  image_good_ = new PictureBox(GetIcon(QStringLiteral("match")), 48, this);
  image_good_->setObjectName(QStringLiteral("Image_Good"));
  image_bad_ = new PictureBox(GetIcon(QStringLiteral("mismatch")), 48, this);
  image_bad_->setObjectName(QStringLiteral("Image_Bad"));
  verdict_ = new QLabel(this);
  verdict_->setObjectName(QStringLiteral("Label_Verdict"));
  QFont bold = verdict_->font();
  bold.setBold(true);
  verdict_->setFont(bold);
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("Label_Summary"));
  file_name_ = new QLabel(this);
  file_name_->setObjectName(QStringLiteral("Label_FileName"));
  file_name_->setForegroundRole(QPalette::PlaceholderText);
  file_name_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  relative_to_ = new QLabel(this);
  relative_to_->setObjectName(QStringLiteral("Label_RelativeTo"));
  relative_to_->setForegroundRole(QPalette::PlaceholderText);
  relative_to_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* buttons = new QDialogButtonBox(this);
  // An ActionRole button triggers neither accepted nor rejected, so pressing it leaves the window
  // open and it needs its own connection below. The close button's RejectRole reaches reject()
  // through the box.
  show_failed_button_ = buttons->addButton(ResStr(sverifyresultshowfailed), QDialogButtonBox::ActionRole);
  show_failed_button_->setObjectName(QStringLiteral("Button_ShowFailed"));
  QPushButton* close = buttons->addButton(ResStr(sverifyresultclose), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("Button_Close"));
  close->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(show_failed_button_, &QPushButton::clicked, this, &VerifyResultDialog::showFailedRequested);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(12, 10, 12, 10);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(4);
  // Both pictures share one place; exactly one of them is shown.
  grid->addWidget(image_good_, 0, 0, 4, 1, Qt::AlignTop);
  grid->addWidget(image_bad_, 0, 0, 4, 1, Qt::AlignTop);
  grid->addWidget(verdict_, 0, 1);
  grid->addWidget(summary_, 1, 1);
  grid->addWidget(file_name_, 2, 1);
  grid->addWidget(relative_to_, 3, 1);
  // This row takes the spare height, so the text rows stay together at the top and the buttons at
  // the bottom.
  grid->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 0, 1, 2);
  grid->addWidget(buttons, 5, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  // Until the first ShowResult picks a picture, one of the two must be hidden, as they overlap.
  image_bad_->hide();
  setMinimumWidth(420);
}

void VerifyResultDialog::ShowResult(const VerifyRun& run) {
  // Passing needs at least one file and every file OK. With 10 files, 9 OK and 1 still pending,
  // the summary counts 9 verified, 0 failed and 0 missing, yet the run has not passed.
  passed_ = run.Tally().Passed();
  image_good_->setVisible(passed_);
  image_bad_->setVisible(!passed_);
  // The verdict is a symbol and words as well as the picture's colour, and a screen reader
  // is told the verdict with its counts.
  const QString verdict = ResStr(passed_ ? sverifyresultpassed : sverifyresultnotpassed);
  // Any run that did not pass gets the failed symbol, even when files are only missing or
  // unchecked.
  verdict_->setText(VerdictSymbol(passed_ ? cvOK : cvFailed) + QLatin1Char(' ') + verdict);
  summary_->setText(run.SummaryText());
  image_good_->setAccessibleName(verdict);
  image_bad_->setAccessibleName(verdict);
  verdict_->setAccessibleName(verdict);
  // Read back from the label, so the summary must be set before this.
  verdict_->setAccessibleDescription(summary_->text());
  setAccessibleDescription(verdict + QLatin1Char(' ') + summary_->text());
  file_name_->setText(PathForDisplay(run.Path()));
  relative_to_->setText(run.RelativeTo().isEmpty()
                            ? QString()
                            : FormatText(ResStr(sverifyrelativeto), {PathForDisplay(run.RelativeTo())}));
  // A hidden label takes no room in the grid, so this has to be settled before adjustSize.
  relative_to_->setVisible(!run.RelativeTo().isEmpty());
  show_failed_button_->setVisible(!passed_);
  adjustSize();
  // Qt counts a minimized window as visible, and show() alone would not restore it. Clearing just
  // this bit keeps a maximized state.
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

QString VerifyResultDialog::SummaryText() const { return summary_->text(); }

// Includes the leading symbol, and is empty until the first ShowResult.
QString VerifyResultDialog::VerdictLine() const { return verdict_->text(); }
