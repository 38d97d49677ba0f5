#include "compare_dialog.h"

#include "center_window.h"
#include "checksum_file.h"
#include "field_tips.h"
#include "icons.h"
#include "settings.h"
#include "verdict_marks.h"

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
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

void RegisterCompareStrings() { RegisterResourceStrings({&sautopastedfromclipboard, &smatchesthetype}); }

namespace {
const bool Registered = (RegisterCompareStrings(), true);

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

QString TrimControlChars(const QString& Text) {
  qsizetype First = 0;
  qsizetype Last = Text.size();
  while (First < Last && IsControlChar(Text[First])) ++First;
  while (Last > First && IsControlChar(Text[Last - 1])) --Last;
  return Text.mid(First, Last - First);
}

QString DigestOfUserText(const QString& UserText) {
  const QString Clean = QString::fromStdString(CleanDigest(UserText.toStdString()));
  const bool Hex =
      std::all_of(Clean.begin(), Clean.end(), [](QChar C) { return C.unicode() < 128 && std::isxdigit(C.unicode()); });
  if (Hex) return Clean;
  ChecksumFileReader Reader;
  Reader.ReadData(TrimControlChars(UserText).toStdString());
  if (Reader.Error() == cfNone && Reader.Entries().size() == 1)
    return QString::fromStdString(Reader.Entries().front().digest);
  return Clean;
}

DigestComparison CompareUserDigest(const QString& UserText, HashType CompareType, const QString& CompareDigest,
                                   bool CompareToAny, const DigestList& Available) {
  const QString User = DigestOfUserText(UserText);
  DigestComparison Result;
  Result.Shown = CompareDigest;
  if (!CompareDigest.isEmpty() && CompareType != htNone)
    Result.TypeText = QString::fromStdString(HashTypeToString(CompareType));
  Result.Match = SameDigest(User.toStdString(), CompareDigest.toStdString());
  HashType Matched = Result.Match ? CompareType : htNone;
  // A file of whole ED2K chunks has a second ED2K in use (rhash's): it is the file's too.
  const auto MatchesAlternate = [&](HashType T) {
    const std::string& Other = Available.AlternateDigest(T);
    if (Other.empty() || !SameDigest(User.toStdString(), Other)) return false;
    Result.Match = true;
    Result.Shown = QString::fromStdString(Other);
    Matched = T;
    return true;
  };
  if (!Result.Match && !User.isEmpty()) {
    // Different lengths never hold the same digest: every type is searched either way,
    // and CompareToAny only says that the user meant it.
    Q_UNUSED(CompareToAny);
    Matched = Available.FindDigest(User.toStdString());
    Result.Match = Matched != htNone;
    if (Result.Match) {
      Result.Shown = QString::fromStdString(Available.GetDigest(Matched));
    } else if (CompareType == htNone || !MatchesAlternate(CompareType)) {
      ForEachHashType([&](HashType T) {
        if (!Result.Match) MatchesAlternate(T);
      });
    }
  }
  if (Result.Match && Matched != htNone && !Result.Shown.isEmpty())
    Result.TypeText = FormatText(ResStr(smatchesthetype), {QString::fromStdString(HashTypeToString(Matched))});
  return Result;
}

PictureBox::PictureBox(const QIcon& Icon, int Size, QWidget* Parent) : QWidget(Parent), icon_(Icon), size_(Size) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PictureBox::sizeHint() const { return {size_, size_}; }

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  icon_.paint(&Painter, rect());
}

ComparisonMark::ComparisonMark(int picture_size, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Mark_Result"));
  good_ = new PictureBox(GetIcon(QStringLiteral("match")), picture_size, this);
  good_->setObjectName(QStringLiteral("Image_Good"));
  bad_ = new PictureBox(GetIcon(QStringLiteral("mismatch")), picture_size, this);
  bad_->setObjectName(QStringLiteral("Image_Bad"));
  words_ = new QLabel(this);
  words_->setObjectName(QStringLiteral("Label_Result"));
  words_->setAlignment(Qt::AlignHCenter);
  QFont bold = words_->font();
  bold.setBold(true);
  words_->setFont(bold);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(good_, 0, Qt::AlignHCenter);
  layout->addWidget(bad_, 0, Qt::AlignHCenter);
  layout->addWidget(words_, 0, Qt::AlignHCenter);
  ShowResult(false);
}

void ComparisonMark::ShowResult(bool match) {
  good_->setVisible(match);
  bad_->setVisible(!match);
  words_->setText(ShownComparison(match));
  const QString name = ResStr(match ? scomparematch : scomparemismatch);
  setAccessibleName(name);
  good_->setAccessibleName(name);
  bad_->setAccessibleName(name);
}

QString ComparisonMark::Text() const { return words_->text(); }

FormCompare::FormCompare(QWidget* Parent) : QDialog(Parent) {
  initializing_ = true;
  setObjectName(QStringLiteral("FormCompare"));
  setWindowTitle(WindowText("TFormCompare.Caption", "Compare Hash"));
  const QFont Mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);

  your_hash_label_ = new QLabel(WindowText("TFormCompare.Label1.Caption", "Your hash:"), this);
  your_hash_label_->setObjectName(QStringLiteral("Label_YourHash"));
  label_pasted_ = NewNoteLabel(this, "Label_Pasted");
  edit_hash_user_ = new QLineEdit(this);
  edit_hash_user_->setObjectName(QStringLiteral("EditHashUser"));
  edit_hash_user_->setFont(Mono);
  your_hash_label_->setBuddy(edit_hash_user_);

  comparing_to_label_ = new QLabel(WindowText("TFormCompare.Label2.Caption", "Comparing to:"), this);
  comparing_to_label_->setObjectName(QStringLiteral("Label_ComparingTo"));
  label_hash_type_ = NewNoteLabel(this, "Label_HashType");
  edit_hash_compare_ = new QLineEdit(this);
  edit_hash_compare_->setObjectName(QStringLiteral("EditHashCompare"));
  edit_hash_compare_->setFont(Mono);
  edit_hash_compare_->setReadOnly(true);
  comparing_to_label_->setBuddy(edit_hash_compare_);

  mark_ = new ComparisonMark(48, this);

  compare_to_any_hash_ = new QCheckBox(
      WindowText("TFormCompare.CB_CompareToAnyHash.Caption", "Compare to any of the available hash types"), this);
  compare_to_any_hash_->setObjectName(QStringLiteral("CB_CompareToAnyHash"));
  // Every computed type of the pasted digest's length is compared anyway, which is all the
  // box could add: it stays (with its setting) for the files that store it, out of sight.
  compare_to_any_hash_->setVisible(false);

  auto* UserCaption = new QHBoxLayout;
  UserCaption->addWidget(your_hash_label_);
  UserCaption->addStretch(1);
  UserCaption->addWidget(label_pasted_);
  auto* CompareCaption = new QHBoxLayout;
  CompareCaption->addWidget(comparing_to_label_);
  CompareCaption->addStretch(1);
  CompareCaption->addWidget(label_hash_type_);

  auto* Grid = new QGridLayout(this);
  Grid->setContentsMargins(12, 10, 12, 10);
  Grid->setHorizontalSpacing(12);
  Grid->setVerticalSpacing(3);
  Grid->addLayout(UserCaption, 0, 0);
  Grid->addWidget(edit_hash_user_, 1, 0);
  Grid->addItem(new QSpacerItem(0, 6, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);
  Grid->addLayout(CompareCaption, 3, 0);
  Grid->addWidget(edit_hash_compare_, 4, 0);
  Grid->addWidget(mark_, 0, 1, 5, 1, Qt::AlignCenter);
  Grid->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0, 1, 2);
  Grid->addWidget(compare_to_any_hash_, 6, 0, 1, 2);
  Grid->setColumnStretch(0, 1);

  setTabOrder(edit_hash_user_, edit_hash_compare_);
  setTabOrder(edit_hash_compare_, compare_to_any_hash_);

  QObject::connect(edit_hash_user_, &QLineEdit::textChanged, this, &FormCompare::TypedHashChanged);
  QObject::connect(compare_to_any_hash_, &QCheckBox::toggled, this, &FormCompare::CompareToAnyHashToggled);

  compare_to_any_hash_->setChecked(Settings().CompareToAnyHash);
  ShowResult(CompareUserDigest({}, compare_type_, compare_digest_, false, available_digests_).Match);

  // The fields show a SHA-512 digest whole where the screen has room for it.
  if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
    // Beside the fields: the margins, the picture and the gap to it, and the frame.
    const QMargins Margins = Grid->contentsMargins();
    const int Others = Margins.left() + Margins.right() + Grid->horizontalSpacing() + mark_->sizeHint().width() + 16;
    const int Field = std::min(LineEditWidthForDigits(*edit_hash_user_, 2 * kHashTypeDigestSizes[htSHA512]),
                               Screen->availableGeometry().width() - Others);
    edit_hash_user_->setMinimumWidth(Field);
    edit_hash_compare_->setMinimumWidth(Field);
  }
  // A fixed dialog frame around the designed client area (or the area the texts need).
  const QSize Needed = sizeHint();
  setFixedSize(std::max(481, Needed.width()), Needed.height());
  initializing_ = false;
}

void FormCompare::ShowCompare(HashType HashType, const QString& Digest) {
  compare_type_ = HashType;
  compare_digest_ = Digest;
  if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();  // runs AutoPaste when the window was hidden
  raise();
  activateWindow();
  UpdateComparison();
}

void FormCompare::showEvent(QShowEvent* Event) {
  if (!Event->spontaneous()) {
    if (!placed_) {
      placed_ = true;
      PlaceBesideMainWindow(*this);
    }
    AutoPaste();
  }
  QDialog::showEvent(Event);
}

void FormCompare::AutoPaste() {
  const QString Pasted = TrimControlChars(QGuiApplication::clipboard()->text());
  if (Pasted.isEmpty()) {
    label_pasted_->clear();
    return;
  }
  edit_hash_user_->setText(Pasted);  // TypedHashChanged compares and clears the note
  label_pasted_->setText(ResStr(sautopastedfromclipboard));
}

void FormCompare::TypedHashChanged() {
  label_pasted_->clear();
  UpdateComparison();
}

void FormCompare::CompareToAnyHashToggled() {
  if (initializing_) return;
  Settings().CompareToAnyHash = compare_to_any_hash_->isChecked();
  UpdateComparison();
}

void FormCompare::UpdateComparison() {
  const DigestComparison C = CompareUserDigest(edit_hash_user_->text(), compare_type_, compare_digest_,
                                               compare_to_any_hash_->isChecked(), available_digests_);
  edit_hash_compare_->setText(C.Shown);
  edit_hash_compare_->setCursorPosition(0);
  label_hash_type_->setText(C.TypeText);
  ShowResult(C.Match);
  if (edit_hash_user_->isVisible() && edit_hash_user_->isEnabled()) edit_hash_user_->setFocus();
}

void FormCompare::ShowResult(bool Match) { mark_->ShowResult(Match); }
